// The entry of the windows module: the application and the program's four windows.
#include "app/windows_start.h"

#include "app/batch_encode.h"
#include "app/brevlin_application.h"
#include "app/form_query.h"
#include "app/instance_report.h"
#include "app/instance_server.h"
#include "app/params_rec.h"
#include "app/query_answerer.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "shell/form_main.h"
#include "util/ini_file.h"
#include "util/program_paths.h"

#include <QAction>
#include <cstdio>
#include <cstdlib>

namespace {

// The interactive program also serves the names a second start hands over.
int runInteractive(BrevlinApplication& application, TFormMain& formMain,
                   const WindowsStart& start) {
    InstanceServer server(&formMain);
    QObject::connect(&server, &InstanceServer::handOffReceived, &formMain,
                     &TFormMain::receiveHandOff);
    QObject::connect(&server, &InstanceServer::activated, [] { InstanceReport("activated"); });
    QObject::connect(&server, &InstanceServer::handOffReceived,
                     [](const std::vector<std::string>& names) {
                         std::string line = "received";
                         for (const auto& name : names)
                             line += " " + InstanceReportHex(name);
                         InstanceReport(line);
                     });
    QObject::connect(&formMain.fileIntake(), &FileIntake::pendingFilesAdded, [&formMain] {
        std::string line = "listed";
        for (const auto& path : formMain.fileList().fullPaths())
            line += " " + InstanceReportHex(path);
        InstanceReport(line);
    });
    if (start.serveHandOffs && server.listen(start.socketPath))
        InstanceReport("listening");
    formMain.show();
    return application.exec();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int brevlinRunWindows(const WindowsStart* start) {
    const ProgramPaths& paths = *start->paths;
    BrevlinApplication application(*start->argc, start->argv);
    const IniFile programSettings(paths.settingsFile());
    // The main window loads the program settings and the LAME settings of the last run;
    // the command line comes after them, so "-PF" overrides the last run's settings.
    TFormMain formMain;
    // Names of the command line are queued whole: a line break is part of a name.
    if (!start->batch)
        ParseProgramParams(paths.presetsFolder(), formMain.lameSettings(),
                           [&formMain](const std::string& name) {
                               formMain.fileIntake().appendPending(name);
                           });
    TFormProgress formProgress(&formMain);
    TFormErrors formErrors(&formMain);
    formErrors.errorLog().bSaveErrorLog = programSettings.readBool("MAIN", "bSaveErrorLog", true);
    application.setErrorWindow(&formErrors);
    TBatchEncode batchEncode(
        formMain, formProgress, formErrors, [start] { return *start->batchSources; },
        start->headStart);
    formMain.setBatchMode(start->batch);
    formMain.setCompanionWindows(&formProgress, &formErrors);
    TFormQuery formQuery(&formMain);
    QueryAnswerer answerer(formQuery);
    formMain.setOverwriteAnswerer(&answerer);
    if (!start->batch)
        return runInteractive(application, formMain, *start);
    // A batch run starts once all four windows exist, and its status is the process's.
    QObject::connect(&formMain, &TFormMain::batchTerminationRequested, &batchEncode,
                     &TBatchEncode::abort);
    batchEncode.actBatchEncode->trigger();
    // Everything the run writes is written and closed by now (output, tags, error log);
    // what is left is taking the windows apart, which the end of the process does at
    // once. Scripts that convert a library file by file pay for every start and end.
    std::fflush(nullptr);
    std::_Exit(batchEncode.status());
}
