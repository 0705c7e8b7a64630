/*
 * Drives ParseParams over argument lists and checks the TParamsRec it returns, together with the
 * calls it makes back. Parse records every loadLameSettings path and every appendPending name in
 * call order, so a test can compare the whole sequence. The table covers batch runs: switches in
 * any case, values taken from the next argument, blank arguments, surrounding quotes and preset
 * file names completed against the presets folder. Further tests cover loading an existing preset
 * file, the names an interactive run queues, and CompletePresetFileName alone.
 */
#include "app/params_rec.h"

#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct Parse {
    explicit Parse(std::vector<std::string> arguments, std::string presetsFolder = "/presets") {
        ParseParamsActions actions;
        actions.presetsFolder = std::move(presetsFolder);
        actions.loadLameSettings = [this](const std::string& path) { loaded.push_back(path); };
        actions.appendPending = [this](const std::string& name) { pending.push_back(name); };
        record = ParseParams(arguments, actions);
    }
    TParamsRec record;
    std::vector<std::string> loaded;
    std::vector<std::string> pending;
};

TEST(ParseParams, WithoutArgumentsNothingIsSet) {
    Parse parse({});
    EXPECT_FALSE(parse.record.bBatchMode);
    EXPECT_FALSE(parse.record.bPreset || parse.record.bPresetFile || parse.record.bLameParams ||
                 parse.record.bOverwrite || parse.record.bFileOut);
    EXPECT_TRUE(parse.pending.empty());
}

TEST(ParseParams, BatchSwitchesAndValues) {
    // Each row gives the arguments and the expected fields. For example, "a.wav -batch b.wav
    // c.mp3" expects FileIn "b.wav" and FileOut "c.mp3".
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string fileIn, fileOut, presetName, presetFile, lameParams;
        bool preset, presetFileFlag, lameParamsFlag, overwrite;
    } cases[] = {
        {"one file", {"-b", "song.wav"}, "song.wav", "", "", "", "", false, false, false, false},
        {"three files: the first is ignored",
         {"a.wav", "-batch", "b.wav", "c.mp3"},
         "b.wav",
         "c.mp3",
         "",
         "",
         "",
         false,
         false,
         false,
         false},
        {"-PRESET last gives standard",
         {"-b", "x.wav", "-PRESET"},
         "x.wav",
         "",
         "standard",
         "",
         "",
         true,
         false,
         false,
         false},
        {"-PF last leaves the name empty",
         {"-b", "x.wav", "-pf"},
         "x.wav",
         "",
         "",
         "",
         "",
         false,
         true,
         false,
         false},
        {"-LP last leaves the text empty",
         {"-B", "x.wav", "-Lame-Parameters"},
         "x.wav",
         "",
         "",
         "",
         "",
         false,
         false,
         true,
         false},
        {"a value is consumed even if it looks like a switch",
         {"-PRESET", "-b", "song.wav"},
         "song.wav",
         "",
         "-b",
         "",
         "",
         true,
         false,
         false,
         false},
        {"switches in any case, values keep theirs",
         {"-BaTcH", "-preset", "Extreme", "-lame-params", "-V 2 -Q", "-overwrite", "In.WAV"},
         "In.WAV",
         "",
         "Extreme",
         "",
         "-V 2 -Q",
         true,
         false,
         true,
         true},
        {"blank arguments are dropped",
         {"-b", "x.wav", "  ", "", "y.mp3"},
         "x.wav",
         "y.mp3",
         "",
         "",
         "",
         false,
         false,
         false,
         false},
        {"one pair of quotes around a whole name is removed",
         {"-b", "\"in put.flac\"", "\"out.mp3\"", "-PF", "\"Radio\""},
         "in put.flac",
         "out.mp3",
         "",
         "/presets/Radio.ini",
         "",
         false,
         true,
         false,
         false},
        {"other quotes are part of the name",
         {"-b", "a\"b\".wav", "\"\"x.mp3\"\"", "\"only-leading.mp3"},
         "\"x.mp3\"",
         "\"only-leading.mp3",
         "",
         "",
         "",
         false,
         false,
         false,
         false},
        {"quotes around nothing are no name",
         {"-b", "x.wav", "\"\"", "\" \""},
         "x.wav",
         "",
         "",
         "",
         "",
         false,
         false,
         false,
         false},
        {"unknown switches are file arguments",
         {"-b", "--weird", "x.wav"},
         "--weird",
         "x.wav",
         "",
         "",
         "",
         false,
         false,
         false,
         false},
        {"-PF named file",
         {"-b", "-PF", "Radio", "x.wav"},
         "x.wav",
         "",
         "",
         "/presets/Radio.ini",
         "",
         false,
         true,
         false,
         false},
        {"-PRESET-FILE with a folder keeps it",
         {"-b", "-PRESET-FILE", "/p/my.set", "x.wav"},
         "x.wav",
         "",
         "",
         "/p/my.set",
         "",
         false,
         true,
         false,
         false},
        {"-PF relative with folder",
         {"-b", "-PF", "sub/r", "x.wav"},
         "x.wav",
         "",
         "",
         "sub/r.ini",
         "",
         false,
         true,
         false,
         false},
    };
    // Every row expects bBatchMode. This includes the row where -b follows -PRESET and is taken as
    // the preset name, so batch mode does not depend on the switch being read as a switch.
    for (const auto& c : cases) {
        Parse parse(c.arguments);
        const TParamsRec& r = parse.record;
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(r.bBatchMode);
        EXPECT_EQ(r.FileIn, c.fileIn);
        EXPECT_EQ(r.FileOut, c.fileOut);
        // bFileOut must agree with whether an output name was found at all.
        EXPECT_EQ(r.bFileOut, !c.fileOut.empty());
        EXPECT_EQ(r.PresetName, c.presetName);
        EXPECT_EQ(r.PresetFileName, c.presetFile);
        EXPECT_EQ(r.LameParams, c.lameParams);
        EXPECT_EQ(r.bPreset, c.preset);
        EXPECT_EQ(r.bPresetFile, c.presetFileFlag);
        EXPECT_EQ(r.bLameParams, c.lameParamsFlag);
        EXPECT_EQ(r.bOverwrite, c.overwrite);
        EXPECT_TRUE(parse.pending.empty()); // batch runs queue nothing
    }
}

