#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "filelist/file_list_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// A folder tree of n small files (wav and mp3, 100 per folder, two levels deep), made
// once per size and removed at exit.
class Tree {
public:
    explicit Tree(int files) {
        char name[] = "/tmp/brevlin-bench-XXXXXX";
        m_root = ::mkdtemp(name);
        for (int i = 0; i < files; ++i) {
            const std::string folder =
                m_root + "/d" + std::to_string(i / 1000) + "/e" + std::to_string(i / 100 % 10);
            if (i % 100 == 0)
                std::filesystem::create_directories(folder);
            std::ofstream(folder + "/track" + std::to_string(i) + (i % 3 ? ".wav" : ".mp3"));
        }
    }
    ~Tree() { std::filesystem::remove_all(m_root); }
    const std::string& root() const { return m_root; }

    static const Tree& ofSize(int files) {
        static std::map<int, std::unique_ptr<Tree>> trees;
        auto& tree = trees[files];
        if (!tree)
            tree = std::make_unique<Tree>(files);
        return *tree;
    }

private:
    std::string m_root;
};

// Dropping a folder tree: nine searches and one AddToList per file found.
void BM_DropFolderTree(benchmark::State& state) {
    const Tree& tree = Tree::ofSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FileList list;
        FileIntake intake(list);
        intake.setEventPump([] {});
        intake.dropFiles({tree.root()});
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
        intake.dropFiles({tree.root()});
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
    intake.setEventPump([] {});
    FileListView view(list, intake);
    view.resize(700, 400);
    view.show();
    intake.dropFiles({tree.root()});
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
