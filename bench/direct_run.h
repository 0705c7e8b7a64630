#pragma once

#include <chrono>
#include <string>
#include <vector>

// The yardstick of the encoder benchmarks: a program spawned directly, its output thrown
// away, with nothing of the program's own in between. Returns the wait status.
int runDirect(const std::string& program, const std::vector<std::string>& arguments);

inline double seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}
