#pragma once

#include <optional>
#include <string>
#include <vector>

// How the encoder's console output becomes the progress display.

// The file percentage that the latest console line shows, if any. While encoding, lame
// prints the percentage between the first "(" and the following "%"
// ("   100/384    (26%)|  ..."); while decoding it prints "Frame#   381/384     96 kbps",
// read as frame * 100 / total. The result is kept within 0..100.
std::optional<int> FileProgressFromLine(const std::string& line, bool decoding);

// The total percentage of a run of fileCount files at file currentFileNo (1-based) with
// filePercent of it done; none in batch runs, where fileCount is 0.
std::optional<int> TotalProgress(int currentFileNo, int fileCount, int filePercent);

// Removes the "Amplification of some bands" lines that lame repeats while it works, from
// the line at `from` on (the lines before it were looked at already).
// The encoder's warning about amplification, which the log leaves out.
bool IsAmplificationLine(const std::string& line);
void RemoveAmplificationLines(std::vector<std::string>& lines, std::size_t from = 0);

// Whether the log is redrawn at this line event: always while encoding, but only at every
// 96th event while decoding, where every frame makes a line.
bool RefreshLogAt(int lineCount, bool decoding);
