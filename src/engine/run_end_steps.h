#pragma once

struct RunSummary;

// What a window does when its run has ended, by the run's summary and the user's settings.
struct RunEndSteps {
    // Converted rows leave the list (with "Remove converted files from the list") and the
    // rows are numbered anew: not after Abort nor when the encoder could not be started;
    // "Abort after current file" lets the files it finished go as usual.
    bool updateList = false;
    bool closeProgram = false; // "Close application after encoding", unless Abort stopped it
    bool showErrors = false;   // the run added to the error log
    bool hideProgress = false; // "Auto-close progress window", unless the run was aborted

    static RunEndSteps of(const RunSummary& summary, bool closeAfterRun, bool autoCloseProgress,
                          int errorCount);
};
