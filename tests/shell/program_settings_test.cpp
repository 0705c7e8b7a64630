/*
 * Tests how ProgramSettings reads its settings from an IniFile, fills in defaults and fits the
 * stored window onto the screen described by an Environment, and how it writes the settings back.
 * load takes the IniFile, the settings currently held and the Environment, and keeps some current
 * values, such as LameExe and Top, when the file gives none. save writes only the keys it may
 * write, in a fixed order, replaces the file with a single rename, and throws IniWriteError when
 * it cannot write. reasonToKeep, restoreDefaults and encoderSlotsFor are checked on their own, and
 * checks that need a process without root rights run through RunUnprivileged.
 */
#include "shell/program_settings.h"

#include "util/ini_file.h"

#include "temp_folder.h"
#include "unprivileged_child.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every test gets its own TempFolder; the environment gives a help folder inside it, a desktop
// path that becomes the default output folder, and a 1920 by 1080 screen.
class ProgramSettingsTest : public ::testing::Test {
protected:
    TempFolder folder;
    ProgramSettings::Environment environment{folder.file("help"), "/home/u/Desktop", 1920, 1080};

    // Rewrites brevlin.ini on each call, so one test can load several contents in turn; current
    // defaults to a freshly built ProgramSettings.
    ProgramSettings load(const std::string& content, ProgramSettings current = {}) {
        folder.write("brevlin.ini", content);
        return ProgramSettings::load(IniFile(folder.file("brevlin.ini")), current, environment);
    }
};

// Loads a file that does not exist while several current values are set, to show which of them
// load keeps.
TEST_F(ProgramSettingsTest, MissingFileGivesEveryDefault) {
    ProgramSettings current;
    current.Width = 617;
    current.Height = 675;
    current.Top = 81;
    current.LameExe = "/opt/lame";
    const ProgramSettings s =
        ProgramSettings::load(IniFile(folder.file("none.ini")), current, environment);
    EXPECT_FALSE(s.ExpertMode);
    EXPECT_FALSE(s.Maximized);
    // Current's 617 by 675 is not kept: a start without a file takes the first-start size, 640 by
    // 690 on this screen.
    EXPECT_EQ(s.Width, 640);
    EXPECT_EQ(s.Height, 690);
    EXPECT_EQ(s.Left, 0);
    // Top stays 81 from current because 81 + 690 = 771 still fits within 1080.
    EXPECT_EQ(s.Top, 81);
    EXPECT_TRUE(s.rbOutIn);
    EXPECT_FALSE(s.rbUseBelow);
    EXPECT_EQ(s.OutDir, "/home/u/Desktop");
    EXPECT_FALSE(s.chDeleteInput);
    EXPECT_TRUE(s.chRemoveFromList);
    EXPECT_FALSE(s.chOverwrite);
    EXPECT_FALSE(s.chClose);
    EXPECT_TRUE(s.TAG_AutoNumbering && s.TAG_AddEncoderInfo && s.TAG_Save && s.TAG_FromSource);
    // LameExe is kept from current, while HelpFile is built from the environment's help folder.
    EXPECT_EQ(s.LameExe, "/opt/lame");
    EXPECT_EQ(s.HelpFile, folder.file("help/Bvn.chm"));
    EXPECT_TRUE(s.bAutoCloseProgressWindow);
    EXPECT_TRUE(s.bSaveErrorLog);
    EXPECT_TRUE(s.ProgressInNewWindow);
    // A new installation runs one encoder per processor core and keeps folder trees.
    EXPECT_EQ(s.ParallelJobs, 0);
    EXPECT_TRUE(s.chKeepFolders);
    EXPECT_FALSE(s.chSkipExisting);
    EXPECT_FALSE(s.chNamesFromTags);
    EXPECT_FALSE(s.chSafeNames);
    EXPECT_EQ(s.NamePattern, "<artist>/<album>/<track> - <title>");
    EXPECT_TRUE(s.LangFile.empty());
}

