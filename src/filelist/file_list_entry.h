#pragma once

#include <string>

// One row of the input file list. Display order is conversion order.
struct FileListEntry {
    std::string Number;     // 1-based position, decimal
    std::string Kind;       // lower-case extension without the dot
    std::string FileName;   // name with extension, in the case it was added
    std::string Directory;  // normalised folder; empty for a file in the root folder
    std::string ResultCode; // empty until converted, then the encoder's exit code
    bool Selected = false;  // takes part in the next conversion

    std::string fullPath() const { return Directory + "/" + FileName; }
};
