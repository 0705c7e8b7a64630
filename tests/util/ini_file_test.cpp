/*
 * Tests IniFile against real files in a TempFolder. Reads are checked for case-blind names, first
 * match winning, trimming and the removal of one pair of quotes, and integer and boolean values
 * are parsed. Writes must change only the touched line and keep every other byte, and a file that
 * exists but could not be read is never replaced. Reads must see changes made by other writers,
 * and writes between beginUpdate and endUpdate must be gathered into one. Permission cases run in
 * an unprivileged child, because root ignores folder and file modes.
 */
#include "util/ini_file.h"

#include "temp_folder.h"
#include "unprivileged_child.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The content is the whole file, and the section and key are spelled as looked up. The expected
// value is "<default>" when the lookup should fall back to the default passed in.
struct ReadCase {
    const char* content;
    const char* section;
    const char* key;
    const char* expected;
};

TEST(IniFileRead, FollowsProfileRules) {
    const ReadCase cases[] = {
        {"[Main]\nKey=value\n", "MAIN", "key", "value"},              // names without case
        {"[a]\nk=first\nK=second\n", "a", "k", "first"},              // first key wins
        {"[a]\nk=1\n[A]\nk=2\n", "a", "k", "1"},                      // first section wins
        {"[a]\r\n  k  =   spaced out  \r\n", "a", "k", "spaced out"}, // trimmed, CR LF
        {"[a]\nk=\"  quoted  \"\n", "a", "k", "  quoted  "},          // one pair of quotes
        {"[a]\nk=\"\"x\"\"\n", "a", "k", "\"x\""},                    // only one pair
        {"[a]\nk=\"open\n", "a", "k", "\"open"},                      // unmatched quote kept
        {"[a]\nk=\n", "a", "k", ""},                                  // empty value exists
        {"[a]\nother=1\n", "a", "k", "<default>"},                    // missing key
        {"[b]\nk=1\n", "a", "k", "<default>"},                        // missing section
        {"[a]\n;k=comment\n", "a", "k", "<default>"},                 // comment line
        {" [ a ] \nk=v=w\n", "a", "k", "v=w"},                        // first "=" splits
    };
    TempFolder folder;
    for (const auto& c : cases) {
        // Each case rewrites the same file and opens a new IniFile, so no case sees an earlier
        // case's text.
        IniFile ini(folder.write("read.ini", c.content));
        EXPECT_EQ(ini.readString(c.section, c.key, "<default>"), c.expected) << c.content;
    }
}

TEST(IniFileRead, ReadsAtMost2047Characters) {
    TempFolder folder;
    IniFile ini(folder.write("long.ini", "[a]\nk=" + std::string(5000, 'x') + "\n"));
    // A 5000-character value is cut to its first 2047 characters rather than rejected.
    EXPECT_EQ(ini.readString("a", "k", ""), std::string(2047, 'x'));
}

TEST(IniFileRead, MissingFileGivesDefaultsAndCreatesNothing) {
    TempFolder folder;
    IniFile ini(folder.file("none.ini"));
    EXPECT_FALSE(ini.readBool("MAIN", "bMultipleInstances", false));
    EXPECT_EQ(ini.readInteger("MAIN", "x", 7), 7);
    // Reading alone must never create the file.
    EXPECT_FALSE(ini.exists());
}

TEST(IniFileRead, IntegersAndBooleans) {
    struct Case {
        const char* value;
        long expected;
    };
    // The whole trimmed value must be a number. For example, "7abc" gives the default -1, while
    // "0X10" gives 16 because the hex prefix ignores case. Quotes are removed before parsing, so
    // "\"5\"" gives 5.
    const Case cases[] = {{"12", 12},   {"-3", -3},  {"0x1F", 31}, {"0X10", 16}, {" 42 ", 42},
                          {"7abc", -1}, {"abc", -1}, {"", -1},     {"0x", -1},   {"\"5\"", 5}};
    TempFolder folder;
    for (const auto& c : cases) {
        IniFile ini(folder.write("int.ini", std::string("[a]\nk=") + c.value + "\n"));
        EXPECT_EQ(ini.readInteger("a", "k", -1), c.expected) << c.value;
    }
    IniFile ini(folder.write("bool.ini", "[a]\nyes=2\nno=0\nword=yes\n"));
    EXPECT_TRUE(ini.readBool("a", "yes", false));
    EXPECT_FALSE(ini.readBool("a", "no", true));
    // A value that is no number falls back to the default, so "word" reads as whatever default is
    // passed.
    EXPECT_TRUE(ini.readBool("a", "word", true));
    EXPECT_FALSE(ini.readBool("a", "word", false));
}