// A first start takes the size that shows ten list rows, whole on the screen, or the
// screen where it is smaller; a stored size still wins.
TEST_F(ProgramSettingsTest, FirstStartSizeFitsTheScreen) {
    ProgramSettings current;
    current.Top = 81;
    struct Case {
        int screenWidth, screenHeight;
        int width, height, top;
    } const cases[] = {
        {1366, 768, 640, 690, 78},
        {1920, 1080, 640, 690, 81},
        {800, 600, 640, 600, 0},
        {400, 400, 474, 520, 0},
    };
    // On 1366 by 768 the 690 height fits, but Top 81 would put the bottom at 771, so Top becomes
    // 768 - 690 = 78; on 800 by 600 the height is cut to 600 and Top to 0; on 400 by 400 the
    // window still gets 474 by 520, the same floor that a zero or negative stored size meets
    // below.
    for (const Case& c : cases) {
        const ProgramSettings s = ProgramSettings::load(IniFile(folder.file("none.ini")), current,
                                                        {"", "", c.screenWidth, c.screenHeight});
        EXPECT_EQ(s.Width, c.width) << c.screenWidth;
        EXPECT_EQ(s.Height, c.height) << c.screenWidth;
        EXPECT_EQ(s.Top, c.top) << c.screenWidth;
    }
    // A stored 500 by 530 is kept as it is, even though a first start would choose a height of
    // 690.
    EXPECT_EQ(load("[MAIN]\nWidth=500\nHeight=530\n").Height, 530);
}

// A settings file from before these keys keeps what the program did then.
TEST_F(ProgramSettingsTest, AnOlderFileKeepsOneAtATimeAndFlatOutputs) {
    // A file that exists but lacks ParallelJobs and chKeepFolders gets 1 and false, unlike a
    // missing file, which gets 0 and true.
    const ProgramSettings s = load("[MAIN]\nMode=Simple\n");
    EXPECT_EQ(s.ParallelJobs, 1);
    EXPECT_FALSE(s.chKeepFolders);
    EXPECT_FALSE(s.chSkipExisting);
    EXPECT_FALSE(s.chNamesFromTags);
    EXPECT_EQ(s.NamePattern, "<artist>/<album>/<track> - <title>");
    // Overwriting and skipping exclude each other; a file holding both overwrites.
    const ProgramSettings both = load("[MAIN]\nchOverwrite=1\nchSkipExisting=1\n");
    EXPECT_TRUE(both.chOverwrite);
    EXPECT_FALSE(both.chSkipExisting);
}

TEST_F(ProgramSettingsTest, ParallelJobsAndTheEncodersARunStartsAtOnce) {
    // A stored value out of range counts as absent: one file after the other.
    const std::pair<std::string, int> stored[] = {{"", 1},
                                                  {"ParallelJobs=0\n", 0},
                                                  {"ParallelJobs=2\n", 2},
                                                  {"ParallelJobs=16\n", 16},
                                                  {"ParallelJobs=17\n", 1},
                                                  {"ParallelJobs=-2\n", 1},
                                                  {"ParallelJobs=two\n", 1}};
    // Accepted values run from 0 to 16 with both ends included, and 0 is kept rather than treated
    // as absent.
    for (const auto& [line, expected] : stored)
        EXPECT_EQ(load("[MAIN]\n" + line).ParallelJobs, expected) << line;
    struct Case {
        int parallelJobs, cores, slots;
    } cases[] = {{1, 8, 1}, {2, 1, 2}, {16, 2, 16}, {0, 2, 2}, {0, 1, 1}, {0, 64, 16}, {0, 0, 1}};
    // A nonzero ParallelJobs is used as it is, whatever the core count; 0 means one slot per core,
    // clamped to 1..16, so 64 cores give 16 and a reported 0 cores gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(ProgramSettings::encoderSlotsFor(c.parallelJobs, c.cores), c.slots)
            << c.parallelJobs << " on " << c.cores;
}

TEST_F(ProgramSettingsTest, ModeDecidedByFirstCharacter) {
    const std::pair<const char*, bool> cases[] = {{"E", true},  {"expert", true}, {"Expert", true},
                                                  {"X", false}, {"", false},      {"s", false}};
    // Only the first character matters, in either case: "E" and "expert" select expert mode, while
    // "X", "s" and an empty value do not.
    for (const auto& [mode, expert] : cases)
        EXPECT_EQ(load(std::string("[MAIN]\nMode=") + mode + "\n").ExpertMode, expert) << mode;
}

