#include "engine/conversion_session.h"

#include "engine/encoder_launcher.h"
#include "engine/file_conflicts.h"
#include "engine/partial_output.h"
#include "engine/run_names.h"
#include "util/conversion_routines.h"
#include "util/path_text.h"
#include "util/same_file.h"

#include <QDateTime>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Something other than a folder has the name: a file, or a link (dangling or not), which
// the new output replaces.
bool outputTaken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace

ConversionSession::ConversionSession(EncoderLauncher& encoders, TagStore& tags,
                                     RunCaptions captions, Clock clock, FileFinisher::Facts facts,
                                     QObject* parent)
    : QObject(parent), m_encoders(encoders), m_captions(captions), m_clock(std::move(clock)),
      m_finisher(tags, std::move(facts)) {
    m_worker = [this](std::function<void()> task) { m_workers.start(std::move(task)); };
    if (!m_clock)
        m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // An end is taken from the event loop, never from inside the call that caused it.
    connect(&encoders, &EncoderLauncher::ended, this,
            [this](int job, std::uint32_t exitCode, const std::vector<std::string>& reason) {
                QMetaObject::invokeMethod(
                    this, [this, job, exitCode, reason] { encoderEnded(job, exitCode, reason); },
                    Qt::QueuedConnection);
            });
    connect(&encoders, &EncoderLauncher::consoleChanged, this, &ConversionSession::consoleChanged);
    connect(&encoders, &EncoderLauncher::priorityRefused, this,
            [this] { m_priorityRefused = true; });
}

void ConversionSession::addError(const std::string& message, const char* function) {
    emit errorAdded({message, "Main", function});
}

void ConversionSession::start(RunPlan plan) {
    if (m_running)
        return;
    m_running = true;
    m_plan = std::move(plan);
    m_abort = m_abortAfterCurrent = false;
    m_yesToAll = m_noToAll = false;
    m_priorityRefused = false;
    m_question = 0;
    m_existingQuestion = false;
    m_skipExisting = false;
    m_startFailure = nullptr;
    m_cleanedFolders.clear();
    m_slots = std::clamp(m_plan.options.encoderSlots, 1, MaxSlots);
    m_workers.setMaxThreadCount(m_slots);
    m_finisher.takeTexts(m_captions);
    const std::vector<std::vector<std::size_t>> meetings =
        FileConflicts::earlierMeetings(m_plan.files);
    m_files.clear();
    for (std::size_t index = 0; index < m_plan.files.size(); ++index) {
        PlannedFile planned;
        planned.file = m_plan.files[index];
        planned.waitsFor = meetings[index];
        planned.existedBefore = outputTaken(planned.file.output);
        m_files.push_back(std::move(planned));
    }
    m_next = 0;
    m_finishedCount = 0;
    m_runningFiles = 0;
    m_finishingFiles = 0;
    m_lastFileNo = 0;
    m_report.clear();
    m_startTick = m_plan.startedAt ? *m_plan.startedAt : m_clock();
    emit runStarted(m_plan.fileCount, m_slots);
    const std::vector<std::size_t> existing =
        followsSelection() ? undecidedExisting() : std::vector<std::size_t>();
    if (!existing.empty())
        askExisting(existing);
    schedule();
}

void ConversionSession::abort() {
    if (!m_running)
        return;
    m_abort = true;
    m_encoders.stopAll();
    withdrawQuestion();
}

void ConversionSession::abortAfterCurrent() {
    if (m_running)
        m_abortAfterCurrent = true;
}

void ConversionSession::withdrawQuestion() {
    const int question = std::exchange(m_question, 0);
    if (question == 0)
        return;
    if (!m_existingQuestion)
        skip(m_files[m_questionFile]);
    m_existingQuestion = false;
    emit questionWithdrawn(question);
    QMetaObject::invokeMethod(
        this, [this] { schedule(); }, Qt::QueuedConnection);
}

