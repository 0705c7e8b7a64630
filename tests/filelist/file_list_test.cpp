/*
 * Checks the extension tables that decide which audio files the list accepts, and then the
 * FileList model itself: which paths AddToList admits and how it normalises them, how rows are
 * numbered, selected, swapped and removed, which actions InitActions enables, and what the Qt
 * model shows. The fixture gives each test its own TempFolder and an empty FileList. make writes a
 * one-byte file and returns its full path, which is then handed to AddToList. Tests that change
 * the current folder restore it before any ASSERT, because a failing ASSERT returns at once and
 * would leave the process in the temp folder.
 */
#include "filelist/file_kinds.h"
#include "filelist/file_list.h"

#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(FileKinds, ExtensionTables) {
    // Each row gives the expected answer of all five predicates for one spelling. The leading dot
    // and the letter case vary between rows to show that the predicates ignore both.
    struct Case {
        const char* ext;
        bool supported, encodable, mpegAudio, taggedSource, decoderInput;
    };
    // For example, "m4a" is supported, encodable, tagged and a decoder input but not MPEG audio,
    // while "mp3" is supported and MPEG audio but not encodable. The last block holds near-misses
    // ("oga", "mp4", "wvc", "lst") together with the empty and dot-only names, and every predicate
    // rejects all of them.
    const Case cases[] = {
        {"wav", true, true, false, false, false},   {".WAV", true, true, false, false, false},
        {"pcm", true, true, false, false, false},   {"aif", true, true, false, false, false},
        {"AIFF", true, true, false, false, false},  {"raw", true, true, false, false, false},
        {"mp3", true, false, true, false, false},   {".Mp2", true, false, true, false, false},
        {"mp1", true, false, true, false, false},   {"mpg", true, false, true, false, false},
        {"flac", true, true, false, true, false},   {".FLAC", true, true, false, true, false},
        {"ogg", true, true, false, true, false},    {"Ogg", true, true, false, true, false},
        {"opus", true, true, false, true, false},  {".OPUS", true, true, false, true, false},
        {"m4a", true, true, false, true, true},    {".M4A", true, true, false, true, true},
        {"m4b", true, true, false, true, true},    {"aac", true, true, false, true, true},
        {"WMA", true, true, false, true, true},    {"wv", true, true, false, true, true},
        {"oga", false, false, false, false, false}, {"mp4", false, false, false, false, false},
        {"wvc", false, false, false, false, false}, {"lst", false, false, false, false, false},
        {"", false, false, false, false, false},    {".", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The extension is streamed with each failure so that the failing row is named in the
        // output.
        EXPECT_EQ(IsSupportedExt(c.ext), c.supported) << c.ext;
        EXPECT_EQ(IsEncodableExt(c.ext), c.encodable) << c.ext;
        EXPECT_EQ(IsMpegAudioExt(c.ext), c.mpegAudio) << c.ext;
        EXPECT_EQ(IsTaggedSourceExt(c.ext), c.taggedSource) << c.ext;
        EXPECT_EQ(IsDecoderInputExt(c.ext), c.decoderInput) << c.ext;
    }
    // The new kinds come after the existing ones, so a dropped folder lists them last.
    EXPECT_EQ(
        SupportedExtensions(),
        (std::vector<std::string>{"wav", "pcm", "aif", "aiff", "raw", "mp3", "mp2", "mp1", "mpg",
                                  "flac", "ogg", "opus", "m4a", "m4b", "aac", "wma", "wv"}));
}

// KindOf takes only the last path component and returns its last extension, lowercased and without
// the dot. A dot in a folder name gives no kind, and "archive.tar.AIFF" gives "aiff".
TEST(FileKinds, KindOfLooksAtTheNamePartOnly) {
    EXPECT_EQ(KindOf("/m/Song.MP3"), "mp3");
    EXPECT_EQ(KindOf("/m.wav/song"), "");
    EXPECT_EQ(KindOf("/m/archive.tar.AIFF"), "aiff");
    EXPECT_EQ(KindOf("noext"), "");
}

class FileListTest : public ::testing::Test {
protected:
    // The content does not matter: the file only has to exist, because AddToList refuses missing
    // paths.
    std::string make(const std::string& name) { return m_folder.write(name, "x"); }
    TempFolder m_folder;
    FileList m_list;
};

