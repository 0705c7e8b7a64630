/*
 * Times one lookup of the last key in the last of six 100-key sections, in a language file written
 * to /tmp before timing.
 */
#include "util/ini_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <string>

// Looking up one caption in a language file of realistic size (600 keys).
static void BM_IniReadCaption(benchmark::State& state) {
    const std::string path = "/tmp/brevlin-bench-lang.ini";
    {
        std::ofstream out(path);
        for (int section = 0; section < 6; ++section) {
            out << "[Section" << section << "]\n";
            for (int key = 0; key < 100; ++key)
                out << "Key" << key << "=Caption number " << key << "\n";
        }
    }
    IniFile ini(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.readString("Section5", "Key99", ""));
    std::remove(path.c_str());
}
BENCHMARK(BM_IniReadCaption);

BENCHMARK_MAIN();