void ConversionSession::answer(int question, QueryAnswer choice) {
    QMetaObject::invokeMethod(
        this,
        [this, question, choice] {
            if (question == 0 || question != m_question || m_existingQuestion)
                return;
            m_question = 0;
            overwriteAnswered(m_questionFile, choice);
        },
        Qt::QueuedConnection);
}

void ConversionSession::answer(int question, ExistingAnswer choice) {
    QMetaObject::invokeMethod(
        this,
        [this, question, choice] {
            if (question == 0 || question != m_question || !m_existingQuestion)
                return;
            m_question = 0;
            m_existingQuestion = false;
            existingAnswered(choice);
        },
        Qt::QueuedConnection);
}

bool ConversionSession::selected(const PlannedFile& planned) const {
    return !followsSelection() || m_plan.stillSelected(planned.file.row);
}

std::vector<std::size_t> ConversionSession::undecidedExisting() const {
    if (m_plan.options.overwrite || m_plan.options.skipExisting)
        return {};
    std::vector<std::size_t> existing;
    for (std::size_t index = 0; index < m_files.size(); ++index) {
        const PlannedFile& planned = m_files[index];
        // A row that writes over its own input is refused in its turn, not asked about.
        if (planned.existedBefore && selected(planned) &&
            !SameFile(planned.file.input, planned.file.output))
            existing.push_back(index);
    }
    return existing;
}

void ConversionSession::askExisting(const std::vector<std::size_t>& existing) {
    m_existing = existing;
    m_question = ++m_lastQuestion;
    m_existingQuestion = true;
    std::string message = m_captions.text("ExistingOutputs", {std::to_string(existing.size())});
    const std::size_t listed = std::min(existing.size(), ListedExisting);
    for (std::size_t i = 0; i < listed; ++i)
        message += "\n" + m_files[existing[i]].file.output;
    if (existing.size() > listed)
        message +=
            "\n" + m_captions.text("ExistingMore", {std::to_string(existing.size() - listed)});
    message += "\n" + m_captions.text("ExistingChoice");
    emit existingQuestion(m_question, message);
}

void ConversionSession::existingAnswered(ExistingAnswer answer) {
    switch (answer) {
    case ExistingAnswer::Overwrite:
        m_yesToAll = true;
        break;
    case ExistingAnswer::KeepBoth:
        keepBoth();
        break;
    case ExistingAnswer::Skip:
        m_skipExisting = true;
        break;
    }
    schedule();
}

void ConversionSession::keepBoth() {
    RunNames names;
    for (const PlannedFile& planned : m_files) {
        names.claimInput(planned.file.input);
        names.claimInput(planned.file.output);
    }
    for (const std::size_t index : m_existing) {
        PlannedFile& planned = m_files[index];
        planned.file.output = names.claimOutput(planned.file.output, outputTaken);
        planned.existedBefore = false;
    }
    // The new names meet fewer files than the old ones did.
    std::vector<ConversionFile> files;
    for (const PlannedFile& planned : m_files)
        files.push_back(planned.file);
    const std::vector<std::vector<std::size_t>> meetings = FileConflicts::earlierMeetings(files);
    for (std::size_t index = 0; index < m_files.size(); ++index)
        m_files[index].waitsFor = meetings[index];
}

void ConversionSession::schedule() {
    if (!m_running)
        return;
    while (startNext()) {
    }
    if (runComplete())
        endRun();
}

bool ConversionSession::startNext() {
    // One file at a time, the next starts once the one before is finished.
    if (m_question != 0 || m_startFailure || aborting() || m_next >= m_files.size() ||
        m_runningFiles >= m_slots || (oneAtATime() && m_finishingFiles > 0))
        return false;
    // Whether a row is converted is decided when a slot is free for it, as a run of one
    // file at a time decides it when the file before has ended.
    PlannedFile& planned = m_files[m_next];
    if (!selected(planned)) {
        planned.stage = Stage::Ended;
        ++m_next;
        return true;
    }
    if (!mayStart(planned))
        return false;
    ++m_next;
    if (followsSelection())
        planned.file.fileNo = ++m_lastFileNo;
    prepare(planned);
    return true;
}

