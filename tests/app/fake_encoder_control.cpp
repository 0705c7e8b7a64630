/*
 * Drives the fake encoder through environment variables, which child processes started afterwards
 * inherit, and parses the log that it appends to. The constructor points the log at a file and
 * resets the other four settings, so a run starts from known behaviour. The destructor unsets all
 * five variables so later tests see none of them. runs() splits the log on the end marker that the
 * fake writes after each run's arguments.
 */
#include "fake_encoder.h"

#include "temp_folder.h"

#include <cstdlib>
#include <sstream>

FakeEncoder::FakeEncoder(const std::string& logFile) : m_logFile(logFile) {
    ::setenv("FAKE_ENCODER_LOG", logFile.c_str(), 1);
    exitWith(0);
    print("");
    writeOutput(false);
    waitSeconds(0);
}

FakeEncoder::~FakeEncoder() {
    for (const char* name : {"FAKE_ENCODER_LOG", "FAKE_ENCODER_EXIT", "FAKE_ENCODER_PRINT",
                             "FAKE_ENCODER_WRITE", "FAKE_ENCODER_WAIT"})
        ::unsetenv(name);
}

std::string FakeEncoder::path() {
    return FAKE_ENCODER_PATH;
}

void FakeEncoder::exitWith(int code) {
    ::setenv("FAKE_ENCODER_EXIT", std::to_string(code).c_str(), 1);
}

void FakeEncoder::print(const std::string& lines) {
    ::setenv("FAKE_ENCODER_PRINT", lines.c_str(), 1);
}

void FakeEncoder::writeOutput(bool write) {
    ::setenv("FAKE_ENCODER_WRITE", write ? "1" : "", 1);
}

void FakeEncoder::waitSeconds(int seconds) {
    ::setenv("FAKE_ENCODER_WAIT", std::to_string(seconds).c_str(), 1);
}

std::vector<std::vector<std::string>> FakeEncoder::runs() const {
    // Starts with one empty run so that lines before the first marker have a place. Each marker
    // opens a new run, so after the loop the last entry is unfinished and pop_back drops it.
    // Example: a log of "a", "b", "--end--" gives [[a,b],[]] and then [[a,b]]; an empty log gives
    // [[]] and then [].
    std::vector<std::vector<std::string>> result(1);
    std::istringstream log(TempFolder::read(m_logFile));
    for (std::string line; std::getline(log, line);) {
        if (line == "--end--")
            result.emplace_back();
        else
            result.back().push_back(line);
    }
    result.pop_back();
    return result;
}
