#include "app/program_entry.h"

#include "app/batch_console_view.h"
#include "app/batch_display_probe.h"
#include "app/batch_head_start.h"
#include "app/help_and_version.h"
#include "app/instance_client.h"
#include "app/instance_report.h"
#include "app/params_rec.h"
#include "app/windows_module.h"
#include "engine/console_runner.h"
#include "engine/error_log.h"
#include "i18n/lang_ini.h"
#include "i18n/language_choice.h"
#include "shell/program_settings.h"
#include "shell/quit_signals.h"
#include "util/ini_file.h"
#include "util/instance_lock.h"
#include "util/session_bus_probe.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace {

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

// The language a batch run speaks: the file the settings name, or on a first run (no
// settings file yet) the one of the user's language.
void openStartLanguage(const ProgramPaths& paths, LangIni& lang) {
    const IniFile programSettings(paths.settingsFile());
    const ProgramSettings settings =
        ProgramSettings::load(programSettings, ProgramSettings(), ProgramSettings::Environment());
    const std::string file =
        !programSettings.exists()
            ? LanguageChoice::firstRunFile(paths.langFolder(), QLocale::system().language())
            : settings.LangFile;
    if (!file.empty())
        lang.open(file);
}

// Ends the event loop once it runs, also when the run ended before it started.
void exitWhenRunning(int status) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [status] { QCoreApplication::exit(status); },
        Qt::QueuedConnection);
}

} // namespace

ProgramEntry::ProgramEntry(int& argc, char** argv)
    : m_argc(argc), m_argv(argv), m_arguments(ProgramArguments::fromMain(argc, argv)),
      m_paths(ProgramPaths::forThisProcess()), m_start(m_arguments, m_paths.settingsFile()) {}

ProgramEntry::~ProgramEntry() = default;

std::string ProgramEntry::socketPath() {
    return InstanceLock::pathFor(ProgramStart::mutexName(), ".socket");
}

int ProgramEntry::run() {
    // "--help", "--version" and unknown two-dash words print and end the program before
    // anything else: no display, no instance lock, no running instance asked.
    const HelpAndVersion information(m_arguments);
    if (information.request() != HelpAndVersion::Request::None)
        return printInformation(information);
    // Taken while descriptors are plenty, so that an encoder can start when they are not.
    ConsoleRunner::ReserveDescriptors();
    // Batch runs neither take nor test the instance lock.
    if (!m_start.batch()) {
        m_lock = std::make_unique<InstanceLock>(ProgramStart::mutexName());
        // A name that another user can take first must not keep the program from
        // starting: it then runs as an instance of its own.
        if (!m_lock->usable())
            std::fprintf(stderr, "brevlin: %s; starting without the single-instance rule\n",
                         m_lock->problem().c_str());
    }
    switch (m_start.choose(m_lock && m_lock->alreadyExisted())) {
    case ProgramStart::Path::HandOff:
        InstanceReport("start handoff");
        return handOff();
    case ProgramStart::Path::Interactive:
        InstanceReport("start interactive");
        return runWindows(m_lock->usable() && !m_lock->alreadyExisted());
    case ProgramStart::Path::Batch:
        InstanceReport("start batch");
        return runBatch();
    }
    return 0;
}

int ProgramEntry::printInformation(const HelpAndVersion& information) {
    openStartLanguage(m_paths, m_lang);
    const std::string lamePath =
        ProgramSettings::lamePath(IniFile(m_paths.settingsFile()), m_paths.defaultLamePath());
    return information.print(m_lang, m_paths.dataFolder(), lamePath, stdout, stderr);
}

int ProgramEntry::handOff() {
    std::this_thread::sleep_for(ProgramStart::handOffWait());
    // Every name goes over in one message; with none the running instance comes to the
    // front. Only a hand-off that did not reach the running instance is reported.
    const auto& all = m_arguments.all();
    const std::vector<std::string> names = HandOffNames(
        std::vector<std::string>(all.empty() ? all.end() : all.begin() + 1, all.end()));
    QCoreApplication application(m_argc, m_argv);
    if (InstanceClient::handOff(socketPath(), m_paths.executable(), names))
        return 0;
    std::fputs("brevlin: the running instance did not take the hand-off; nothing was passed on\n",
               stderr);
    return 1;
}

WindowsStart ProgramEntry::windowsStart(bool serveHandOffs) {
    WindowsStart start;
    start.argc = &m_argc;
    start.argv = m_argv;
    start.paths = &m_paths;
    start.arguments = &m_arguments;
    start.lang = &m_lang;
    start.batch = m_start.batch();
    start.serveHandOffs = serveHandOffs;
    // Finding the socket's folder may create it: only an instance that listens asks.
    if (serveHandOffs)
        start.socketPath = socketPath();
    return start;
}

// The windows' libraries take a while to load: the session bus is asked meanwhile.
int ProgramEntry::runWindowsModule(WindowsStart start) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    SessionBusProbe busProbe(address ? address : "");
    start.busProbe = &busProbe;
    return WindowsModule::run(start, m_paths.helperFolder());
}

int ProgramEntry::runWindows(bool serveHandOffs) {
    return runWindowsModule(windowsStart(serveHandOffs));
}

// A batch run reads its settings from the files alone and starts the encoder before the
// windows' libraries are even loaded, so that loading them and building the windows
// overlaps the encode. With no window system to show them on, it runs without windows.
// A termination signal waits until the run can handle it as an abort.
int ProgramEntry::runBatch() {
    QuitSignals::holdUntilHandled();
    m_paths.createStartFolders();
    openStartLanguage(m_paths, m_lang);
    // Reading the settings parses the command line.
    TParamsRec params;
    const BatchSources sources = BatchSources::fromProgramFiles(m_paths, m_arguments, params);
    const std::unique_ptr<BatchHeadStart> headStart = BatchConversion::StartEarly(params, sources);
    if (!BatchDisplayProbe::windowsCanStart())
        return runBatchWithoutWindows(params, sources, headStart.get());
    const FatalMessageGuard fatalGuard(headStart.get());
    WindowsStart start = windowsStart(false);
    start.batchParams = &params;
    start.batchSources = &sources;
    start.headStart = headStart.get();
    return runWindowsModule(start);
}

int ProgramEntry::runBatchWithoutWindows(const TParamsRec& params, const BatchSources& sources,
                                         BatchHeadStart* headStart) {
    QCoreApplication application(m_argc, m_argv);
    ErrorLog errors(m_paths.errorLogFile());
    errors.bSaveErrorLog = IniFile(m_paths.settingsFile()).readBool("MAIN", "bSaveErrorLog", true);
    BatchConsoleView view(m_lang);
    errors.setChangeListener([&view, &errors] { view.showErrorLines(errors.lines()); });
    view.setFinishedHandler(exitWhenRunning);
    errors.LoadStrings(m_lang);
    BatchConversion conversion(params, sources, errors, m_lang, headStart);
    view.watch(conversion);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&conversion, &view] {
        conversion.abort();
        view.withdrawQuestion();
    });
    conversion.start();
    return application.exec();
}
