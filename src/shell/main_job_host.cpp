/*
 * Runs each conversion file through EncoderPool and routes the pool's events back to the job
 * runner's listener, the log and the displays. startEncoder picks the parameters, starts the
 * encoder either alone or behind the decoder, records a Job under the pool's number and, when
 * several files run at once, queues that file's log block. The pool then calls encoderLine,
 * decoderFailed and encoderEnded. encoderEnded keeps the last non-blank lines as the failure
 * reason, moves the file's lines into its block, hands the end to the runner's listener and writes
 * the finished blocks to the log. beginRun resets the per-run state that all of these rely on.
 */
#include "shell/main_job_host.h"

#include "engine/console_arguments.h"
#include "engine/decoded_length.h"
#include "engine/exception_report.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/progress_rules.h"
#include "engine/run_state.h"
#include "filelist/file_kinds.h"
#include "filelist/file_list.h"
#include "settings/lame_params.h"
#include "settings/lame_settings_model.h"
#include "shell/job_window.h"
#include "tagging/audio_duration.h"
#include "tagging/tag_page.h"
#include "tagging/tag_writer.h"
#include "util/conversion_routines.h"
#include "util/product_info.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

// The pool takes this host as its listener, so its events come back through encoderLine,
// decoderFailed and encoderEnded.
MainJobHost::MainJobHost(Parts parts) : m_parts(parts), m_pool(*this) {}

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

void MainJobHost::notePriority(bool niceRefused) {
    // Only the first refusal in a run builds the note; later refusals keep it, and endRun clears
    // it for the next run.
    if (niceRefused && m_priorityNote.empty())
        m_priorityNote = PriorityNotRaisedNote(m_parts.lang, m_parts.settings.settings());
}

int MainJobHost::encoderSlots() const {
    return m_parts.window.encoderSlots();
}

JobEncoder::Started MainJobHost::startEncoder(const ConversionFile& file,
                                              const std::string& partialOutput,
                                              JobEncoder::Listener& listener) {
    const LameSettings& settings = m_parts.settings.settings();
    const std::string parameters = file.decoding
                                       ? GetDecodingParams(settings, false)
                                       : " --nohist " + GetEncodingParams(settings, false);
    const auto slash = file.input.rfind('/');
    auto job = std::make_unique<Job>();
    job->listener = &listener;
    // For example "/music/a.wav" gives "a.wav"; a path with no slash is used whole.
    job->fileName = slash == std::string::npos ? file.input : file.input.substr(slash + 1);
    job->decoding = file.decoding;
    // With several at once each file's lines are its own until it ends.
    std::vector<std::string>* lines = m_severalAtOnce ? &job->lines : &m_parts.state.OutputLines;
    const std::optional<int> niceValue = EncoderNiceValue(settings, file.decoding);
    // The kinds the encoder cannot open reach it through the decoder, as a WAV stream.
    const int number =
        IsDecoderInputExt(KindOf(file.input))
            ? m_pool.startPipeline(
                  {m_parts.window.decoderPath(), ConsoleArguments::decoderArguments(file.input)},
                  m_parts.window.lamePath(),
                  ConsoleArguments::withStandardInput(parameters, partialOutput), lines, niceValue)
            : m_pool.start(m_parts.window.lamePath(),
                           ConsoleArguments::withFiles(parameters, file.input, partialOutput),
                           lines, niceValue);
    m_pool.showPathAs(number, partialOutput, file.output);
    notePriority(m_pool.niceRefused());
    m_jobs.emplace(number, std::move(job));
    if (m_severalAtOnce)
        m_logBlocks.push_back({number, {}, false});
    runningChanged();
    return {number, partialOutput};
}

void MainJobHost::stopEncoders() {
    m_pool.stopAll();
}

void MainJobHost::abort() {
    m_parts.state.bAbort = true;
    // Unlike stopEncoders, abort also sets bAbort, which abortRequested then reports to the
    // runner.
    m_pool.stopAll();
}

void MainJobHost::encoderLine(int job, const std::string& line) {
    const auto found = m_jobs.find(job);
    // Events for a job that is not in m_jobs, such as one already ended, are ignored.
    if (found == m_jobs.end())
        return;
    if (!m_severalAtOnce) {
        // One file at a time, the raw line goes to the progress window's conev with the job
        // number, and nothing is tallied here.
        m_parts.progress.conev(job, line);
        return;
    }
    Job& running = *found->second;
    const auto percent = FileProgressFromLine(line, running.decoding);
    // The display is refreshed only when the percentage moves; for example, a line reading 42%
    // while the job is already at 42 does nothing.
    if (percent && *percent != running.percent) {
        running.percent = *percent;
        runningChanged();
    }
}

void MainJobHost::decoderFailed(int job, const std::vector<std::string>& reason) {
    // Kept until encoderEnded, where lastLines may read it, and erased there.
    m_decoderReasons[job] = reason;
}