// All cases run in order against one list. The duplicate and "/./" rows depend on the first case
// having admitted a.wav, so reordering the cases changes what they test.
TEST_F(FileListTest, AddToListAdmissionRules) {
    const std::string dir = m_folder.path();
    make("a.wav");
    make("A.WAV");
    make("Song.MP3");
    make("x.mpg");
    make("y.FLAC");
    make("z.ogg");
    make("v.opus");
    make("w.M4A");
    make("u.wvc");
    // This is a folder whose name ends in a supported extension, showing that the kind alone does
    // not admit a path.
    std::filesystem::create_directory(dir + "/folder.wav");
    struct Case {
        std::string name;
        bool admitted;
        const char* kind;
        const char* fileName;
    };
    // A refused case expects no row, so its kind and file name are left empty.
    const Case cases[] = {
        {" \t" + dir + "/a.wav \r\n", true, "wav", "a.wav"}, // trimmed
        {dir + "/a.wav", false, "", ""},                     // duplicate
        {dir + "/./a.wav", false, "", ""},                   // same folder once normalised
        {dir + "/A.WAV", true, "wav", "A.WAV"},              // paths compare with their case
        {dir + "/Song.MP3", true, "mp3", "Song.MP3"},
        {dir + "/x.mpg", true, "mpg", "x.mpg"},
        {dir + "/y.FLAC", true, "flac", "y.FLAC"},
        {dir + "/z.ogg", true, "ogg", "z.ogg"},
        {dir + "/v.opus", true, "opus", "v.opus"},
        {dir + "/w.M4A", true, "m4a", "w.M4A"},
        {dir + "/u.wvc", false, "", ""},      // unsupported kind
        {dir + "/folder.wav", false, "", ""}, // a folder
        {dir + "/missing.wav", false, "", ""},
        {"", false, "", ""},
        {"   ", false, "", ""},
    };
    for (const auto& c : cases) {
        const int before = m_list.count();
        EXPECT_EQ(m_list.AddToList(c.name), c.admitted) << c.name;
        // This is an ASSERT rather than an EXPECT because entry(before) below would read a row
        // that does not exist if the count were wrong.
        ASSERT_EQ(m_list.count(), before + (c.admitted ? 1 : 0)) << c.name;
        if (!c.admitted)
            continue;
        // New rows are appended, so the index of the new row is the count before the call.
        const FileListEntry& row = m_list.entry(before);
        EXPECT_EQ(row.Kind, c.kind);
        EXPECT_EQ(row.FileName, c.fileName);
        EXPECT_EQ(row.Directory, dir);
        // Number is the 1-based position as text, so the third admitted row reads "3".
        EXPECT_EQ(row.Number, std::to_string(before + 1));
        EXPECT_EQ(row.ResultCode, "");
        EXPECT_TRUE(row.Selected);
    }
}

// Normalisation also applies to the stored Directory, not only to duplicate detection. The plain
// spelling added afterwards is therefore recognised as the same file.
TEST_F(FileListTest, DotFolderAddedFirstIsListedNormalised) {
    make("a.wav");
    ASSERT_TRUE(m_list.AddToList(m_folder.path() + "/./a.wav"));
    EXPECT_EQ(m_list.entry(0).Directory, m_folder.path());
    EXPECT_FALSE(m_list.AddToList(m_folder.path() + "/a.wav"));
}

// A relative name is resolved against the process's current folder at the time AddToList is
// called.
TEST_F(FileListTest, RelativeNameIsListedUnderTheCurrentFolder) {
    make("rel.wav");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.path());
    const bool added = m_list.AddToList("rel.wav");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(added);
    EXPECT_EQ(m_list.entry(0).fullPath(), m_folder.file("rel.wav"));
}

// Seen from dir/sub, "./../one.wav" resolves to dir/one.wav, and every later spelling of that file
// is refused.
TEST_F(FileListTest, OneFileIsListedOnceHoweverItIsNamed) {
    std::filesystem::create_directories(m_folder.file("dir/sub"));
    make("dir/one.wav");
    // A ".." after a link to another folder goes back from where the link points.
    std::filesystem::create_directories(m_folder.file("elsewhere/deep"));
    make("elsewhere/two.wav");
    std::filesystem::create_directory_symlink(m_folder.file("elsewhere/deep"),
                                              m_folder.file("dir/link"));
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.file("dir/sub"));
    // In "../link/../two.wav", the link leads into elsewhere/deep, so ".." lands in elsewhere and
    // the name means elsewhere/two.wav, not dir/two.wav. The absolute spelling of that file after
    // it is then a duplicate.
    const std::pair<std::string, bool> names[] = {
        {"./../one.wav", true},
        {"../one.wav", false},
        {m_folder.path() + "/dir/one.wav", false},
        {m_folder.path() + "//dir/./sub/../one.wav", false},
        {"../link/../two.wav", true},
        {m_folder.path() + "/elsewhere/two.wav", false},
    };
    // All adds run while the current folder is dir/sub. The results are compared only after the
    // previous folder is restored.
    std::vector<bool> added;
    for (const auto& [name, expected] : names)
        added.push_back(m_list.AddToList(name));
    std::filesystem::current_path(previous);
    for (std::size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(added[i], names[i].second) << names[i].first;
    ASSERT_EQ(m_list.count(), 2);
    EXPECT_EQ(m_list.entry(0).fullPath(), m_folder.file("dir/one.wav"));
    EXPECT_EQ(m_list.entry(1).fullPath(), m_folder.file("elsewhere/two.wav"));
}