bool ConversionSession::mayStart(const PlannedFile& planned) const {
    return std::all_of(
        planned.waitsFor.begin(), planned.waitsFor.end(),
        [this](std::size_t earlier) { return m_files[earlier].stage == Stage::Ended; });
}

bool ConversionSession::runComplete() const {
    return m_running && m_question == 0 && m_runningFiles == 0 && m_finishingFiles == 0 &&
           (m_next >= m_files.size() || aborting() || m_startFailure);
}

bool ConversionSession::mayOverwrite(const std::string& output) const {
    return !outputTaken(output) || m_plan.options.overwrite || m_yesToAll;
}

void ConversionSession::prepare(PlannedFile& planned) {
    const ConversionFile& file = planned.file;
    // The encoder meets the missing input in its turn and says why; the output it would
    // have replaced stays untouched, as every output does until a file is complete.
    if (!fileExists(file.input))
        addError(m_captions.text("FileNotExists", {file.input}));
    if (file.makeFolder) {
        std::error_code ignored; // a folder that cannot be made fails in the encoder
        std::filesystem::create_directories(folderOf(file.output), ignored);
    }
    removeLeftovers(folderOf(file.output));
    // Writing the output would destroy the input before the encoder has read it.
    if (SameFile(file.input, file.output)) {
        addError(m_captions.text("InputIsOutput", {file.input}));
        skip(planned, "1");
        return;
    }
    // What one file of the run wrote no other file of the run replaces. The plan numbers
    // such names; this holds where two names reach one file only on the disk.
    if (const int writer = earlierWriter(planned)) {
        addError(m_captions.text("WrittenInThisRun", {file.output, std::to_string(writer)}));
        skip(planned, "1");
        return;
    }
    if (refuseSource(planned))
        return;
    if (planned.existedBefore && (m_plan.options.skipExisting || m_skipExisting) &&
        !mayOverwrite(file.output)) {
        addLine(-1, m_captions.text("SkippedExisting", {file.output}));
        skip(planned);
        return;
    }
    if (mayOverwrite(file.output))
        startEncoder(planned);
    else if (m_noToAll)
        skip(planned);
    else
        ask(planned);
}

// Two names may reach one file through a folder that did not exist when the run was
// planned (a link to the output folder, say): the written file itself is compared.
int ConversionSession::earlierWriter(const PlannedFile& planned) const {
    const std::string name = nameOf(planned.file.output);
    for (const PlannedFile& earlier : m_files) {
        if (&earlier == &planned)
            break;
        if (earlier.written && nameOf(earlier.file.output) == name &&
            SameFile(earlier.file.output, planned.file.output))
            return earlier.file.row + 1;
    }
    return 0;
}

void ConversionSession::ask(PlannedFile& planned) {
    planned.stage = Stage::Asking;
    m_question = ++m_lastQuestion;
    m_questionFile = static_cast<std::size_t>(&planned - m_files.data());
    emit overwriteQuestion(m_question, m_captions.text("OverwritePrompt", {planned.file.output}));
}

void ConversionSession::overwriteAnswered(std::size_t index, QueryAnswer answer) {
    m_noToAll = answer == QueryAnswer::NoToAll;
    m_yesToAll = answer == QueryAnswer::YesToAll;
    PlannedFile& planned = m_files[index];
    if (answer == QueryAnswer::Yes || answer == QueryAnswer::YesToAll)
        startEncoder(planned);
    else
        skip(planned);
    schedule();
}

std::string ConversionSession::fileCaption(bool decoding, int number) const {
    std::string caption = m_plan.reencoding ? m_captions.text("Reencoding")
                          : decoding        ? m_captions.text("Decoding")
                                            : m_captions.text("Encoding");
    if (m_plan.options.countInCaption)
        caption += " (" + std::to_string(number) + " / " + std::to_string(m_plan.fileCount) + ")";
    return caption;
}

