#include "shell/form_main.h"

#include "shell/named.h"

#include "app/form_query.h"
#include "controls/page_control_ex.h"
#include "controls/tray_icon.h"
#include "engine/bat_script.h"
#include "engine/exception_report.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/lame_encoder_check.h"
#include "engine/progress_panel.h"
#include "engine/run_end_steps.h"
#include "filelist/file_dialog_filters.h"
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "filelist/file_list_dialogs.h"
#include "filelist/file_list_view.h"
#include "i18n/caption_applier.h"
#include "i18n/lang_ini.h"
#include "i18n/language_choice.h"
#include "i18n/language_menu.h"
#include "settings/command_line_view.h"
#include "settings/expert_advanced_page.h"
#include "settings/expert_basic_page.h"
#include "settings/lame_choices.h"
#include "settings/lame_params.h"
#include "settings/settings_binder.h"
#include "settings/simple_page.h"
#include "shell/about_page.h"
#include "shell/action_rules.h"
#include "shell/conversion_controller.h"
#include "shell/desktop_integration_actions.h"
#include "shell/desktop_url_opener.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/main_dialogs.h"
#include "shell/main_file_commands.h"
#include "shell/main_tool_bar.h"
#include "shell/options_page.h"
#include "shell/output_name_preview.h"
#include "shell/quit_signals.h"
#include "shell/run_summary_bar.h"
#include "shell/selection_count_hint.h"
#include "tagging/tag_page.h"
#include "util/byte_text.h"
#include "util/home_path.h"
#include "util/ini_file.h"
#include "util/product_info.h"
#include "util/regular_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QWidget* page(const char* name, QWidget* parent) {
    auto* widget = named(new QWidget(parent), name);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return widget;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

std::string desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

} // namespace

TFormMain::TFormMain(const ProgramPaths& paths, LangIni& lang, QWidget* parent)
    : QMainWindow(parent), m_paths(paths), m_lang(lang), m_desktop(paths.executable()) {
    setObjectName("FormMain");
    m_lameSettings.setObserver(this);
    FormCreate();
}

TFormMain::~TFormMain() {
    // Dropping Qt's translation tells every window of the language change: this one while
    // it is still whole.
    m_qtTranslations.follow(std::string());
}

void TFormMain::FormCreate() {
    // Every window's title stands alone: no application name is set for the window
    // system to append to it.
    setWindowTitle(ProductInfo::Title);
    resize(617, 675);
    move(304, 81);
    m_ownOpener = std::make_unique<DesktopUrlOpener>();
    m_opener = m_ownOpener.get();
    m_ownDialogs = std::make_unique<MainDialogs>();
    m_dialogs = m_ownDialogs.get();
    m_actions = new MainActions(this);
    m_actions->buildMenuBar(menuBar());
    m_languages = new LanguageMenu(m_lang, menuBar()->findChild<QMenu*>("mnuLang"),
                                   m_paths.langFolder(), this);
    m_languages->setReloadCaptions([this] { reloadCaptions(); });
    buildPages();
    buildBars();
    m_summaryBar = new RunSummaryBar(this);
    m_summaryBar->setFolderOpener([this](const std::string& folder) { m_opener->open(folder); });
    setStatusBar(m_summaryBar);
    connect(m_intake, &FileIntake::filesLeftOut, this, [this](int count, const QStringList& kinds) {
        m_summaryBar->showNote(m_lang.textWith(
            "MAIN", "FilesLeftOut", {std::to_string(count), kinds.join(", ").toStdString()}));
    });
    ti = new TTrayIcon(this);
    ti->setObjectName("ti");
    ti->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    ti->setHint(ProductInfo::Title);
    ti->setShowHint(true);

    tsAbout->setUrlOpener(m_opener);
    tsAbout->setLamePathSource([this] { return m_lamePath; });
    tsAbout->InitAboutTab();
    pnProgress->hide();
    pcLame->setCurrentWidget(tsLameBasic);

    setLamePath(m_paths.defaultLamePath());
    m_binder->setDecoderPath(m_paths.decoderPath());
    tsInOut->edOutDir->setText(qs(desktopFolder()));
    m_helpFile = m_paths.helpFolder() + "/Bvn.chm";
    m_settings.HelpFile = m_helpFile;
    m_binder->InitTbSimpleBitrate();
    m_binder->InitControls();
    m_binder->tbSimpleBitrateChange();
    m_presetsDialogFolder = qs(m_paths.presetsFolder());
    m_programDialogFolder = qs(m_paths.programFolder());
    m_lameExeDialogFolder = m_programDialogFolder;

    setAcceptDrops(true);
    connectCommands();
    InitActions();
}