TEST(IniFileWrite, ReplacesInPlaceAndKeepsEveryOtherByte) {
    TempFolder folder;
    const std::string before = "; comment\r\n[One]\r\nA = 1 \r\nb=2\r\n\r\n[Two]\r\nc=3";
    IniFile ini(folder.write("w.ini", before));
    // The key line is rewritten as "a=x" in the caller's spelling, dropping the old blanks around
    // "=". Its CR LF ending, the comment and the blank line stay byte for byte.
    ini.writeString("ONE", "a", "x");
    EXPECT_EQ(TempFolder::read(ini.path()), "; comment\r\n[One]\r\na=x\r\nb=2\r\n\r\n[Two]\r\nc=3");
}

TEST(IniFileWrite, AppendsNewKeyAtEndOfItsSectionAndNewSectionAtEnd) {
    TempFolder folder;
    IniFile ini(folder.write("w.ini", "[One]\na=1\n\n[Two]\nc=3"));
    // A new key goes after the last key of its section, ahead of the blank line. The unterminated
    // "c=3" at the end gains a newline before "d=4", and a missing section is appended at the end
    // of the file.
    ini.writeString("one", "b", "2");
    ini.writeString("Two", "d", "4");
    ini.writeBool("Three", "e", true);
    ini.writeInteger("Three", "f", -5);
    EXPECT_EQ(TempFolder::read(ini.path()),
              "[One]\na=1\nb=2\n\n[Two]\nc=3\nd=4\n[Three]\ne=1\nf=-5\n");
    // Booleans and integers are written as plain numbers, and a read after the write sees the new
    // value under any case.
    EXPECT_EQ(ini.readInteger("three", "F", 0), -5);
}

TEST(IniFileWrite, CreatesMissingFile) {
    TempFolder folder;
    IniFile ini(folder.file("new.ini"));
    ini.writeBool("MAIN", "flag", false);
    EXPECT_EQ(TempFolder::read(ini.path()), "[MAIN]\nflag=0\n");
}

