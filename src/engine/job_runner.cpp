#include "engine/job_runner.h"

#include "filelist/file_kinds.h"
#include "tagging/source_tag_reader.h"
#include "util/conversion_routines.h"
#include "util/trim_blanks.h"

#include <QDateTime>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace {

const char* const Section = "MAIN";

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string withExtension(const std::string& fileName, const std::string& extension) {
    const auto dot = fileName.rfind('.');
    return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + extension;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool isNonEmptyFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

std::string lineBreaksExpanded(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
        text.replace(at, 2, "\n");
    return text;
}

} // namespace

JobRunner::JobRunner(Seams seams, std::function<Options()> options, CaptionLookup captions,
                     Clock clock)
    : m_seams(seams), m_options(std::move(options)), m_captions(std::move(captions)),
      m_clock(std::move(clock)) {
    if (!m_captions)
        m_captions = [](const std::string&, const std::string&, const std::string& text) {
            return lineBreaksExpanded(text);
        };
    if (!m_clock)
        m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

std::string JobRunner::outputFolder(const Options& options, const std::string& inputDirectory) {
    if (options.rbOutIn)
        return inputDirectory;
    std::string folder = options.edOutDir;
    if (endsWith(folder, "/"))
        folder.pop_back();
    if (endsWith(folder, "/."))
        folder.resize(folder.size() - 2);
    folder = TrimBlanks(folder);
    return folder.empty() ? inputDirectory : folder;
}

std::string JobRunner::outputPath(const std::string& folder, const std::string& fileName,
                                  bool decoding, bool reencoding) {
    std::string name = withExtension(fileName, decoding ? ".wav" : ".mp3");
    if (reencoding)
        name = withExtension(name, "") + "_NEW.mp3";
    return folder + "/" + name;
}

std::string JobRunner::caption(const std::string& key, const std::string& defaultText) const {
    return m_captions(Section, key, defaultText);
}

std::string JobRunner::captionWith(const std::string& key, const std::string& defaultText,
                                   const std::string& argument) const {
    // Line breaks are expanded before the argument goes in, so a path keeps its bytes.
    std::string text = caption(key, defaultText);
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

bool JobRunner::aborting() const {
    return m_seams.encoder.abortRequested() || m_seams.encoder.abortAfterCurrentRequested();
}

void JobRunner::run(bool reencoding) {
    if (m_running)
        return;
    int selectedCount = 0;
    for (int row = 0; row < m_seams.list.rowCount(); ++row)
        selectedCount += m_seams.list.isSelected(row) ? 1 : 0;
    m_reencoding = reencoding;
    m_running = true;
    try {
        beginRun(selectedCount);
        if (convertRows(selectedCount))
            removeConvertedRows();
    } catch (...) {
        endRun();
        throw;
    }
    endRun();
}

void JobRunner::beginRun(int selectedCount) {
    m_seams.errors.clearErrors();
    m_yesToAll = false;
    m_noToAll = false;
    m_slots = std::clamp(m_seams.encoder.encoderSlots(), 1, MaxSlots);
    m_seams.display.beginRun(m_options().chProgressInNewWindow, selectedCount);
    m_seams.display.setBusy(true);
    m_startTick = m_clock();
    m_currentFileNo = 0;
    m_finishedCount = 0;
    m_started.clear();
}

bool JobRunner::convertRows(int selectedCount) {
    // Rows added while the run goes on are not part of it: the count taken here holds.
    const int rowCount = m_seams.list.rowCount();
    bool aborted = false;
    try {
        for (int row = 0; row < rowCount && !aborted; ++row) {
            if (!m_seams.list.isSelected(row))
                continue;
            if (aborting())
                break;
            if (!startRow(row, selectedCount))
                fileEnded();
            while (static_cast<int>(m_started.size()) >= m_slots && !aborted)
                aborted = finishNext(selectedCount) == Outcome::Aborted;
        }
        // Files still running end as they would have ended had the loop gone on.
        while (!m_started.empty())
            aborted = finishNext(selectedCount) == Outcome::Aborted || aborted;
    } catch (...) {
        discardStarted();
        throw;
    }
    return !aborted;
}

void JobRunner::discardStarted() {
    if (m_started.empty())
        return;
    m_seams.encoder.stopEncoders();
    for (const StartedFile& file : m_started)
        if (fileExists(file.output))
            DeleteFileForced(file.output);
    m_started.clear();
}

bool JobRunner::mayOverwrite(const std::string& output) {
    if (!fileExists(output) || m_options().chOverwrite || m_yesToAll)
        return true;
    if (m_noToAll)
        return false;
    const QueryAnswer answer = m_seams.answerer.askOverwrite(captionWith(
        "OverwritePrompt", "File \"%s\" already exists!\\nDo you wish to overwrite it?", output));
    m_noToAll = answer == QueryAnswer::NoToAll;
    m_yesToAll = answer == QueryAnswer::YesToAll;
    return answer == QueryAnswer::Yes || answer == QueryAnswer::YesToAll;
}

void JobRunner::showCaption(bool decoding, int number, int selectedCount) {
    std::string fileCaption = m_reencoding ? caption("Reencoding", "Re-encoding...")
                              : decoding   ? caption("Decoding", "Decoding...")
                                           : caption("Encoding", "Encoding...");
    fileCaption += " (" + std::to_string(number) + " / " + std::to_string(selectedCount) + ")";
    m_seams.display.setFileCaption(fileCaption);
}

bool JobRunner::startRow(int row, int selectedCount) {
    ++m_currentFileNo;
    const std::string fileName = m_seams.list.fileName(row);
    const std::string directory = m_seams.list.directory(row);
    const std::string input = directory + "/" + fileName;
    const std::string kind = ExtNoDot(fileName);
    if (!fileExists(input))
        m_seams.errors.addError(captionWith("FileNotExists", "File \"%s\" does not exists!", input),
                                "Main", "Encoding");

    const Options options = m_options();
    const std::string folder = outputFolder(options, directory);
    // Only a folder the user named is made; an input folder deleted meanwhile stays gone
    // and the encoder reports the failure.
    if (!options.rbOutIn) {
        std::error_code ignored; // a folder that cannot be made fails in the encoder
        std::filesystem::create_directories(folder, ignored);
    }
    const bool decoding = !m_reencoding && IsMpegAudioExt(kind);
    const std::string output = outputPath(folder, fileName, decoding, m_reencoding);
    m_seams.display.setCurrentFile(m_currentFileNo, decoding);
    if (!mayOverwrite(output))
        return false;

    const std::string parameters = decoding ? m_seams.encoder.decodingParams()
                                            : " --nohist " + m_seams.encoder.encodingParams();
    // One at a time the caption names the running file; with several it counts the ended.
    showCaption(decoding, oneAtATime() ? m_currentFileNo : m_finishedCount, selectedCount);
    m_seams.display.clearOutputLines();
    const int job = m_seams.encoder.startEncoder(parameters, input, output);
    m_started.push_back({job, row, m_currentFileNo, input, output, decoding});
    return true;
}

JobRunner::Outcome JobRunner::finishNext(int selectedCount) {
    const JobEncoder::Ended ended = m_seams.encoder.waitForEncoder();
    const auto it = std::find_if(m_started.begin(), m_started.end(),
                                 [&ended](const StartedFile& f) { return f.job == ended.job; });
    if (it == m_started.end())
        throw std::logic_error("an encoder run ended that was never started");
    const StartedFile file = *it;
    m_started.erase(it);
    const Outcome outcome = finishFile(file, ended.exitCode, selectedCount);
    fileEnded();
    if (!oneAtATime())
        showCaption(file.decoding, m_finishedCount, selectedCount);
    return outcome;
}

void JobRunner::fileEnded() {
    ++m_finishedCount;
    m_seams.display.setFinishedCount(m_finishedCount);
}

JobRunner::Outcome JobRunner::finishFile(const StartedFile& file, std::uint32_t exitCode,
                                         int selectedCount) {
    m_seams.list.setResultCode(file.row, std::to_string(exitCode));
    if (exitCode == 0) {
        m_seams.lines.addLine("OK");
    } else if (!aborting()) {
        const std::string error = caption("Error", "Error!");
        m_seams.lines.addLine(error);
        m_seams.errors.addError(error + "\n" + caption("ReturnedValue", "Returned value :") +
                                    std::to_string(exitCode),
                                "Main", "Encoding");
    }
    if (aborting()) {
        if (m_seams.encoder.abortRequested() && fileExists(file.output))
            DeleteFileForced(file.output);
        return Outcome::Aborted;
    }
    if (exitCode != 0)
        return Outcome::Failed;
    finishConverted(file, selectedCount);
    return Outcome::Converted;
}

void JobRunner::finishConverted(const StartedFile& file, int selectedCount) {
    const std::string kind = ExtNoDot(file.input);
    const Options options = m_options();
    if (options.chAddId3Tag && !file.decoding &&
        (IsEncodableExt(kind) || KindOf(file.input) == "mp3")) {
        const TTagRec source = sourceTags(file.input, options);
        const std::string addingTag = caption("AddingTag", "Adding ID3v2 Tag...");
        m_seams.lines.addLine(addingTag);
        // The number is the file's place among the selected rows, not its finishing place.
        const bool tagged =
            m_seams.tagger.addTag(file.output, file.fileNo, m_reencoding, selectedCount, source);
        m_seams.lines.appendToLastLine(" " +
                                       (tagged ? std::string("OK") : caption("Error", "Error")));
        // The output stays untagged; the input is kept, since the run did not complete.
        if (!tagged) {
            m_seams.errors.addError(caption("Error", "Error!") + "\n" + addingTag + " " +
                                        file.output,
                                    "Main", "AddTag");
            return;
        }
    }
    // An encoder that reports success without writing its output must not cost the input.
    if (options.chDeleteInput && isNonEmptyFile(file.output))
        DeleteFileForced(file.input);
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

void JobRunner::removeConvertedRows() {
    if (m_options().chRemoveFromList)
        m_seams.list.removeSucceeded();
    m_seams.list.renumber();
}

void JobRunner::endRun() {
    const bool aborted = aborting();
    m_seams.lines.addLine(LogSeparator);
    if (aborted) {
        m_seams.lines.addLine(caption("OperationAborted", "Operation aborted by user!"));
    } else {
        m_seams.lines.addLine(
            caption("ElapsedTime", "Elapsed time :") + " " +
            FormatElapsed(static_cast<std::uint64_t>(m_clock() - m_startTick), true));
        m_seams.lines.addLine(caption("Done", "Done"));
    }
    m_seams.display.setBusy(false);
    m_running = false;
    m_currentFileNo = 0;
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
}