void TFormMain::start() {
    m_paths.createStartFolders();
    m_tagPage->InitComboBoxes(m_paths.genresFile(), m_paths.categoriesFile());
    m_tagPage->ClearTagControls();
    LoadInfoFromIni();
    InitLang();
    LoadStrings();
    pnMenu->btnAddFiles->setText({});
    pnMenu->btnRemoveSelected->setText({});
    if (ProgramSettings::isExistingFile(m_lamePath))
        m_lameExeDialogFolder = QFileInfo(qs(m_lamePath)).absolutePath();
    setMinimumSize(ProgramSettings::MinimumWidth, ProgramSettings::MinimumHeight);
    if (pc->isTabVisible(pc->indexOf(tsSimple)) && pc->isTabVisible(pc->indexOf(tsExpert)))
        actSetSimpleModeExecute();
    pc->setCurrentWidget(tsInOut);
    ti->Loaded();
}

void TFormMain::handleQuitRequests() {
    m_quitSignals = new QuitSignals(this);
    connect(m_quitSignals, &QuitSignals::quitRequested, this, &TFormMain::requestQuit);
    // The close sequence belongs to closing this window (Exit, the title bar, a request
    // from the system), never to the application's quit: "Remove the program's "Open with
    // ..." entry and exit" quits without it and leaves every file of the program alone.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TFormMain::requestQuit);
}

void TFormMain::buildPages() {
    pc = named(new TPageControlEx(this), "pc");
    tsInOut = new InOutPage(pc);
    m_fileList = new FileList(this);
    m_intake = new FileIntake(*m_fileList, FileIntake::DefaultExplInterval, this);
    lvFiles = new FileListView(*m_fileList, *m_intake, tsInOut);
    tsInOut->setFileListWidget(lvFiles);
    tsExpert = page("tsExpert", pc);
    pcLame = named(new TPageControlEx(tsExpert), "pcLame");
    tsLameBasic = page("tsLameBasic", pcLame);
    tsLameAdvanced = page("tsLameAdvanced", pcLame);
    pcLame->addTab(tsLameBasic, "Basic");
    pcLame->addTab(tsLameAdvanced, "Advanced");
    m_basicPage = new ExpertBasicPage(tsLameBasic);
    tsLameBasic->layout()->addWidget(m_basicPage);
    m_advancedPage = new ExpertAdvancedPage(tsLameAdvanced);
    tsLameAdvanced->layout()->addWidget(m_advancedPage);
    m_commandLine = new CommandLineView(tsExpert);
    pnCL = m_commandLine;
    tsExpert->layout()->addWidget(pcLame);
    tsExpert->layout()->addWidget(pnCL);
    tsSimple = page("tsSimple", pc);
    m_simplePage = new SimplePage(tsSimple);
    tsSimple->layout()->addWidget(m_simplePage);
    m_binder = new SettingsBinder(m_lameSettings, m_simplePage, m_basicPage, m_advancedPage,
                                  m_commandLine, this);
    tsTag = page("tsTag", pc);
    m_tagPage = new TagPage(tsTag);
    tsTag->layout()->addWidget(m_tagPage);
    tsOptions = new OptionsPage(*m_actions, m_lang, pc);
    tsAbout = new AboutPage(pc);
    pc->addTab(tsInOut, CaptionApplier::builtInText("tsInOut"));
    pc->addTab(tsExpert, "Lame Settings");
    pc->addTab(tsSimple, "Lame Settings");
    pc->addTab(tsTag, CaptionApplier::builtInText("tsTag"));
    pc->addTab(tsOptions, CaptionApplier::builtInText("tsOptions"));
    pc->addTab(tsAbout, CaptionApplier::builtInText("tsAbout"));
    m_actions->buildListMenu(this);
}

void TFormMain::buildBars() {
    pnMenu = new MainToolBar(*m_actions, this);
    pnProgress = new TProgressPanel(this);
    pnBottom = named(new QWidget(this), "pnBottom");
    btnMinimizeToTray = MainToolBar::minimizeButton(m_actions->actMinimizeToTray, pnBottom);
    chClose = named(new QCheckBox("Close application after encoding", pnBottom), "chClose");
    btnEncode = named(new QPushButton(m_actions->actEncode->text(), pnBottom), "btnEncode");
    btnEncode->setDefault(true);
    btnEncode->hide();
    connect(btnEncode, &QPushButton::clicked, m_actions->actEncode, &QAction::trigger);
    auto* bottomLayout = new QHBoxLayout(pnBottom);
    bottomLayout->setContentsMargins(2, 2, 6, 2);
    bottomLayout->addWidget(btnMinimizeToTray);
    bottomLayout->addWidget(chClose);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(btnEncode);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnMenu);
    layout->addWidget(pc, 1);
    layout->addWidget(pnProgress);
    layout->addWidget(pnBottom);
    setCentralWidget(central);
}

