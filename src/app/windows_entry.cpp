// The entry of the windows module: the application and the program's windows.
#include "app/windows_start.h"

#include "app/batch_encode.h"
#include "app/brevlin_application.h"
#include "app/form_query.h"
#include "app/instance_report.h"
#include "app/instance_server.h"
#include "app/params_rec.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "shell/close_sequence.h"
#include "shell/form_main.h"
#include "shell/main_window_assembly.h"
#include "shell/quit_signals.h"
#include "util/hex_text.h"
#include "util/ini_file.h"
#include "util/program_paths.h"
#include "util/session_bus_probe.h"

#include <QAction>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// What a test of two real processes follows: the names received and the list after each
// batch of them.
void connectInstanceReport(InstanceServer& server, TFormMain& formMain) {
    QObject::connect(&server, &InstanceServer::activated, [] { InstanceReport("activated"); });
    QObject::connect(&server, &InstanceServer::handOffReceived,
                     [](const std::vector<std::string>& names) {
                         std::string line = "received";
                         for (const auto& name : names)
                             line += " " + HexText(name);
                         InstanceReport(line);
                     });
    QObject::connect(&formMain.fileIntake(), &FileIntake::pendingFilesAdded, [&formMain] {
        std::string line = "listed";
        for (const auto& path : formMain.fileList().fullPaths())
            line += " " + HexText(path);
        InstanceReport(line);
    });
}

// The interactive program also serves the names a second start hands over.
int runInteractive(BrevlinApplication& application, TFormMain& formMain,
                   const WindowsStart& start) {
    InstanceServer server(&formMain);
    QObject::connect(&server, &InstanceServer::handOffReceived, &formMain,
                     &TFormMain::receiveHandOff);
    if (InstanceReportEnabled())
        connectInstanceReport(server, formMain);
    if (start.serveHandOffs && server.listen(start.socketPath))
        InstanceReport("listening");
    // The program ends here, by leaving the event loop: after the close sequence, or with
    // the status of an end without it once a running conversion has stopped.
    QObject::connect(&formMain, &TFormMain::closed, &application, &QCoreApplication::quit);
    QObject::connect(&formMain, &TFormMain::programEndRequested, &application,
                     [](int status) { QCoreApplication::exit(status); });
    formMain.show();
    InstanceReport("shown");
    return application.exec();
}

// A batch run shows its progress window, and the error log and the overwrite question
// when they are needed; the main window with its pages, which it never shows, is not
// built. The three windows belong to an owner that never shows either, as they belong to
// the main window in an interactive run.
int runBatch(BrevlinApplication& application, const WindowsStart& start,
             const IniFile& programSettings) {
    const ProgramPaths& paths = *start.paths;
    QWidget owner;
    owner.setObjectName("FormBatch");
    TFormProgress formProgress(*start.lang, paths.lastOperationFile(), &owner);
    TFormErrors formErrors(paths, *start.lang, &owner);
    formErrors.errorLog().bSaveErrorLog = programSettings.readBool("MAIN", "bSaveErrorLog", true);
    application.setErrorWindow(&formErrors);
    TFormQuery formQuery(*start.lang, &owner);
    TBatchEncode batchEncode(owner, *start.lang, formProgress, formErrors, formQuery,
                             *start.batchSources, start.headStart);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &batchEncode, &TBatchEncode::abort);
    // "Terminate application" aborts the run; the program ends with its status once the
    // encoder has stopped.
    std::optional<int> terminateStatus;
    QObject::connect(&formErrors, &TFormErrors::terminateRequested, &batchEncode,
                     [&terminateStatus, &batchEncode](int status) {
                         terminateStatus = status;
                         batchEncode.abort();
                     });
    // Queued: a run that ends before the loop runs (nothing to convert) still ends it.
    QObject::connect(
        &batchEncode, &TBatchEncode::runEnded, &application,
        [&terminateStatus](int status) {
            QCoreApplication::exit(terminateStatus.value_or(status));
        },
        Qt::QueuedConnection);
    batchEncode.start(*start.batchParams);
    return application.exec();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int brevlinRunWindows(const WindowsStart* start) {
    const ProgramPaths& paths = *start->paths;
    if (start->busProbe)
        start->busProbe->hideSilentBus();
    BrevlinApplication application(*start->argc, start->argv);
    const IniFile programSettings(paths.settingsFile());
    if (start->batch) {
        const int status = runBatch(application, *start, programSettings);
        // The run has ended: its encoder has exited and been reaped, and everything the
        // run writes is written and closed (output renamed into place, tags, error log).
        // What is left is taking the windows apart, which the end of the process does at
        // once. Scripts that convert a library file by file pay for every start and end.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    // The main window loads the program settings and the LAME settings of the last run;
    // the command line comes after them, so "-PF" overrides the last run's settings.
    MainWindowAssembly::Services services;
    services.queryWindow = true;
    MainWindowAssembly windows(paths, *start->lang, services);
    TFormMain& formMain = windows.window();
    application.setErrorWindow(&windows.errors());
    formMain.closeSequence().handleQuitRequests();
    // Names of the command line are queued whole: a line break is part of a name.
    ParseProgramParams(
        *start->arguments, paths.presetsFolder(), formMain.lameSettings(),
        [&formMain](const std::string& name) { formMain.fileIntake().appendPending(name); });
    formMain.fileIntake().start();
    return runInteractive(application, formMain, *start);
}
