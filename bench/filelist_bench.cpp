#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "filelist/file_list_view.h"

#include "source_file_writer.h"
#include "wav_writer.h"

#include <QApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// A folder tree of n files (wav, mp3, flac and ogg, 100 per folder, two levels deep),
// made once per size and removed at exit. The wav and mp3 files are empty; every FLAC and
// Ogg file is a real one with tags and a 256 KiB cover (hard links to one file of each
// kind), so reading tags when files are added would show in the figures.
class Tree {
public:
    explicit Tree(int files) {
        char name[] = "/tmp/brevlin-bench-XXXXXX";
        m_root = ::mkdtemp(name);
        char sourcesName[] = "/tmp/brevlin-bench-sources-XXXXXX";
        m_sources = ::mkdtemp(sourcesName);
        const std::string flac = m_sources + "/source.flac";
        const std::string ogg = m_sources + "/source.ogg";
        makeTaggedSource(flac);
        makeTaggedSource(ogg);
        for (int i = 0; i < files; ++i) {
            const std::string folder =
                m_root + "/d" + std::to_string(i / 1000) + "/e" + std::to_string(i / 100 % 10);
            if (i % 100 == 0)
                std::filesystem::create_directories(folder);
            const std::string track = folder + "/track" + std::to_string(i);
            switch (i % 4) {
            case 0:
                std::ofstream(track + ".mp3");
                break;
            case 1:
                std::ofstream(track + ".wav");
                break;
            case 2:
                std::filesystem::create_hard_link(flac, track + ".flac");
                break;
            default:
                std::filesystem::create_hard_link(ogg, track + ".ogg");
                break;
            }
        }
    }
    ~Tree() {
        std::filesystem::remove_all(m_root);
        std::filesystem::remove_all(m_sources);
    }
    const std::string& root() const { return m_root; }

    static const Tree& ofSize(int files) {
        static std::map<int, std::unique_ptr<Tree>> trees;
        auto& tree = trees[files];
        if (!tree)
            tree = std::make_unique<Tree>(files);
        return *tree;
    }

private:
    void makeTaggedSource(const std::string& path) const {
        const std::string wav = m_sources + "/tone.wav";
        writeSineWav(wav, 1.0);
        SourceFileTags tags;
        tags.fields = {{"TITLE", "Title"}, {"ARTIST", "Artist"}, {"ALBUM", "Album"}};
        tags.coverData = std::string(256 * 1024, 'c');
        writeSourceFile(wav, path, tags);
    }

    std::string m_root;
    std::string m_sources; // outside the dropped tree
};

// Drops the folder and runs the event loop until its search, done in steps, has ended.
void dropAndWait(FileIntake& intake, const std::string& folder) {
    QEventLoop loop;
    QObject::connect(&intake, &FileIntake::idle, &loop, &QEventLoop::quit);
    intake.dropFiles({folder});
    if (intake.busy())
        loop.exec();
}

// Dropping a folder tree: one walk in steps and one AddToList per file found. No tags are
// read: that happens when a file is converted.
void BM_DropFolderTree(benchmark::State& state) {
    const Tree& tree = Tree::ofSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FileList list;
        FileIntake intake(list);
        dropAndWait(intake, tree.root());
        if (list.count() != state.range(0))
            state.SkipWithError("not every file was added");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DropFolderTree)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(20000)->Complexity();

// The same with the list view shown, until the view has caught up with the selection.
void BM_DropFolderTreeWithView(benchmark::State& state) {
    const Tree& tree = Tree::ofSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FileList list;
        FileIntake intake(list);
        FileListView view(list, intake);
        view.resize(700, 400);
        view.show();
        dropAndWait(intake, tree.root());
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DropFolderTreeWithView)
    ->Unit(benchmark::kMillisecond)
    ->Arg(5000)
    ->Arg(20000)
    ->Complexity();

// Commands on a long list with the view shown: invert, select all, remove half.
void BM_CommandsOnLongList(benchmark::State& state) {
    const Tree& tree = Tree::ofSize(static_cast<int>(state.range(0)));
    FileList list;
    FileIntake intake(list);
    FileListView view(list, intake);
    view.resize(700, 400);
    view.show();
    dropAndWait(intake, tree.root());
    QApplication::processEvents();
    for (auto _ : state) {
        list.invertSelection();
        QApplication::processEvents();
        list.selectAll();
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.InitActions());
    }
}
BENCHMARK(BM_CommandsOnLongList)->Unit(benchmark::kMillisecond)->Arg(20000);

} // namespace
