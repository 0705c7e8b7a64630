/*
 * Bridges a ConversionSession to the progress window, the error log, the file list and the
 * overwrite questions. The constructor builds a PoolLauncher that asks commandFor for each file's
 * command, and a session that gets the timing callbacks inputSeconds and countedSeconds; every
 * session signal is then wired to a handler here. start must come before the session's events: it
 * fixes the tag template and the raw-input settings, clears the error log and shows progress. With
 * one encoder slot, consoles go straight to the progress window. With several, m_jobs tracks each
 * running file and m_logBlocks queues its lines, so the log keeps the order in which files
 * started.
 */
#include "shell/conversion_controller.h"

#include "engine/decoded_length.h"
#include "engine/encoder_command_builder.h"
#include "engine/exception_report.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/pool_launcher.h"
#include "engine/progress_rules.h"
#include "filelist/file_kinds.h"
#include "filelist/file_list.h"
#include "i18n/lang_ini.h"
#include "settings/lame_params.h"
#include "settings/lame_settings_model.h"
#include "tagging/audio_duration.h"
#include "tagging/tag_page.h"
#include "util/conversion_routines.h"
#include "util/path_text.h"
#include "util/product_info.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Brings mirror up to console, copying only what changed: an encoder adds lines at the end
// and rewrites only its newest line.
void mirrorConsole(std::vector<std::string>& mirror, const std::vector<std::string>& console) {
    // Example: with a 5-line mirror and a 7-line console, kept becomes 4, so index 4 is recopied
    // and indexes 5 and 6 are appended. The last shared line is always recopied because the
    // encoder may have rewritten it. With a 7-line mirror and a 3-line console, the mirror keeps
    // its own first two lines and takes the console's third.
    std::size_t kept = std::min(mirror.size(), console.size());
    if (kept > 0)
        --kept;
    mirror.resize(kept);
    mirror.insert(mirror.end(), console.begin() + static_cast<std::ptrdiff_t>(kept), console.end());
}

} // namespace

ConversionController::ConversionController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)) {
    // Commands are built when each file is launched, and commandFor reads the encoder path then,
    // so setLamePath affects every file launched after it.
    m_launcher = std::make_unique<PoolLauncher>(
        [this](const ConversionFile& file, const std::string& partial) {
            return commandFor(file, partial);
        },
        nameOf(m_parts.decoderPath));
    FileFinisher::Facts facts;
    facts.sourceSeconds = [this](const std::string& input) { return inputSeconds(input); };
    facts.countedSeconds = [this](const std::string& input) { return countedSeconds(input); };
    const LangIni& lang = m_parts.lang;
    m_session = std::make_unique<ConversionSession>(
        *m_launcher, m_tagStore,
        RunCaptions([&lang](const std::string& key) { return lang.text("MAIN", key); }),
        ConversionSession::Clock(), facts);
    ConversionSession& session = *m_session;
    connect(&session, &ConversionSession::runStarted, this, &ConversionController::runStarted);
    connect(&session, &ConversionSession::fileStarted, this, &ConversionController::fileStarted);
    connect(&session, &ConversionSession::consoleChanged, this,
            &ConversionController::consoleChanged);
    connect(&session, &ConversionSession::logLine, this, &ConversionController::logLine);
    // Session errors go into the error-log window, which start cleared.
    connect(&session, &ConversionSession::errorAdded, this, [this](const RunError& error) {
        m_parts.errors.AddError(error.message, error.module, error.function);
    });
    connect(&session, &ConversionSession::fileFinished, this, &ConversionController::fileFinished);
    connect(&session, &ConversionSession::overwriteQuestion, this,
            &ConversionController::askOverwrite);
    connect(&session, &ConversionSession::existingQuestion, this,
            &ConversionController::askExisting);
    connect(&session, &ConversionSession::runFinished, this, &ConversionController::runFinished);
    // Abort after current goes straight to the session without passing through this object; a full
    // abort comes through abort().
    connect(&m_parts.progress, &TFormProgress::abortAfterCurrentChosen, &session,
            &ConversionSession::abortAfterCurrent);
}

ConversionController::~ConversionController() = default;

EncoderCommand ConversionController::commandFor(const ConversionFile& file,
                                                const std::string& partial) const {
    const LameSettings& settings = m_parts.settings.settings();
    EncoderCommandBuilder builder(
        m_parts.lamePath, file.decoding ? GetDecodingParams(settings, false)
                                        : " --nohist " + GetEncodingParams(settings, false));
    builder.setDecoder(m_parts.decoderPath);
    builder.setNiceValue(EncoderNiceValue(settings, file.decoding));
    return builder.command(file.input, partial);
}

