/*
 * Tallies what a run did as its files finish and puts the totals into the RunSummary caption,
 * whose six values are the three counts, the time and the two sizes.
 */
#include "engine/run_report.h"

#include "engine/output_plan.h"
#include "engine/run_captions.h"

#include <algorithm>
#include <cstdio>

void RunReport::converted(const std::string& output, std::uintmax_t inputBytes,
                          std::uintmax_t outputBytes) {
    ++m_converted;
    m_inputBytes += inputBytes;
    m_outputBytes += outputBytes;
    m_outputs.push_back(output);
}

std::string RunReport::line(const RunCaptions& captions, std::int64_t elapsedMilliseconds) const {
    return captions.text("RunSummary", {std::to_string(m_converted), std::to_string(m_skipped),
                                        std::to_string(m_failed), durationText(elapsedMilliseconds),
                                        sizeText(m_inputBytes), sizeText(m_outputBytes)});
}

std::string RunReport::outputFolder() const {
    return OutputPlan::commonFolder(m_outputs);
}

std::string RunReport::sizeText(std::uintmax_t bytes) {
    // Sizes are in decimal megabytes, with one decimal below 10: 420000 bytes gives "0.4 MB" and
    // 58000000 gives "58 MB".
    const double megabytes = static_cast<double>(bytes) / 1e6;
    char text[32];
    // A value just under 10 can round up: 9.96 MB shows as "10.0 MB".
    std::snprintf(text, sizeof text, megabytes < 10 ? "%.1f MB" : "%.0f MB", megabytes);
    return text;
}

std::string RunReport::durationText(std::int64_t milliseconds) {
    // A negative time counts as zero, and parts of a second are dropped: 83999 ms is 83 s, "1:23",
    // and 3723000 ms gives "1:02:03".
    const std::int64_t seconds = std::max<std::int64_t>(milliseconds, 0) / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(
            text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}