void TFormMain::connectCommands() {
    MainActions& a = *m_actions;
    connect(a.actSetExpertMode, &QAction::triggered, this, &TFormMain::actSetExpertModeExecute);
    connect(a.actSetSimpleMode, &QAction::triggered, this, &TFormMain::actSetSimpleModeExecute);
    connect(a.actSwitchMode, &QAction::triggered, this, &TFormMain::actSwitchModeExecute);
    connect(a.actExit, &QAction::triggered, this, &QWidget::close);
    connect(a.actHelp, &QAction::triggered, this, &TFormMain::AppHelp);
    connect(a.actShowHideToolBar, &QAction::triggered, this, &TFormMain::actShowHideToolBarExecute);
    connect(a.actMinimizeToTray, &QAction::triggered, this, &TFormMain::actMinimizeToTrayExecute);
    connect(a.actShowHideProgressWindow, &QAction::triggered, this,
            [this] { toggleWindow(m_progressWindow); });
    connect(a.actShowHideErrors, &QAction::triggered, this,
            [this] { toggleWindow(m_errorsWindow); });
    connect(a.actVisitLameHP, &QAction::triggered, this,
            [this] { m_opener->openTrimmed(MainActions::LameHomePage); });
    connect(a.actDefaultSettings, &QAction::triggered, this, &TFormMain::actDefaultSettingsExecute);
    connect(a.actDefaultLAMESettings, &QAction::triggered, this,
            &TFormMain::actDefaultLAMESettingsExecute);
    connect(a.actLoadPreset, &QAction::triggered, this, &TFormMain::actLoadPresetExecute);
    connect(a.actSavePreset, &QAction::triggered, this, &TFormMain::actSavePresetExecute);
    connect(a.actEncode, &QAction::triggered, this, [this] { runConversion(false); });
    connect(a.actReencode, &QAction::triggered, this, [this] { runConversion(true); });
    connect(a.popLvFiles, &QMenu::aboutToShow, this, &TFormMain::InitActions);
    connect(a.actInitControls, &QAction::triggered, m_binder, &SettingsBinder::InitControls);
    connect(m_binder, &SettingsBinder::otherPagesInterlocks, this,
            &TFormMain::otherPagesInterlocks);
    connect(pc, &QTabWidget::currentChanged, m_binder, &SettingsBinder::InitControls);
    for (QRadioButton* choice : {tsInOut->rbOutIn, tsInOut->rbUseBelow})
        connect(choice, &QRadioButton::toggled, m_binder, &SettingsBinder::InitControls);
    connect(lvFiles, &FileListView::popupRequested, a.popLvFiles,
            [this](const QPoint& at) { m_actions->popLvFiles->popup(at); });
    connect(m_fileList, &FileList::actionsChanged, this, &TFormMain::InitActions);
    auto* preview = new OutputNamePreview(
        *tsInOut, *m_fileList, [this] { return firstPlannedOutput(); }, this);
    m_selectionHint = new SelectionCountHint(*m_fileList, *m_actions->actEncode,
                                             *m_summaryBar->lblSelectedToConvert, m_lang, this);
    // The tag page's texts are part of the names.
    connect(pc, &QTabWidget::currentChanged, preview, &OutputNamePreview::refresh);
    connect(ti, &TTrayIcon::OnClick, this, &TFormMain::bringToFront);
    m_fileCommands = new MainFileCommands(
        {this, *m_fileList, *m_intake, *m_actions, [this] { return scriptInput(); },
         [this](const std::string& message) { reportFailure(message); }});
    connect(lvFiles, &FileListView::intakeFailed, this,
            [this](const QString& message) { reportFailure(message.toStdString()); });
    connect(tsInOut->btnBrowseOutDir, &QPushButton::clicked, this,
            &TFormMain::btnBrowseOutDirClick);
    connect(tsOptions->btnBrowseLameExe, &QPushButton::clicked, this,
            &TFormMain::btnBrowseLameExeClick);
    connect(tsOptions->edLameExe, &QLineEdit::textChanged, this, &TFormMain::edLameExeChange);
}

// ---- settings file ----

ProgramSettings TFormMain::currentProgramSettings() const {
    ProgramSettings s = m_settings;
    // The checked language's file, or the stored value when there is none to write.
    const std::string checked = LanguageChoice::langFileToSave(GetCurrentLangItem());
    s.LangFile = checked.empty() ? m_langFile : checked;
    s.ExpertMode = isExpertMode();
    s.Maximized = isMaximized();
    s.Left = x();
    s.Top = y();
    s.Width = width();
    s.Height = height();
    tsInOut->takeOptions(s);
    s.OutDir = ByteText::toBytes(tsInOut->edOutDir->text());
    s.chClose = chClose->isChecked();
    s.TAG_AutoNumbering = m_tagPage->chAutoNumbering->isChecked();
    s.TAG_AddEncoderInfo = m_tagPage->chAddEncoderInfo->isChecked();
    s.TAG_Save = m_tagPage->chAddId3Tag->isChecked();
    s.TAG_FromSource = m_tagPage->chTagFromSource->isChecked();
    s.HelpFile = m_helpFile;
    s.LameExe = m_lamePath;
    s.ProgressInNewWindow = tsOptions->chProgressInNewWindow->isChecked();
    s.ParallelJobs = tsOptions->cbParallelJobs->currentIndex();
    return s;
}

