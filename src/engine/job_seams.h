#pragma once

#include "tagging/tag_rec.h"

#include <cstdint>
#include <string>

// What an interactive conversion run needs from the rest of the program. The main window
// fills these seams with its widgets and the shared services; tests fill them with fakes.

// The rows of the file list, addressed by position. The list does not change while a run
// is in progress (the window keeps it locked), so positions stay valid.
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

class OverwriteAnswerer {
public:
    virtual ~OverwriteAnswerer() = default;
    virtual QueryAnswer askOverwrite(const std::string& message) = 0;
};

// The encoder and its settings. The parameter texts are the interactive forms that end
// with the placeholders "<input_file>" and "<output_file>"; startEncoder puts each path
// in as one whole argument. Up to encoderSlots() encoders run at once; with one slot a
// file ends before the next one starts. The abort flags are read after every end.
class JobEncoder {
public:
    struct Ended {
        int job;                // the number startEncoder gave the run
        std::uint32_t exitCode; // the encoder's exit code
    };
    virtual ~JobEncoder() = default;
    virtual std::string encodingParams() = 0;
    virtual std::string decodingParams() = 0;
    virtual int encoderSlots() const { return 1; }
    // Starts the encoder on one file, or readies it to run inside waitForEncoder, and
    // returns a number that tells it from the other started runs.
    virtual int startEncoder(const std::string& parameters, const std::string& inputPath,
                             const std::string& outputPath) = 0;
    // Waits until one started run has ended.
    virtual Ended waitForEncoder() = 0;
    // Stops every started run at once, when the run ends on an error.
    virtual void stopEncoders() = 0;
    virtual bool abortRequested() const = 0;
    virtual bool abortAfterCurrentRequested() const = 0;
};

// The progress log (the progress window's memo, saved as the last operation's log).
class JobLineSink {
public:
    virtual ~JobLineSink() = default;
    virtual void addLine(const std::string& line) = 0;
    virtual void appendToLastLine(const std::string& text) = 0;
};

// The error-log window.
class JobErrorSink {
public:
    virtual ~JobErrorSink() = default;
    virtual void clearErrors() = 0;
    virtual void addError(const std::string& message, const std::string& module,
                          const std::string& function) = 0;
    virtual int errorCount() const = 0;
    virtual void showErrors() = 0;
};

// Fills the tag record from the tag page and writes it into the new MP3. sourceTags are
// the tags the input file brought (empty for kinds without tags of their own); they fill
// the fields the tag page leaves empty.
class JobTagger {
public:
    virtual ~JobTagger() = default;
    virtual bool addTag(const std::string& outputPath, int fileNo, bool encoderInfoOnly,
                        int fileCount, const TTagRec& sourceTags) = 0;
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
};
