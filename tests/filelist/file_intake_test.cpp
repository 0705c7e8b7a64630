/*
 * Checks FileIntake, which adds files to a FileList from drops, list files and names handed over
 * from outside. Dropped folders are searched in steps on the Qt event loop, so tests wait for the
 * idle signal before looking at the list. Handed-over names gather in a pending queue until a
 * timer runs out, then are added as one sorted batch announced by pendingFilesAdded. List files
 * hold one full path per line, each ended by CR LF.
 */
#include "filelist/file_intake.h"
#include "filelist/file_list.h"

#include "temp_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;
using namespace std::chrono_literals;

class FileIntakeTest : public ::testing::Test {
protected:
    // The second argument is the pending-name countdown; 50 ms keeps the batch tests short.
    FileIntakeTest() : m_intake(m_list, 50ms) {}

    // Drops names and waits until every folder search has ended.
    void dropAndWait(const Names& names) {
        // The spy exists before the drop; when the drop finished at once, busy() is false and
        // waiting would only time out.
        QSignalSpy idle(&m_intake, &FileIntake::idle);
        m_intake.dropFiles(names);
        if (m_intake.busy()) {
            ASSERT_TRUE(idle.wait(60000));
        }
    }

    std::string make(const std::string& name) {
        std::filesystem::create_directories(
            std::filesystem::path(m_folder.file(name)).parent_path());
        return m_folder.write(name, "x");
    }
    std::string folder(const std::string& name) {
        std::filesystem::create_directories(m_folder.file(name));
        return m_folder.file(name);
    }
    // The listed paths relative to the temporary folder.
    Names listed() const {
        Names names;
        for (const auto& path : m_list.fullPaths())
            names.push_back(path.substr(m_folder.path().size() + 1));
        return names;
    }
    Names relative(const Names& paths) const {
        Names names;
        for (const auto& path : paths)
            names.push_back(path.substr(m_folder.path().size() + 1));
        return names;
    }

    // Members are built in declaration order, so m_list exists before m_intake's constructor
    // receives it.
    TempFolder m_folder;
    FileList m_list;
    FileIntake m_intake;
};

// A folder's own files come before its subfolders, both sorted without case: b.WAV before x.wav,
// then .hidden, a, sub, Sub2. Hidden folders are searched, the trailing slash of the drop is
// accepted and the empty folder adds nothing.
TEST_F(FileIntakeTest, DroppedFolderIsSearchedBySortedFolderThenName) {
    make("top/x.wav");
    make("top/b.WAV");
    make("top/sub/z.wav");
    make("top/Sub2/deeper/d.wav");
    make("top/a/q.wav");
    make("top/.hidden/h.wav");
    folder("top/empty");
    dropAndWait({m_folder.file("top/")});
    EXPECT_EQ(listed(), (Names{"top/b.WAV", "top/x.wav", "top/.hidden/h.wav", "top/a/q.wav",
                               "top/sub/z.wav", "top/Sub2/deeper/d.wav"}));
}

// One file per level for 21 levels, but only files down to level 20 are added.
TEST_F(FileIntakeTest, DroppedFolderIsSearchedDownToTheDepth) {
    std::string path = "root";
    for (int level = 1; level <= 21; ++level) {
        path += "/" + std::to_string(level);
        make(path + "/f" + std::to_string(level) + ".wav");
    }
    dropAndWait({m_folder.file("root")});
    ASSERT_EQ(m_list.count(), 20);
    EXPECT_NE(listed().back().find("/f20.wav"), std::string::npos);
}

// Links back to a folder already read add nothing; a link to a folder elsewhere is
// followed, and a file reached by two names is added once.
TEST_F(FileIntakeTest, EachRealFolderIsReadOnceAndEachFileAddedOnce) {
    make("drop/song.wav");
    make("elsewhere/far.mp3");
    ASSERT_EQ(::symlink(".", m_folder.file("drop/a").c_str()), 0);
    ASSERT_EQ(::symlink(".", m_folder.file("drop/b").c_str()), 0);
    ASSERT_EQ(::symlink("..", m_folder.file("drop/up").c_str()), 0);
    ASSERT_EQ(::symlink(m_folder.file("elsewhere").c_str(), m_folder.file("drop/out").c_str()), 0);
    ASSERT_EQ(::symlink("song.wav", m_folder.file("drop/same.wav").c_str()), 0);
    // The first name in sorted order wins: same.wav sorts before song.wav, so song.wav is the
    // duplicate, and "out" sorts before "up", so far.mp3 is first reached through "out".
    dropAndWait({m_folder.file("drop")});
    // "up" leads to the parent, whose "drop" and "elsewhere" were reached already.
    EXPECT_EQ(listed(), (Names{"drop/same.wav", "drop/out/far.mp3"}));
}

