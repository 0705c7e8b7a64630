#include "shell/main_job_host.h"

#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/run_state.h"
#include "filelist/file_list.h"
#include "settings/lame_params.h"
#include "settings/lame_settings_model.h"
#include "shell/job_window.h"
#include "tagging/tag_fields.h"
#include "tagging/tag_page.h"
#include "tagging/tag_writer.h"
#include "util/product_info.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTextCursor>

MainJobHost::MainJobHost(Parts parts) : m_parts(parts) {}

int MainJobHost::rowCount() const {
    return m_parts.list.count();
}
bool MainJobHost::isSelected(int row) const {
    return m_parts.list.entry(row).Selected;
}
std::string MainJobHost::fileName(int row) const {
    return m_parts.list.entry(row).FileName;
}
std::string MainJobHost::directory(int row) const {
    return m_parts.list.entry(row).Directory;
}
void MainJobHost::setResultCode(int row, const std::string& code) {
    m_parts.list.setResultCode(row, code);
}
void MainJobHost::removeSucceeded() {
    m_parts.list.removeSucceeded();
}
void MainJobHost::renumber() {
    m_parts.list.RenumLvFiles();
}

std::string MainJobHost::encodingParams() {
    return GetEncodingParams(m_parts.settings.settings(), false);
}

std::string MainJobHost::decodingParams() {
    return GetDecodingParams(m_parts.settings.settings(), false);
}

std::optional<int> MainJobHost::niceValue() const {
    return EncoderNiceValue(m_parts.settings.settings(), m_parts.state.bDecoding);
}

void MainJobHost::notePriority(bool niceRefused) {
    if (niceRefused && m_priorityNote.empty())
        m_priorityNote = PriorityNotRaisedNote(m_parts.settings.settings());
}

int MainJobHost::encoderSlots() const {
    return m_parts.window.encoderSlots();
}

int MainJobHost::startEncoder(const std::string& parameters, const std::string& inputPath,
                              const std::string& outputPath) {
    if (!m_jobs) {
        m_pending = {parameters, inputPath, outputPath};
        return 0;
    }
    const auto slash = inputPath.rfind('/');
    const int job = m_jobs->start(
        m_parts.window.lamePath(), ConsoleArguments::withFiles(parameters, inputPath, outputPath),
        slash == std::string::npos ? inputPath : inputPath.substr(slash + 1),
        m_parts.state.bDecoding, niceValue());
    notePriority(m_jobs->niceRefused());
    return job;
}

JobEncoder::Ended MainJobHost::waitForEncoder() {
    if (!m_jobs) {
        const PendingRun run = std::move(m_pending);
        ConsoleRunner runner;
        runner.setNiceValue(niceValue());
        const std::uint32_t exitCode = runner.RunConsole(
            m_parts.window.lamePath(),
            ConsoleArguments::withFiles(run.parameters, run.inputPath, run.outputPath),
            &m_parts.state.OutputLines, this);
        notePriority(runner.niceRefused());
        return {0, exitCode};
    }
    EncoderJobs::Ended ended = m_jobs->waitForAny();
    // The file's block of the log, which its result and tag lines then follow.
    for (const std::string& line : ended.lines)
        m_parts.progress.addMemoLine(line);
    return {ended.job, ended.exitCode};
}

void MainJobHost::stopEncoders() {
    if (m_jobs)
        m_jobs->stopAll();
}

void MainJobHost::runningChanged() {
    if (!m_jobs || m_parts.state.FileCount <= 0)
        return;
    std::vector<std::pair<std::string, int>> files;
    int work = m_finishedCount * 100;
    for (const EncoderJobs::Running& running : m_jobs->running()) {
        files.emplace_back(running.fileName, running.percent);
        work += running.percent;
    }
    m_parts.progress.showRunningFiles(files, work / m_parts.state.FileCount);
}

void MainJobHost::setFinishedCount(int finished) {
    m_finishedCount = finished;
    runningChanged();
}

