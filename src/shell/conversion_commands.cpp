/*
 * Turns the main window's list and option controls into a run plan and hands it to a conversion
 * controller. The controller exists only once connectWindows has the progress and error-log
 * windows; until then runConversion and setLamePath do nothing, and setAnswerer only stores the
 * answerer so the controller gets it when created. The controller's busy, panel and tray-hint
 * signals go straight to the window. Its runEnded signal comes back here, where the list, the
 * windows and the program are updated before ended is emitted. jobOptions and fileTags are shared
 * by the run, the script input and the output preview, so all three plan outputs the same way.
 */
#include "shell/conversion_commands.h"

#include "app/form_query.h"
#include "engine/bat_script.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/lame_encoder_check.h"
#include "engine/run_end_steps.h"
#include "filelist/file_list.h"
#include "i18n/lang_ini.h"
#include "settings/lame_params.h"
#include "shell/conversion_controller.h"
#include "shell/form_main.h"
#include "shell/main_window_settings.h"
#include "tagging/tag_page.h"
#include "util/home_path.h"

// Parented to the window, so Qt deletes this object with it; the language object held by reference
// must outlive it.
ConversionCommands::ConversionCommands(TFormMain& window, LangIni& lang)
    : QObject(&window), m_window(window), m_lang(lang) {}

ConversionCommands::~ConversionCommands() = default;

void ConversionCommands::connectWindows(TFormProgress& progress, TFormErrors& errors) {
    m_progressWindow = &progress;
    m_errorsWindow = &errors;
    // A second call replaces the controller, and its connections go with the old one. The encoder
    // and decoder paths are copied in at this point, so a later encoder path reaches the
    // controller only through setLamePath.
    m_conversion = std::make_unique<ConversionController>(ConversionController::Parts{
        m_window.fileList(), m_window.lameSettings(), *m_window.tagPage(), progress, errors, m_lang,
        m_window.lamePath(), m_window.paths().decoderPath()});
    // An answerer set before this call is handed on here; setAnswerer covers later changes.
    m_conversion->setAnswerer(m_answerer);
    connect(m_conversion.get(), &ConversionController::busyChanged, &m_window,
            &TFormMain::setConversionBusy);
    connect(m_conversion.get(), &ConversionController::progressPanelShown, &m_window,
            &TFormMain::showProgressPanel);
    connect(m_conversion.get(), &ConversionController::trayHintChanged, &m_window,
            &TFormMain::setTrayHint);
    // Routed through this object, not the window, so the window's end-of-run steps are done in
    // runEnded before ended is emitted.
    connect(m_conversion.get(), &ConversionController::runEnded, this,
            &ConversionCommands::runEnded);
    connect(&progress, &TFormProgress::abortChosen, this, &ConversionCommands::abortConversion);
}

void ConversionCommands::setAnswerer(OverwriteAnswerer* answerer) {
    // Stored even with no controller yet, so connectWindows can pass it on.
    m_answerer = answerer;
    if (m_conversion)
        m_conversion->setAnswerer(answerer);
}

void ConversionCommands::setLamePath(const std::string& path) {
    if (m_conversion)
        m_conversion->setLamePath(path);
}

bool ConversionCommands::converting() const {
    // False before connectWindows, when no controller exists.
    return m_conversion && m_conversion->isRunning();
}

void ConversionCommands::abortConversion() {
    if (m_conversion)
        m_conversion->abort();
    // Any TFormQuery child of the window is taken back too, even when no controller exists.
    if (auto* query = m_window.findChild<TFormQuery*>())
        query->withdraw();
}

RunOptions ConversionCommands::jobOptions() const {
    // Read fresh on every call, so a preview and a run started later differ if the controls change
    // between them.
    const ProgramSettings s = m_window.windowSettings().currentProgramSettings();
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
    // Always set here, for the run and for scripts alike.
    options.summarize = true;
    options.encoderSlots = m_window.encoderSlots();
    return options;
}

