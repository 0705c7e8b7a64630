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

std::uint32_t MainJobHost::runEncoder(const std::string& parameters, const std::string& inputPath,
                                      const std::string& outputPath) {
    const LameSettings& settings = m_parts.settings.settings();
    ConsoleRunner runner;
    runner.setNiceValue(EncoderNiceValue(settings, m_parts.state.bDecoding));
    const std::uint32_t exitCode = runner.RunConsole(
        m_parts.window.lamePath(), ConsoleArguments::withFiles(parameters, inputPath, outputPath),
        &m_parts.state.OutputLines, this);
    if (runner.niceRefused() && m_priorityNote.empty())
        m_priorityNote = PriorityNotRaisedNote(settings);
    return exitCode;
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