void ConversionSession::startEncoder(PlannedFile& planned) {
    planned.partial = planned.file.partialOutput.empty()
                          ? PartialOutput::reserve(planned.file.output)
                          : planned.file.partialOutput;
    planned.stage = Stage::Running;
    ++m_runningFiles;
    try {
        const EncoderLauncher::Started started = m_encoders.start(planned.file, planned.partial);
        planned.job = started.job;
        if (started.partialOutput != planned.partial) {
            PartialOutput::discard(planned.partial);
            planned.partial = started.partialOutput;
        }
    } catch (...) {
        // The run ends: the files still running are stopped and their partial outputs
        // removed; the failure is reported once the run has ended.
        PartialOutput::discard(planned.partial);
        planned.stage = Stage::Ended;
        --m_runningFiles;
        m_startFailure = std::current_exception();
        m_encoders.stopAll();
        return;
    }
    // The caption counts the started files, one at a time or several at once: it names the
    // file started last.
    FileStart started;
    started.row = planned.file.row;
    started.fileNo = planned.file.fileNo;
    started.job = planned.job;
    started.decoding = planned.file.decoding;
    started.input = planned.file.input;
    started.output = planned.file.output;
    started.caption = fileCaption(planned.file.decoding, planned.file.fileNo);
    emit fileStarted(started);
}

void ConversionSession::encoderEnded(int job, std::uint32_t exitCode,
                                     const std::vector<std::string>& reason) {
    const auto found = std::find_if(m_files.begin(), m_files.end(), [job](const PlannedFile& f) {
        return f.stage == Stage::Running && f.job == job;
    });
    if (found == m_files.end())
        return;
    const std::size_t index = static_cast<std::size_t>(found - m_files.begin());
    const bool startFailed = m_startFailure != nullptr;
    --m_runningFiles;
    found->stage = Stage::Finishing;
    ++m_finishingFiles;
    // The input's size is taken before finishing may delete it.
    std::error_code unreadable;
    const std::uintmax_t size = std::filesystem::file_size(found->file.input, unreadable);
    const std::uintmax_t inputBytes = unreadable ? 0 : size;
    // With several at once the free slot takes the next file before this one is tagged
    // and put in place, which waits for the disk: the encoders keep the processors busy
    // meanwhile. Files that meet this one still wait until it has ended.
    if (!oneAtATime())
        schedule();
    if (const std::optional<Finished> result =
            encoderResult(m_files[index], exitCode, startFailed, reason))
        fileDone(index, *result, inputBytes);
    else
        finishOnWorker(index, inputBytes);
}

void ConversionSession::finishOnWorker(std::size_t index, std::uintmax_t inputBytes) {
    const PlannedFile& planned = m_files[index];
    FileFinisher::Work work;
    work.file = planned.file;
    work.partial = planned.partial;
    work.options = m_plan.options;
    work.reencoding = m_plan.reencoding;
    work.fileCount = m_plan.fileCount;
    m_worker([this, index, inputBytes, work = std::move(work)] {
        FileFinisher::Result result = m_finisher.finish(work);
        QMetaObject::invokeMethod(
            this,
            [this, index, inputBytes, result = std::move(result)] {
                finished(index, result, inputBytes);
            },
            Qt::QueuedConnection);
    });
}

void ConversionSession::finished(std::size_t index, const FileFinisher::Result& result,
                                 std::uintmax_t inputBytes) {
    PlannedFile& planned = m_files[index];
    for (const std::string& line : result.lines)
        addLine(planned.job, line);
    for (const RunError& error : result.errors)
        emit errorAdded(error);
    planned.written = result.putInPlace;
    if (result.converted)
        fileDone(index, {Outcome::Converted, "0", result.outputBytes}, inputBytes);
    else
        fileDone(index, {Outcome::Failed, "1"}, inputBytes);
}

void ConversionSession::fileDone(std::size_t index, const Finished& finished,
                                 std::uintmax_t inputBytes) {
    PlannedFile& planned = m_files[index];
    --m_finishingFiles;
    planned.stage = Stage::Ended;
    count(finished, planned.file, inputBytes);
    fileEnded(planned, finished.resultCode);
    schedule();
}