void ConversionCommands::runConversion(bool reencoding) {
    // A second start while a run goes on, or a start before connectWindows, is ignored.
    if (!m_conversion || converting())
        return;
    // Without an encoder the run stops before its first file, with one plain message.
    const std::string problem = LameEncoderCheck::problemText(m_lang, m_window.lamePath());
    if (!problem.empty()) {
        m_window.reportFailure(problem, "Encoding");
        return;
    }
    // The rows are taken once, here: rows added while the run goes on are not part of it.
    // Whether a row is converted is asked when its turn comes.
    FileList& list = m_window.fileList();
    RunPlan plan;
    plan.options = jobOptions();
    plan.reencoding = reencoding;
    plan.files =
        OutputPlan(plan.options, OutputPlan::rowsOf(list.entries()), reencoding, fileTags())
            .files();
    // The lambda keeps a pointer to the list, which must outlive the run.
    plan.stillSelected = [list = &list](int row) { return list->entry(row).Selected; };
    // Counts only the rows selected at this moment, while the plan is built from every row of the
    // list.
    plan.fileCount = list.selectedCount();
    // ProgressInNewWindow is read again here and picks the separate progress window or the main
    // window's panel.
    m_conversion->start(std::move(plan),
                        m_window.windowSettings().currentProgramSettings().ProgressInNewWindow);
}

void ConversionCommands::runEnded(const RunSummary& summary) {
    const ProgramSettings settings = m_window.windowSettings().currentProgramSettings();
    // The error count covers only this run, because the controller clears the log when a run
    // starts.
    const RunEndSteps steps = RunEndSteps::of(
        summary, settings.chClose, settings.bAutoCloseProgressWindow, m_errorsWindow->ErrorCount());
    if (steps.updateList) {
        // Succeeded rows are removed before renumbering, so the numbers stay consecutive.
        if (settings.chRemoveFromList)
            m_window.fileList().removeSucceeded();
        m_window.fileList().RenumLvFiles();
    }
    m_window.FormResize();
    if (!summary.text.empty())
        m_window.showRunSummary(summary.text, summary.outputFolder);
    if (steps.closeProgram)
        m_window.close();
    if (steps.showErrors)
        m_errorsWindow->ShowErrors();
    m_window.InitActions();
    if (steps.hideProgress)
        m_progressWindow->hide();
    // A failure to start travels in the summary as an exception pointer. It is rethrown inside
    // try, so reportException runs while it is the exception being handled.
    if (summary.startFailure) {
        try {
            std::rethrow_exception(summary.startFailure);
        } catch (...) {
            m_window.reportException();
        }
    }
    m_window.InitActions();
    emit ended();
}

ScriptInput ConversionCommands::scriptInput() const {
    const LameSettings& lame = m_window.lameSettings().settings();
    ScriptInput input;
    input.lamePath = m_window.lamePath();
    input.decoderPath = m_window.paths().decoderPath();
    input.programFolder = m_window.paths().programFolder();
    // Two parameter sets are built, one for this platform and one for Windows, so a script can be
    // made for either.
    input.encodingParams = GetEncodingParams(lame, false);
    input.decodingParams = GetDecodingParams(lame, false);
    input.windowsEncodingParams = GetEncodingParams(lame, false, LameTarget::Windows);
    input.windowsDecodingParams = GetDecodingParams(lame, false, LameTarget::Windows);
    input.rows = m_window.fileList().entries();
    input.options = jobOptions();
    input.tags = fileTags();
    // The note comes from the MAIN section in the current language.
    input.needsProgramNote = m_lang.text("MAIN", "BatNeedsProgram");
    return input;
}

OutputPlan::TagsOf ConversionCommands::fileTags() const {
    // The page pointer is captured by value; the tag page must outlive every plan that holds this
    // callback.
    return [page = m_window.tagPage()](const TTagRec& source, const std::string& placeholderPath,
                                       int fileNo, int fileCount) {
        return page->fileTags(source, placeholderPath, fileNo, fileCount);
    };
}

std::string ConversionCommands::firstPlannedOutput() const {
    // Planned as a plain run (reencoding false), whichever command starts the next run.
    const OutputPlan plan(jobOptions(), OutputPlan::rowsOf(m_window.fileList().entries()), false,
                          fileTags());
    const int row = plan.firstSelected();
    // firstSelected gives a negative row when nothing is selected, which yields the empty string.
    return row < 0 ? std::string() : plan.file(row).output;
}