void TFormMain::LoadInfoFromIni() {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const ProgramSettings::Environment environment{m_paths.helpFolder(), desktopFolder(),
                                                   screen.width(), screen.height()};
    const IniFile ini(m_paths.settingsFile());
    applyProgramSettings(ProgramSettings::load(ini, currentProgramSettings(), environment));
    if (!m_langFile.empty()) {
        m_lang.close();
        m_lang.open(m_langFile);
    }
    // The last run's LAME settings carry their own mode, which wins.
    if (ProgramSettings::isExistingFile(m_paths.lastSettingsFile()))
        m_lameSettings.LoadLameSettings(m_paths.lastSettingsFile());
}

void TFormMain::applyProgramSettings(const ProgramSettings& s) {
    m_settings = s;
    m_langFile = s.LangFile;
    if (s.ExpertMode)
        actSetExpertModeExecute();
    else
        actSetSimpleModeExecute();
    // The state only: in a batch run the window is never shown.
    if (s.Maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        resize(s.Width, s.Height);
        move(s.Left, s.Top);
    }
    tsInOut->showOptions(s);
    tsInOut->setOutputFolder(s.OutDir);
    chClose->setChecked(s.chClose);
    setTagSwitches(s.TAG_AutoNumbering, s.TAG_AddEncoderInfo, s.TAG_Save);
    m_tagPage->chTagFromSource->setChecked(s.TAG_FromSource);
    m_helpFile = s.HelpFile;
    setLamePath(s.LameExe);
    // The path in use, also when it is the bare name that PATH resolves.
    tsOptions->showLamePath(m_lamePath);
    tsOptions->chProgressInNewWindow->setChecked(s.ProgressInNewWindow);
    tsOptions->cbParallelJobs->setCurrentIndex(s.ParallelJobs);
}

void TFormMain::SaveInfoToIni() {
    IniFile ini(m_paths.settingsFile());
    // A read-only or unreadable file stays as it is, byte for byte; the log says why.
    const std::string reason = ProgramSettings::reasonToKeep(ini);
    if (!reason.empty()) {
        if (m_errorsWindow)
            m_errorsWindow->AddError(reason, "Main", "SaveInfoToIni");
        return;
    }
    currentProgramSettings().save(ini);
}

// ---- closing ----

bool TFormMain::converting() const {
    return m_conversion && m_conversion->isRunning();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (m_closeDone) {
        event->accept();
        return;
    }
    // Closing under a running conversion would pull the window from under its loop.
    if (converting()) {
        event->ignore();
        return;
    }
    // A failed save keeps the window open for the user's close; a request from the
    // system still ends the program, with the failure in the error log.
    if (!FormClose() && !m_quitRequested) {
        event->ignore();
        return;
    }
    m_closeDone = true;
    event->accept();
    emit closed();
}

bool TFormMain::FormClose() {
    // A failure to write the last LAME settings is not reported; the close goes on.
    m_lameSettings.SaveLameSettings(m_paths.lastSettingsFile());
    setAcceptDrops(false);
    try {
        SaveInfoToIni();
    } catch (const IniWriteError& error) {
        // The close ends here and the window stays open; the error goes to the log.
        m_lastCloseError = error.what();
        reportException();
        setAcceptDrops(true);
        return false;
    }
    // After the settings, so that a settings file left as it was is in the log too.
    if (m_errorsWindow && m_settings.bSaveErrorLog)
        m_errorsWindow->SaveErrorLog();
    m_closeDone = true;
    return true;
}

void TFormMain::closeWindow() {
    close();
}

void TFormMain::requestQuit() {
    m_quitRequested = true;
    // The system asks to quit during a conversion: abort it and close once it has ended.
    if (converting()) {
        m_closeAfterRun = true;
        abortConversion();
        return;
    }
    close();
}

void TFormMain::endProgram(int status) {
    if (converting()) {
        m_endAfterRun = status;
        abortConversion();
        return;
    }
    emit programEndRequested(status);
}

// ---- modes and pages ----

bool TFormMain::isExpertMode() const {
    return pc->isTabVisible(pc->indexOf(tsExpert));
}