TEST_F(ProgramSettingsTest, LeftAndTopAreClampedToTheScreen) {
    struct Case {
        int stored, expected;
    } cases[] = {{5000, 1303}, {1880, 1880}, {1881, 1303}, {-10, 0}, {0, 0}};
    // With Width 617 on a 1920-wide screen, a Left up to 1880 is kept, which leaves 40 pixels on
    // the screen; 1881 and beyond move the window to 1920 - 617 = 1303, and negative values become
    // 0.
    for (const auto& c : cases)
        EXPECT_EQ(load("[MAIN]\nWidth=617\nLeft=" + std::to_string(c.stored) + "\n").Left,
                  c.expected)
            << c.stored;
    // Top follows the same rule against the height: 2000 with Height 600 becomes 1080 - 600 = 480.
    EXPECT_EQ(load("[MAIN]\nHeight=600\nTop=2000\n").Top, 480);
    EXPECT_EQ(load("[MAIN]\nTop=-3\n").Top, 0);
}

TEST_F(ProgramSettingsTest, WindowSizeIsBroughtOntoTheScreen) {
    struct Case {
        const char* stored;
        int width, height, left, top;
    } cases[] = {
        {"Width=2147483647\nHeight=2147483647\nLeft=2147483647\nTop=2147483647", 1920, 1080, 0, 0},
        {"Width=-2147483648\nHeight=0\nLeft=-2147483648\nTop=-1", 474, 520, 0, 0},
        {"Width=3000\nHeight=700\nLeft=100\nTop=1070", 1920, 700, 100, 380},
        {"Width=800\nHeight=600\nLeft=30\nTop=40", 800, 600, 30, 40},
    };
    // INT_MAX values end as the full screen at the origin and INT_MIN or zero sizes end at the 474
    // by 520 floor; a 3000-wide window shrinks to 1920 while the fitting 700 height stays, and Top
    // 1070 becomes 1080 - 700 = 380.
    for (const auto& c : cases) {
        const ProgramSettings s = load(std::string("[MAIN]\n") + c.stored + "\n");
        EXPECT_EQ(s.Width, c.width) << c.stored;
        EXPECT_EQ(s.Height, c.height) << c.stored;
        EXPECT_EQ(s.Left, c.left) << c.stored;
        EXPECT_EQ(s.Top, c.top) << c.stored;
    }
}

TEST_F(ProgramSettingsTest, MaximizedSkipsGeometryButReadsTheRest) {
    ProgramSettings current;
    current.Width = 700;
    // Maximized=1 makes load ignore the stored Width and Left, keeping current's 700 width and 0
    // left, yet chClose after them is still read.
    const ProgramSettings s = load("[MAIN]\nMaximized=1\nWidth=900\nLeft=50\nchClose=1\n", current);
    EXPECT_TRUE(s.Maximized);
    EXPECT_EQ(s.Width, 700);
    EXPECT_EQ(s.Left, 0);
    EXPECT_TRUE(s.chClose);
}

TEST_F(ProgramSettingsTest, OutputRadioButtons) {
    struct Case {
        const char* content;
        bool outIn, useBelow;
    } cases[] = {{"rbOutIn=1\nrbUseBelow=1", false, true},
                 {"rbOutIn=0\nrbUseBelow=0", false, false},
                 {"rbOutIn=0\nrbUseBelow=1", false, true},
                 {"rbOutIn=1\nrbUseBelow=0", true, false}};
    // rbUseBelow wins when both are stored as 1, rbOutIn is set only when stored as 1 with
    // rbUseBelow 0, and two zeros leave neither set.
    for (const auto& c : cases) {
        const ProgramSettings s = load(std::string("[MAIN]\n") + c.content + "\n");
        EXPECT_EQ(s.rbOutIn, c.outIn) << c.content;
        EXPECT_EQ(s.rbUseBelow, c.useBelow) << c.content;
    }
}