void ConversionSession::count(const Finished& finished, const ConversionFile& file,
                              std::uintmax_t inputBytes) {
    switch (finished.outcome) {
    case Outcome::Converted:
        m_report.converted(file.output, inputBytes, finished.outputBytes);
        break;
    case Outcome::Skipped:
        m_report.skipped();
        break;
    case Outcome::Failed:
        m_report.failed();
        break;
    case Outcome::Aborted:
        break;
    }
}

void ConversionSession::skip(PlannedFile& planned, const std::string& resultCode) {
    count({resultCode.empty() ? Outcome::Skipped : Outcome::Failed, resultCode}, planned.file, 0);
    planned.stage = Stage::Ended;
    fileEnded(planned, resultCode);
}

void ConversionSession::fileEnded(const PlannedFile& planned, const std::string& resultCode) {
    ++m_finishedCount;
    emit fileFinished({planned.file.row, planned.job, resultCode, m_finishedCount});
}

std::optional<ConversionSession::Finished>
ConversionSession::encoderResult(PlannedFile& planned, std::uint32_t exitCode, bool startFailed,
                                 const std::vector<std::string>& reason) {
    if (startFailed) {
        PartialOutput::discard(planned.partial);
        return Finished{Outcome::Aborted, {}};
    }
    const std::string code = std::to_string(exitCode);
    if (exitCode == 0) {
        addLine(planned.job, "OK");
        return std::nullopt;
    }
    if (!aborting()) {
        const std::string error = m_captions.text("Error");
        addLine(planned.job, error);
        // The encoder's last lines say why (a folder it may not write, an input it cannot
        // read); the exit code alone does not.
        std::string entry = error + "\n" + m_captions.text("ReturnedValue") + code;
        const std::size_t shown = std::min(reason.size(), ReasonLines);
        for (auto line = reason.end() - static_cast<std::ptrdiff_t>(shown); line != reason.end();
             ++line)
            entry += "\n" + *line;
        addError(entry);
    }
    // A failed, stopped or crashed encoder leaves nothing under the real name.
    PartialOutput::discard(planned.partial);
    return Finished{m_abort ? Outcome::Aborted : Outcome::Failed, code};
}

bool ConversionSession::refuseSource(PlannedFile& planned) {
    const ConversionFile& file = planned.file;
    if (!fileExists(file.input))
        return false;
    const std::string kind = m_finisher.notOfItsKind(file.input);
    if (kind.empty())
        return false;
    addError(m_captions.text("NotOfItsKind", {file.input, kind}));
    skip(planned, "1");
    return true;
}

void ConversionSession::removeLeftovers(const std::string& folder) {
    if (m_cleanedFolders.insert(folder).second)
        PartialOutput::removeLeftovers(folder);
}

void ConversionSession::endRun() {
    const bool aborted = aborting();
    addLine(-1, LogSeparator);
    if (aborted) {
        addLine(-1, m_captions.text("OperationAborted"));
    } else {
        addLine(-1, m_captions.text("ElapsedTime") + " " +
                        FormatElapsed(static_cast<std::uint64_t>(m_clock() - m_startTick), true));
        addLine(-1, m_captions.text("Done"));
    }
    // Said once per run, below its closing lines, so the saved log keeps it.
    if (m_priorityRefused && !m_plan.priorityNote.empty())
        addLine(-1, m_plan.priorityNote);
    RunSummary summary;
    summary.aborted = aborted;
    summary.stopped = m_abort;
    summary.startFailure = std::exchange(m_startFailure, nullptr);
    // The summary goes to the display only; the log ends with "Done".
    if (m_plan.options.summarize) {
        summary.text = m_report.line(m_captions, m_clock() - m_startTick);
        summary.outputFolder = m_report.outputFolder();
    }
    summary.closeCaption = m_captions.text("Close");
    m_running = false;
    m_files.clear();
    emit runFinished(summary);
}
