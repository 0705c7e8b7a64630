#pragma once

#include <string>
#include <vector>

// The state of a conversion run, shared by the conversion (which sets it as the run
// proceeds) and the progress window (which reads it at every line of the encoder). The
// program's entry makes one and hands it to both.
struct RunState {
    bool bConverting = false;             // a run is in progress
    bool bAbort = false;                  // Abort was chosen
    bool bAbortAfterCurrent = false;      // Abort after current file was chosen
    bool bDecoding = false;               // the current file is decoded to WAV
    bool bReencoding = false;             // the interactive run re-encodes MP3 files
    int CurrentFileNo = 0;                // 1-based number of the current file in the run
    int FileCount = 0;                    // files in the run; 0 in batch runs
    int LineCount = 0;                    // encoder lines received for the current file
    std::vector<std::string> OutputLines; // the encoder's console, filled by the encoder pool
};
