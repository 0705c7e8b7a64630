// An interactive conversion through the main window next to the same encoder runs made
// directly: ten WAV files of 60 seconds, converted by pressing "Encode / Decode" in a
// real window (offscreen) with the argument's number of simultaneous conversions, and the
// same ten lame command lines spawned one after another with their output thrown away.
// Both are timed in the same run, alternating, and reported as the ratio window / direct
// (goals: 1 job <= 1.02; 2 jobs <= 0.55 on two cores).
#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/run_state.h"
#include "filelist/file_list.h"
#include "settings/lame_params.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/options_page.h"

#include "direct_run.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

constexpr int FileCount = 10;

void BM_WindowRunAgainstDirectLame(benchmark::State& state) {
    TempFolder folder;
    ProgramPaths paths(folder.file("brevlin"), folder.file("cfg"));
    TFormMain form(paths);
    TFormProgress progress(RunState::instance(), paths.lastOperationFile());
    TFormErrors errors(paths);
    form.setCompanionWindows(&progress, &errors);
    form.tsInOut->chOverwrite->setChecked(true);
    form.tsInOut->chRemoveFromList->setChecked(false);
    form.tsOptions->cbParallelJobs->setCurrentIndex(static_cast<int>(state.range(0)));
    form.show();

    const std::string lame = ConsoleRunner::findProgram(form.lamePath());
    const std::string parameters =
        " --nohist " + GetEncodingParams(form.lameSettings().settings(), false);
    std::vector<std::vector<std::string>> directRuns;
    for (int i = 0; i < FileCount; ++i) {
        const std::string input = folder.file("in" + std::to_string(i) + ".wav");
        writeSineWav(input, 60.0);
        form.fileList().AddToList(input);
        directRuns.push_back(ConsoleArguments::withFiles(
            parameters, input, folder.file("direct" + std::to_string(i) + ".mp3")));
    }

    compareWithDirect(
        state, "window", [&] { form.actions()->actEncode->trigger(); },
        [&] {
            for (const auto& arguments : directRuns)
                benchmark::DoNotOptimize(runDirect(lame, arguments));
        },
        [&] { form.fileList().selectAll(); });
}

} // namespace

BENCHMARK(BM_WindowRunAgainstDirectLame)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