void MainJobHost::lineFinished(int processId, const std::string& line) {
    m_parts.progress.conev(processId, line);
}

void MainJobHost::idle() {
    TFormProgress::processMessages();
}

bool MainJobHost::stopRequested() const {
    return m_parts.state.bAbort;
}

bool MainJobHost::abortRequested() const {
    return m_parts.state.bAbort;
}
bool MainJobHost::abortAfterCurrentRequested() const {
    return m_parts.state.bAbortAfterCurrent;
}

QueryAnswer MainJobHost::askOverwrite(const std::string& message) {
    return m_parts.window.askOverwrite(message);
}

void MainJobHost::addLine(const std::string& line) {
    m_parts.progress.addMemoLine(line);
}

void MainJobHost::appendToLastLine(const std::string& text) {
    m_parts.progress.appendToLastMemoLine(text);
}

void MainJobHost::clearErrors() {
    m_parts.errors.ClearErrors();
}
void MainJobHost::addError(const std::string& message, const std::string& module,
                           const std::string& function) {
    m_parts.errors.AddError(message, module, function);
}
int MainJobHost::errorCount() const {
    return m_parts.errors.ErrorCount();
}
void MainJobHost::showErrors() {
    m_parts.errors.ShowErrors();
}

bool MainJobHost::addTag(const std::string& outputPath, int fileNo, bool encoderInfoOnly,
                         int fileCount, const TTagRec& sourceTags) {
    TTagRec rec;
    m_parts.tags.FillTagRec(rec);
    TagFields::FixTagRec(rec, outputPath);
    TagFields::TakeSourceTags(rec, sourceTags);
    return TagWriter::AddTag(outputPath, fileNo, fileCount, rec, encoderInfoOnly,
                             m_parts.tags.tagOptions(encodingParams()));
}

void MainJobHost::beginRun(bool progressInNewWindow, int fileCount) {
    if (progressInNewWindow)
        m_parts.progress.show();
    else
        m_parts.window.showProgressPanel();
    m_parts.progress.BeginEncoding();
    m_parts.state.bAbort = false;
    m_parts.state.bAbortAfterCurrent = false;
    m_parts.state.CurrentFileNo = 0;
    m_parts.state.FileCount = fileCount;
    m_finishedCount = 0;
    const bool severalAtOnce = encoderSlots() > 1;
    m_jobs = severalAtOnce
                 ? std::make_unique<EncoderJobs>(static_cast<EncoderJobs::Listener&>(*this))
                 : nullptr;
    m_parts.progress.setSeveralAtOnce(severalAtOnce);
}

void MainJobHost::setBusy(bool busy) {
    m_parts.state.bConverting = busy;
    m_parts.window.setConversionBusy(busy);
}

void MainJobHost::setCurrentFile(int fileNo, bool decoding) {
    m_parts.state.CurrentFileNo = fileNo;
    m_parts.state.bDecoding = decoding;
}

void MainJobHost::setFileCaption(const std::string& caption) {
    m_parts.progress.setWindowTitle(QString::fromStdString(caption));
    m_parts.window.setTrayHint(caption);
}

void MainJobHost::clearOutputLines() {
    m_parts.state.OutputLines.clear();
    m_parts.state.LineCount = 0;
}

void MainJobHost::endRun(const std::string& closeCaption) {
    m_jobs.reset();
    // Said once per run, below its closing lines, so the saved log keeps it.
    if (!m_priorityNote.empty())
        addLine(m_priorityNote);
    m_priorityNote.clear();
    m_parts.progress.actAbort->setText(QString::fromStdString(closeCaption));
    m_parts.progress.EndEncoding();
    m_parts.window.FormResize();
    m_parts.window.setTrayHint(ProductInfo::Title);
}

void MainJobHost::exitApplication() {
    m_parts.window.closeWindow();
}

void MainJobHost::hideProgressWindow() {
    m_parts.progress.hide();
}

void MainJobHost::initActions() {
    m_parts.window.InitActions();
}