void TFormMain::showModePage(QWidget* shown, QWidget* hidden, QAction* otherModeCommand) {
    const bool wasOnHidden = pc->currentWidget() == hidden;
    pc->setTabVisible(pc->indexOf(shown), true);
    if (wasOnHidden)
        pc->setCurrentWidget(shown);
    pc->setTabVisible(pc->indexOf(hidden), false);
    m_lameSettings.settings().GENERAL.Mode =
        shown == tsExpert ? ModeChoice::Expert : ModeChoice::Simple;
    m_actions->actSwitchMode->setText(otherModeCommand->text());
    m_actions->actSwitchMode->setToolTip(otherModeCommand->text());
}

void TFormMain::actSetExpertModeExecute() {
    showModePage(tsExpert, tsSimple, m_actions->actSetSimpleMode);
}

void TFormMain::actSetSimpleModeExecute() {
    showModePage(tsSimple, tsExpert, m_actions->actSetExpertMode);
}

void TFormMain::actSwitchModeExecute() {
    if (isExpertMode())
        actSetSimpleModeExecute();
    else
        actSetExpertModeExecute();
    m_binder->InitControls();
    InitActions();
}

int TFormMain::helpContext() const {
    const QWidget* current = pc->currentWidget();
    const HelpTopics::Page page = current == tsExpert    ? HelpTopics::Page::Expert
                                  : current == tsSimple  ? HelpTopics::Page::Simple
                                  : current == tsTag     ? HelpTopics::Page::Tag
                                  : current == tsOptions ? HelpTopics::Page::Options
                                  : current == tsAbout   ? HelpTopics::Page::About
                                                         : HelpTopics::Page::InOut;
    return HelpTopics::context(page, pcLame->currentWidget() == tsLameBasic);
}

void TFormMain::AppHelp() {
    const std::string path =
        HelpTopics::pagePath(QFileInfo(qs(m_helpFile)).path().toStdString(), helpContext());
    if (path.empty())
        return;
    const QPointer<TFormMain> self(this);
    m_opener->openOrReport(path, [self, path] {
        if (self)
            self->m_dialogs->inform(self, QString::fromStdString(self->m_lang.textWith(
                                              "MAIN", "HelpNotOpened", {path})));
    });
}

void TFormMain::InitActions() {
    m_actions->applyRules(
        ActionRules::compute(m_fileList->InitActions(converting()), converting()));
}

// ---- layout ----

void TFormMain::FormResize() {
    tsAbout->CenterPnAbout();
    m_basicPage->CenterPnBasic();
    m_advancedPage->CenterPnAdvanced();
    m_simplePage->CenterPnSimple();
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_binder->InitTbSimpleBitrate();
}

void TFormMain::setLamePath(const std::string& path) {
    m_lamePath = path;
    if (m_conversion)
        m_conversion->setLamePath(path);
    m_binder->setLamePath(path);
    tsOptions->setLameHint(path);
}

void TFormMain::otherPagesInterlocks() {
    tsInOut->edOutDir->setEnabled(tsInOut->rbUseBelow->isChecked());
    tsInOut->btnBrowseOutDir->setEnabled(tsInOut->edOutDir->isEnabled());
    m_tagPage->InitTagControls();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// ---- other commands ----

void TFormMain::actShowHideToolBarExecute() {
    pnMenu->setVisible(!pnMenu->isVisible());
    m_actions->actShowHideToolBar->setChecked(pnMenu->isVisible());
    InitActions();
}

void TFormMain::actMinimizeToTrayExecute() {
    // Without a notification area a hidden window could never be brought back.
    const bool toTray = ti->isAvailable();
    for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_progressWindow)}) {
        if (!window || !window->isVisible())
            continue;
        if (toTray)
            window->hide();
        else
            window->showMinimized();
    }
}

