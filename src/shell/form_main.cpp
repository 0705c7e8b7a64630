/*
 * Assembles the main window and wires its controls to the command objects. The constructor builds
 * the pages, bars, status bar and tray, connects the actions and seeds the controls with default
 * paths. start() later reads the folders, lists, settings and language. Helper objects such as the
 * conversion, close, language, browse and file commands are given the window and reach the
 * controls through it. The progress and error windows arrive through setCompanionWindows, and
 * until then error reporting does nothing and there are no desktop actions. InitActions recomputes
 * the actions' enabled state and follows most state changes.
 */
#include "shell/form_main.h"

#include "shell/named.h"

#include "controls/page_control_ex.h"
#include "controls/tray_icon.h"
#include "engine/bat_script.h"
#include "engine/exception_report.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/progress_panel.h"
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "filelist/file_list_view.h"
#include "i18n/caption_applier.h"
#include "i18n/lang_ini.h"
#include "settings/command_line_view.h"
#include "settings/expert_advanced_page.h"
#include "settings/expert_basic_page.h"
#include "settings/lame_choices.h"
#include "settings/settings_binder.h"
#include "settings/simple_page.h"
#include "shell/about_page.h"
#include "shell/action_rules.h"
#include "shell/browse_commands.h"
#include "shell/close_sequence.h"
#include "shell/conversion_commands.h"
#include "shell/desktop_integration_actions.h"
#include "shell/desktop_url_opener.h"
#include "shell/in_out_page.h"
#include "shell/language_commands.h"
#include "shell/main_actions.h"
#include "shell/main_dialogs.h"
#include "shell/main_file_commands.h"
#include "shell/main_tool_bar.h"
#include "shell/main_window_settings.h"
#include "shell/options_page.h"
#include "shell/output_name_preview.h"
#include "shell/preset_commands.h"
#include "shell/run_summary_bar.h"
#include "shell/selection_count_hint.h"
#include "tagging/tag_page.h"
#include "util/product_info.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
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
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes a named, margin-free page. buildPages adds each page's content through layout(), which is
// this QVBoxLayout.
QWidget* page(const char* name, QWidget* parent) {
    auto* widget = named(new QWidget(parent), name);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return widget;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// m_desktop gets the executable path at once, so the desktop entries it writes can name the
// program. The window registers as the settings observer before anything is built.
TFormMain::TFormMain(const ProgramPaths& paths, LangIni& lang, QWidget* parent)
    : QMainWindow(parent), m_paths(paths), m_lang(lang), m_desktop(paths.executable()) {
    setObjectName("FormMain");
    m_lameSettings.setObserver(this);
    FormCreate();
}

TFormMain::~TFormMain() {
    // The languages end first, while the window is still whole.
    m_languageCommands.reset();
}

void TFormMain::FormCreate() {
    // Every window's title stands alone: no application name is set for the window
    // system to append to it.
    setWindowTitle(ProductInfo::Title);
    // The starting size and position in pixels. start() sets the minimum size later.
    resize(617, 675);
    move(304, 81);
    // The window owns a default opener and dialogs but uses them only through m_opener and
    // m_dialogs. setUrlOpener and setDialogs can point those elsewhere, while the owned ones stay
    // alive.
    m_ownOpener = std::make_unique<DesktopUrlOpener>();
    m_opener = m_ownOpener.get();
    m_ownDialogs = std::make_unique<MainDialogs>();
    m_dialogs = m_ownDialogs.get();
    // The actions and the menu must exist before buildPages and buildBars, which hand them to the
    // options page and the tool bar.
    m_actions = new MainActions(this);
    m_actions->buildMenuBar(menuBar());
    m_windowSettings = std::make_unique<MainWindowSettings>(*this, m_lang);
    // The conversion commands must come before the close sequence, which is built on them, and
    // before setLamePath below, which forwards to them.
    m_conversionCommands = new ConversionCommands(*this, m_lang);
    // The window tells of a run's end first; a close or end asked for meanwhile follows.
    connect(m_conversionCommands, &ConversionCommands::ended, this, &TFormMain::conversionEnded);
    m_closeSequence = new CloseSequence(*this, *m_conversionCommands);
    connect(m_closeSequence, &CloseSequence::closed, this, &TFormMain::closed);
    connect(m_closeSequence, &CloseSequence::programEndRequested, this,
            &TFormMain::programEndRequested);
    m_languageCommands = std::make_unique<LanguageCommands>(*this, m_lang);
    buildPages();
    buildBars();
    // The summary bar opens folders through m_opener at click time, so a later setUrlOpener
    // applies here too.
    m_summaryBar = new RunSummaryBar(this);
    m_summaryBar->setFolderOpener([this](const std::string& folder) { m_opener->open(folder); });
    setStatusBar(m_summaryBar);
    // m_intake exists only after buildPages. A count of 3 with the kinds mp4 and ogg fills the
    // note with "3" and "mp4, ogg".
    connect(m_intake, &FileIntake::filesLeftOut, this, [this](int count, const QStringList& kinds) {
        m_summaryBar->showNote(m_lang.textWith(
            "MAIN", "FilesLeftOut", {std::to_string(count), kinds.join(", ").toStdString()}));
    });
    ti = new TTrayIcon(this);
    ti->setObjectName("ti");
    ti->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    ti->setHint(ProductInfo::Title);
    ti->setShowHint(true);

    // The About page reads the LAME path through a callback, so later setLamePath calls reach it
    // without rewiring.
    tsAbout->setUrlOpener(m_opener);
    tsAbout->setLamePathSource([this] { return m_lamePath; });
    tsAbout->InitAboutTab();
    // The progress panel stays hidden until showProgressPanel.
    pnProgress->hide();
    pcLame->setCurrentWidget(tsLameBasic);

    // setLamePath needs the conversion commands, the binder and the options page, all built above.
    setLamePath(m_paths.defaultLamePath());
    m_binder->setDecoderPath(m_paths.decoderPath());
    // The output folder starts as the user's desktop folder.
    tsInOut->edOutDir->setText(qs(MainWindowSettings::desktopFolder()));
    m_binder->InitTbSimpleBitrate();
    m_binder->InitControls();
    m_binder->tbSimpleBitrateChange();

    // Drops are allowed on the whole window, and dragEnterEvent narrows them to URL lists.
    setAcceptDrops(true);
    // connectCommands needs the pages, bars, summary bar and tray, so it runs last. InitActions
    // then sets the first enabled state.
    connectCommands();
    InitActions();
}

void TFormMain::start() {
    // The folders are made before the tag lists are read from their files.
    m_paths.createStartFolders();
    m_tagPage->InitComboBoxes(m_paths.genresFile(), m_paths.categoriesFile());
    m_tagPage->ClearTagControls();
    // The program settings load before InitLang, which opens the language file they choose.
    m_windowSettings->LoadInfoFromIni();
    m_languageCommands->InitLang();
    m_languageCommands->LoadStrings();
    // Clearing these captions after LoadStrings ensures no loaded string stays on these two
    // buttons.
    pnMenu->btnAddFiles->setText({});
    pnMenu->btnRemoveSelected->setText({});
    m_browseCommands->followLamePath();
    setMinimumSize(ProgramSettings::MinimumWidth, ProgramSettings::MinimumHeight);
    // buildPages adds both mode tabs visible. If nothing loaded so far has hidden one of them,
    // simple mode is chosen so that only one shows.
    if (pc->isTabVisible(pc->indexOf(tsSimple)) && pc->isTabVisible(pc->indexOf(tsExpert)))
        actSetSimpleModeExecute();
    pc->setCurrentWidget(tsInOut);
    ti->Loaded();
}

void TFormMain::buildPages() {
    // The tabs are added in display order. The expert and simple tabs share one caption because
    // showModePage keeps only one of them visible.
    pc = named(new TPageControlEx(this), "pc");
    tsInOut = new InOutPage(pc);
    // The file list and its intake are parented to the window, not the page, and must exist before
    // the list view that shows them.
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
    // The binder ties the settings model to all four settings views, so those views are built
    // first.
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
    // The bottom encode button is the default button but starts hidden. A click triggers
    // actEncode, so it runs the same command as the menu entry.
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
    // The tab widget takes all the stretch, while the tool bar, progress panel and bottom bar keep
    // their natural heights.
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
    // Exit closes the window, so it passes through closeEvent and the close sequence like any
    // other close.
    connect(a.actExit, &QAction::triggered, this, &QWidget::close);
    connect(a.actHelp, &QAction::triggered, this, &TFormMain::AppHelp);
    connect(a.actShowHideToolBar, &QAction::triggered, this, &TFormMain::actShowHideToolBarExecute);
    connect(a.actMinimizeToTray, &QAction::triggered, this, &TFormMain::actMinimizeToTrayExecute);
    // These toggles do nothing until setCompanionWindows sets the windows, because toggleWindow
    // skips null.
    connect(a.actShowHideProgressWindow, &QAction::triggered, this,
            [this] { toggleWindow(m_progressWindow); });
    connect(a.actShowHideErrors, &QAction::triggered, this,
            [this] { toggleWindow(m_errorsWindow); });
    connect(a.actVisitLameHP, &QAction::triggered, this,
            [this] { m_opener->openTrimmed(MainActions::LameHomePage); });
    new PresetCommands(*this, m_lang);
    connect(a.actEncode, &QAction::triggered, this,
            [this] { m_conversionCommands->runConversion(false); });
    connect(a.actReencode, &QAction::triggered, this,
            [this] { m_conversionCommands->runConversion(true); });
    // The list's context menu recomputes the action states just before it opens.
    connect(a.popLvFiles, &QMenu::aboutToShow, this, &TFormMain::InitActions);
    connect(a.actInitControls, &QAction::triggered, m_binder, &SettingsBinder::InitControls);
    connect(m_binder, &SettingsBinder::otherPagesInterlocks, this,
            &TFormMain::otherPagesInterlocks);
    // Switching tabs, or either output-folder choice, re-runs the binder's interlocks.
    connect(pc, &QTabWidget::currentChanged, m_binder, &SettingsBinder::InitControls);
    for (QRadioButton* choice : {tsInOut->rbOutIn, tsInOut->rbUseBelow})
        connect(choice, &QRadioButton::toggled, m_binder, &SettingsBinder::InitControls);
    connect(lvFiles, &FileListView::popupRequested, a.popLvFiles,
            [this](const QPoint& at) { m_actions->popLvFiles->popup(at); });
    connect(m_fileList, &FileList::actionsChanged, this, &TFormMain::InitActions);
    // The preview asks the conversion commands for the first planned output each time, so it
    // follows the current settings.
    auto* preview = new OutputNamePreview(
        *tsInOut, *m_fileList, [this] { return m_conversionCommands->firstPlannedOutput(); }, this);
    m_selectionHint = new SelectionCountHint(*m_fileList, *m_actions->actEncode,
                                             *m_summaryBar->lblSelectedToConvert, m_lang, this);
    // The tag page's texts are part of the names.
    connect(pc, &QTabWidget::currentChanged, preview, &OutputNamePreview::refresh);
    connect(ti, &TTrayIcon::OnClick, this, &TFormMain::bringToFront);
    // The file commands get callbacks instead of the conversion commands. The script input is
    // fetched when needed, and failures go to the error log through reportFailure.
    m_fileCommands =
        new MainFileCommands({this, *m_fileList, *m_intake, *m_actions,
                              [this] { return m_conversionCommands->scriptInput(); },
                              [this](const std::string& message) { reportFailure(message); }});
    connect(lvFiles, &FileListView::intakeFailed, this,
            [this](const QString& message) { reportFailure(message.toStdString()); });
    // Built last; start() calls followLamePath on it.
    m_browseCommands = new BrowseCommands(*this, m_lang);
}

// ---- closing ----

bool TFormMain::converting() const {
    return m_conversionCommands->converting();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // Every close, whether from Exit or the window's close button, is decided by the close
    // sequence.
    m_closeSequence->closeEvent(event);
}

// ---- modes and pages ----

bool TFormMain::isExpertMode() const {
    // Expert mode means the expert tab is visible; showModePage keeps only one of the two mode
    // tabs visible.
    return pc->isTabVisible(pc->indexOf(tsExpert));
}

void TFormMain::showModePage(QWidget* shown, QWidget* hidden, QAction* otherModeCommand) {
    const bool wasOnHidden = pc->currentWidget() == hidden;
    // The shown tab becomes visible, and current if the hidden tab was current, before the hidden
    // one disappears. This way the tab widget never picks a neighbour for the vanishing tab.
    pc->setTabVisible(pc->indexOf(shown), true);
    if (wasOnHidden)
        pc->setCurrentWidget(shown);
    pc->setTabVisible(pc->indexOf(hidden), false);
    // The chosen mode is written into the settings model, so it is stored with the LAME settings.
    m_lameSettings.settings().GENERAL.Mode =
        shown == tsExpert ? ModeChoice::Expert : ModeChoice::Simple;
    // The switch command takes the other mode's caption. Showing tsExpert, for example, labels the
    // switch with actSetSimpleMode's text.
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
    // After the flip, the controls and the action states are refreshed.
    m_binder->InitControls();
    InitActions();
}

int TFormMain::helpContext() const {
    const QWidget* current = pc->currentWidget();
    // Any page not listed here, in practice In/Out, maps to InOut.
    const HelpTopics::Page page = current == tsExpert    ? HelpTopics::Page::Expert
                                  : current == tsSimple  ? HelpTopics::Page::Simple
                                  : current == tsTag     ? HelpTopics::Page::Tag
                                  : current == tsOptions ? HelpTopics::Page::Options
                                  : current == tsAbout   ? HelpTopics::Page::About
                                                         : HelpTopics::Page::InOut;
    // The second argument tells whether the expert page's basic tab is current. It is passed even
    // when another page is shown.
    return HelpTopics::context(page, pcLame->currentWidget() == tsLameBasic);
}

void TFormMain::AppHelp() {
    // The help page is looked up in the help file's folder. An empty path means no page fits, and
    // nothing happens.
    const std::string path = HelpTopics::pagePath(
        QFileInfo(qs(m_windowSettings->helpFile())).path().toStdString(), helpContext());
    if (path.empty())
        return;
    // The opener may report failure later, from its process, after the window is gone. The
    // QPointer makes the callback skip the message then.
    const QPointer<TFormMain> self(this);
    m_opener->openOrReport(path, [self, path] {
        if (self)
            self->m_dialogs->inform(self, QString::fromStdString(self->m_lang.textWith(
                                              "MAIN", "HelpNotOpened", {path})));
    });
}

void TFormMain::InitActions() {
    // The file list computes its part from whether a conversion runs. ActionRules combines that
    // with the conversion state, and the result is applied to the actions.
    m_actions->applyRules(
        ActionRules::compute(m_fileList->InitActions(converting()), converting()));
}

// ---- layout ----

void TFormMain::FormResize() {
    // Re-centres each page's panel; it runs on every resize and when the progress panel appears.
    tsAbout->CenterPnAbout();
    m_basicPage->CenterPnBasic();
    m_advancedPage->CenterPnAdvanced();
    m_simplePage->CenterPnSimple();
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Each time the window becomes active, the simple page's bitrate slider is initialised again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_binder->InitTbSimpleBitrate();
}

void TFormMain::setLamePath(const std::string& path) {
    // The path is kept here and pushed to the conversion commands, binder and options page. The
    // About page reads it through its callback instead.
    m_lamePath = path;
    m_conversionCommands->setLamePath(path);
    m_binder->setLamePath(path);
    tsOptions->setLameHint(path);
}

void TFormMain::otherPagesInterlocks() {
    // The output-folder edit and its browse button are usable only when "use below" is chosen.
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
    // The check mark follows the tool bar's actual visibility, not the action's own toggle.
    m_actions->actShowHideToolBar->setChecked(pnMenu->isVisible());
    InitActions();
}

void TFormMain::actMinimizeToTrayExecute() {
    // Without a notification area a hidden window could never be brought back.
    const bool toTray = ti->isAvailable();
    // The progress window counts only once set and while showing; windows already hidden stay as
    // they are.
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
        // The progress window comes back only during a conversion and is skipped while still null.
        if (!window || (window == m_progressWindow && !converting()))
            continue;
        // Clearing only the minimized flag keeps a maximized window maximized.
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

// Call this once both windows exist and before any conversion. It hands the progress panel to the
// progress window, connects the conversion commands and creates the desktop actions, which need
// the error log.
void TFormMain::setCompanionWindows(TFormProgress* progress, TFormErrors* errors) {
    m_progressWindow = progress;
    m_errorsWindow = errors;
    // The error log's save flag is copied from the stored settings at this moment only.
    errors->errorLog().bSaveErrorLog = m_windowSettings->stored().bSaveErrorLog;
    progress->setMainPanel(pnProgress);
    pnProgress->hide();
    progress->setSelectedCountSource([this] { return m_fileList->selectedCount(); });
    connect(progress->btnMinimizeToTray, &QPushButton::clicked, m_actions->actMinimizeToTray,
            &QAction::trigger);
    m_conversionCommands->connectWindows(*progress, *errors);
    // The verb text is built at each use, so it follows the current language, with the program's
    // title filling the OpenWith placeholder.
    m_desktopActions = new DesktopIntegrationActions(
        m_desktop, errors->errorLog(), [errors] { errors->ShowErrors(); },
        [this] { return m_lang.textWith("MAIN", "OpenWith", {ProductInfo::Title}); }, this);
    tsOptions->bindDesktopIntegration(*m_desktopActions, [this] { reportException(); });
    // Deleting the registration ends the program through the close sequence's endProgram with
    // status 0.
    connect(m_desktopActions, &DesktopIntegrationActions::endProgramAtOnce, m_closeSequence,
            [this] { m_closeSequence->endProgram(0); });
    connect(errors, &TFormErrors::terminateRequested, m_closeSequence, &CloseSequence::endProgram);
}

void TFormMain::setOverwriteAnswerer(OverwriteAnswerer* answerer) {
    m_conversionCommands->setAnswerer(answerer);
}

int TFormMain::encoderSlots() const {
    return tsOptions->encoderSlots();
}

void TFormMain::reportException() {
    // Before the companion windows exist, exceptions and failures are dropped without a trace.
    if (!m_errorsWindow)
        return;
    ReportCurrentException(m_errorsWindow->errorLog());
    m_errorsWindow->ShowErrors();
}

void TFormMain::reportFailure(const std::string& message, const char* function) {
    if (!m_errorsWindow)
        return;
    // The module is always "Main"; the function names the failing command, "FileList" by default.
    m_errorsWindow->AddError(message, "Main", function);
    m_errorsWindow->ShowErrors();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    // Drags without URLs are left unaccepted, so the window refuses them.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Files dropped anywhere on the window go where files dropped on the list go. During a
// conversion they are appended after the rows the run started with, which it never reaches.
void TFormMain::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // The drop position is converted to whole pixels for the list view's handler.
    lvFiles->lvFilesDragDrop(this, event->mimeData(), event->position().toPoint());
}

void TFormMain::setConversionBusy(bool busy) {
    // Disabling the tab widget locks every page at once.
    pc->setEnabled(!busy);
    m_actions->actExit->setEnabled(!busy);
    InitActions();
}

void TFormMain::showProgressPanel() {
    pnProgress->show();
    // Showing the panel shrinks the tab area, so the page panels are centred again.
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

void TFormMain::setUrlOpener(UrlOpener* opener) {
    m_opener = opener;
    tsAbout->setUrlOpener(opener);
}

void TFormMain::setDialogs(MainDialogs* dialogs) {
    m_dialogs = dialogs;
}

void TFormMain::lameSettingsReplaced(const LameSettings& settings) {
    // The window first switches to the mode the new settings store, then lets the binder refresh
    // the controls from them.
    if (settings.GENERAL.Mode == ModeChoice::Expert)
        actSetExpertModeExecute();
    else
        actSetSimpleModeExecute();
    m_binder->lameSettingsReplaced(settings);
}

void TFormMain::lameSettingsChanged() {
    // A single changed setting refreshes the binder and the action states.
    m_binder->lameSettingsChanged();
    InitActions();
}

void TFormMain::receiveHandOff(const std::vector<std::string>& names) {
    // The window is raised and shown before the names join the intake's queue.
    bringToFront();
    m_intake->receiveNames(names);
}