TEST(ParseParams, BatchSwitchIsNotAPrefixMatch) {
    // The batch switch must match whole; "-bx" does not count as -b followed by other text.
    EXPECT_FALSE(Parse({"-bx", "song.wav"}).record.bBatchMode);
}

// An existing preset file is loaded while the arguments are parsed, in batch and interactive runs
// alike. "Radio" gains ".ini" under the folder, while "Radio.ini" already has an extension. A
// missing file is not loaded, yet bPresetFile is still set.
TEST(ParseParams, PresetFileIsLoadedAtOnceWhenItExists) {
    TempFolder presets;
    presets.write("Radio.ini", "[GENERAL]\n");
    Parse batch({"-b", "-PF", "Radio", "x.wav"}, presets.path());
    EXPECT_EQ(batch.loaded, std::vector<std::string>{presets.file("Radio.ini")});
    Parse interactive({"-PF", "Radio.ini"}, presets.path());
    EXPECT_EQ(interactive.loaded, std::vector<std::string>{presets.file("Radio.ini")});
    EXPECT_TRUE(interactive.pending.empty());
    Parse missing({"-b", "-PF", "Missing", "x.wav"}, presets.path());
    EXPECT_TRUE(missing.loaded.empty());
    EXPECT_TRUE(missing.record.bPresetFile);
}

// The pending queue gets file names made absolute against the working folder, with "sub/../c.wav"
// reduced to here/c.wav. Each line of songs.LST is queued as written, without its CR LF ending.
// The list file that does not exist adds nothing.
TEST(ParseParams, InteractiveRunQueuesFullPathsAndListFileLines) {
    TempFolder folder;
    folder.write("songs.LST", "relative.wav\r\n/abs/b.mp3\r\n");
    const auto previous = std::filesystem::current_path();
    // Relative names must resolve inside the temporary folder; the old working folder is put back
    // before the checks.
    std::filesystem::current_path(folder.path());
    Parse parse(
        {"a.wav", "-O", "-PRESET", "x", "-LP", "-V 0", "songs.LST", "missing.lst", "sub/../c.wav"});
    std::filesystem::current_path(previous);
    // canonical resolves symbolic links in the temporary folder's path, as the system does when it
    // reports the working folder the parse saw.
    const std::string here = std::filesystem::canonical(folder.path()).string();
    EXPECT_EQ(parse.pending, (std::vector<std::string>{here + "/a.wav", "relative.wav",
                                                       "/abs/b.mp3", here + "/c.wav"}));
    EXPECT_FALSE(parse.record.bBatchMode);
    EXPECT_TRUE(parse.record.bOverwrite);
    EXPECT_EQ(parse.record.PresetName, "x");
    EXPECT_EQ(parse.record.LameParams, "-V 0");
    // FileIn stays empty because, outside batch mode, files go to the queue.
    EXPECT_EQ(parse.record.FileIn, "");
}

TEST(ParseParams, CompletePresetFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"standard", "/p/standard.ini"},
        {"my.set", "/p/my.set"},
        {"/x/y", "/x/y.ini"},
        {"a.b/c", "a.b/c.ini"},
    };
    // A name without an extension gets ".ini". A name without a slash goes under the folder, while
    // one with a slash stays where it is; "a.b/c" shows that a dot in the folder part is no
    // extension.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(CompletePresetFileName(name, "/p"), expected) << name;
}

} // namespace
