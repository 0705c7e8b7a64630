#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The yardstick of the encoder benchmarks: a program spawned directly, its output thrown
// away, with nothing of the program's own in between. Returns the wait status.
int runDirect(const std::string& program, const std::vector<std::string>& arguments);

// The same, for a list of argument vectors run `slots` at a time (each slot takes the
// next one in list order): what the machine itself gives for running encoders side by side.
void runDirectInSlots(const std::string& program,
                      const std::vector<std::vector<std::string>>& argumentLists, int slots);

// A decoder piped into the encoder, as a shell runs "decoder ARGS | program ARGS".
struct DirectPipeline {
    std::string decoder;
    std::vector<std::string> decoderArguments;
    std::string program;
    std::vector<std::string> arguments;
};
// Runs the pipelines `slots` at a time, both programs' output thrown away but the audio
// between them.
void runDirectPipelinesInSlots(const std::vector<DirectPipeline>& pipelines, int slots);

inline double seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Times `ours` and `direct` once per iteration, alternating which goes first so that a warm
// cache or a busy neighbour favours neither, and reports the means as the counters
// "<oursName>_s" and "direct_s" and their ratio ours / direct as "ratio", and the ratio of
// the fastest round of each as "ratio_best". `prepareOurs` and `prepareDirect` run
// untimed before each run of their side.
void compareWithDirect(benchmark::State& state, const std::string& oursName,
                       const std::function<void()>& ours, const std::function<void()>& direct,
                       const std::function<void()>& prepareOurs = {},
                       const std::function<void()>& prepareDirect = {});

// Removes the file each argument list names last (the output of a lame command line), so
// that a round writes new files as the round before it did.
void removeLastArguments(const std::vector<std::vector<std::string>>& argumentLists);
