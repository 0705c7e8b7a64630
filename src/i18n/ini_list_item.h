#pragma once

#include <string>

// One file found by TIniList: its full path and the non-empty value read from it.
struct TIniListItem {
    std::string FileName;
    std::string Name;
};
