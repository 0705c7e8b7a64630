#pragma once

#include "engine/job_seams.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The interactive conversion ("Encode / Decode" and "Re-encode MP3"): one encoder run per
// selected row of the file list, started in list order, with the overwrite question, the
// tag, the optional deletion of the input and the removal of converted rows at the end.
// With several encoder slots, files run at once; each keeps its ordinal in the list (its
// tag number), its question (asked before it starts, one at a time) and its result.
class JobRunner {
public:
    // The option controls the run reads; asked again at each point where a value is used.
    struct Options {
        bool rbOutIn = true;
        std::string edOutDir;
        bool chOverwrite = false;
        bool chDeleteInput = false;
        bool chRemoveFromList = true;
        bool chAddId3Tag = true;
        bool chTagFromSource = true; // FLAC and Ogg files bring their own tags
        bool chClose = false;
        bool chProgressInNewWindow = true;
        bool bAutoCloseProgressWindow = true;
    };
    struct Seams {
        JobFileList& list;
        JobEncoder& encoder;
        OverwriteAnswerer& answerer;
        JobLineSink& lines;
        JobErrorSink& errors;
        JobTagger& tagger;
        JobDisplay& display;
    };
    // section, key, built-in text -> the text to show, with "\n" already a line break.
    using CaptionLookup =
        std::function<std::string(const std::string&, const std::string&, const std::string&)>;
    // Milliseconds from any fixed point, for the elapsed time.
    using Clock = std::function<std::int64_t()>;

    JobRunner(Seams seams, std::function<Options()> options, CaptionLookup captions = {},
              Clock clock = {});

    // Runs a conversion; with reencoding every file becomes a new "_NEW.mp3". Errors of the
    // encoder runner leave after the end-of-run steps. Does nothing while a run is going.
    void run(bool reencoding);
    bool isRunning() const { return m_running; }
    bool isReencoding() const { return m_reencoding; }

    // Where a row's output goes. Creates nothing.
    static std::string outputFolder(const Options& options, const std::string& inputDirectory);
    static std::string outputPath(const std::string& folder, const std::string& fileName,
                                  bool decoding, bool reencoding);

    // The most encoders a run starts at once.
    static constexpr int MaxSlots = 16;

    static constexpr const char* LogSeparator =
        "////////////////////////////////////////////////////////";

private:
    enum class Outcome { Converted, Skipped, Failed, Aborted };
    // A file whose encoder has been started.
    struct StartedFile {
        int job;
        int row;
        int fileNo;
        std::string input;
        std::string output;
        bool decoding;
    };

    void beginRun(int selectedCount);
    // Returns false when the run was aborted and the after-loop steps are skipped.
    bool convertRows(int selectedCount);
    // Asks, builds the parameters and starts the row's encoder; false when it is skipped.
    bool startRow(int row, int selectedCount);
    // Waits for the next started file to end and finishes it.
    Outcome finishNext(int selectedCount);
    Outcome finishFile(const StartedFile& file, std::uint32_t exitCode, int selectedCount);
    // A failure ends the run: the files still running are stopped and their partial
    // outputs removed.
    void discardStarted();
    bool mayOverwrite(const std::string& output);
    void finishConverted(const StartedFile& file, int selectedCount);
    TTagRec sourceTags(const std::string& input, const Options& options);
    void fileEnded();
    void showCaption(bool decoding, int number, int selectedCount);
    void removeConvertedRows();
    void endRun();
    bool aborting() const;
    bool oneAtATime() const { return m_slots == 1; }
    std::string caption(const std::string& key, const std::string& defaultText) const;
    std::string captionWith(const std::string& key, const std::string& defaultText,
                            const std::string& argument) const;

    Seams m_seams;
    std::function<Options()> m_options;
    CaptionLookup m_captions;
    Clock m_clock;
    bool m_running = false;
    bool m_reencoding = false;
    bool m_yesToAll = false;
    bool m_noToAll = false;
    int m_currentFileNo = 0;
    int m_finishedCount = 0;
    int m_slots = 1;
    std::vector<StartedFile> m_started;
    std::int64_t m_startTick = 0;
};
