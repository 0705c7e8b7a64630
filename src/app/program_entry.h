#pragma once

#include "app/program_start.h"
#include "app/windows_start.h"
#include "i18n/lang_ini.h"
#include "util/program_arguments.h"
#include "util/program_paths.h"

#include <memory>
#include <string>

class BatchHeadStart;
class HelpAndVersion;
class InstanceLock;
struct BatchSources;
struct TParamsRec;

// The program's start: batch or interactive, the single-instance rule, a batch run's
// encoder started before anything else, and then the windows module (WindowsModule),
// which creates the windows: the main window, progress, error log and query in an
// interactive run, the progress, error log and query windows alone in a batch run. A
// batch run with no window system to show them on runs without windows and without
// loading the module (BatchConsoleView).
//
// In a build with the tests, with the environment variable BREVLIN_INSTANCE_REPORT set,
// the program prints what it decided and received on standard output ("start
// interactive|handoff|batch", "listening", "shown" once the main window is shown, "question" once a
// batch run's windows ask before overwriting, "activated", "received <hex of each name>", and
// "listed <hex of each row's path>" whenever the pending-file queue has gone to the list), so tests
// with two real processes can follow it.
class ProgramEntry {
public:
    ProgramEntry(int& argc, char** argv);
    ~ProgramEntry();

    // Runs the program and returns the process's exit status.
    int run();

    // Where the first interactive instance listens for hand-offs.
    static std::string socketPath();

private:
    int printInformation(const HelpAndVersion& information);
    int handOff();
    WindowsStart windowsStart(bool serveHandOffs);
    int runWindowsModule(WindowsStart start);
    int runWindows(bool serveHandOffs);
    int runBatch();
    int runBatchWithoutWindows(const TParamsRec& params, const BatchSources& sources,
                               BatchHeadStart* headStart);

    int& m_argc;
    char** m_argv;
    ProgramArguments m_arguments;
    ProgramPaths m_paths;
    // The texts of the program's windows and messages.
    LangIni m_lang;
    ProgramStart m_start;
    std::unique_ptr<InstanceLock> m_lock;
};
