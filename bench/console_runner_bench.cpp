// The console runner's cost next to running the same encoder command directly: lame
// encoding 60 seconds of stereo audio, once through RunConsole (pipe, line assembly,
// output list and sink) and once spawned with its output thrown away. Both are timed in
// the same run, alternating, and reported as the ratio runner / direct (goal <= 1.02).
#include "engine/console_arguments.h"
#include "engine/console_line_sink.h"
#include "engine/console_runner.h"

#include "direct_run.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class CountingSink : public ConsoleLineSink {
public:
    void lineFinished(int, const std::string& line) override { bytes += line.size(); }
    std::size_t bytes = 0;
};

void BM_RunnerAgainstDirectLame(benchmark::State& state) {
    TempFolder folder;
    const std::string input = folder.file("sixty seconds.wav");
    writeSineWav(input, 60.0);
    const std::string lame = ConsoleRunner::findProgram("lame");
    const auto arguments = ConsoleArguments::withFiles(" --nohist -V 2 <input_file> <output_file>",
                                                       input, folder.file("out.mp3"));
    ConsoleRunner runner;
    double direct = 0;
    double throughRunner = 0;
    bool runnerFirst = false;
    for (auto _ : state) {
        const auto timeDirect = [&] {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(runDirect(lame, arguments));
            direct += seconds(Clock::now() - start);
        };
        const auto timeRunner = [&] {
            std::vector<std::string> lines;
            CountingSink sink;
            const auto start = Clock::now();
            benchmark::DoNotOptimize(runner.RunConsole(lame, arguments, &lines, &sink));
            throughRunner += seconds(Clock::now() - start);
        };
        // Alternating the order keeps a warm cache or a busy neighbour from favouring one.
        if (runnerFirst) {
            timeRunner();
            timeDirect();
        } else {
            timeDirect();
            timeRunner();
        }
        runnerFirst = !runnerFirst;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["direct_s"] = direct / runs;
    state.counters["runner_s"] = throughRunner / runs;
    state.counters["ratio"] = throughRunner / direct;
}

} // namespace

BENCHMARK(BM_RunnerAgainstDirectLame)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
