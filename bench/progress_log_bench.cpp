// The progress window mirroring an encoder that floods its output: the time per line must
// stay flat however many lines came before (compare the per-line time of the sizes).
#include "engine/form_progress.h"
#include "engine/run_state.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ProgressLogFlood(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    TempFolder folder;
    LangIni lang;
    RunState runState;
    TFormProgress progress(runState, lang, folder.file("last_operation.txt"));
    for (auto _ : state) {
        progress.BeginEncoding();
        runState.OutputLines.clear();
        runState.LineCount = 0;
        for (std::size_t i = 0; i < lines; ++i) {
            runState.OutputLines.push_back("Frame# " + std::to_string(i) + "/99999 128 kbps");
            progress.conev(0, runState.OutputLines.back());
        }
        benchmark::DoNotOptimize(progress.memoLines().size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
}
BENCHMARK(BM_ProgressLogFlood)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