// A decoder's failure has the decoder's words in the error entry, any other failure the
// encoder's last lines that are not blank.
std::vector<std::string> MainJobHost::lastLines(int job, std::size_t count) const {
    const auto decoder = m_decoderReasons.find(job);
    const auto encoder = m_encoderReasons.find(job);
    if (decoder == m_decoderReasons.end() && encoder == m_encoderReasons.end())
        return {};
    // A decoder's reason takes precedence over the encoder's for the same job.
    const std::vector<std::string>& reason =
        decoder != m_decoderReasons.end() ? decoder->second : encoder->second;
    return {reason.end() - static_cast<std::ptrdiff_t>(std::min(count, reason.size())),
            reason.end()};
}

void MainJobHost::encoderEnded(int job, std::uint32_t exitCode) {
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return;
    // The job is removed before anything else, so encoderLine and runningChanged no longer see it
    // while the listener runs.
    const std::unique_ptr<Job> ended = std::move(found->second);
    m_jobs.erase(found);
    const std::vector<std::string>& lines =
        m_severalAtOnce ? ended->lines : m_parts.state.OutputLines;
    std::vector<std::string>& reason = m_encoderReasons[job];
    // Walking from the end and inserting at the front keeps the original order. At most
    // ReasonLines lines are kept, each holding something besides spaces, tabs, CR or backspace;
    // for example, "a", "", "b" with a limit of 2 gives "a", "b".
    for (auto line = lines.rbegin(); line != lines.rend() && reason.size() < ReasonLines; ++line)
        if (line->find_first_not_of(" \t\r\b") != std::string::npos)
            reason.insert(reason.begin(), *line);
    // The file's block of the log, which its result and tag lines then follow.
    RemoveAmplificationLines(ended->lines);
    // One file at a time, ended->lines is empty and there are no blocks, so nothing is added here.
    if (LogBlock* block = logBlockOf(job))
        block->lines.insert(block->lines.end(), ended->lines.begin(), ended->lines.end());
    runningChanged();
    // The block is not yet marked ended, so lines the listener adds through addLine while
    // m_lineOwner names this job land after the encoder's lines in the same block.
    ended->listener->encoderEnded(job, exitCode);
    // Marked ended only now, so flushLogBlocks below can write this block, and any ended ones
    // queued behind it, to the log.
    if (LogBlock* block = logBlockOf(job))
        block->ended = true;
    flushLogBlocks();
    runningChanged();
    // Reasons live only through the listener's call, which is where lastLines reads them.
    m_decoderReasons.erase(job);
    m_encoderReasons.erase(job);
}

MainJobHost::LogBlock* MainJobHost::logBlockOf(int job) {
    const auto found = std::find_if(m_logBlocks.begin(), m_logBlocks.end(),
                                    [job](const LogBlock& block) { return block.job == job; });
    return found == m_logBlocks.end() ? nullptr : &*found;
}

void MainJobHost::flushLogBlocks() {
    // Writing stops at the first block still running, so a finished later file waits. For example,
    // with block 1 running and block 2 ended, nothing is written until block 1 ends; then both are
    // written in order.
    while (!m_logBlocks.empty() && m_logBlocks.front().ended) {
        for (const std::string& line : m_logBlocks.front().lines)
            m_parts.progress.addMemoLine(line);
        m_logBlocks.pop_front();
    }
}

void MainJobHost::runningChanged() {
    // Nothing is shown one file at a time; the FileCount check also keeps the division below from
    // dividing by zero.
    if (!m_severalAtOnce || m_parts.state.FileCount <= 0)
        return;
    std::vector<std::pair<std::string, int>> files;
    // The overall percent is (finished × 100 + running percents) / FileCount; for example, with 4
    // files, 1 finished and two running at 50 and 30, it is (100 + 80) / 4 = 45.
    int work = m_finishedCount * 100;
    for (const auto& [number, running] : m_jobs) {
        files.emplace_back(running->fileName, running->percent);
        work += running->percent;
    }
    m_parts.progress.showRunningFiles(files, work / m_parts.state.FileCount);
    // The file gauge follows the oldest running file, whose lines the log shows next.
    for (const LogBlock& block : m_logBlocks) {
        const auto running = m_jobs.find(block.job);
        if (running != m_jobs.end()) {
            m_parts.progress.SetFileProgress(running->second->percent);
            break;
        }
    }
}

void MainJobHost::setFinishedCount(int finished) {
    m_finishedCount = finished;
    runningChanged();
}

bool MainJobHost::abortRequested() const {
    return m_parts.state.bAbort;
}
bool MainJobHost::abortAfterCurrentRequested() const {
    return m_parts.state.bAbortAfterCurrent;
}

void MainJobHost::addLine(const std::string& line) {
    // A line joins the block of the job that owns lines now. With no owner but blocks still
    // waiting, it becomes a new ended block with job -1 behind them, so it keeps its place. With
    // nothing waiting, it goes straight to the log.
    if (LogBlock* block = m_lineOwner >= 0 ? logBlockOf(m_lineOwner) : nullptr)
        block->lines.push_back(line);
    else if (!m_logBlocks.empty()) // a later file's line waits for the blocks before it
        m_logBlocks.push_back({-1, {line}, true});
    else
        m_parts.progress.addMemoLine(line);
}

