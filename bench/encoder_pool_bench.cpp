// The encoder pool's cost next to running the same encoder command directly: lame
// encoding 60 seconds of stereo audio, once through the pool on an event loop (pipe
// notifiers, line assembly, output list and listener) and once spawned with its output
// thrown away. Both are timed in the same run, alternating, and reported as the ratio
// pool / direct (goal <= 1.02).
#include "engine/console_arguments.h"
#include "engine/console_runner.h"

#include "direct_run.h"
#include "encoder_run.h"
#include "temp_folder.h"
#include "wav_writer.h"


#include <benchmark/benchmark.h>

namespace {

void BM_PoolAgainstDirectLame(benchmark::State& state) {
    TempFolder folder;
    const std::string input = folder.file("sixty seconds.wav");
    writeSineWav(input, 60.0);
    const std::string lame = ConsoleRunner::findProgram("lame");
    const auto arguments = ConsoleArguments::withFiles(" --nohist -V 2 <input_file> <output_file>",
                                                       input, folder.file("out.mp3"));
    compareWithDirect(
        state, "pool",
        [&] {
            std::vector<std::string> lines;
            EncoderRun run;
            benchmark::DoNotOptimize(run.run(lame, arguments, &lines));
        },
        [&] { benchmark::DoNotOptimize(runDirect(lame, arguments)); });
}

} // namespace

BENCHMARK(BM_PoolAgainstDirectLame)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();
