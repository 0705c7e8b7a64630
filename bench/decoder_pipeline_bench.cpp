// A window run of sources LAME cannot read, next to the same pipelines run directly: ten
// 3-minute M4A (AAC) tracks converted by pressing "Encode / Decode" in a real window
// (offscreen) with two simultaneous conversions, each file going through the program's
// decoder into lame, against "brevlin-decode IN | lame ... /dev/stdin OUT" spawned two at
// a time with their output thrown away. Both are timed in the same run, alternating, and
// reported as the ratio window / direct (goal <= 1.05).
#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "filelist/file_list.h"
#include "settings/lame_params.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/options_page.h"

#include "bench_windows.h"
#include "direct_run.h"
#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int FileCount = 10;
constexpr int Jobs = 2;
constexpr double TrackSeconds = 180.0;

void BM_WindowPipelinesAgainstDirectPipelines(benchmark::State& state) {
    TempFolder folder;
    BenchWindows windows(folder.path(), false);
    windows.runUnattended(Jobs);
    TFormMain& form = windows.form;
    const ProgramPaths& paths = windows.paths;
    std::filesystem::create_symlink(BREVLIN_DECODER, paths.decoderPath());

    writeSineWav(folder.file("track.wav"), TrackSeconds);
    writeSourceFile(folder.file("track.wav"), folder.file("track.m4a"), {});
    const std::string lame = ConsoleRunner::findProgram(form.lamePath());
    const std::string parameters =
        " --nohist " + GetEncodingParams(form.lameSettings().settings(), false);
    std::vector<DirectPipeline> direct;
    for (int i = 0; i < FileCount; ++i) {
        const std::string input = folder.file("in" + std::to_string(i) + ".m4a");
        std::filesystem::copy_file(folder.file("track.m4a"), input);
        form.fileList().AddToList(input);
        direct.push_back({paths.decoderPath(), ConsoleArguments::decoderArguments(input), lame,
                          ConsoleArguments::withStandardInput(
                              parameters, folder.file("direct" + std::to_string(i) + ".mp3"))});
    }

    compareWithDirect(
        state, "window", [&] { windows.convertSelected(); },
        [&] { runDirectPipelinesInSlots(direct, Jobs); },
        [&] {
            // Each round writes new files, as converting a folder does.
            for (int i = 0; i < FileCount; ++i)
                std::filesystem::remove(folder.file("in" + std::to_string(i) + ".mp3"));
            form.fileList().selectAll();
        },
        [&] {
            for (const DirectPipeline& pipeline : direct)
                std::filesystem::remove(pipeline.arguments.back());
        });
}

} // namespace

BENCHMARK(BM_WindowPipelinesAgainstDirectPipelines)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
