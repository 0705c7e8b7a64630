/*
 * Times building the LAME parameters from a busy expert configuration, and saving and loading that
 * configuration as a settings file under a per-process /tmp name.
 */
#include "settings/lame_params.h"
#include "settings/lame_settings_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Many switches on, as the command-line view rebuilds them on every keystroke.
LameSettings busyExpertSettings() {
    LameSettings s;
    s.GENERAL.Mode = ModeChoice::Expert;
    s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
    s.EXPERT_BASIC.UseVBRMinMax = true;
    auto& a = s.EXPERT_ADVANCED;
    a.Filters = FiltersChoice::C;
    a.UseLFilter = a.UseHFilter = a.CRC = a.RawPCM = a.LowersATH = a.ExpX = true;
    a.LFilterVal = "19.5";
    a.HFilterVal = "0.1";
    a.LowersATHVal.setText(" 12 ");
    a.ExpXN = "3";
    a.UserParams = "--quiet --tt \"A title\"";
    return s;
}

std::string benchFile(const char* name) {
    // The process id keeps separate benchmark processes off each other's files, and name keeps the
    // save and load files apart.
    return "/tmp/brevlin-bench-" + std::to_string(::getpid()) + "-" + name;
}

} // namespace

static void BM_GetEncodingParamsExpert(benchmark::State& state) {
    // The settings are built once outside the loop, so only GetEncodingParams is timed.
    const LameSettings settings = busyExpertSettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetEncodingParams(settings, false));
}
BENCHMARK(BM_GetEncodingParamsExpert);

// Saving writes key by key, each write replacing the file.
static void BM_SaveLameSettings(benchmark::State& state) {
    const LameSettings settings = busyExpertSettings();
    const std::string path = benchFile("save.ini");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveLameSettings(path, settings));
    // The file is removed only after the loop, since every iteration rewrites the same path.
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveLameSettings)->Unit(benchmark::kMillisecond);

static void BM_LoadLameSettings(benchmark::State& state) {
    const std::string path = benchFile("load.ini");
    // The file is written once before timing, so every iteration parses the same content into the
    // same reused settings object.
    SaveLameSettings(path, busyExpertSettings());
    LameSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLameSettings(path, settings));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadLameSettings)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
