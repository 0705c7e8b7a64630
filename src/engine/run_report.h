#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RunCaptions;

// What a run did, counted as its files end, and said in one line at its end.
class RunReport {
public:
    void clear() { *this = RunReport(); }
    void converted(const std::string& output, std::uintmax_t inputBytes,
                   std::uintmax_t outputBytes);
    void skipped() { ++m_skipped; }
    void failed() { ++m_failed; }
    // "3 converted, 1 skipped, 0 failed in 0:42 (in 120 MB -> out 9 MB)".
    std::string line(const RunCaptions& captions, std::int64_t elapsedMilliseconds) const;
    // The deepest folder that holds every converted output ("" for none).
    std::string outputFolder() const;

    // "0.4 MB", "58 MB".
    static std::string sizeText(std::uintmax_t bytes);
    // "0:07", "1:23", "1:02:03".
    static std::string durationText(std::int64_t milliseconds);

private:
    int m_converted = 0;
    int m_skipped = 0;
    int m_failed = 0;
    std::uintmax_t m_inputBytes = 0;
    std::uintmax_t m_outputBytes = 0;
    std::vector<std::string> m_outputs;
};
