#pragma once

#include "engine/conversion_file.h"
#include "tagging/tag_fields.h"
#include "tagging/tag_rec.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// What a conversion run needs from the rest of the program. The main window and the
// batch run fill these seams with their windows and services; tests fill them with fakes.
// A run is driven by the application's event loop: the seams call back when an answer
// is given or an encoder has ended, and none of them waits.

// The rows of the file list, addressed by position. Rows a run works on are taken at its
// start; rows added meanwhile lie behind them, and the window keeps rows from being
// removed while a run is in progress.
class JobFileList {
public:
    virtual ~JobFileList() = default;
    virtual int rowCount() const = 0;
    virtual bool isSelected(int row) const = 0;
    virtual std::string fileName(int row) const = 0;
    virtual std::string directory(int row) const = 0;
    virtual void setResultCode(int row, const std::string& code) = 0;
    // Removes every row whose result code is exactly "0", selected or not.
    virtual void removeSucceeded() = 0;
    virtual void renumber() = 0;
};

// The answers of the overwrite question, with the values the query dialog returns.
enum class QueryAnswer { Yes = 6, No = 7, Closed = 2, NoToAll = 9, YesToAll = 10 };

// The answers of the question asked once before a run starts about the outputs that
// were there before it: replace them, write each new file under a numbered name beside the
// old one, or leave them and skip their rows.
enum class ExistingAnswer { Overwrite, KeepBoth, Skip };

class OverwriteAnswerer {
public:
    virtual ~OverwriteAnswerer() = default;
    // Asks, and calls answered once with the answer: at once, or later from the event
    // loop. The run goes on with the files already running meanwhile.
    virtual void askOverwrite(const std::string& message,
                              std::function<void(QueryAnswer)> answered) = 0;
    // Asks once, before the first file of a run starts, about the planned outputs that
    // already exist (message lists them), and calls answered once. Without a question of
    // its own the single-file question asks it: Yes and Yes to All overwrite, any other
    // answer skips.
    virtual void askExisting(const std::string& message,
                             std::function<void(ExistingAnswer)> answered) {
        askOverwrite(message, [answered = std::move(answered)](QueryAnswer answer) {
            answered(answer == QueryAnswer::Yes || answer == QueryAnswer::YesToAll
                         ? ExistingAnswer::Overwrite
                         : ExistingAnswer::Skip);
        });
    }
};

// The encoder and its settings. Up to encoderSlots() encoders run at once. An encoder
// writes a partial output, which the run puts in place under the real name once the
// file is complete.
class JobEncoder {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void encoderEnded(int job, std::uint32_t exitCode) = 0;
    };
    struct Started {
        int job;                   // tells the run from the other started runs
        std::string partialOutput; // the file the encoder writes
    };
    virtual ~JobEncoder() = default;
    virtual int encoderSlots() const { return 1; }
    // Starts the encoder on one file writing partialOutput, with the parameters built
    // now (settings changed during a run apply to the files started after the change).
    // The listener hears of its end. Raises ConsoleRunError when it cannot start.
    virtual Started startEncoder(const ConversionFile& file, const std::string& partialOutput,
                                 Listener& listener) = 0;
    // Stops every started run at once; each is then reported ended.
    virtual void stopEncoders() = 0;
    // Up to count of the last lines that are not blank of a run that has just ended (the
    // encoder's own words for a failure), as the log shows them; none where they are not
    // kept.
    virtual std::vector<std::string> lastLines(int job, std::size_t count) const {
        (void)job;
        (void)count;
        return {};
    }
    virtual bool abortRequested() const = 0;
    virtual bool abortAfterCurrentRequested() const = 0;
};

// The progress log (the progress window's memo, saved as the last operation's log).
class JobLineSink {
public:
    virtual ~JobLineSink() = default;
    virtual void addLine(const std::string& line) = 0;
    virtual void appendToLastLine(const std::string& text) = 0;
    // The lines that follow belong to the file of this encoder run (-1: to no running
    // file), so a log of several files at once can keep each file's lines together and
    // in the order of the list.
    virtual void setLineOwner(int job) { (void)job; }
};

// The error log.
class JobErrorSink {
public:
    virtual ~JobErrorSink() = default;
    virtual void clearErrors() = 0;
    virtual void addError(const std::string& message, const std::string& module,
                          const std::string& function) = 0;
    virtual int errorCount() const = 0;
    virtual void showErrors() = 0;
    // The encoder could not be started; the run has ended. failure holds the error.
    virtual void encoderNotStarted(std::exception_ptr failure) = 0;
};

// Tags the new MP3s. sourceTags are the tags the input file brought (empty for kinds
// without tags of their own).
class JobTagger {
public:
    virtual ~JobTagger() = default;
    // Whether outputs of this kind of input get a tag at all.
    virtual bool tagsKind(const std::string& input) const = 0;
    // Whether this file's output gets a tag, now that its source tags are known.
    virtual bool wantsTag(const TTagRec& sourceTags) const {
        (void)sourceTags;
        return true;
    }
    // Writes the tag into partialOutput; output is the file's real name, which the
    // placeholders see (the input's name for an output named from its tags). fileNo is the
    // file's place in the run.
    virtual bool addTag(const std::string& partialOutput, const std::string& output, int fileNo,
                        bool encoderInfoOnly, int fileCount, const TTagRec& sourceTags) = 0;
    // The fields the tag of a file gets, to name its output after them: the tag page's
    // texts composed with sourceTags and the run's numbers (TagFields::FileTags); the title
    // placeholder takes the name of placeholderPath. Without a page of texts, the source's
    // tags and the run's numbers.
    virtual TTagRec tagFields(const TTagRec& sourceTags, const std::string& placeholderPath,
                              int fileNo, int fileCount) const {
        return TagFields::FileTags(TTagRec(), sourceTags, placeholderPath, true, fileNo, fileCount);
    }
};

// The windows around a run: progress displays, run state, enabled states, tray hint.
class JobDisplay {
public:
    virtual ~JobDisplay() = default;
    // Shows the progress window or the main window's progress panel, prepares both
    // displays and clears the abort flags.
    virtual void beginRun(bool progressInNewWindow, int fileCount) = 0;
    // Disables or enables the settings area, "Encode / Decode" and "Exit".
    virtual void setBusy(bool busy) = 0;
    // Run state shared with the progress monitor.
    virtual void setCurrentFile(int fileNo, bool decoding) = 0;
    // The per-file caption of the progress window and the tray icon's hint.
    virtual void setFileCaption(const std::string& caption) = 0;
    // Clears the console mirror before the next encoder run.
    virtual void clearOutputLines() = 0;
    // How many files of the run have ended (converted, failed or skipped); the total
    // gauge of a run with several encoders at once counts them.
    virtual void setFinishedCount(int finished) { (void)finished; }
    // Sets the abort button's caption to "Close", finishes both displays, writes the log
    // file and puts the tray hint back.
    virtual void endRun(const std::string& closeCaption) = 0;
    virtual void exitApplication() = 0;
    virtual void hideProgressWindow() = 0;
    virtual void initActions() = 0;
    // What the run did ("3 converted, 1 skipped, 0 failed in 0:42 (in 120 MB -> out 9 MB)")
    // and the folder that holds its outputs ("" when nothing was converted); said after
    // the log's last lines, before endRun.
    virtual void runSummary(const std::string& summary, const std::string& outputFolder) {
        (void)summary;
        (void)outputFolder;
    }
    // The run is over, every step of its end done.
    virtual void runFinished() {}
};
