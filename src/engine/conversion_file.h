#pragma once

#include <string>

// One file of a conversion run, as planned at the run's start.
struct ConversionFile {
    int row = 0;        // the file list's row (0 in a batch run)
    int fileNo = 0;     // 1-based place among the run's files: its tag number
    std::string input;  // the source
    std::string output; // the output's real name
    bool decoding = false;
    bool makeFolder = false; // the output's folder is made when missing
    // The output is named from the tags, so the title placeholder takes the input's name.
    bool namedFromTags = false;
    // The partial output reserved before the run, which an encoder started early writes;
    // empty: the session reserves one when the file starts.
    std::string partialOutput = {};
};
