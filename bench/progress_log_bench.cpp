// The progress window mirroring an encoder that floods its output: the time per line must
// stay flat however many lines came before (compare the per-line time of the sizes).
#include "engine/form_progress.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ProgressLogFlood(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    TempFolder folder;
    LangIni lang;
    TFormProgress progress(lang, folder.file("last_operation.txt"));
    std::vector<std::string> console;
    for (auto _ : state) {
        progress.BeginEncoding();
        progress.setFile(1, false);
        console.clear();
        for (std::size_t i = 0; i < lines; ++i) {
            console.push_back("Frame# " + std::to_string(i) + "/99999 128 kbps");
            progress.showConsole(console);
        }
        benchmark::DoNotOptimize(progress.memoLines().size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
}
BENCHMARK(BM_ProgressLogFlood)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
