#pragma once

#include <string>
#include <vector>

// The fake encoder built with the tests (fake_encoder.cpp): set what it does through
// the environment it inherits, and read back the arguments of every run.
class FakeEncoder {
public:
    explicit FakeEncoder(const std::string& logFile);
    ~FakeEncoder();
    FakeEncoder(const FakeEncoder&) = delete;
    FakeEncoder& operator=(const FakeEncoder&) = delete;

    static std::string path();
    void exitWith(int code);
    void print(const std::string& lines); // "|" separates lines
    void writeOutput(bool write);
    void waitSeconds(int seconds);
    // The arguments of each run so far.
    std::vector<std::vector<std::string>> runs() const;

private:
    std::string m_logFile;
};
