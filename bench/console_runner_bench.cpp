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

namespace {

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
    compareWithDirect(
        state, "runner",
        [&] {
            std::vector<std::string> lines;
            CountingSink sink;
            benchmark::DoNotOptimize(runner.RunConsole(lame, arguments, &lines, &sink));
        },
        [&] { benchmark::DoNotOptimize(runDirect(lame, arguments)); });
}

} // namespace

BENCHMARK(BM_RunnerAgainstDirectLame)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