// A file directly under "/" is stored with an empty Directory, yet fullPath still rebuilds
// "/name". The process id keeps the name apart from other runs. The test is skipped when "/" is
// not writable.
TEST_F(FileListTest, FileInTheRootFolderHasAnEmptyDirectory) {
    const std::string path = "/brevlin-root-test-" + std::to_string(::getpid()) + ".wav";
    if (::access("/", W_OK) != 0)
        GTEST_SKIP() << "the root folder is not writable";
    {
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    const bool added = m_list.AddToList(path);
    // The file is removed before ASSERT_TRUE so that it is deleted from "/" even when the add
    // failed.
    std::remove(path.c_str());
    ASSERT_TRUE(added);
    EXPECT_EQ(m_list.entry(0).Directory, "");
    EXPECT_EQ(m_list.entry(0).fullPath(), path);
}

// AddToList selects each new row, but it leaves the selection of earlier rows as it was.
TEST_F(FileListTest, NewRowsAreSelectedOthersKeepTheirSelection) {
    m_list.AddToList(make("1.wav"));
    m_list.AddToList(make("2.wav"));
    m_list.setSelected(0, false);
    m_list.AddToList(make("3.wav"));
    EXPECT_FALSE(m_list.entry(0).Selected);
    EXPECT_TRUE(m_list.entry(1).Selected);
    EXPECT_TRUE(m_list.entry(2).Selected);
    EXPECT_EQ(m_list.selectedCount(), 2);
}

// Only rows of kind "mp3" count, in any case. mp2 and mpg rows do not count, although they are
// MPEG audio. Trace: a and b give 2; deselecting b gives 1; inverting leaves only b selected, so 1
// and 1; selectAll gives 2 and 5.
TEST_F(FileListTest, MP3CountCountsSelectedMp3RowsOnly) {
    m_list.AddToList(make("a.MP3"));
    m_list.AddToList(make("b.mp3"));
    m_list.AddToList(make("c.mp2"));
    m_list.AddToList(make("d.mpg"));
    m_list.AddToList(make("e.wav"));
    EXPECT_EQ(m_list.MP3Count(), 2);
    m_list.setSelected(1, false);
    EXPECT_EQ(m_list.MP3Count(), 1);
    m_list.invertSelection();
    EXPECT_EQ(m_list.MP3Count(), 1);
    EXPECT_EQ(m_list.selectedCount(), 1);
    m_list.selectAll();
    EXPECT_EQ(m_list.MP3Count(), 2);
    EXPECT_EQ(m_list.selectedCount(), 5);
}

TEST_F(FileListTest, InitActionsFollowsRowsAndSelection) {
    struct Case {
        const char* state;
        std::vector<std::string> files;
        std::vector<int> selected;
        bool converting;
        ListActionState expected;
    };
    // selectAll, invert, saveFileList, removeSelected, saveBat, encode, reencode
    const Case cases[] = {
        {"empty", {}, {}, false, {false, false, false, false, false, false, false}},
        {"rows, none selected",
         {"a.wav"},
         {},
         false,
         {true, true, true, false, false, false, false}},
        {"wav selected", {"a.wav"}, {0}, false, {true, true, true, true, true, true, false}},
        {"mp3 selected",
         {"a.wav", "b.mp3"},
         {1},
         false,
         {true, true, true, true, true, true, true}},
        {"only mpg selected", {"c.mpg"}, {0}, false, {true, true, true, true, true, true, false}},
        {"mp3 unselected",
         {"a.wav", "b.mp3"},
         {0},
         false,
         {true, true, true, true, true, true, false}},
        {"during a run", {"b.mp3"}, {0}, true, {true, true, true, false, true, true, true}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        FileList list;
        for (const auto& name : c.files)
            list.AddToList(folder.write(name, "x"));
        // Every row is deselected first because AddToList selects new rows. For the empty case
        // this call is setRowsSelected(0, -1, false).
        list.setRowsSelected(0, list.count() - 1, false);
        for (int row : c.selected)
            list.setSelected(row, true);
        EXPECT_EQ(list.InitActions(c.converting), c.expected) << c.state;
    }
}

TEST_F(FileListTest, ReplaceLvItemsSwapsTwoRows) {
    for (int i = 1; i <= 6; ++i)
        m_list.AddToList(make(std::to_string(i) + (i == 2 ? ".mp3" : ".wav")));
    m_list.setRowsSelected(0, 5, false);
    m_list.setSelected(1, true);
    m_list.setResultCode(1, "0");
    // This swaps the second and fifth rows. The Number column is then derived again from the
    // position.
    m_list.ReplaceLvItems(1, 4);
    const char* expected[] = {"1.wav", "5.wav", "3.wav", "4.wav", "2.mp3", "6.wav"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(m_list.entry(row).FileName, expected[row]);
        EXPECT_EQ(m_list.entry(row).Number, std::to_string(row + 1));
    }
    EXPECT_EQ(m_list.entry(4).Kind, "mp3");
    // Result code and selection stay with the position.
    EXPECT_EQ(m_list.entry(1).ResultCode, "0");
    EXPECT_TRUE(m_list.entry(1).Selected);
    // The count is 0 because the selection stayed at row 1, which now holds 5.wav, while the mp3
    // moved to row 4, which is not selected.
    EXPECT_EQ(m_list.MP3Count(), 0);

    // Each pair has at least one index that is negative or not below the row count of 6, such as
    // {2, 6}. Every such call must leave the order unchanged.
    const std::pair<int, int> outside[] = {{-1, 2}, {2, 6}, {6, 6}, {0, -5}};
    for (const auto& [a, b] : outside) {
        m_list.ReplaceLvItems(a, b);
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(m_list.entry(row).FileName, expected[row]) << a << "," << b;
    }
}

TEST_F(FileListTest, RemoveSelectedRenumbersAndFreesTheNames) {
    for (int i = 1; i <= 5; ++i)
        m_list.AddToList(make(std::to_string(i) + ".wav"));
    // With no row selected, the first removeSelected removes nothing.
    m_list.setRowsSelected(0, 4, false);
    m_list.removeSelected();
    ASSERT_EQ(m_list.count(), 5);
    m_list.setSelected(1, true);
    m_list.setSelected(3, true);
    m_list.removeSelected();
    ASSERT_EQ(m_list.count(), 3);
    const char* expected[] = {"1.wav", "3.wav", "5.wav"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(m_list.entry(row).FileName, expected[row]);
        EXPECT_EQ(m_list.entry(row).Number, std::to_string(row + 1));
    }
    EXPECT_EQ(m_list.selectedCount(), 0);
    // Removing a row frees its path, so the same file is admitted again.
    EXPECT_TRUE(m_list.AddToList(m_folder.file("2.wav")));
}

// Only the exact result code "0" counts as success. The "255" row survives, is renumbered to "1"
// and keeps its selection.
TEST_F(FileListTest, RemoveSucceededDropsRowsWithResultZero) {
    for (int i = 1; i <= 3; ++i)
        m_list.AddToList(make(std::to_string(i) + ".wav"));
    m_list.setResultCode(0, "0");
    m_list.setResultCode(1, "255");
    m_list.setResultCode(2, "0");
    m_list.removeSucceeded();
    ASSERT_EQ(m_list.count(), 1);
    EXPECT_EQ(m_list.entry(0).FileName, "2.wav");
    EXPECT_EQ(m_list.entry(0).Number, "1");
    EXPECT_EQ(m_list.selectedCount(), 1);
}

TEST_F(FileListTest, ModelShowsFourColumnsAndMarksMpegAudio) {
    m_list.AddToList(make("Song.MP3"));
    m_list.AddToList(make("b.wav"));
    EXPECT_EQ(m_list.columnCount(), 4);
    EXPECT_EQ(m_list.rowCount(), 2);
    const QString headers[] = {"No", "Type", "File", "Directory"};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(m_list.headerData(column, Qt::Horizontal).toString(), headers[column]);
    EXPECT_EQ(m_list.data(m_list.index(0, FileList::ColNumber)).toString(), "1");
    EXPECT_EQ(m_list.data(m_list.index(0, FileList::ColKind)).toString(), "mp3");
    EXPECT_EQ(m_list.data(m_list.index(0, FileList::ColFileName)).toString(), "Song.MP3");
    EXPECT_EQ(m_list.data(m_list.index(0, FileList::ColDirectory)).toString(),
              QString::fromStdString(m_folder.path()));
    // MpegAudioRole is true for the mp3 row and false for the wav row.
    EXPECT_TRUE(m_list.data(m_list.index(0, 2), FileList::MpegAudioRole).toBool());
    EXPECT_FALSE(m_list.data(m_list.index(1, 2), FileList::MpegAudioRole).toBool());
    EXPECT_FALSE(m_list.flags(m_list.index(0, 0)).testFlag(Qt::ItemIsEditable));
    // setColumnCaptions replaces the header texts in column order.
    m_list.setColumnCaptions({"Nr", "Typ", "Datei", "Verzeichnis"});
    EXPECT_EQ(m_list.headerData(3, Qt::Horizontal).toString(), "Verzeichnis");
}

} // namespace
