// How long the window's thread waits while a run finishes its files: ten 5-second WAV
// files, each to be tagged with the tag page's 20 MB cover, are "encoded" at once by a launcher
// that hands back a real MP3 (the encoder's time is not what is measured), two at a time, and each
// new file is checked, tagged with the cover through id3lib and put in place. A timer on the
// session's thread ticks every millisecond; the worst gap between two ticks is the longest
// an event waited (goal: at most 50 ms). The same run with the finishing on the session's
// own thread shows what the worker saves.
#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "engine/conversion_session.h"
#include "engine/encoder_launcher.h"
#include "tagging/template_tag_store.h"

#include "encoder_run.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace {

constexpr int FileCount = 10;
constexpr std::size_t CoverBytes = 20 * 1000 * 1000;

// Hands back the prepared MP3 as each file's output, ending from the event loop.
class CopyingLauncher : public EncoderLauncher {
public:
    explicit CopyingLauncher(std::string mp3) : m_mp3(std::move(mp3)) {}
    Started start(const ConversionFile&, const std::string& partialOutput) override {
        std::filesystem::copy_file(m_mp3, partialOutput,
                                   std::filesystem::copy_options::overwrite_existing);
        const int job = ++m_jobs;
        QTimer::singleShot(0, this, [this, job] { emit ended(job, 0, {}); });
        return {job, partialOutput};
    }
    void stopAll() override {}

private:
    std::string m_mp3;
    int m_jobs = 0;
};

struct Sources {
    TempFolder folder;
    std::string mp3;
    std::string cover; // the tag page's picture
    std::vector<std::string> inputs;

    Sources() {
        const std::string wav = folder.file("tone.wav");
        writeSineWav(wav, 5.0);
        mp3 = folder.file("tone.mp3");
        const auto arguments =
            ConsoleArguments::withFiles(" --nohist -V 2 <input_file> <output_file>", wav, mp3);
        std::vector<std::string> lines;
        EncoderRun().run(ConsoleRunner::findProgram("lame"), arguments, &lines);
        cover = "\x89PNG\r\n\x1a\n";
        std::mt19937 random(7);
        while (cover.size() < CoverBytes)
            cover.push_back(static_cast<char>(random()));
        std::filesystem::create_directories(folder.file("in"));
        for (int i = 1; i <= FileCount; ++i) {
            inputs.push_back(folder.file("in/" + std::to_string(i) + ".wav"));
            std::filesystem::copy_file(wav, inputs.back());
        }
    }
};

Sources& sources() {
    static Sources made;
    return made;
}

// Runs the ten files and gives the worst wait of the session's thread in milliseconds.
double worstWait(bool onWorker) {
    Sources& made = sources();
    std::filesystem::remove_all(made.folder.file("out"));
    CopyingLauncher launcher(made.mp3);
    TemplateTagStore tags;
    TagTemplate page;
    page.typed.Title = "Tone";
    page.typed.CoverMimeType = "image/png";
    page.typed.CoverData = made.cover;
    tags.setTemplate(page);
    ConversionSession session(launcher, tags);
    if (!onWorker)
        session.setWorker([](std::function<void()> task) { task(); });
    RunPlan plan;
    plan.options.outputBesideInput = false;
    plan.options.outputFolder = made.folder.file("out");
    plan.options.encoderSlots = 2;
    plan.fileCount = FileCount;
    for (int i = 0; i < FileCount; ++i) {
        ConversionFile file;
        file.row = i;
        file.fileNo = i + 1;
        file.input = made.inputs[static_cast<std::size_t>(i)];
        file.output = made.folder.file("out/" + std::to_string(i + 1) + ".mp3");
        file.makeFolder = true;
        plan.files.push_back(file);
    }
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    bool ended = false;
    QObject::connect(&session, &ConversionSession::runFinished, [&] { ended = true; });
    clock.start();
    ticks.start();
    session.start(std::move(plan));
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::error_code unreadable;
    if (std::filesystem::file_size(made.folder.file("out/1.mp3"), unreadable) < CoverBytes)
        throw std::runtime_error("the cover did not reach the new file");
    return static_cast<double>(worst) / 1e6;
}

void BM_FinishingOnWorker(benchmark::State& state) {
    sources(); // made once, before the clock runs
    double worst = 0;
    for (auto _ : state)
        worst = std::max(worst, worstWait(true));
    state.counters["worst_wait_ms"] = worst;
}

void BM_FinishingOnSessionThread(benchmark::State& state) {
    sources();
    double worst = 0;
    for (auto _ : state)
        worst = std::max(worst, worstWait(false));
    state.counters["worst_wait_ms"] = worst;
}

} // namespace

BENCHMARK(BM_FinishingOnWorker)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FinishingOnSessionThread)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