// The search runs in steps on the event loop: the drop returns at once, and what was
// dropped after the folder waits behind it.
TEST_F(FileIntakeTest, LargeFolderIsSearchedInStepsAndKeepsTheOrder) {
    // Three steps' worth of entries, so the search cannot end in one step.
    for (std::size_t i = 0; i < 3 * FileIntake::EntriesPerStep; ++i)
        make("big/" + std::to_string(i) + ".wav");
    const std::string later = make("later.wav");
    QSignalSpy idle(&m_intake, &FileIntake::idle);
    m_intake.dropFiles({m_folder.file("big")});
    m_intake.addFiles({later});
    EXPECT_TRUE(m_intake.busy());
    EXPECT_EQ(m_list.count(), 0);
    ASSERT_TRUE(idle.wait(60000));
    EXPECT_EQ(m_list.count(), static_cast<int>(3 * FileIntake::EntriesPerStep + 1));
    EXPECT_EQ(listed().back(), "later.wav");
}

// The order follows the extensions wav, aif, aiff, mp3, flac, ogg, opus, m4a, wma, wv, each a pass
// over the whole tree: u.aif precedes t.aiff, a folder's files precede its subfolder's, and
// extension case is ignored.
TEST_F(FileIntakeTest, DroppedFolderIsAddedByKindThenFolder) {
    make("A/x.wav");
    make("A/y.mp3");
    make("A/sub/z.wav");
    make("A/t.aiff");
    make("A/u.aif");
    make("A/notes.txt");
    make("A/b.ogg");
    make("A/sub/a.Flac");
    make("A/c.flac");
    make("A/d.wv");
    make("A/e.m4a");
    make("A/sub/f.opus");
    make("A/g.wma");
    dropAndWait({m_folder.file("A")});
    // FLAC and Ogg files are searched after the other kinds, and the kinds the decoder
    // reads after them.
    EXPECT_EQ(listed(),
              (Names{"A/x.wav", "A/sub/z.wav", "A/u.aif", "A/t.aiff", "A/y.mp3", "A/c.flac",
                     "A/sub/a.Flac", "A/b.ogg", "A/sub/f.opus", "A/e.m4a", "A/g.wma", "A/d.wv"}));
}

TEST_F(FileIntakeTest, DroppedNamesAreHandledInCaseInsensitiveOrder) {
    make("A/in-folder.wav");
    const std::string bWav = make("b.wav");
    make("listed.wav");
    const std::string lst = m_folder.write("c.lst", m_folder.file("listed.wav") + "\r\n");
    // The names are sorted without case first: the empty name adds nothing, the folder A comes
    // before b.wav, and the list file c.lst adds its entry last.
    dropAndWait({bWav, lst, "", m_folder.file("A")});
    EXPECT_EQ(listed(), (Names{"A/in-folder.wav", "b.wav", "listed.wav"}));
}

TEST_F(FileIntakeTest, DropsThatAddNothing) {
    make("d.lst/inside.wav"); // a folder named like a list file is not searched
    const Names drops[] = {{m_folder.file("d.lst")},
                           {make("readme.txt")},
                           {m_folder.file("missing.wav")},
                           {m_folder.file("missing.lst")}};
    for (const auto& names : drops) {
        EXPECT_NO_THROW(m_intake.dropFiles(names)) << names.front();
        EXPECT_EQ(m_list.count(), 0) << names.front();
    }
}