TEST_F(ProgramSettingsTest, FileReferencesAreCheckedAndLameExeIsTakenAsItIs) {
    folder.write("German.ini", "[INFO]\n");
    ::mkdir(folder.file("help").c_str(), 0755);
    folder.write("help/manual.chm", "");
    // LangFile is kept only when its file exists; HelpFile keeps only the last name of a
    // Windows-style path and looks it up in the environment's help folder; LameExe is not checked.
    const ProgramSettings s = load("[MAIN]\nLangFile=" + folder.file("German.ini") +
                                   "\nHelpFile=C:\\docs\\manual.chm\nLameExe=/missing/lame\n");
    EXPECT_EQ(s.LangFile, folder.file("German.ini"));
    EXPECT_EQ(s.HelpFile, folder.file("help/manual.chm"));
    EXPECT_EQ(s.LameExe, "/missing/lame");
    // A missing language file gives an empty LangFile, and a help name not found in the help
    // folder falls back to help/Bvn.chm.
    const ProgramSettings t = load("[MAIN]\nLangFile=/missing.ini\nHelpFile=/x/gone.chm\n");
    EXPECT_TRUE(t.LangFile.empty());
    EXPECT_EQ(t.HelpFile, folder.file("help/Bvn.chm"));
}

TEST_F(ProgramSettingsTest, NonIntegerValuesReadAsDefaults) {
    // A word reads as the key's default, true for chRemoveFromList; 2 counts as true; a width that
    // is not a number comes out as the 474 floor, not the first-start 640.
    const ProgramSettings s = load("[MAIN]\nchRemoveFromList=yes\nchClose=2\nWidth=wide\n");
    EXPECT_TRUE(s.chRemoveFromList);
    EXPECT_TRUE(s.chClose);
    EXPECT_EQ(s.Width, 474);
}

TEST_F(ProgramSettingsTest, SaveWritesKeysInOrderAndNeverTheHiddenOnes) {
    folder.write("lame", "");
    folder.write("English.ini", "");
    ProgramSettings s;
    s.LameExe = folder.file("lame");
    s.LangFile = folder.file("English.ini");
    s.ExpertMode = true;
    s.Left = 10;
    s.Top = 20;
    s.Width = 617;
    s.Height = 675;
    s.OutDir = "/out";
    s.bAutoCloseProgressWindow = false;
    IniFile ini(folder.file("new.ini"));
    // HelpFile, bAutoCloseProgressWindow and bSaveErrorLog never appear; LameExe and LangFile are
    // written here because both files exist.
    s.save(ini);
    EXPECT_EQ(TempFolder::read(folder.file("new.ini")),
              "[MAIN]\nLameExe=" + folder.file("lame") +
                  "\nMode=Expert\nMaximized=0\nLeft=10\nTop=20\nWidth=617\nHeight=675\n"
                  "rbOutIn=1\nrbUseBelow=0\nOutDir=/out\nchDeleteInput=0\nchRemoveFromList=1\n"
                  "chOverwrite=0\nchSkipExisting=0\nchKeepFolders=1\nchNamesFromTags=0\n"
                  "NamePattern=<artist>/<album>/<track> - <title>\nchSafeNames=0\nchClose=0\n"
                  "TAG_Save=1\n"
                  "TAG_AddEncoderInfo=1\nTAG_AutoNumbering=1\nTAG_FromSource=1\nLangFile=" +
                  folder.file("English.ini") + "\nProgressInNewWindow=1\nParallelJobs=0\n");
}

TEST_F(ProgramSettingsTest, SaveLeavesKeysItMayNotWrite) {
    // save must leave every stored key here alone: LameExe and LangFile point at missing files,
    // geometry is skipped while Maximized is set, bSaveErrorLog is never written, and the other
    // section stays as it is.
    const std::string before = "[MAIN]\nLameExe=/stored/lame\nLeft=33\nLangFile=/stored.ini\n"
                               "bSaveErrorLog=0\n[OTHER]\nx=1\n";
    folder.write("s.ini", before);
    ProgramSettings s;
    s.LameExe = "/missing/lame";
    s.LangFile = "/missing.ini";
    s.Maximized = true;
    s.Left = 99;
    IniFile ini(folder.file("s.ini"));
    s.save(ini);
    EXPECT_EQ(ini.readString("MAIN", "LameExe", ""), "/stored/lame");
    EXPECT_EQ(ini.readString("MAIN", "LangFile", ""), "/stored.ini");
    EXPECT_EQ(ini.readInteger("MAIN", "Left", 0), 33);
    EXPECT_TRUE(ini.readBool("MAIN", "Maximized", false));
    EXPECT_FALSE(ini.readBool("MAIN", "bSaveErrorLog", true));
    EXPECT_EQ(ini.readString("OTHER", "x", ""), "1");
}

