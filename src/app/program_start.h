#pragma once

#include "util/program_arguments.h"

#include <chrono>
#include <string>

// The decisions of the program's start, before any window exists: batch or
// interactive, and whether an interactive start hands its first argument to the
// instance already running instead.
class ProgramStart {
public:
    // The name every interactive instance of this version holds while it runs
    // ("BVN<version>_MUTEX_B6D5C9C68490").
    static std::string mutexName();
    // The class of the main window, by which a second instance knows the first one.
    static constexpr const char* MainWindowClass = "TFormMain";
    // How long a second instance waits before it hands over, so that instances started
    // together (one per file) all reach the first one.
    static constexpr std::chrono::milliseconds DefaultHandOffWait{1000};
    // Environment variable that shortens the wait (milliseconds). Only a build with the
    // tests (BREVLIN_TEST_HOOKS), whose tests start real instances, reads it.
    static constexpr const char* HandOffWaitVariable = "BREVLIN_HANDOFF_WAIT_MS";

    enum class Path { Batch, Interactive, HandOff };

    ProgramStart(const ProgramArguments& arguments, const std::string& settingsFile);

    // "-b" or "-batch" anywhere on the command line, in any letter case.
    bool batch() const { return m_batch; }
    // The road of an interactive start, once the instance lock is held; a batch start
    // takes no lock and never hands over.
    Path choose(bool lockAlreadyExisted) const;

    // A boolean from an INI file; a missing file gives the default and is not created.
    static bool IniReadBool(const std::string& file, const std::string& section,
                            const std::string& key, bool defaultValue);
    // Whether a running instance that answered with its executable path and its main
    // window's class is this program: the same path (with its letter case, as Linux
    // file systems tell names apart by it) and the class "TFormMain" in any case.
    static bool isRunningInstance(const std::string& ownExecutable,
                                  const std::string& peerExecutable, const std::string& peerClass);
    static std::chrono::milliseconds handOffWait();

private:
    bool m_batch;
    bool m_allowMany;
};
