// An interactive conversion through the main window next to the same encoder runs made
// directly: ten WAV files of 60 seconds, converted by pressing "Encode / Decode" in a
// real window (offscreen) with the argument's number of simultaneous conversions, and the
// same ten lame command lines spawned as many at a time with their output thrown away.
// Both are timed in the same run, alternating, and reported as the ratio window / direct
// (goals: 1 job <= 1.02, 2 jobs <= 1.05). What two encoders side by side can give on this
// machine at all is measured next to it: the same ten commands run directly two at a time
// against one after another. A new user's first album run is measured as
// well: ten tagged FLAC tracks with a cover, converted with the settings of a new
// installation (one encoder per processor core, outputs beside the inputs, the tracks' own
// tags and cover written), against their lame command lines one after another (goal: at
// most 0.55 on two cores).
#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "filelist/file_list.h"
#include "settings/lame_params.h"
#include "settings/lame_settings.h"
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

// The input files and the lame command line of each, as the window would run them.
struct DirectRuns {
    std::string lame;
    std::vector<std::string> inputs;
    std::vector<std::vector<std::string>> arguments;
};

DirectRuns directRunsOf(const std::vector<std::string>& inputs, TempFolder& folder,
                        const LameSettings& settings, const std::string& lamePath) {
    DirectRuns runs;
    runs.lame = ConsoleRunner::findProgram(lamePath);
    runs.inputs = inputs;
    const std::string parameters = " --nohist " + GetEncodingParams(settings, false);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        runs.arguments.push_back(ConsoleArguments::withFiles(
            parameters, inputs[i], folder.file("direct" + std::to_string(i) + ".mp3")));
    return runs;
}

// Ten 60-second WAVs.
DirectRuns makeDirectRuns(TempFolder& folder, const LameSettings& settings,
                          const std::string& lamePath) {
    std::vector<std::string> inputs;
    for (int i = 0; i < FileCount; ++i) {
        inputs.push_back(folder.file("in" + std::to_string(i) + ".wav"));
        writeSineWav(inputs.back(), 60.0);
    }
    return directRunsOf(inputs, folder, settings, lamePath);
}

// Ten 60-second FLAC tracks of one album in "Artist/Album (Year)", tagged as a ripper
// tags them: non-Latin-1 titles, track numbers and count, a front cover.
std::vector<std::string> makeAlbum(TempFolder& folder) {
    const std::string album = folder.file("Сергей Прокофьев/Musique (1936)");
    std::filesystem::create_directories(album);
    writeSineWav(folder.file("tone.wav"), 60.0);
    SourceFileTags tags;
    tags.coverData = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(60000, 'p');
    std::vector<std::string> tracks;
    for (int i = 1; i <= FileCount; ++i) {
        const std::string number = std::to_string(i);
        const std::string title = "Café Müller, Пётр и волк " + number;
        tags.fields = {{"TITLE", title},    {"ARTIST", "Сергей Прокофьев"}, {"ALBUM", "Musique"},
                       {"DATE", "1936"},    {"GENRE", "Classical"},         {"TRACKNUMBER", number},
                       {"TRACKTOTAL", "10"}};
        tracks.push_back(album + "/" + (i < 10 ? "0" : "") + number + " - " + title + ".flac");
        writeSourceFile(folder.file("tone.wav"), tracks.back(), tags);
    }
    return tracks;
}

void BM_WindowRunAgainstDirectLame(benchmark::State& state) {
    TempFolder folder;
    BenchWindows windows(folder.path(), false);
    const int jobs = static_cast<int>(state.range(0));
    windows.runUnattended(jobs);
    TFormMain& form = windows.form;

    const DirectRuns direct =
        makeDirectRuns(folder, form.lameSettings().settings(), form.lamePath());
    for (const std::string& input : direct.inputs)
        form.fileList().AddToList(input);

    compareWithDirect(
        state, "window", [&] { windows.convertSelected(); },
        [&] { runDirectInSlots(direct.lame, direct.arguments, jobs); },
        [&] {
            // Each round writes new files, as converting a folder does.
            for (const std::string& input : direct.inputs)
                std::filesystem::remove(input.substr(0, input.rfind('.')) + ".mp3");
            form.fileList().selectAll();
        },
        [&] { removeLastArguments(direct.arguments); });
}

void BM_NewInstallationAlbumRunAgainstOneAtATime(benchmark::State& state) {
    TempFolder folder;
    BenchWindows windows(folder.path(), true);
    TFormMain& form = windows.form;

    const DirectRuns direct =
        directRunsOf(makeAlbum(folder), folder, form.lameSettings().settings(), form.lamePath());
    compareWithDirect(
        state, "album", [&] { windows.convertSelected(); },
        [&] { runDirectInSlots(direct.lame, direct.arguments, 1); },
        // The outputs of the last run are gone and the tracks listed again, as for a user
        // converting the album for the first time.
        [&] {
            for (const std::string& input : direct.inputs) {
                std::filesystem::remove(std::filesystem::path(input).replace_extension(".mp3"));
                form.fileList().AddToList(input);
            }
            form.fileList().selectAll();
        },
        [&] { removeLastArguments(direct.arguments); });
    if (windows.errors.ErrorCount() != 0)
        state.SkipWithError("the album run logged errors");
}

// The machine's own limit for the 2-job goal: the ten commands run directly two at a time
// against one after another. Cores that share their execution units give less than 0.50.
void BM_DirectTwoAtATimeAgainstOneAfterAnother(benchmark::State& state) {
    TempFolder folder;
    const DirectRuns direct = makeDirectRuns(folder, LameSettings(), "lame");
    compareWithDirect(
        state, "two_at_a_time", [&] { runDirectInSlots(direct.lame, direct.arguments, 2); },
        [&] { runDirectInSlots(direct.lame, direct.arguments, 1); },
        [&] { removeLastArguments(direct.arguments); },
        [&] { removeLastArguments(direct.arguments); });
}

} // namespace

BENCHMARK(BM_WindowRunAgainstDirectLame)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_NewInstallationAlbumRunAgainstOneAtATime)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DirectTwoAtATimeAgainstOneAfterAnother)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