TEST_F(ProgramSettingsTest, SaveRoundTrips) {
    ProgramSettings s;
    s.ExpertMode = true;
    s.Width = 800;
    s.Height = 700;
    s.Left = 100;
    s.Top = 50;
    s.rbOutIn = false;
    s.rbUseBelow = true;
    s.OutDir = "/music out";
    s.chDeleteInput = s.chOverwrite = s.chClose = true;
    s.chRemoveFromList = false;
    s.TAG_AutoNumbering = false;
    s.TAG_FromSource = false;
    s.ProgressInNewWindow = false;
    s.ParallelJobs = 3;
    s.chKeepFolders = false;
    s.chNamesFromTags = true;
    s.NamePattern = "<year>/<title>";
    s.chSafeNames = true;
    IniFile ini(folder.file("r.ini"));
    s.save(ini);
    // Loading the saved file with a default current gives back every changed field, including the
    // space in OutDir.
    const ProgramSettings r = ProgramSettings::load(ini, ProgramSettings{}, environment);
    EXPECT_TRUE(r.ExpertMode);
    EXPECT_EQ(r.Width, 800);
    EXPECT_EQ(r.Height, 700);
    EXPECT_EQ(r.Left, 100);
    EXPECT_EQ(r.Top, 50);
    EXPECT_FALSE(r.rbOutIn);
    EXPECT_TRUE(r.rbUseBelow);
    EXPECT_EQ(r.OutDir, "/music out");
    EXPECT_TRUE(r.chDeleteInput && r.chOverwrite && r.chClose);
    EXPECT_FALSE(r.chRemoveFromList);
    EXPECT_FALSE(r.TAG_AutoNumbering);
    EXPECT_FALSE(r.TAG_FromSource);
    EXPECT_FALSE(r.ProgressInNewWindow);
    EXPECT_EQ(r.ParallelJobs, 3);
    EXPECT_FALSE(r.chKeepFolders);
    EXPECT_TRUE(r.chNamesFromTags);
    EXPECT_EQ(r.NamePattern, "<year>/<title>");
    EXPECT_TRUE(r.chSafeNames);
    // Skipping is checked on its own because the file holding both keys set would read as
    // overwrite.
    s.chOverwrite = false;
    s.chSkipExisting = true;
    s.save(ini);
    EXPECT_TRUE(ProgramSettings::load(ini, ProgramSettings{}, environment).chSkipExisting);
}

TEST_F(ProgramSettingsTest, UnwritableFileRaisesUnableToWrite) {
    ::mkdir(folder.file("ro").c_str(), 0555);
    ::chmod(folder.path().c_str(), 0755);
    // Root writes everywhere: the save runs in a child that is not root.
    const std::string message = RunUnprivileged([this] {
        // The ro folder is 0555 and the test folder is opened to 0755, so a non-root child can
        // reach ro but cannot create a file in it.
        IniFile ini(folder.file("ro/s.ini"));
        try {
            ProgramSettings().save(ini);
        } catch (const IniWriteError& error) {
            // The message is the lambda's result so the parent process can compare it; when
            // nothing is thrown, the "no error" text fails the check.
            return std::string(error.what());
        }
        return std::string("no error");
    });
    EXPECT_EQ(message, "Unable to write to " + folder.file("ro/s.ini"));
}

// All keys go to the file with one rename, so a failure never leaves old and new keys
// mixed; the folder sees the new file arrive once.
TEST_F(ProgramSettingsTest, SaveReplacesTheFileOnce) {
    const std::string path = folder.write("s.ini", "[MAIN]\nMode=Simple\n[OTHER]\nx=1\n");
    // A non-blocking inotify watch on the folder counts files created in it and files renamed into
    // it during save.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.path().c_str(), IN_MOVED_TO | IN_CREATE), 0);
    ProgramSettings s;
    s.ExpertMode = true;
    IniFile ini(path);
    s.save(ini);
    int renames = 0, created = 0;
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    // read returns -1 once no events are queued, because the descriptor is non-blocking; each
    // event is a header followed by len bytes of name, so the walk steps past both.
    while ((length = ::read(watch, buffer, sizeof buffer)) > 0)
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            renames += (event->mask & IN_MOVED_TO) != 0;
            created += (event->mask & IN_CREATE) != 0;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(created, 1); // the one temporary file
    EXPECT_EQ(IniFile(path).readString("MAIN", "Mode", ""), "Expert");
    // ParallelJobs 0 comes from the in-memory settings, not from the Mode=Simple file that lacked
    // the key.
    EXPECT_EQ(IniFile(path).readString("MAIN", "ParallelJobs", ""), "0");
}

