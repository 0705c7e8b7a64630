#include "engine/job_runner.h"

#include "engine/file_conflicts.h"
#include "engine/output_plan.h"
#include "engine/partial_output.h"
#include "engine/run_names.h"
#include "filelist/file_kinds.h"
#include "tagging/audio_duration.h"
#include "tagging/source_probe.h"
#include "tagging/source_tag_reader.h"
#include "util/conversion_routines.h"
#include "util/path_text.h"
#include "util/same_file.h"
#include "util/text_rules.h"
#include "util/trim_blanks.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace {

const char* const Section = "MAIN";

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

std::string secondsText(const std::optional<double>& seconds) {
    if (!seconds)
        return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", *seconds);
    return text;
}

} // namespace

JobRunner::JobRunner(Seams seams, std::function<Options()> options, CaptionLookup captions,
                     Clock clock, FileFacts facts)
    : m_seams(seams), m_options(std::move(options)), m_captions(std::move(captions)),
      m_clock(std::move(clock)), m_facts(std::move(facts)) {
    if (!m_captions)
        m_captions = [](const std::string&, const std::string&, const std::string& text) {
            return expandLineBreaks(text);
        };
    if (!m_clock)
        m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!m_facts.sourceSeconds)
        m_facts.sourceSeconds = AudioDuration::seconds;
    if (!m_facts.outputSeconds)
        m_facts.outputSeconds = AudioDuration::outputSeconds;
    if (!m_facts.countedSeconds)
        m_facts.countedSeconds = [](const std::string&) { return std::optional<double>(); };
    if (!m_facts.notOfItsKind)
        m_facts.notOfItsKind = SourceProbe::notOfItsKind;
}

std::string JobRunner::outputFolder(const Options& options, const std::string& inputDirectory,
                                    const std::string& root) {
    if (options.rbOutIn)
        return inputDirectory;
    std::string folder = options.edOutDir;
    if (endsWith(folder, "/"))
        folder.pop_back();
    if (endsWith(folder, "/."))
        folder.resize(folder.size() - 2);
    folder = TrimBlanks(folder);
    if (folder.empty())
        return inputDirectory;
    if (!options.chKeepFolders || root.empty())
        return folder;
    // "/m/A" below the root "/m" goes to "<folder>/A"; the root itself to the folder.
    const std::string prefix = root == "/" ? root : root + "/";
    if (inputDirectory.compare(0, prefix.size(), prefix) != 0)
        return folder;
    return folder + "/" + inputDirectory.substr(prefix.size());
}

std::string JobRunner::outputPath(const std::string& folder, const std::string& fileName,
                                  bool decoding, bool reencoding) {
    std::string name = withExtension(fileName, decoding ? ".wav" : ".mp3");
    if (reencoding)
        name = withExtension(name, "") + "_NEW.mp3";
    return folder + "/" + name;
}

std::string JobRunner::commonFolder(const std::vector<std::string>& paths) {
    if (paths.empty())
        return {};
    std::string common = folderOf(paths.front());
    for (const std::string& path : paths)
        while (!common.empty() && path.compare(0, common.size() + 1, common + "/") != 0)
            common = folderOf(common);
    return common.empty() ? "/" : common;
}

std::string JobRunner::sizeText(std::uintmax_t bytes) {
    const double megabytes = static_cast<double>(bytes) / 1e6;
    char text[32];
    std::snprintf(text, sizeof text, megabytes < 10 ? "%.1f MB" : "%.0f MB", megabytes);
    return text;
}

