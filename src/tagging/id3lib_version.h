#pragma once

#include <string>

// The tagging library's version as the library in use reports it.
class Id3libVersion {
public:
    // For example "id3lib 3.8.3".
    static std::string text();
};
