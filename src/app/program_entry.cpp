#include "app/program_entry.h"

#include "app/batch_encode.h"
#include "app/batch_head_start.h"
#include "app/brevlin_application.h"
#include "app/form_query.h"
#include "app/instance_client.h"
#include "app/instance_server.h"
#include "app/params_rec.h"
#include "app/query_answerer.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "settings/lame_settings_model.h"
#include "shell/form_main.h"
#include "shell/quit_signals.h"
#include "util/ini_file.h"
#include "util/instance_lock.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace {

void report(const std::string& line) {
    if (!std::getenv("BREVLIN_INSTANCE_REPORT"))
        return;
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A fatal message (no window system to show anything on, say) ends the process without
// running a destructor: while it lives, this guard stops an encoder started early and
// removes its output first.
class FatalMessageGuard {
public:
    explicit FatalMessageGuard(BatchHeadStart* headStart) {
        s_headStart = headStart;
        s_previous = qInstallMessageHandler(handle);
    }
    ~FatalMessageGuard() {
        qInstallMessageHandler(s_previous);
        s_headStart = nullptr;
    }
    FatalMessageGuard(const FatalMessageGuard&) = delete;
    FatalMessageGuard& operator=(const FatalMessageGuard&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg && s_headStart)
            s_headStart->discard();
        s_previous(type, context, text);
    }

    static inline BatchHeadStart* s_headStart = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

ProgramEntry::ProgramEntry(int& argc, char** argv)
    : m_argc(argc), m_argv(argv), m_arguments(ProgramArguments::fromMain(argc, argv)),
      m_paths(ProgramPaths::forThisProcess()), m_start(m_arguments, m_paths.settingsFile()) {
    ProgramArguments::setCurrent(m_arguments);
}

ProgramEntry::~ProgramEntry() = default;

std::string ProgramEntry::socketPath() {
    return InstanceLock::pathFor(ProgramStart::MutexName, ".socket");
}

int ProgramEntry::run() {
    // Batch runs neither take nor test the instance lock.
    if (!m_start.batch()) {
        m_lock = std::make_unique<InstanceLock>(ProgramStart::MutexName);
        // A name that another user can take first must not keep the program from
        // starting: it then runs as an instance of its own.
        if (!m_lock->usable())
            std::fprintf(stderr, "brevlin: %s; starting without the single-instance rule\n",
                         m_lock->problem().c_str());
    }
    switch (m_start.choose(m_lock && m_lock->alreadyExisted())) {
    case ProgramStart::Path::HandOff:
        report("start handoff");
        return handOff();
    case ProgramStart::Path::Interactive:
        report("start interactive");
        return runWindows(m_lock->usable() && !m_lock->alreadyExisted());
    case ProgramStart::Path::Batch:
        report("start batch");
        return runWindows(false);
    }
    return 0;
}

int ProgramEntry::handOff() {
    std::this_thread::sleep_for(ProgramStart::handOffWait());
    // Every name goes over in one message; with none the running instance comes to the
    // front. Nothing is reported on this road.
    const auto& all = m_arguments.all();
    const std::vector<std::string> names = HandOffNames(
        std::vector<std::string>(all.empty() ? all.end() : all.begin() + 1, all.end()));
    QCoreApplication application(m_argc, m_argv);
    InstanceClient::handOff(socketPath(), m_paths.executable(), names);
    return 0;
}

int ProgramEntry::runWindows(bool serveHandOffs) {
    // A batch run reads its settings from the files alone and starts the encoder before
    // the application and the windows are built, so that building them overlaps the
    // encode. A termination signal waits until the main window can handle it as an abort.
    std::optional<BatchSources> batchSources;
    std::unique_ptr<BatchHeadStart> headStart;
    std::optional<FatalMessageGuard> fatalGuard;
    if (m_start.batch()) {
        QuitSignals::holdUntilHandled();
        batchSources = BatchSources::fromProgramFiles(m_paths);
        headStart = BatchConversion::StartEarly(TParamsRec::instance(), *batchSources);
        fatalGuard.emplace(headStart.get());
    }
    BrevlinApplication application(m_argc, m_argv);
    const IniFile programSettings(m_paths.settingsFile());
    // The main window loads the program settings and the LAME settings of the last run;
    // the command line comes after them, so "-PF" overrides the last run's settings.
    TFormMain formMain;
    // Names of the command line are queued whole: a line break is part of a name.
    if (!m_start.batch())
        ParseProgramParams(m_paths.presetsFolder(), formMain.lameSettings(),
                           [&formMain](const std::string& name) {
                               formMain.fileIntake().appendPending(name);
                           });
    TFormProgress formProgress(&formMain);
    TFormErrors formErrors(&formMain);
    formErrors.errorLog().bSaveErrorLog = programSettings.readBool("MAIN", "bSaveErrorLog", true);
    application.setErrorWindow(&formErrors);
    TBatchEncode batchEncode(
        formMain, formProgress, formErrors, [&] { return *batchSources; }, headStart.get());
    formMain.setBatchMode(m_start.batch());
    formMain.setCompanionWindows(&formProgress, &formErrors);
    TFormQuery formQuery(&formMain);
    QueryAnswerer answerer(formQuery);
    formMain.setOverwriteAnswerer(&answerer);
    // A batch run starts once all four windows exist, and its status is the process's.
    if (m_start.batch()) {
        QObject::connect(&formMain, &TFormMain::batchTerminationRequested, &batchEncode,
                         &TBatchEncode::abort);
        batchEncode.actBatchEncode->trigger();
        return batchEncode.status();
    }

    InstanceServer server(&formMain);
    QObject::connect(&server, &InstanceServer::handOffReceived, &formMain,
                     &TFormMain::receiveHandOff);
    QObject::connect(&server, &InstanceServer::activated, [] { report("activated"); });
    QObject::connect(&server, &InstanceServer::handOffReceived,
                     [](const std::vector<std::string>& names) {
                         std::string line = "received";
                         for (const auto& name : names)
                             line += " " + hex(name);
                         report(line);
                     });
    QObject::connect(&formMain.fileIntake(), &FileIntake::pendingFilesAdded, [&formMain] {
        std::string line = "listed";
        for (const auto& path : formMain.fileList().fullPaths())
            line += " " + hex(path);
        report(line);
    });
    if (serveHandOffs && server.listen(socketPath()))
        report("listening");
    formMain.show();
    return application.exec();
}