TEST_F(FileIntakeTest, ListFileRoundTrip) {
    m_intake.addFiles({make("one.wav"), make("two.mp3"), make("sub/three.aiff")});
    // Row 1 is deselected, yet all three are saved and all three load selected, numbered from 1.
    m_list.setSelected(1, false);
    const std::string listFile = m_folder.file("list.lst");
    m_intake.saveListFile(listFile);
    EXPECT_EQ(TempFolder::read(listFile), m_folder.file("one.wav") + "\r\n" +
                                              m_folder.file("two.mp3") + "\r\n" +
                                              m_folder.file("sub/three.aiff") + "\r\n");
    FileList loaded;
    FileIntake intake(loaded);
    intake.loadListFile(listFile);
    EXPECT_EQ(loaded.fullPaths(), m_list.fullPaths());
    EXPECT_EQ(loaded.selectedCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(loaded.entry(row).Number, std::to_string(row + 1));
}

TEST_F(FileIntakeTest, LoadingAddsOnlyListableLinesInFileOrder) {
    const std::string b = make("b.wav");
    const std::string a = make("a.wav");
    m_list.AddToList(b);
    const std::string listFile = m_folder.write(
        "l.lst", "\n" + b + "\r\n" + m_folder.file("gone.wav") + "\r" + make("c.txt") + "\n" + a);
    m_intake.loadListFile(listFile);
    EXPECT_EQ(listed(), (Names{"b.wav", "a.wav"}));
}

TEST_F(FileIntakeTest, UnreadableAndUnwritableListFilesRaise) {
    EXPECT_THROW(m_intake.loadListFile(m_folder.file("missing.lst")), std::runtime_error);
    EXPECT_THROW(m_intake.loadListFile(folder("dir.lst")), std::runtime_error);
    EXPECT_THROW(m_intake.saveListFile(m_folder.file("no/such/folder/x.lst")), std::runtime_error);
}

TEST_F(FileIntakeTest, ListFilesThatAreNoOrdinaryFilesAreReportedNotRead) {
    ASSERT_EQ(::mkfifo(m_folder.file("fifo.lst").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", m_folder.file("zero.lst").c_str()), 0);
    const std::string huge = m_folder.write("huge.lst", "");
    // truncate makes the file one byte over the limit without writing it. Each case must throw a
    // message naming the quoted path and its reason, and none may add to the list.
    ASSERT_EQ(::truncate(huge.c_str(), FileIntake::MaxListFileSize + 1), 0);
    const std::pair<std::string, std::string> cases[] = {
        {m_folder.file("fifo.lst"), "is not a regular file"},
        {m_folder.file("zero.lst"), "is not a regular file"},
        {huge, "is larger than"},
    };
    for (const auto& [path, message] : cases) {
        try {
            m_intake.loadListFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + path + "\" " + message),
                      std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(m_list.count(), 0);
}

TEST_F(FileIntakeTest, SplitLines) {
    // CR LF, CR and LF each end a line; a final ending adds no empty line, but an empty line
    // between two endings stays.
    const std::pair<std::string, Names> cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(FileIntake::splitLines(text), lines) << text;
}

TEST_F(FileIntakeTest, HandedOverNamesAreQueuedWhole) {
    // Names with line breaks or a NUL stay one entry each, and later calls append in order.
    m_intake.receiveNames({"one\r\ntwo", std::string("a\0b", 3)});
    m_intake.receiveNames({"three"});
    EXPECT_EQ(m_intake.PendingFiles(), (Names{"one\r\ntwo", std::string("a\0b", 3), "three"}));
}

// A queued folder is searched as a dropped one is, at its place in the sorted batch.
TEST_F(FileIntakeTest, QueuedFoldersAreSearchedLikeDroppedOnes) {
    QSignalSpy batches(&m_intake, &FileIntake::pendingFilesAdded);
    const std::string before = make("a.wav");
    const std::string sub = folder("b");
    make("b/y.mp3");
    make("b/x.wav");
    make("b/deep/z.wav");
    const std::string after = make("c\nd.wav");
    // The batch is sorted, so a.wav comes first, then folder b searched by kind, then "c\nd.wav",
    // whose line break is part of its name.
    m_intake.receiveNames({after, sub, before});
    ASSERT_TRUE(batches.wait(5000));
    EXPECT_EQ(listed(), (Names{"a.wav", "b/x.wav", "b/deep/z.wav", "b/y.mp3", "c\nd.wav"}));
}

TEST_F(FileIntakeTest, PendingFilesArriveAsOneSortedBatch) {
    QSignalSpy batches(&m_intake, &FileIntake::pendingFilesAdded);
    EXPECT_FALSE(m_intake.isExplActive()); // the constructor starts nothing
    // The timer runs only after start or receiveNames; when it runs out, one batch arrives sorted
    // without case, the queue empties and the timer stops until the next receiveNames.
    m_intake.start();
    ASSERT_TRUE(m_intake.isExplActive());
    m_intake.appendPending(make("c.wav"));
    m_intake.appendPending(make("A.wav"));
    m_intake.receiveNames({make("b.wav"), make("D.wav")});
    EXPECT_EQ(m_list.count(), 0);
    ASSERT_TRUE(batches.wait(5000));
    EXPECT_EQ(batches.count(), 1);
    EXPECT_EQ(listed(), (Names{"A.wav", "b.wav", "c.wav", "D.wav"}));
    EXPECT_TRUE(m_intake.PendingFiles().empty());
    EXPECT_FALSE(m_intake.isExplActive());

    m_intake.receiveNames({make("a-later.wav")});
    EXPECT_TRUE(m_intake.isExplActive());
    ASSERT_TRUE(batches.wait(5000));
    EXPECT_EQ(listed().back(), "a-later.wav");
}

TEST_F(FileIntakeTest, StartingTheRunningTimerKeepsItsCountdown) {
    FileList list;
    FileIntake intake(list, 10s);
    intake.start();
    const int started = intake.explRemainingTime();
    QDeadlineTimer deadline(5000);
    // Waits until at least 30 ms of the countdown have passed, at most five seconds, so a
    // restarted timer would show a larger remaining time.
    while (intake.explRemainingTime() > started - 30 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int before = intake.explRemainingTime();
    intake.receiveNames({"x"});
    intake.startExpl();
    EXPECT_LE(intake.explRemainingTime(), before);
    EXPECT_LT(intake.explRemainingTime(), started - 20);
}

TEST_F(FileIntakeTest, SortWithoutCase) {
    Names names{"c.lst", "b.wav", "A", "B.wav", "a"};
    FileIntake::sortWithoutCase(names);
    EXPECT_EQ(names.back(), "c.lst");
    // "A" and "a" compare equal without case, so either order is accepted.
    EXPECT_TRUE((names[0] == "A" && names[1] == "a") || (names[0] == "a" && names[1] == "A"));
}

} // namespace