void TFormMain::bringToFront() {
    for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_progressWindow)}) {
        if (!window || (window == m_progressWindow && !converting()))
            continue;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TFormMain::toggleWindow(QWidget* window) {
    if (window)
        window->setVisible(!window->isVisible());
}

void TFormMain::setCompanionWindows(TFormProgress* progress, TFormErrors* errors) {
    m_progressWindow = progress;
    m_errorsWindow = errors;
    errors->errorLog().bSaveErrorLog = m_settings.bSaveErrorLog;
    progress->setMainPanel(pnProgress);
    pnProgress->hide();
    progress->setSelectedCountSource([this] { return m_fileList->selectedCount(); });
    connect(progress->btnMinimizeToTray, &QPushButton::clicked, m_actions->actMinimizeToTray,
            &QAction::trigger);
    m_conversion = std::make_unique<ConversionController>(
        ConversionController::Parts{*m_fileList, m_lameSettings, *m_tagPage, *progress, *errors,
                                    m_lang, m_lamePath, m_paths.decoderPath()});
    m_conversion->setAnswerer(m_answerer);
    connect(m_conversion.get(), &ConversionController::busyChanged, this,
            &TFormMain::setConversionBusy);
    connect(m_conversion.get(), &ConversionController::progressPanelShown, this,
            &TFormMain::showProgressPanel);
    connect(m_conversion.get(), &ConversionController::trayHintChanged, this,
            &TFormMain::setTrayHint);
    connect(m_conversion.get(), &ConversionController::runEnded, this, &TFormMain::runEnded);
    connect(progress, &TFormProgress::abortChosen, this, &TFormMain::abortConversion);
    m_desktopActions = new DesktopIntegrationActions(
        m_desktop, errors->errorLog(), [errors] { errors->ShowErrors(); },
        [this] { return m_lang.textWith("MAIN", "OpenWith", {ProductInfo::Title}); }, this);
    tsOptions->bindDesktopIntegration(*m_desktopActions, [this] { reportException(); });
    connect(m_desktopActions, &DesktopIntegrationActions::endProgramAtOnce, this,
            [this] { endProgram(0); });
    connect(errors, &TFormErrors::terminateRequested, this, &TFormMain::endProgram);
}

void TFormMain::setOverwriteAnswerer(OverwriteAnswerer* answerer) {
    m_answerer = answerer;
    if (m_conversion)
        m_conversion->setAnswerer(answerer);
}

void TFormMain::abortConversion() {
    if (m_conversion)
        m_conversion->abort();
    if (auto* query = findChild<TFormQuery*>())
        query->withdraw();
}

int TFormMain::encoderSlots() const {
    return tsOptions->encoderSlots();
}

RunOptions TFormMain::jobOptions() const {
    const ProgramSettings s = currentProgramSettings();
    RunOptions options;
    options.outputBesideInput = s.rbOutIn;
    // Every reader of the output folder (the run, the preview, the scripts) sees the folder
    // the text names, never a "~" taken as a folder name.
    options.outputFolder = HomePath::expand(s.OutDir);
    options.overwrite = s.chOverwrite;
    options.skipExisting = s.chSkipExisting;
    options.keepFolders = s.chKeepFolders;
    options.namesFromTags = s.chNamesFromTags;
    options.namePattern = s.NamePattern;
    options.safeNames = s.chSafeNames;
    options.deleteInput = s.chDeleteInput;
    options.addTag = s.TAG_Save;
    options.tagFromSource = s.TAG_FromSource;
    options.summarize = true;
    options.encoderSlots = encoderSlots();
    return options;
}

void TFormMain::runConversion(bool reencoding) {
    if (!m_conversion || converting())
        return;
    // Without an encoder the run stops before its first file, with one plain message.
    const std::string problem = LameEncoderCheck::problemText(m_lang, m_lamePath);
    if (!problem.empty()) {
        reportFailure(problem, "Encoding");
        return;
    }
    // The rows are taken once, here: rows added while the run goes on are not part of it.
    // Whether a row is converted is asked when its turn comes.
    RunPlan plan;
    plan.options = jobOptions();
    plan.reencoding = reencoding;
    plan.files =
        OutputPlan(plan.options, OutputPlan::rowsOf(m_fileList->entries()), reencoding, fileTags())
            .files();
    plan.stillSelected = [list = m_fileList](int row) { return list->entry(row).Selected; };
    plan.fileCount = m_fileList->selectedCount();
    m_conversion->start(std::move(plan), currentProgramSettings().ProgressInNewWindow);
}

void TFormMain::runEnded(const RunSummary& summary) {
    const ProgramSettings settings = currentProgramSettings();
    const RunEndSteps steps = RunEndSteps::of(
        summary, settings.chClose, settings.bAutoCloseProgressWindow, m_errorsWindow->ErrorCount());
    if (steps.updateList) {
        if (settings.chRemoveFromList)
            m_fileList->removeSucceeded();
        m_fileList->RenumLvFiles();
    }
    FormResize();
    if (!summary.text.empty())
        showRunSummary(summary.text, summary.outputFolder);
    if (steps.closeProgram)
        closeWindow();
    if (steps.showErrors)
        m_errorsWindow->ShowErrors();
    InitActions();
    if (steps.hideProgress)
        m_progressWindow->hide();
    if (summary.startFailure) {
        try {
            std::rethrow_exception(summary.startFailure);
        } catch (...) {
            reportException();
        }
    }
    InitActions();
    emit conversionEnded();
    if (m_endAfterRun)
        emit programEndRequested(*m_endAfterRun);
    else if (m_closeAfterRun)
        close();
}

void TFormMain::reportException() {
    if (!m_errorsWindow)
        return;
    ReportCurrentException(m_errorsWindow->errorLog());
    m_errorsWindow->ShowErrors();
}

void TFormMain::reportFailure(const std::string& message, const char* function) {
    if (!m_errorsWindow)
        return;
    m_errorsWindow->AddError(message, "Main", function);
    m_errorsWindow->ShowErrors();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Files dropped anywhere on the window go where files dropped on the list go. During a
// conversion they are appended after the rows the run started with, which it never reaches.
void TFormMain::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    lvFiles->lvFilesDragDrop(this, event->mimeData(), event->position().toPoint());
}

void TFormMain::setConversionBusy(bool busy) {
    pc->setEnabled(!busy);
    m_actions->actExit->setEnabled(!busy);
    InitActions();
}

void TFormMain::showProgressPanel() {
    pnProgress->show();
    FormResize();
}

void TFormMain::setTrayHint(const std::string& hint) {
    ti->setHint(qs(hint));
}

void TFormMain::showRunSummary(const std::string& summary, const std::string& outputFolder) {
    m_summaryBar->showRunSummary(summary, outputFolder);
}

void TFormMain::setTagSwitches(bool autoNumbering, bool addEncoderInfo, bool addTag) {
    m_tagPage->chAutoNumbering->setChecked(autoNumbering);
    m_tagPage->chAddEncoderInfo->setChecked(addEncoderInfo);
    m_tagPage->chAddId3Tag->setChecked(addTag);
}

ScriptInput TFormMain::scriptInput() const {
    ScriptInput input;
    input.lamePath = m_lamePath;
    input.decoderPath = m_paths.decoderPath();
    input.programFolder = m_paths.programFolder();
    input.encodingParams = GetEncodingParams(m_lameSettings.settings(), false);
    input.decodingParams = GetDecodingParams(m_lameSettings.settings(), false);
    input.windowsEncodingParams =
        GetEncodingParams(m_lameSettings.settings(), false, LameTarget::Windows);
    input.windowsDecodingParams =
        GetDecodingParams(m_lameSettings.settings(), false, LameTarget::Windows);
    input.rows = m_fileList->entries();
    const RunOptions options = jobOptions();
    input.outputToInputFolder = options.outputBesideInput;
    input.outputFolder = options.outputFolder;
    input.keepFolders = options.keepFolders;
    input.namesFromTags = options.namesFromTags;
    input.namePattern = options.namePattern;
    input.safeNames = options.safeNames;
    input.tags = fileTags();
    input.needsProgramNote = m_lang.text("MAIN", "BatNeedsProgram");
    return input;
}

OutputPlan::TagsOf TFormMain::fileTags() const {
    return [page = m_tagPage](const TTagRec& source, const std::string& placeholderPath, int fileNo,
                              int fileCount) {
        return page->fileTags(source, placeholderPath, fileNo, fileCount);
    };
}

std::string TFormMain::firstPlannedOutput() const {
    const OutputPlan plan(jobOptions(), OutputPlan::rowsOf(m_fileList->entries()), false,
                          fileTags());
    const int row = plan.firstSelected();
    return row < 0 ? std::string() : plan.file(row).output;
}

void TFormMain::setUrlOpener(UrlOpener* opener) {
    m_opener = opener;
    tsAbout->setUrlOpener(opener);
}

void TFormMain::setDialogs(MainDialogs* dialogs) {
    m_dialogs = dialogs;
}

void TFormMain::actDefaultSettingsExecute() {
    m_dialogs->confirm(this, qs(m_lang.text("OPTIONS", "actDefaultAppSettings_Query")),
                       [this] { restoreDefaultSettings(); });
}

void TFormMain::restoreDefaultSettings() {
    ProgramSettings s = currentProgramSettings();
    s.restoreDefaults();
    m_settings = s;
    tsInOut->showOptions(s);
    chClose->setChecked(s.chClose);
    setLamePath(s.LameExe);
    tsOptions->showLamePath(m_lamePath);
    m_tagPage->ClearTagControls();
    setTagSwitches(true, true, true);
    tsOptions->chShortcut_Desktop->setChecked(false);
    tsOptions->chShortcut_StartMenu->setChecked(false);
    m_programDialogFolder = qs(m_paths.programFolder());
    m_lameExeDialogFolder = m_programDialogFolder;
    m_fileCommands->listDialogs().setStartFolder(QDir::homePath().toStdString());
    m_tagPage->InitComboBoxes(m_paths.genresFile(), m_paths.categoriesFile());
    m_tagPage->ClearTagControls();
    m_presetsDialogFolder = qs(m_paths.presetsFolder());
    tsOptions->chProgressInNewWindow->setChecked(s.ProgressInNewWindow);
    tsOptions->cbParallelJobs->setCurrentIndex(s.ParallelJobs);
    m_binder->InitControls();
}

void TFormMain::actDefaultLAMESettingsExecute() {
    m_dialogs->confirm(this, qs(m_lang.text("OPTIONS", "actDefaultLAMESettings_Query")),
                       [this] { m_lameSettings.ResetToDefaults(); });
}

void TFormMain::lameSettingsReplaced(const LameSettings& settings) {
    if (settings.GENERAL.Mode == ModeChoice::Expert)
        actSetExpertModeExecute();
    else
        actSetSimpleModeExecute();
    m_binder->lameSettingsReplaced(settings);
}

void TFormMain::lameSettingsChanged() {
    m_binder->lameSettingsChanged();
    InitActions();
}

void TFormMain::actLoadPresetExecute() {
    m_dialogs->openFile(this, m_presetsDialogFolder, "INI Files (*.ini)", false,
                        [this](const QString& chosen) { loadPreset(chosen); });
}

void TFormMain::loadPreset(const QString& chosen) {
    if (chosen.isEmpty())
        return;
    m_presetsDialogFolder = QFileInfo(chosen).absolutePath();
    // A chosen file that is no ordinary settings file is reported in the error log (a
    // missing one loads as an empty file).
    const std::string path = chosen.toStdString();
    const RegularFile::Status status = RegularFile::read(path, IniFile::MaxFileSize).status;
    if (status == RegularFile::Status::NotRegular || status == RegularFile::Status::TooLarge) {
        reportFailure(RegularFile::problem(path, status, IniFile::MaxFileSize), "LoadLameSettings");
        return;
    }
    m_lameSettings.LoadLameSettings(path);
}

void TFormMain::actSavePresetExecute() {
    m_dialogs->saveFile(this, m_presetsDialogFolder, "INI Files (*.ini)", "ini",
                        [this](const QString& chosen) {
                            if (chosen.isEmpty())
                                return;
                            m_presetsDialogFolder = QFileInfo(chosen).absolutePath();
                            m_lameSettings.SaveLameSettings(chosen.toStdString());
                        });
}

void TFormMain::btnBrowseOutDirClick() {
    const QString text =
        ByteText::toText(HomePath::expand(ByteText::toBytes(tsInOut->edOutDir->text())));
    const QString start =
        !text.isEmpty() && QFileInfo(text).isDir() ? text : qs(m_paths.programFolder());
    m_dialogs->existingFolder(this, qs(m_lang.text("INPUT_OUTPUT", "SelectDirectory")), start,
                              [this](const QString& chosen) {
                                  if (!chosen.isEmpty())
                                      tsInOut->edOutDir->setText(chosen);
                              });
}

void TFormMain::btnBrowseLameExeClick() {
    m_dialogs->openFile(this, m_lameExeDialogFolder, "lame (lame);;All files (*)", true,
                        [this](const QString& chosen) {
                            if (chosen.isEmpty())
                                return;
                            tsOptions->edLameExe->setText(chosen);
                            setLamePath(chosen.toStdString());
                        });
}

void TFormMain::edLameExeChange() {
    // The encoder is what the box says, also when it cannot run: the box tells so at once,
    // and a run never falls back to another program. An empty box means the default.
    const std::string text = tsOptions->edLameExe->text().toStdString();
    setLamePath(text.empty() ? m_paths.defaultLamePath() : text);
}

void TFormMain::receiveHandOff(const std::vector<std::string>& names) {
    bringToFront();
    m_intake->receiveNames(names);
}

// ---- languages ----

void TFormMain::LoadStrings() {
    m_qtTranslations.follow(m_lang.path());
    m_actions->showKeys();
    lvFiles->setEmptyHint(qs(m_lang.text("INPUT_OUTPUT", "EmptyListHint")));
    // Only a first run without a language file keeps the window's own texts; with a
    // settings file every caption shows at least its built-in default.
    if (!m_lang.isOpen() && !IniFile(m_paths.settingsFile()).exists())
        return;
    CaptionApplier::apply(m_lang, this, CaptionWindow::Main);
    m_selectionHint->refresh();
    InitFilters();
    tsOptions->setLameHint(m_lamePath);
}

void TFormMain::PrepareLangIniList() {
    m_languages->PrepareLangIniList();
}

void TFormMain::InitLang() {
    const bool firstRun = !IniFile(m_paths.settingsFile()).exists();
    m_languages->InitLang(firstRun, QLocale::system().language(),
                          [this] { actSetSimpleModeExecute(); });
}

void TFormMain::LangMenuClick(QObject* sender) {
    m_languages->LangMenuClick(sender);
}

const TIniListItem* TFormMain::GetCurrentLangItem() const {
    return m_languages->GetCurrentLangItem();
}

void TFormMain::InitFilters() {
    m_fileCommands->listDialogs().setFilters(
        FileDialogFilters::InitFilters(IniFile(m_lang.path())));
}

void TFormMain::reloadCaptions() {
    LoadStrings();
    if (m_progressWindow)
        m_progressWindow->LoadStrings();
    if (m_errorsWindow)
        m_errorsWindow->LoadStrings();
    if (auto* query = findChild<TFormQuery*>())
        query->LoadStrings();
}
