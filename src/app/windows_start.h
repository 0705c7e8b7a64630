#pragma once

#include <string>

class BatchHeadStart;
class LangIni;
class ProgramArguments;
class ProgramPaths;
class SessionBusProbe;
struct BatchSources;
struct TParamsRec;

// What the program's entry hands the windows part of the program. That part is a module
// of its own (WindowsModule), loaded only once a batch run's encoder is running, so that
// starting the encoder does not wait for the window system's libraries.
struct WindowsStart {
    int* argc = nullptr;
    char** argv = nullptr;
    const ProgramPaths* paths = nullptr;
    const ProgramArguments* arguments = nullptr;
    // The caption source every window reads its texts from; the main window opens the
    // language file in it.
    LangIni* lang = nullptr;
    std::string socketPath; // where to listen, when serveHandOffs
    bool batch = false;
    // Whether an interactive run listens for the names a second start hands over.
    bool serveHandOffs = false;
    // A batch run's command line record and sources, and its encoder when it could start
    // before the windows.
    const TParamsRec* batchParams = nullptr;
    const BatchSources* batchSources = nullptr;
    BatchHeadStart* headStart = nullptr;
    // The question to the session bus, asked while the module loads; a silent bus is
    // hidden from the toolkit before the application object exists.
    SessionBusProbe* busProbe = nullptr;
};

// The entry of the windows module: builds the application and the windows and runs them;
// returns the process's exit status.
extern "C" int brevlinRunWindows(const WindowsStart* start);