void ConversionController::start(RunPlan plan, bool progressInNewWindow) {
    const LameSettings& settings = m_parts.settings.settings();
    // Set on the plan here, before the session receives the plan.
    plan.priorityNote = PriorityNotRaisedNote(m_parts.lang, settings);
    m_tagStore.setTemplate(m_parts.tags.tagTemplate(GetEncodingParams(settings, false)));
    const auto& advanced = settings.EXPERT_ADVANCED;
    // atof yields 0 for text that is not a number, and inputSeconds then gives no length.
    m_rawInput = {advanced.RawPCM, std::atof(advanced.InputFreq.text().c_str()),
                  std::atof(advanced.InputBitwidth.text().c_str())};
    m_parts.errors.ClearErrors();
    if (progressInNewWindow) {
        m_parts.progress.show();
    } else {
        emit progressPanelShown();
    }
    m_session->start(std::move(plan));
}

void ConversionController::abort() {
    m_session->abort();
}

void ConversionController::runStarted(int fileCount, int encoderSlots) {
    m_parts.progress.BeginEncoding(fileCount);
    m_fileCount = fileCount;
    m_finishedCount = 0;
    m_logBlocks.clear();
    m_jobs.clear();
    // Decided once per run from the slot count; with one slot no blocks and no running-file list
    // are kept.
    m_severalAtOnce = encoderSlots > 1;
    m_parts.progress.clearRunningFiles();
    emit busyChanged(true);
}

void ConversionController::fileStarted(const FileStart& file) {
    m_parts.progress.setFile(file.fileNo, file.decoding);
    m_parts.progress.setWindowTitle(QString::fromStdString(file.caption));
    emit trayHintChanged(file.caption);
    // Each job gets a fresh entry at 0 percent; a job number used again overwrites its old entry.
    m_jobs[file.job] = {nameOf(file.input), file.decoding, 0, {}};
    // Blocks are queued in the order files start, which is the order the log shows them.
    if (m_severalAtOnce)
        m_logBlocks.push_back({file.job, {}, false});
    runningChanged();
}

void ConversionController::consoleChanged(int job, const std::vector<std::string>& console) {
    const auto found = m_jobs.find(job);
    if (found == m_jobs.end())
        return;
    Job& running = found->second;
    // With one slot the whole console is shown on every change, and the per-job mirror stays
    // unused.
    if (!m_severalAtOnce) {
        m_parts.progress.showConsole(console);
        return;
    }
    mirrorConsole(running.console, console);
    // Progress is read from the newest line only; the running list is redrawn only when the
    // percentage changes.
    const auto percent =
        console.empty() ? std::nullopt : FileProgressFromLine(console.back(), running.decoding);
    if (percent && *percent != running.percent) {
        running.percent = *percent;
        runningChanged();
    }
}

// A file's encoder has ended: its console leads its block of the log, which its result and
// tag lines then follow.
void ConversionController::closeConsole(int job) {
    // logLine and fileFinished both call this. After the first call the job is erased, so later
    // calls for it return at once.
    const auto running = m_jobs.find(job);
    if (running == m_jobs.end())
        return;
    if (LogBlock* block = logBlockOf(job)) {
        std::vector<std::string>& console = running->second.console;
        RemoveAmplificationLines(console);
        block->lines.insert(block->lines.end(), console.begin(), console.end());
    }
    m_jobs.erase(running);
    runningChanged();
}

void ConversionController::logLine(int job, const std::string& line) {
    closeConsole(job);
    // The job >= 0 check keeps lines of no file from matching the queued blocks that also carry
    // job -1. With one slot no blocks exist, so every line goes straight to the log.
    LogBlock* block = job >= 0 ? logBlockOf(job) : nullptr;
    if (block)
        block->lines.push_back(line);
    else if (!m_logBlocks.empty()) // a later file's line waits for the blocks before it
        m_logBlocks.push_back({-1, {line}, true});
    else
        m_parts.progress.addMemoLine(line);
}

void ConversionController::fileFinished(const FileResult& result) {
    // An empty result code leaves the row's code as it was.
    if (!result.resultCode.empty())
        m_parts.list.setResultCode(result.row, result.resultCode);
    m_finishedCount = result.finishedCount;
    // A result with job -1 updates only the count and the gauges; it ends no block.
    if (result.job >= 0) {
        closeConsole(result.job);
        if (LogBlock* block = logBlockOf(result.job))
            block->ended = true;
        // Flushing only from the front keeps a finished later file waiting behind an earlier file
        // that is still running.
        flushLogBlocks();
    }
    runningChanged();
}

