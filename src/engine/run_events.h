#pragma once

#include <cstdint>
#include <exception>
#include <string>

// What a conversion session tells its views, one value per signal.

// An entry of the error log.
struct RunError {
    std::string message;
    std::string module;
    std::string function;
};

// A file whose encoder has just started.
struct FileStart {
    int row = 0;    // the file list's row
    int fileNo = 0; // its place in the run
    int job = 0;    // the encoder job, which its console lines and log lines name
    bool decoding = false;
    std::string input;
    std::string output;
    // "Encoding... (1 / 3)": the progress window's title and the tray hint.
    std::string caption;
};

// A file of the run that has ended: converted, failed or skipped.
struct FileResult {
    int row = 0;
    int job = -1; // the encoder job the file had, -1 for none
    // The row's result code: the encoder's exit code, "1" for a failure after it, "" when
    // the file was skipped without a code.
    std::string resultCode;
    int finishedCount = 0; // files of the run ended so far
};

// The end of a run, after its last file.
struct RunSummary {
    bool aborted = false;            // Abort or "Abort after current file" stopped it
    bool stopped = false;            // Abort stopped it: nothing more is done with the list
    std::exception_ptr startFailure; // the encoder could not be started
    // "3 converted, 1 skipped, 0 failed in 0:42 (in 120 MB -> out 9 MB)", when the run
    // summarizes, and the folder that holds its outputs ("" when nothing was converted).
    std::string text;
    std::string outputFolder;
    std::string closeCaption; // "Close": the abort button's caption from now on
};
