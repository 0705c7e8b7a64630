#pragma once

#include <cstdint>
#include <string>

// Small file and time routines that the interactive and the batch conversion share.

// The extension of a path's file name without its dot ("song.wav" gives "wav"), or empty.
std::string ExtNoDot(const std::string& path);

// Removes one leading and one trailing double quote, each only where present.
std::string StripQuotes(const std::string& text);

// The text without one pair of double quotes that wraps it whole ("\"a b\"" gives "a b");
// any other double quote is part of the text.
std::string WithoutWrappingQuotes(const std::string& text);

// Deletes a file. Reports nothing; what cannot be deleted stays as it was.
void DeleteFileForced(const std::string& path);

// "hh:mm:ss.t" from milliseconds; with dropZeroHours a leading "00:" is left out, so
// 83456 gives "01:23.4" and 3723400 gives "01:02:03.4".
std::string FormatElapsed(std::uint64_t milliseconds, bool dropZeroHours);