void ConversionController::askOverwrite(int question, const std::string& message) {
    if (!m_answerer) {
        // Answered at once, before this handler returns, so the session never waits.
        m_session->answer(question, QueryAnswer::No);
        return;
    }
    // The callback holds the session pointer, not this, and must not be called after the
    // controller is destroyed.
    m_answerer->askOverwrite(message, [session = m_session.get(), question](QueryAnswer answer) {
        session->answer(question, answer);
    });
}

void ConversionController::askExisting(int question, const std::string& message) {
    if (!m_answerer) {
        m_session->answer(question, ExistingAnswer::Skip);
        return;
    }
    m_answerer->askExisting(message, [session = m_session.get(), question](ExistingAnswer answer) {
        session->answer(question, answer);
    });
}

ConversionController::LogBlock* ConversionController::logBlockOf(int job) {
    const auto found = std::find_if(m_logBlocks.begin(), m_logBlocks.end(),
                                    [job](const LogBlock& block) { return block.job == job; });
    // Returns the first block of that job, or null when it has none.
    return found == m_logBlocks.end() ? nullptr : &*found;
}

void ConversionController::flushLogBlocks() {
    while (!m_logBlocks.empty() && m_logBlocks.front().ended) {
        for (const std::string& line : m_logBlocks.front().lines)
            m_parts.progress.addMemoLine(line);
        m_logBlocks.pop_front();
    }
}

void ConversionController::runningChanged() {
    // The running list is shown only for runs with several slots; the check on m_fileCount also
    // keeps the division below from dividing by zero.
    if (!m_severalAtOnce || m_fileCount <= 0)
        return;
    std::vector<std::pair<std::string, int>> files;
    // Each finished file counts 100 and each running file its percent, and the sum is averaged
    // over all files. Example: 10 files, 3 done, two running at 50 and 20 gives (300 + 70) / 10 =
    // 37.
    int work = m_finishedCount * 100;
    for (const auto& [number, running] : m_jobs) {
        files.emplace_back(running.fileName, running.percent);
        work += running.percent;
    }
    m_parts.progress.showRunningFiles(files, work / m_fileCount);
    // The file gauge follows the oldest running file, whose lines the log shows next.
    for (const LogBlock& block : m_logBlocks) {
        const auto running = m_jobs.find(block.job);
        if (running != m_jobs.end()) {
            m_parts.progress.SetFileProgress(running->second.percent);
            break;
        }
    }
}

void ConversionController::runFinished(const RunSummary& summary) {
    // Every file has ended by now; what is still held back goes before the closing lines.
    for (LogBlock& block : m_logBlocks)
        block.ended = true;
    flushLogBlocks();
    // The Abort button takes the summary's close caption now that nothing runs.
    m_parts.progress.actAbort->setText(QString::fromStdString(summary.closeCaption));
    m_parts.progress.EndEncoding(summary.stopped);
    emit trayHintChanged(ProductInfo::Title);
    // A user busy elsewhere learns of the end from the desktop.
    if (!summary.text.empty() && !QApplication::activeWindow())
        m_notifier.notify(ProductInfo::Title, summary.text);
    emit busyChanged(false);
    // busyChanged(false) comes before runEnded, so the window is already idle when the end steps
    // run.
    emit runEnded(summary);
}

std::optional<double> ConversionController::inputSeconds(const std::string& path) const {
    const std::string kind = KindOf(path);
    // The raw-input settings apply only to the pcm and raw kinds, and only while raw input is on;
    // in every other case the length comes from the file's headers.
    if (!m_rawInput.on || (kind != "pcm" && kind != "raw"))
        return AudioDuration::seconds(path);
    // The encoder reads raw input as two channels at the chosen rate and bit width.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || m_rawInput.kiloHertz <= 0 || m_rawInput.bits <= 0)
        return std::nullopt;
    // Bytes per second are kHz × 1000 × bits ÷ 8 × 2 channels. Example: 44.1 kHz at 16 bits gives
    // 176400 bytes per second, so a 1764000-byte file lasts 10 seconds.
    return static_cast<double>(info.st_size) /
           (m_rawInput.kiloHertz * 1000.0 * m_rawInput.bits / 8.0 * 2.0);
}

std::optional<double> ConversionController::countedSeconds(const std::string& input) const {
    const std::string kind = KindOf(input);
    // Raw kinds are not decoded; they get inputSeconds' length, which is the header length while
    // raw input is off.
    if (kind == "pcm" || kind == "raw")
        return inputSeconds(input);
    // Every other kind is decoded with the decoder so that its real length can be counted.
    return DecodedLength::seconds(m_parts.decoderPath, input);
}
