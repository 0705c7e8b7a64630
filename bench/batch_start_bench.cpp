// A batch conversion through the real program next to the same encoder run made directly:
// "brevlin -b -O" on a 60-second WAV, and lame with the parameters such a run hands it
// (" --nohist " and the two paths, as no "-PF" is given). Both are timed in the same run,
// alternating, as whole processes, and reported as the ratio batch / direct (goal <= 1.10).
// The program runs on the platform named by QT_QPA_PLATFORM, "offscreen" when none is set.
#include "engine/console_runner.h"

#include "direct_run.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

void BM_BatchAgainstDirectLame(benchmark::State& state) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TempFolder folder;
    // A copy of its own, so the program folder with its settings and logs is the bench's;
    // the windows module goes beside it, where the program looks for it.
    const std::string brevlin = folder.file("brevlin");
    std::filesystem::copy_file(BREVLIN_EXECUTABLE, brevlin);
    const std::string module = BREVLIN_WINDOWS_MODULE;
    std::filesystem::copy_file(module, folder.file(module.substr(module.rfind('/') + 1)));
    const std::string lame = ConsoleRunner::findProgram("lame");
    const std::string input = folder.file("in.wav");
    writeSineWav(input, 60.0);
    const std::vector<std::string> batchRun{"-b", "-O", input, folder.file("batch.mp3")};
    const std::vector<std::string> directRun{"--nohist", input, folder.file("direct.mp3")};

    compareWithDirect(
        state, "batch",
        [&] {
            if (runDirect(brevlin, batchRun) != 0)
                state.SkipWithError("the batch run failed");
        },
        [&] { benchmark::DoNotOptimize(runDirect(lame, directRun)); });
}

} // namespace

BENCHMARK(BM_BatchAgainstDirectLame)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