std::string JobRunner::durationText(std::int64_t milliseconds) {
    const std::int64_t seconds = std::max<std::int64_t>(milliseconds, 0) / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(
            text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

std::string JobRunner::caption(const std::string& key, const std::string& defaultText) const {
    return m_captions(Section, key, defaultText);
}

std::string JobRunner::captionWith(const std::string& key, const std::string& defaultText,
                                   const std::string& argument) const {
    // Line breaks are expanded before the argument goes in, so a path keeps its bytes.
    return substituteArgument(caption(key, defaultText), argument);
}

std::string JobRunner::captionWith(const std::string& key, const std::string& defaultText,
                                   const std::vector<std::string>& arguments) const {
    std::string text = caption(key, defaultText);
    std::size_t at = 0;
    for (const std::string& argument : arguments) {
        at = text.find("%s", at);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, argument);
        at += argument.size();
    }
    return text;
}

bool JobRunner::aborting() const {
    return m_seams.encoder.abortRequested() || m_seams.encoder.abortAfterCurrentRequested();
}

void JobRunner::run(bool reencoding) {
    if (m_running)
        return;
    m_reencoding = reencoding;
    int selected = 0;
    for (int row = 0; row < m_seams.list.rowCount(); ++row)
        selected += m_seams.list.isSelected(row) ? 1 : 0;
    beginRun(listedRows(), true, selected);
}

void JobRunner::runFiles(std::vector<ConversionFile> files) {
    if (m_running)
        return;
    m_reencoding = false;
    const int count = static_cast<int>(files.size());
    beginRun(std::move(files), false, count);
}

// The rows are taken once, here: rows added while the run goes on are not part of it.
// Whether a row is converted is asked when its turn comes.
std::vector<ConversionFile> JobRunner::listedRows() const {
    std::vector<OutputPlan::Row> rows;
    for (int row = 0; row < m_seams.list.rowCount(); ++row)
        rows.push_back({m_seams.list.directory(row), m_seams.list.fileName(row),
                        m_seams.list.isSelected(row)});
    const JobTagger& tagger = m_seams.tagger;
    return OutputPlan(m_options(), std::move(rows), m_reencoding,
                      [&tagger](const TTagRec& source, const std::string& placeholderPath,
                                int fileNo, int fileCount) {
                          return tagger.tagFields(source, placeholderPath, fileNo, fileCount);
                      })
        .files();
}

void JobRunner::beginRun(std::vector<ConversionFile> files, bool followSelection, int fileCount) {
    m_running = true;
    m_seams.errors.clearErrors();
    m_yesToAll = false;
    m_noToAll = false;
    m_questionOpen = false;
    m_startFailure = nullptr;
    m_cleanedFolders.clear();
    m_slots = std::clamp(m_seams.encoder.encoderSlots(), 1, MaxSlots);
    const std::vector<std::vector<std::size_t>> meetings = FileConflicts::earlierMeetings(files);
    m_files.clear();
    for (std::size_t index = 0; index < files.size(); ++index) {
        PlannedFile planned;
        planned.file = std::move(files[index]);
        planned.followsSelection = followSelection;
        planned.waitsFor = meetings[index];
        planned.existedBefore = outputTaken(planned.file.output);
        m_files.push_back(std::move(planned));
    }
    m_next = 0;
    m_finishedCount = 0;
    m_runningFiles = 0;
    m_converted = m_skipped = m_failed = 0;
    m_inputBytes = m_outputBytes = 0;
    m_convertedOutputs.clear();
    m_fileCount = fileCount;
    m_lastFileNo = 0;
    m_skipExisting = false;
    m_existingQuestionOpen = false;
    m_seams.display.beginRun(m_options().chProgressInNewWindow, fileCount);
    m_seams.display.setBusy(true);
    m_startTick = m_clock();
    const std::vector<std::size_t> existing =
        followSelection ? undecidedExisting() : std::vector<std::size_t>();
    if (!existing.empty())
        askExisting(existing);
    schedule();
}

std::vector<std::size_t> JobRunner::undecidedExisting() const {
    const Options options = m_options();
    if (options.chOverwrite || options.chSkipExisting)
        return {};
    std::vector<std::size_t> existing;
    for (std::size_t index = 0; index < m_files.size(); ++index) {
        const PlannedFile& planned = m_files[index];
        // A row that writes over its own input is refused in its turn, not asked about.
        if (planned.existedBefore && m_seams.list.isSelected(planned.file.row) &&
            !SameFile(planned.file.input, planned.file.output))
            existing.push_back(index);
    }
    return existing;
}

void JobRunner::askExisting(const std::vector<std::size_t>& existing) {
    m_existing = existing;
    m_questionOpen = true;
    m_existingQuestionOpen = true;
    std::string message = captionWith(
        "ExistingOutputs", "%s of the new files already exist:", std::to_string(existing.size()));
    const std::size_t listed = std::min(existing.size(), ListedExisting);
    for (std::size_t i = 0; i < listed; ++i)
        message += "\n" + m_files[existing[i]].file.output;
    if (existing.size() > listed)
        message += "\n" + captionWith("ExistingMore", "and %s more",
                                      std::to_string(existing.size() - listed));
    message += "\n" + caption("ExistingChoice", "Overwrite them, keep both (the new files get "
                                                "numbered names) or skip them?");
    m_seams.answerer.askExisting(message,
                                 [this](ExistingAnswer answer) { existingAnswered(answer); });
}

void JobRunner::existingAnswered(ExistingAnswer answer) {
    if (!m_existingQuestionOpen)
        return;
    m_existingQuestionOpen = false;
    m_questionOpen = false;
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

void JobRunner::keepBoth() {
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

void JobRunner::schedule() {
    if (!m_running)
        return;
    // An answer or an end reported from inside this loop only asks for another round.
    if (m_scheduling) {
        m_scheduleAgain = true;
        return;
    }
    m_scheduling = true;
    do {
        m_scheduleAgain = false;
        while (startNext()) {
        }
    } while (m_scheduleAgain);
    m_scheduling = false;
    if (runComplete())
        endRun();
}

bool JobRunner::startNext() {
    if (m_questionOpen || m_startFailure || aborting() || m_next >= m_files.size() ||
        m_runningFiles >= m_slots)
        return false;
    // Whether a row is converted is decided when a slot is free for it, as a run of one
    // file at a time decides it when the file before has ended.
    PlannedFile& planned = m_files[m_next];
    if (planned.followsSelection && !m_seams.list.isSelected(planned.file.row)) {
        planned.stage = Stage::Ended;
        ++m_next;
        return true;
    }
    if (!mayStart(planned))
        return false;
    ++m_next;
    if (planned.followsSelection)
        planned.file.fileNo = ++m_lastFileNo;
    prepare(planned);
    return true;
}

bool JobRunner::mayStart(const PlannedFile& planned) const {
    return std::all_of(
        planned.waitsFor.begin(), planned.waitsFor.end(),
        [this](std::size_t earlier) { return m_files[earlier].stage == Stage::Ended; });
}

bool JobRunner::runComplete() const {
    return m_running && !m_questionOpen && m_runningFiles == 0 && m_finishingFiles == 0 &&
           (m_next >= m_files.size() || aborting() || m_startFailure);
}

bool JobRunner::mayOverwrite(const std::string& output) const {
    return !outputTaken(output) || m_options().chOverwrite || m_yesToAll;
}

void JobRunner::prepare(PlannedFile& planned) {
    const ConversionFile& file = planned.file;
    m_seams.display.setCurrentFile(file.fileNo, file.decoding);
    // The encoder meets the missing input in its turn and says why; the output it would
    // have replaced stays untouched, as every output does until a file is complete.
    if (!fileExists(file.input))
        m_seams.errors.addError(
            captionWith("FileNotExists", "File \"%s\" does not exists!", file.input), "Main",
            "Encoding");
    if (file.makeFolder) {
        std::error_code ignored; // a folder that cannot be made fails in the encoder
        std::filesystem::create_directories(folderOf(file.output), ignored);
    }
    removeLeftovers(folderOf(file.output));
    // Writing the output would destroy the input before the encoder has read it.
    if (SameFile(file.input, file.output)) {
        m_seams.errors.addError(
            captionWith("InputIsOutput", "Input and output are the same file: \"%s\"", file.input),
            "Main", "Encoding");
        skip(planned, "1");
        return;
    }
    // What one file of the run wrote no other file of the run replaces. The plan numbers
    // such names; this holds where two names reach one file only on the disk.
    if (const int writer = earlierWriter(planned)) {
        m_seams.errors.addError(
            captionWith("WrittenInThisRun",
                        "File \"%s\" was written earlier in this run by row %s.",
                        {file.output, std::to_string(writer)}),
            "Main", "Encoding");
        skip(planned, "1");
        return;
    }
    if (refuseSource(planned))
        return;
    if (planned.existedBefore && (m_options().chSkipExisting || m_skipExisting) &&
        !mayOverwrite(file.output)) {
        m_seams.lines.addLine(
            captionWith("SkippedExisting", "Skipped, the output exists: \"%s\"", file.output));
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
int JobRunner::earlierWriter(const PlannedFile& planned) const {
    const std::string name = nameOf(planned.file.output);
    for (const PlannedFile& earlier : m_files) {
        if (&earlier == &planned)
            break;
        if (earlier.converted && nameOf(earlier.file.output) == name &&
            SameFile(earlier.file.output, planned.file.output))
            return earlier.file.row + 1;
    }
    return 0;
}

void JobRunner::ask(PlannedFile& planned) {
    planned.stage = Stage::Asking;
    m_questionOpen = true;
    const std::size_t index = static_cast<std::size_t>(&planned - m_files.data());
    const std::string question =
        captionWith("OverwritePrompt", "File \"%s\" already exists!\\nDo you wish to overwrite it?",
                    planned.file.output);
    m_seams.answerer.askOverwrite(question,
                                  [this, index](QueryAnswer answer) { answered(index, answer); });
}

void JobRunner::answered(std::size_t index, QueryAnswer answer) {
    if (!m_questionOpen || index >= m_files.size() || m_files[index].stage != Stage::Asking)
        return;
    m_questionOpen = false;
    m_noToAll = answer == QueryAnswer::NoToAll;
    m_yesToAll = answer == QueryAnswer::YesToAll;
    PlannedFile& planned = m_files[index];
    // A question withdrawn by Abort converts nothing.
    if ((answer == QueryAnswer::Yes || answer == QueryAnswer::YesToAll) &&
        !m_seams.encoder.abortRequested())
        startEncoder(planned);
    else
        skip(planned);
    schedule();
}

void JobRunner::showCaption(bool decoding, int number) {
    std::string fileCaption = m_reencoding ? caption("Reencoding", "Re-encoding...")
                              : decoding   ? caption("Decoding", "Decoding...")
                                           : caption("Encoding", "Encoding...");
    if (m_options().countInCaption)
        fileCaption += " (" + std::to_string(number) + " / " + std::to_string(m_fileCount) + ")";
    m_seams.display.setFileCaption(fileCaption);
}

void JobRunner::startEncoder(PlannedFile& planned) {
    // The caption counts the started files, one at a time or several at once: it names the
    // file started last.
    showCaption(planned.file.decoding, planned.file.fileNo);
    m_seams.display.clearOutputLines();
    planned.partial = PartialOutput::reserve(planned.file.output);
    planned.stage = Stage::Running;
    ++m_runningFiles;
    try {
        const JobEncoder::Started started =
            m_seams.encoder.startEncoder(planned.file, planned.partial, *this);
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
        m_seams.encoder.stopEncoders();
    }
}

void JobRunner::encoderEnded(int job, std::uint32_t exitCode) {
    const auto found = std::find_if(m_files.begin(), m_files.end(), [job](const PlannedFile& f) {
        return f.stage == Stage::Running && f.job == job;
    });
    if (found == m_files.end())
        return;
    const std::size_t index = static_cast<std::size_t>(found - m_files.begin());
    const bool startFailed = m_startFailure != nullptr;
    --m_runningFiles;
    // With several at once the free slot takes the next file before this one is tagged
    // and put in place, which waits for the disk: the encoders keep the processors busy
    // meanwhile. Files that meet this one still wait until it has ended.
    if (!oneAtATime()) {
        m_files[index].stage = Stage::Finishing;
        ++m_finishingFiles;
        schedule();
        --m_finishingFiles;
    }
    PlannedFile& planned = m_files[index];
    planned.stage = Stage::Ended;
    // The input's size is taken before finishing may delete it.
    std::error_code unreadable;
    const std::uintmax_t inputBytes = std::filesystem::file_size(planned.file.input, unreadable);
    m_seams.lines.setLineOwner(job);
    count(finishFile(planned, exitCode, startFailed), planned.file, unreadable ? 0 : inputBytes);
    m_seams.lines.setLineOwner(-1);
    fileEnded();
    schedule();
}

void JobRunner::count(Outcome outcome, const ConversionFile& file, std::uintmax_t inputBytes) {
    switch (outcome) {
    case Outcome::Converted: {
        ++m_converted;
        m_inputBytes += inputBytes;
        std::error_code ignored;
        const std::uintmax_t out = std::filesystem::file_size(file.output, ignored);
        m_outputBytes += ignored ? 0 : out;
        m_convertedOutputs.push_back(file.output);
        break;
    }
    case Outcome::Skipped:
        ++m_skipped;
        break;
    case Outcome::Failed:
        ++m_failed;
        break;
    case Outcome::Aborted:
        break;
    }
}

void JobRunner::skip(PlannedFile& planned, const std::string& resultCode) {
    count(resultCode.empty() ? Outcome::Skipped : Outcome::Failed, planned.file, 0);
    planned.stage = Stage::Ended;
    if (!resultCode.empty())
        m_seams.list.setResultCode(planned.file.row, resultCode);
    fileEnded();
}

void JobRunner::fileEnded() {
    ++m_finishedCount;
    m_seams.display.setFinishedCount(m_finishedCount);
}

JobRunner::Outcome JobRunner::finishFile(PlannedFile& planned, std::uint32_t exitCode,
                                         bool startFailed) {
    if (startFailed) {
        PartialOutput::discard(planned.partial);
        return Outcome::Aborted;
    }
    m_seams.list.setResultCode(planned.file.row, std::to_string(exitCode));
    if (exitCode == 0) {
        m_seams.lines.addLine("OK");
    } else if (!aborting()) {
        const std::string error = caption("Error", "Error!");
        m_seams.lines.addLine(error);
        // The encoder's last lines say why (a folder it may not write, an input it cannot
        // read); the exit code alone does not.
        std::string entry =
            error + "\n" + caption("ReturnedValue", "Returned value :") + std::to_string(exitCode);
        for (const std::string& line : m_seams.encoder.lastLines(planned.job, ReasonLines))
            entry += "\n" + line;
        m_seams.errors.addError(entry, "Main", "Encoding");
    }
    if (exitCode != 0) {
        // A failed, stopped or crashed encoder leaves nothing under the real name.
        PartialOutput::discard(planned.partial);
        return m_seams.encoder.abortRequested() ? Outcome::Aborted : Outcome::Failed;
    }
    return finishConverted(planned);
}

// The new file is checked and tagged under its partial name, then put in place; "Abort
// after current file" lets it complete as any other. The encoder's exit code alone never
// proves an output: one that falls short of its source (a cut-off download, a damaged
// stream the encoder skipped) fails and never takes the real name, and before its input
// goes, the output has to hold all the audio the input holds.
JobRunner::Outcome JobRunner::finishConverted(PlannedFile& planned) {
    const ConversionFile& file = planned.file;
    const Options options = m_options();
    // Tagging leaves the audio as it is: the output's length is read once.
    const std::optional<double> outputLength = m_facts.outputSeconds(planned.partial, file.input);
    if (!complete(file, outputLength)) {
        PartialOutput::discard(planned.partial);
        return failFinished(planned);
    }
    // An untagged output is still the whole audio: it is kept, and the row fails.
    const bool tagged = tag(planned);
    const bool mayDeleteInput = options.chDeleteInput && tagged && verified(file, outputLength);
    std::string reason;
    if (!PartialOutput::putInPlace(planned.partial, file.output, reason)) {
        PartialOutput::discard(planned.partial);
        m_seams.errors.addError(caption("Error", "Error!") + "\n" + file.output + ": " + reason,
                                "Main", "Encoding");
        return failFinished(planned);
    }
    planned.converted = true;
    if (!tagged || (options.chDeleteInput && !mayDeleteInput))
        return failFinished(planned);
    if (mayDeleteInput)
        DeleteFileForced(file.input);
    return Outcome::Converted;
}

JobRunner::Outcome JobRunner::failFinished(const PlannedFile& planned) {
    m_seams.list.setResultCode(planned.file.row, "1");
    return Outcome::Failed;
}

bool JobRunner::complete(const ConversionFile& file, const std::optional<double>& outputLength) {
    const std::optional<double> source = m_facts.sourceSeconds(file.input);
    if (!source)
        return true;
    // An output without a length holds no audio at all.
    const double output = outputLength.value_or(0.0);
    if (output >= *source - std::max(*source * LengthTolerance, MinimumTolerance))
        return true;
    const auto milliseconds = [](double seconds) {
        return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    };
    m_seams.errors.addError(
        captionWith("OutputIncomplete",
                    "The output lasts %s of %s: the source is damaged or incomplete",
                    {durationText(milliseconds(output)), durationText(milliseconds(*source))}) +
            "\n" + file.input,
        "Main", "Encoding");
    return false;
}

bool JobRunner::verified(const ConversionFile& file, const std::optional<double>& output) {
    const std::optional<double> input = m_facts.countedSeconds(file.input);
    if (input && output &&
        std::fabs(*output - *input) <= std::max(*input * LengthTolerance, MinimumTolerance))
        return true;
    m_seams.errors.addError(
        caption("LengthMismatch", "The input is kept: the output's length does not match it") +
            "\n" + file.input + " (" + secondsText(input) + ")\n" + file.output + " (" +
            secondsText(output) + ")",
        "Main", "Encoding");
    return false;
}

bool JobRunner::refuseSource(PlannedFile& planned) {
    const ConversionFile& file = planned.file;
    if (!fileExists(file.input))
        return false;
    const std::string kind = m_facts.notOfItsKind(file.input);
    if (kind.empty())
        return false;
    m_seams.errors.addError(captionWith("NotOfItsKind",
                                        "\"%s\" is not in the %s format: it is not converted",
                                        {file.input, kind}),
                            "Main", "Encoding");
    skip(planned, "1");
    return true;
}

void JobRunner::removeLeftovers(const std::string& folder) {
    if (m_cleanedFolders.insert(folder).second)
        PartialOutput::removeLeftovers(folder);
}

// Returns false only when a tag was to be written and could not be.
bool JobRunner::tag(const PlannedFile& planned) {
    const ConversionFile& file = planned.file;
    const Options options = m_options();
    if (!options.chAddId3Tag || file.decoding || !m_seams.tagger.tagsKind(file.input))
        return true;
    const TTagRec source = sourceTags(file.input, options);
    if (!m_seams.tagger.wantsTag(source))
        return true;
    const std::string addingTag = caption("AddingTag", "Adding ID3v2 Tag...");
    m_seams.lines.addLine(addingTag);
    // The number is the file's place among the run's files, not its finishing place. A
    // name made from the tags cannot give the title: the input's name does.
    const bool tagged =
        m_seams.tagger.addTag(planned.partial, file.namedFromTags ? file.input : file.output,
                              file.fileNo, m_reencoding, m_fileCount, source);
    m_seams.lines.appendToLastLine(" " + (tagged ? std::string("OK") : caption("Error", "Error")));
    // The output stays untagged; the input is kept, since the file did not complete.
    if (!tagged)
        m_seams.errors.addError(caption("Error", "Error!") + "\n" + addingTag + " " + file.output,
                                "Main", "AddTag");
    return tagged;
}

// The tags are read only now, when the file is converted, so adding files stays cheap.
// A file whose tags cannot be read is still tagged from the tag page; one with fields
// that are not UTF-8 is tagged with them repaired, and says so.
TTagRec JobRunner::sourceTags(const std::string& input, const Options& options) {
    if (!options.chTagFromSource || m_reencoding || !IsTaggedSourceExt(KindOf(input)))
        return {};
    std::vector<std::string> repaired;
    if (std::optional<TTagRec> tags = SourceTagReader::Read(input, &repaired)) {
        if (!repaired.empty())
            m_seams.errors.addError(captionWith("SourceTagsRepaired",
                                                "Some tags of \"%s\" are not valid UTF-8; they "
                                                "were repaired or left out",
                                                input),
                                    "Main", "Encoding");
        return *tags;
    }
    m_seams.errors.addError(
        captionWith("SourceTagsUnreadable", "Cannot read the tags of \"%s\"", input), "Main",
        "Encoding");
    return {};
}

std::string JobRunner::summaryLine() const {
    return captionWith("RunSummary", "%s converted, %s skipped, %s failed in %s (in %s -> out %s)",
                       {std::to_string(m_converted), std::to_string(m_skipped),
                        std::to_string(m_failed), durationText(m_clock() - m_startTick),
                        sizeText(m_inputBytes), sizeText(m_outputBytes)});
}

void JobRunner::endRun() {
    const bool aborted = aborting();
    // Converted rows leave the list unless Abort stopped the run or the encoder could not
    // be started; "Abort after current file" lets the files it finished go as usual.
    if (!m_seams.encoder.abortRequested() && !m_startFailure) {
        if (m_options().chRemoveFromList)
            m_seams.list.removeSucceeded();
        m_seams.list.renumber();
    }
    m_seams.lines.addLine(LogSeparator);
    if (aborted) {
        m_seams.lines.addLine(caption("OperationAborted", "Operation aborted by user!"));
    } else {
        m_seams.lines.addLine(
            caption("ElapsedTime", "Elapsed time :") + " " +
            FormatElapsed(static_cast<std::uint64_t>(m_clock() - m_startTick), true));
        m_seams.lines.addLine(caption("Done", "Done"));
    }
    // The summary goes to the display only; the log ends with "Done".
    if (m_options().summarize)
        m_seams.display.runSummary(summaryLine(), commonFolder(m_convertedOutputs));
    m_seams.display.setBusy(false);
    m_running = false;
    m_seams.display.setCurrentFile(0, false);
    m_seams.display.endRun(caption("Close", "Close"));
    const Options options = m_options();
    if (!m_seams.encoder.abortRequested() && options.chClose)
        m_seams.display.exitApplication();
    if (m_seams.errors.errorCount() > 0)
        m_seams.errors.showErrors();
    m_reencoding = false;
    m_seams.display.initActions();
    if (!aborted && options.bAutoCloseProgressWindow)
        m_seams.display.hideProgressWindow();
    m_files.clear();
    if (std::exception_ptr failure = std::exchange(m_startFailure, nullptr))
        m_seams.errors.encoderNotStarted(failure);
    m_seams.display.runFinished();
}
