/*
 * Spawns encoders and decoder pipelines through posix_spawn, with no program code in between, as
 * the measure a program path is timed against. spawn and runDirect build argv and point the
 * standard streams at /dev/null or a pipe end. runPipeline joins a decoder to an encoder by a
 * pipe. The slot runners share an atomic index among worker threads. compareWithDirect alternates
 * the two sides each iteration and writes the counters.
 */
#include "direct_run.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so every child inherits the benchmark's environment.
extern char** environ;

namespace {

// Spawns program with standard input from `input` (/dev/null when -1) and standard output
// to `output` (/dev/null when -1), standard error thrown away; 0 when it cannot start.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments, int input,
            int output) {
    // argv[0] is the program path itself. The const_casts fit posix_spawn's char* const[]
    // parameter, and the pointers borrow from program and arguments, which outlive the call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn needs a null-terminated argv.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input < 0)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output < 0)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // A failed start leaves pid at 0, which waitFor reads as "never started" and answers with -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Returns the raw wait status, or -1 when pid is 0 because the process never started.
int waitFor(pid_t pid) {
    int status = -1;
    if (pid > 0)
        waitpid(pid, &status, 0);
    return status;
}

int runPipeline(const DirectPipeline& pipeline) {
    int audio[2];
    // O_CLOEXEC keeps both pipe ends out of every exec'd child except as the dup2'd standard input
    // or output. This also holds for children spawned at the same time by other slot threads.
    // Otherwise a child holding the write end would keep the encoder from ever seeing the end of
    // its input.
    if (::pipe2(audio, O_CLOEXEC) != 0)
        return -1;
    // The encoder reads the pipe's read end as standard input, and its standard output goes to
    // /dev/null.
    const pid_t encoder = spawn(pipeline.program, pipeline.arguments, audio[0], -1);
    const pid_t decoder = spawn(pipeline.decoder, pipeline.decoderArguments, -1, audio[1]);
    ::close(audio[0]);
    ::close(audio[1]);
    // The parent closed both ends just above, so the encoder's input ends when the decoder exits.
    // The decoder's status is dropped, and the encoder's is what the pipeline returns.
    waitFor(decoder);
    return waitFor(encoder);
}

} // namespace

// Returns the wait status, or -1 when the program cannot start.
int runDirect(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // File actions run in order, so standard error duplicates the /dev/null just opened on
    // descriptor 1.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

void runDirectPipelinesInSlots(const std::vector<DirectPipeline>& pipelines, int slots) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int slot = 0; slot < slots; ++slot)
        workers.emplace_back([&] {
            // next++ is an atomic fetch-and-add, so each index goes to exactly one worker. For
            // example, with 10 pipelines and 2 slots, indexes 0 to 9 are drawn in order, and each
            // thread stops on drawing 10 or 11.
            for (std::size_t index = next++; index < pipelines.size(); index = next++)
                benchmark::DoNotOptimize(runPipeline(pipelines[index]));
        });
    // Joining before return keeps next and the captured list alive for as long as a worker reads
    // them.
    for (std::thread& worker : workers)
        worker.join();
}

// std::filesystem::remove returns false without an error when the file is already gone, as in the
// first round.
void removeLastArguments(const std::vector<std::vector<std::string>>& argumentLists) {
    for (const std::vector<std::string>& arguments : argumentLists)
        std::filesystem::remove(arguments.back());
}

void runDirectInSlots(const std::string& program,
                      const std::vector<std::vector<std::string>>& argumentLists, int slots) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int slot = 0; slot < slots; ++slot)
        workers.emplace_back([&] {
            // Uses the same shared-index scheme as runDirectPipelinesInSlots.
            for (std::size_t index = next++; index < argumentLists.size(); index = next++)
                benchmark::DoNotOptimize(runDirect(program, argumentLists[index]));
        });
    for (std::thread& worker : workers)
        worker.join();
}

void compareWithDirect(benchmark::State& state, const std::string& oursName,
                       const std::function<void()>& ours, const std::function<void()>& direct,
                       const std::function<void()>& prepareOurs,
                       const std::function<void()>& prepareDirect) {
    using Clock = std::chrono::steady_clock;
    double directSeconds = 0;
    double oursSeconds = 0;
    // Starting at the largest double makes the first round always the best so far.
    double directBest = std::numeric_limits<double>::max();
    double oursBest = std::numeric_limits<double>::max();
    // Starts false, so the first iteration times direct first, and the order flips on every
    // iteration after that.
    bool oursFirst = false;
    const auto timeDirect = [&] {
        // An empty std::function is skipped. Preparation runs before the clock starts, so it is
        // never timed.
        if (prepareDirect)
            prepareDirect();
        const auto start = Clock::now();
        direct();
        const double round = seconds(Clock::now() - start);
        directSeconds += round;
        directBest = std::min(directBest, round);
    };
    const auto timeOurs = [&] {
        if (prepareOurs)
            prepareOurs();
        const auto start = Clock::now();
        ours();
        const double round = seconds(Clock::now() - start);
        oursSeconds += round;
        oursBest = std::min(oursBest, round);
    };
    for (auto _ : state) {
        if (oursFirst) {
            timeOurs();
            timeDirect();
        } else {
            timeDirect();
            timeOurs();
        }
        oursFirst = !oursFirst;
    }
    // Both sides ran once per iteration. The ratio of totals therefore equals the ratio of means:
    // direct rounds of 2.0 s and 2.2 s against ours of 2.1 s and 2.4 s give 4.5 / 4.2 ≈ 1.07.
    const double runs = static_cast<double>(state.iterations());
    state.counters["direct_s"] = directSeconds / runs;
    state.counters[oursName + "_s"] = oursSeconds / runs;
    state.counters["ratio"] = oursSeconds / directSeconds;
    // The fastest rounds side by side: what is left when the machine's own noise (another
    // guest's load, the disk's write-back) spared both.
    state.counters["ratio_best"] = oursBest / directBest;
}