// A read-only file is its owner's choice, for root too; a file that could not be read would
// lose what it holds. Both are left as they are, and the reason names the file.
TEST_F(ProgramSettingsTest, FilesToKeepAsTheyAre) {
    const std::string plain = folder.write("plain.ini", "[MAIN]\n");
    const std::string readOnly = folder.write("ro.ini", "[MAIN]\n");
    ::chmod(readOnly.c_str(), 0444);
    const std::string huge = folder.write("huge.ini", "[MAIN]\n");
    // truncate makes the file one byte larger than IniFile::MaxFileSize without writing any
    // content.
    ASSERT_EQ(::truncate(huge.c_str(), IniFile::MaxFileSize + 1), 0);
    ::mkdir(folder.file("folder.ini").c_str(), 0755);
    const std::pair<std::string, std::string> cases[] = {
        {plain, ""},
        {folder.file("missing.ini"), ""},
        {readOnly, "is read-only"},
        {huge, "is larger than"},
        {folder.file("folder.ini"), "is not a regular file"},
    };
    // Files that can be written give an empty reason; for the others the reason must hold the
    // quoted path followed by the cause.
    for (const auto& [path, reason] : cases) {
        const std::string found = ProgramSettings::reasonToKeep(IniFile(path));
        if (reason.empty())
            EXPECT_EQ(found, "") << path;
        else
            EXPECT_NE(found.find("\"" + path + "\" " + reason), std::string::npos) << found;
    }
    // Mode 0220 lets the owner write but not read; root could still read it, so the check runs
    // unprivileged and the folder is opened to 0755 for that process.
    const std::string denied = folder.write("denied.ini", "[MAIN]\n");
    ::chmod(denied.c_str(), 0220);
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_NE(RunUnprivileged([&denied] {
                  return ProgramSettings::reasonToKeep(IniFile(denied));
              }).find("cannot be read"),
              std::string::npos);
}

TEST_F(ProgramSettingsTest, RestoreDefaultsLeavesModeGeometryFolderAndLanguage) {
    ProgramSettings s;
    s.ExpertMode = true;
    s.Width = 999;
    s.OutDir = "/keep";
    s.LangFile = "/keep.ini";
    s.rbOutIn = false;
    s.rbUseBelow = true;
    s.chDeleteInput = s.chOverwrite = s.chClose = true;
    s.chRemoveFromList = s.TAG_Save = s.TAG_FromSource = s.ProgressInNewWindow = false;
    s.LameExe = "/opt/lame";
    s.bSaveErrorLog = false;
    s.ParallelJobs = 4;
    s.chKeepFolders = false;
    s.chNamesFromTags = true;
    s.NamePattern = "<title>";
    s.chSafeNames = true;
    // The name pattern and the hidden bSaveErrorLog also survive, while LameExe goes back to plain
    // "lame".
    s.restoreDefaults();
    EXPECT_EQ(s.ParallelJobs, 0);
    EXPECT_TRUE(s.chKeepFolders);
    EXPECT_FALSE(s.chNamesFromTags || s.chSafeNames);
    EXPECT_EQ(s.NamePattern, "<title>"); // a text typed, like the output folder
    EXPECT_TRUE(s.rbOutIn);
    EXPECT_FALSE(s.rbUseBelow);
    EXPECT_FALSE(s.chDeleteInput || s.chOverwrite || s.chClose);
    EXPECT_TRUE(s.chRemoveFromList && s.TAG_Save && s.TAG_FromSource && s.ProgressInNewWindow);
    EXPECT_EQ(s.LameExe, "lame");
    EXPECT_TRUE(s.ExpertMode);
    EXPECT_EQ(s.Width, 999);
    EXPECT_EQ(s.OutDir, "/keep");
    EXPECT_EQ(s.LangFile, "/keep.ini");
    EXPECT_FALSE(s.bSaveErrorLog);
}

} // namespace