// Root may write anywhere: the write runs in a child that is not root.
std::string writeIntoReadOnlyFolder(const IniFile& ini) {
    // The child can only hand back a string, so the IniWriteError is caught inside it and its
    // message returned as text.
    return RunUnprivileged([&ini] {
        try {
            IniFile copy(ini.path());
            copy.writeString("a", "k", "new");
        } catch (const IniWriteError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    });
}

// A file that is there but could not be read (too large, not a regular file, denied)
// reads as empty; writing it back would lose what it holds, so it is never replaced.
TEST(IniFileWrite, FileThatCouldNotBeReadIsNeverReplaced) {
    TempFolder folder;
    const std::string huge = folder.write("huge.ini", "[a]\nk=old\n");
    // truncate makes the file one byte over the limit without writing data; the FIFO below is not
    // a regular file.
    ASSERT_EQ(::truncate(huge.c_str(), IniFile::MaxFileSize + 1), 0);
    ASSERT_EQ(::mkfifo(folder.file("fifo.ini").c_str(), 0666), 0);
    for (const std::string& path : {huge, folder.file("fifo.ini")}) {
        IniFile ini(path);
        EXPECT_EQ(ini.readString("a", "k", "none"), "none") << path;
        EXPECT_FALSE(ini.readProblem().empty()) << path;
        EXPECT_THROW(ini.writeString("a", "k", "new"), IniWriteError) << path;
    }
    // The oversized file still has its full length and its original leading bytes after the failed
    // writes.
    EXPECT_EQ(std::filesystem::file_size(huge), IniFile::MaxFileSize + 1);
    EXPECT_EQ(TempFolder::read(huge).substr(0, 10), "[a]\nk=old\n");

    // Mode 0222 lets the child write but not read the file, and the open folder would let it
    // replace the file. The write must stop on the read problem instead.
    const std::string denied = folder.write("denied.ini", "[a]\nk=old\n");
    ::chmod(denied.c_str(), 0222);
    ::chmod(folder.path().c_str(), 0777);
    EXPECT_EQ(RunUnprivileged([&denied] {
                  IniFile ini(denied);
                  try {
                      ini.writeString("a", "k", "new");
                  } catch (const IniWriteError&) {
                      return ini.readProblem();
                  }
                  return std::string("written");
              }),
              "\"" + denied + "\" cannot be read");
    ::chmod(denied.c_str(), 0644);
    EXPECT_EQ(TempFolder::read(denied), "[a]\nk=old\n");
}

TEST(IniFileWrite, FailureRaisesAndLeavesOldFileWhole) {
    TempFolder folder;
    IniFile ini(folder.write("ro.ini", "[a]\nk=old\n"));
    ::chmod(ini.path().c_str(), 0644);
    ::chmod(folder.path().c_str(), 0555);
    EXPECT_EQ(writeIntoReadOnlyFolder(ini), "Unable to write to " + ini.path());
    ::chmod(folder.path().c_str(), 0755);
    // After the failure the old content is intact.
    EXPECT_EQ(TempFolder::read(ini.path()), "[a]\nk=old\n");
}

TEST(IniFileWrite, MissingFolderRaises) {
    TempFolder folder;
    IniFile ini(folder.file("no/such/folder.ini"));
    // A write into a folder that does not exist raises instead of creating folders.
    EXPECT_THROW(ini.writeString("a", "k", "v"), IniWriteError);
}

TEST(IniFileRead, ListsSectionsAndKeys) {
    TempFolder folder;
    IniFile ini(folder.write("l.ini", "[INFO]\nLangName=English\n[Main]\na=1\n; x\nb=2\n"));
    // Section names keep the file's spelling and order, and the "; x" comment line is not listed
    // as a key.
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"INFO", "Main"}));
    EXPECT_EQ(ini.keyNames("main"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ini.hasKey("info", "langname"));
}

} // namespace

namespace {

TEST(IniFileCache, SeesChangesMadeByOtherWriters) {
    TempFolder folder;
    const std::string path = folder.write("c.ini", "[a]\nk=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("a", "k", ""), "1");
    IniFile other(path);
    other.writeString("a", "k", "2");
    // The first reader must not keep serving its earlier value once another IniFile has written to
    // the file.
    EXPECT_EQ(ini.readString("a", "k", ""), "2");
    // The second change comes from outside IniFile altogether, and it must still be noticed on the
    // next read.
    folder.write("c.ini", "[a]\nk=3\n"); // rewritten in place by someone else
    EXPECT_EQ(ini.readString("a", "k", ""), "3");
}

TEST(IniFileUpdate, GathersWritesIntoOneReplacement) {
    TempFolder folder;
    IniFile ini(folder.write("u.ini", "[a]\nk=old\n"));
    ini.beginUpdate();
    ini.writeString("a", "k", "new");
    // Updates nest: the inner endUpdate writes nothing, and only the outermost one replaces the
    // file, with both pending writes at once.
    ini.beginUpdate();
    ini.writeBool("b", "flag", true);
    ini.endUpdate();
    EXPECT_EQ(TempFolder::read(ini.path()), "[a]\nk=old\n"); // nothing written yet
    // Reads between the calls already see the pending value.
    EXPECT_EQ(ini.readString("a", "k", ""), "new");
    ini.endUpdate();
    EXPECT_EQ(TempFolder::read(ini.path()), "[a]\nk=new\n[b]\nflag=1\n");
}

TEST(IniFileUpdate, FailedReplacementRaisesAtTheEnd) {
    TempFolder folder;
    IniFile ini(folder.file("missing/u.ini"));
    ini.beginUpdate();
    EXPECT_NO_THROW(ini.writeString("a", "k", "v"));
    // Inside an update the write to a missing folder is only held, so the failure surfaces at
    // endUpdate.
    EXPECT_THROW(ini.endUpdate(), IniWriteError);
    // After the failed replacement the pending write is gone, and the default comes back.
    EXPECT_EQ(ini.readString("a", "k", "none"), "none");
}

} // namespace
