// An interactive conversion through the main window next to the same encoder runs made
// directly: ten WAV files of 60 seconds, converted by pressing "Encode / Decode" in a
// real window (offscreen) with the argument's number of simultaneous conversions, and the
// same ten lame command lines spawned one after another with their output thrown away.
// Both are timed in the same run, alternating, and reported as the ratio window / direct
// (goals: 1 job <= 1.02; 2 jobs <= 0.55 on two cores). What two encoders side by side can
// give on this machine at all is measured next to it: the same ten commands run directly
// two at a time against one after another.
#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/run_state.h"
#include "filelist/file_list.h"
#include "settings/lame_params.h"
#include "settings/lame_settings.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/options_page.h"

#include "direct_run.h"
#include "i18n/lang_ini.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace {

constexpr int FileCount = 10;

// Ten 60-second WAVs and the lame command line of each, as the window would run them.
struct DirectRuns {
    std::string lame;
    std::vector<std::string> inputs;
    std::vector<std::vector<std::string>> arguments;
};

DirectRuns makeDirectRuns(TempFolder& folder, const LameSettings& settings,
                          const std::string& lamePath) {
    DirectRuns runs;
    runs.lame = ConsoleRunner::findProgram(lamePath);
    const std::string parameters = " --nohist " + GetEncodingParams(settings, false);
    for (int i = 0; i < FileCount; ++i) {
        const std::string input = folder.file("in" + std::to_string(i) + ".wav");
        writeSineWav(input, 60.0);
        runs.inputs.push_back(input);
        runs.arguments.push_back(ConsoleArguments::withFiles(
            parameters, input, folder.file("direct" + std::to_string(i) + ".mp3")));
    }
    return runs;
}

void BM_WindowRunAgainstDirectLame(benchmark::State& state) {
    TempFolder folder;
    ProgramPaths paths(folder.file("brevlin"), folder.file("cfg"));
    LangIni lang;
    TFormMain form(paths, lang);
    RunState runState;
    TFormProgress progress(runState, lang, paths.lastOperationFile());
    TFormErrors errors(paths, lang);
    form.setCompanionWindows(&progress, &errors);
    form.tsInOut->chOverwrite->setChecked(true);
    form.tsInOut->chRemoveFromList->setChecked(false);
    form.tsOptions->cbParallelJobs->setCurrentIndex(static_cast<int>(state.range(0)));
    form.show();

    const DirectRuns direct =
        makeDirectRuns(folder, form.lameSettings().settings(), form.lamePath());
    for (const std::string& input : direct.inputs)
        form.fileList().AddToList(input);

    compareWithDirect(
        state, "window",
        [&] {
            QEventLoop conversion;
            QObject::connect(&form, &TFormMain::conversionEnded, &conversion, &QEventLoop::quit);
            form.actions()->actEncode->trigger();
            if (form.converting())
                conversion.exec();
        },
        [&] { runDirectInSlots(direct.lame, direct.arguments, 1); },
        [&] { form.fileList().selectAll(); });
}

// The machine's own limit for the 2-job goal: the ten commands run directly two at a time
// against one after another. Cores that share their execution units give less than 0.50.
void BM_DirectTwoAtATimeAgainstOneAfterAnother(benchmark::State& state) {
    TempFolder folder;
    const DirectRuns direct = makeDirectRuns(folder, LameSettings(), "lame");
    compareWithDirect(
        state, "two_at_a_time", [&] { runDirectInSlots(direct.lame, direct.arguments, 2); },
        [&] { runDirectInSlots(direct.lame, direct.arguments, 1); });
}

} // namespace

BENCHMARK(BM_WindowRunAgainstDirectLame)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DirectTwoAtATimeAgainstOneAfterAnother)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
