/*
 * Turns lame's console lines into file and total percentages, drops its repeated amplification
 * warnings, and decides how often the log is redrawn.
 */
#include "engine/progress_rules.h"

#include "util/number_text.h"
#include "util/trim_blanks.h"

#include <algorithm>

namespace {

int clampedPercent(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, 100));
}

std::optional<int> frameCounterPercent(const std::string& line) {
    const auto mark = line.find("Frame#");
    if (mark == std::string::npos)
        return std::nullopt;
    // For "Frame#   381/384     96 kbps" the trimmed counter is "381/384     96 kbps"; a pair with
    // no blank after it gives no reading.
    const std::string counter = TrimBlanks(line.substr(mark + 6));
    const auto blank = counter.find(' ');
    if (blank == std::string::npos)
        return std::nullopt;
    const std::string pair = counter.substr(0, blank);
    const auto slash = pair.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const auto frame = ParseWholeNumber(pair.substr(0, slash));
    const auto total = ParseWholeNumber(pair.substr(slash + 1));
    if (!frame || !total)
        return std::nullopt;
    // A zero or negative total counts as finished rather than dividing by it.
    if (*total <= 0)
        return 100;
    // Wide enough that frame * 100 cannot overflow for any 64-bit frame number.
    const __int128 percent = static_cast<__int128>(*frame) * 100 / *total;
    // Capped before the cast so a huge quotient cannot overflow long long; a negative frame clamps
    // to 0. Example: 381 * 100 / 384 gives 99.
    return percent > 100 ? 100 : clampedPercent(static_cast<long long>(percent));
}

} // namespace

std::optional<int> FileProgressFromLine(const std::string& line, bool decoding) {
    std::string cut = line;
    std::optional<int> percent;
    // Only the text after the first "(" is kept; for "   100/384    (26%)|" the cut becomes "26"
    // and the reading is 26.
    const auto open = cut.find('(');
    if (open != std::string::npos) {
        cut = cut.substr(open + 1);
        const auto sign = cut.find('%');
        if (sign != std::string::npos) {
            cut = TrimBlanks(cut.substr(0, sign));
            if (const auto value = ParseWholeNumber(cut))
                percent = clampedPercent(*value);
        }
    }
    // The frame counter is looked for in cut, which after a "(" holds only the rest of the line;
    // when it reads, it replaces any "(...%)" reading.
    if (decoding)
        if (const auto framePercent = frameCounterPercent(cut))
            percent = framePercent;
    return percent;
}

std::optional<int> TotalProgress(int currentFileNo, int fileCount, int filePercent) {
    if (fileCount <= 0)
        return std::nullopt;
    const int p = std::clamp(filePercent, 0, 100);
    // Integer division: file 2 of 3 at 50% gives 33 + 33 * 50 / 100 = 49; file 3 at 100% gives 99,
    // and above 100 files 100 / fileCount is 0, so the file's own percent adds nothing.
    return std::clamp((currentFileNo - 1) * 100 / fileCount + (100 / fileCount) * p / 100, 0, 100);
}

bool IsAmplificationLine(const std::string& line) {
    return line.find("Amplification of some bands") != std::string::npos;
}

void RemoveAmplificationLines(std::vector<std::string>& lines, std::size_t from) {
    // A from beyond the end is clamped, so nothing is removed.
    const auto begin = lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size()));
    lines.erase(std::remove_if(begin, lines.end(), IsAmplificationLine), lines.end());
}

bool RefreshLogAt(int lineCount, bool decoding) {
    // While decoding the first redraw is at event 96, then 192 and so on.
    return !decoding || (lineCount > 50 && lineCount % 96 == 0);
}