void MainJobHost::appendToLastLine(const std::string& text) {
    // The text joins the owner's block, else a trailing job -1 block, else the log's last line; a
    // block that has no lines yet also falls back to the log.
    LogBlock* block = m_lineOwner >= 0                                     ? logBlockOf(m_lineOwner)
                      : !m_logBlocks.empty() && m_logBlocks.back().job < 0 ? &m_logBlocks.back()
                                                                           : nullptr;
    if (block && !block->lines.empty())
        block->lines.back() += text;
    else
        m_parts.progress.appendToLastMemoLine(text);
}

void MainJobHost::setLineOwner(int job) {
    m_lineOwner = job;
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

void MainJobHost::encoderNotStarted(std::exception_ptr failure) {
    try {
        // Rethrowing inside catch (...) makes the failure the current exception, which
        // ReportCurrentException reads.
        std::rethrow_exception(failure);
    } catch (...) {
        ReportCurrentException(m_parts.errors.errorLog());
        m_parts.errors.ShowErrors();
    }
}

bool MainJobHost::tagsKind(const std::string& input) const {
    const std::string kind = ExtNoDot(input);
    return IsEncodableExt(kind) || KindOf(input) == "mp3";
}

bool MainJobHost::addTag(const std::string& partialOutput, const std::string& output, int fileNo,
                         bool encoderInfoOnly, int fileCount, const TTagRec& sourceTags) {
    TTagRec rec = tagFields(sourceTags, output, fileNo, fileCount);
    TagOptions options =
        m_parts.tags.tagOptions(GetEncodingParams(m_parts.settings.settings(), false));
    options.autoNumbering = false; // the fields carry the run's numbers where they apply
    return TagWriter::AddTag(partialOutput, fileNo, fileCount, rec, encoderInfoOnly, options);
}

TTagRec MainJobHost::tagFields(const TTagRec& sourceTags, const std::string& placeholderPath,
                               int fileNo, int fileCount) const {
    return m_parts.tags.fileTags(sourceTags, placeholderPath, fileNo, fileCount);
}

std::optional<double> MainJobHost::inputSeconds(const std::string& path) const {
    const auto& advanced = m_parts.settings.settings().EXPERT_ADVANCED;
    const std::string kind = KindOf(path);
    // Only pcm or raw inputs with RawPCM on are measured by size; every other input, including pcm
    // with RawPCM off, is read from its headers.
    if (!advanced.RawPCM || (kind != "pcm" && kind != "raw"))
        return AudioDuration::seconds(path);
    // The encoder reads raw input as two channels at the chosen rate and bit width.
    struct stat info {};
    // atof gives 0 for text it cannot parse, so the check below returns nullopt in that case, just
    // as it does when stat fails.
    const double kiloHertz = std::atof(advanced.InputFreq.text().c_str());
    const double bits = std::atof(advanced.InputBitwidth.text().c_str());
    if (::stat(path.c_str(), &info) != 0 || kiloHertz <= 0 || bits <= 0)
        return std::nullopt;
    // Bytes per second are kHz × 1000 × bits / 8 × 2 channels; for example, 44.1 and 16 give
    // 176400, so a file of 17,640,000 bytes lasts 100 seconds.
    return static_cast<double>(info.st_size) / (kiloHertz * 1000.0 * bits / 8.0 * 2.0);
}

std::optional<double> MainJobHost::countedSeconds(const std::string& input) const {
    const std::string kind = KindOf(input);
    // pcm and raw are never decoded here; every other kind is run through the decoder and its
    // output counted.
    if (kind == "pcm" || kind == "raw")
        return inputSeconds(input);
    return DecodedLength::seconds(m_parts.window.decoderPath(), input);
}

JobRunner::FileFacts MainJobHost::fileFacts() const {
    JobRunner::FileFacts facts;
    // Both lambdas capture this, so the returned FileFacts must not outlive this host.
    facts.sourceSeconds = [this](const std::string& input) { return inputSeconds(input); };
    facts.countedSeconds = [this](const std::string& input) { return countedSeconds(input); };
    return facts;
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
    // Drops any blocks left over from the previous run.
    m_logBlocks.clear();
    m_lineOwner = -1;
    // Decided once per run, so a change to the slot count takes effect only when the next run
    // begins.
    m_severalAtOnce = encoderSlots() > 1;
    m_parts.progress.clearRunningFiles();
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
    // Every file has ended by now; what is still held back goes before the closing lines.
    for (LogBlock& block : m_logBlocks)
        block.ended = true;
    flushLogBlocks();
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

void MainJobHost::runSummary(const std::string& summary, const std::string& outputFolder) {
    m_parts.window.showRunSummary(summary, outputFolder);
    // A user busy elsewhere learns of the end from the desktop.
    if (!QApplication::activeWindow())
        m_notifier.notify(ProductInfo::Title, summary);
}

void MainJobHost::runFinished() {
    m_parts.window.conversionFinished();
}
