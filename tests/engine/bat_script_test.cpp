/*
 * Checks how BatScript turns a list of rows and output options into a Windows batch file and a
 * POSIX shell script that call the encoder once per selected row. Each case builds a ScriptInput,
 * usually from twoRows, changes rows or options, and compares batText, shellText or the output
 * paths of calls() with the exact text expected. The batch form sets the Windows parameters once
 * as variables and follows each call with a pause. The shell form quotes every word and pipes the
 * kinds the encoder cannot read from the decoder. The last test saves a shell script and runs it
 * with the real encoder on hostile file names, then looks for any file a name could have created
 * by running.
 */
#include "engine/bat_script.h"
#include "engine/shell_script.h"
#include "filelist/file_kinds.h"
#include "source_file_writer.h"
#include "tagging/tag_fields.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

// The kind comes from the extension through KindOf, so each row's name picks its call: in these
// tests ".wav" rows are encoded to ".mp3" and ".mp3" rows are decoded to ".wav".
FileListEntry row(const std::string& directory, const std::string& fileName, bool selected = true) {
    FileListEntry entry;
    entry.Kind = KindOf(fileName);
    entry.FileName = fileName;
    entry.Directory = directory;
    entry.Selected = selected;
    return entry;
}

// Encode and Decode feed the shell script; the batch file uses the Windows pair, with its
// placeholders removed, as Head shows.
const std::string Encode = "-b 128 -q 2 <input_file> <output_file>";
const std::string Decode = "--decode <input_file> <output_file>";
// The BAT script is for a Windows build of the encoder, which takes "--priority".
const std::string WindowsEncode = "-b 128 -q 2 --priority 1 <input_file> <output_file>";
const std::string WindowsDecode = "--decode --priority 1 <input_file> <output_file>";

// An absolute encoder path, one row to encode and one row to decode, all beside each other in
// "/music".
ScriptInput twoRows() {
    ScriptInput input;
    input.lamePath = "/opt/lame/lame";
    input.programFolder = "/opt/brevlin";
    input.encodingParams = Encode;
    input.decodingParams = Decode;
    input.windowsEncodingParams = WindowsEncode;
    input.windowsDecodingParams = WindowsDecode;
    input.rows = {row("/music", "a.wav"), row("/music", "b.mp3")};
    return input;
}

// CRLF line ends throughout; the parameters are set once without their placeholders, and the
// encoder path is quoted as it was given.
const std::string Head = "@echo off\r\n"
                         "set DecodeParams=--decode --priority 1\r\n"
                         "set EncodeParams=-b 128 -q 2 --priority 1\r\n"
                         "set LameExe=\"/opt/lame/lame\"\r\n"
                         "\r\n";

// Each call quotes both paths and is followed by a blank line and a pause, so the batch file stops
// after every conversion.
std::string callLine(const std::string& params, const std::string& in, const std::string& out) {
    return "%LameExe% " + params + " \"" + in + "\" \"" + out + "\"\r\n\r\npause\r\n";
}

} // namespace

// An output folder loses one trailing "/" or "/.", and surrounding blanks are trimmed; an empty
// folder with output beside the input off yields paths under "/" (for example "/a.mp3").
TEST(BatScript, WritesTheBatchFileLineByLine) {
    struct Case {
        const char* name;
        bool outputToInputFolder;
        std::string outputFolder;
        std::string expectedCalls;
    };
    const Case cases[] = {
        {"output beside the input", true, "",
         callLine("%EncodeParams%", "/music/a.wav", "/music/a.mp3") +
             callLine("%DecodeParams%", "/music/b.mp3", "/music/b.wav")},
        {"trailing slash dropped once", false, "/out/",
         callLine("%EncodeParams%", "/music/a.wav", "/out/a.mp3") +
             callLine("%DecodeParams%", "/music/b.mp3", "/out/b.wav")},
        {"trailing /. dropped", false, "/out/.",
         callLine("%EncodeParams%", "/music/a.wav", "/out/a.mp3") +
             callLine("%DecodeParams%", "/music/b.mp3", "/out/b.wav")},
        {"blanks trimmed", false, "  /out  ",
         callLine("%EncodeParams%", "/music/a.wav", "/out/a.mp3") +
             callLine("%DecodeParams%", "/music/b.mp3", "/out/b.wav")},
        {"empty folder means the root folder", false, "",
         callLine("%EncodeParams%", "/music/a.wav", "/a.mp3") +
             callLine("%DecodeParams%", "/music/b.mp3", "/b.wav")},
    };
    for (const auto& c : cases) {
        ScriptInput input = twoRows();
        input.options.outputBesideInput = c.outputToInputFolder;
        input.options.outputFolder = c.outputFolder;
        // Nothing follows the last call, so any extra text fails the comparison.
        EXPECT_EQ(BatScript(input).batText(), Head + c.expectedCalls) << c.name;
    }
}

// The script writes the files a run would: folder trees kept, names made from tags.
TEST(BatScript, NamesTheOutputsARunWrites) {
    // With the folder tree kept, rows in "/m/A" and "/m/B" keep their last folder under "/out", so
    // the two "1.wav" rows do not collide.
    ScriptInput input = twoRows();
    input.rows = {row("/m/A", "1.wav"), row("/m/B", "1.wav"), row("/m/B", "2.mp3")};
    input.options.outputBesideInput = false;
    input.options.outputFolder = "/out/";
    input.options.keepFolders = true;
    // BatScript is rebuilt on each call, so the option changes made below are picked up; only the
    // output of each ScriptCall is compared.
    const auto outputs = [&input] {
        std::vector<std::string> result;
        for (const ScriptCall& call : BatScript(input).calls())
            result.push_back(call.output);
        return result;
    };
    EXPECT_EQ(outputs(),
              (std::vector<std::string>{"/out/A/1.mp3", "/out/B/1.mp3", "/out/B/2.wav"}));

    // Tags rename only the encoded outputs: the decoded "2.mp3" row stays "/out/B/2.wav", and the
    // track numbers 01 and 02 count the tagged rows.
    input.options.namesFromTags = true;
    input.options.namePattern = "<artist> - <track>";
    input.tags = [](const TTagRec& source, const std::string& placeholderPath, int fileNo,
                    int fileCount) {
        TTagRec typed;
        typed.Artist = "X";
        return TagFields::FileTags(typed, source, placeholderPath, true, fileNo, fileCount);
    };
    EXPECT_EQ(outputs(),
              (std::vector<std::string>{"/out/A/X - 01.mp3", "/out/B/X - 02.mp3", "/out/B/2.wav"}));
    // A "/" in the pattern makes a folder, and that folder takes the place of the kept tree,
    // giving "/out/X/01.mp3" rather than a path under "A".
    input.options.namePattern = "<artist>/<track>";
    EXPECT_EQ(outputs(),
              (std::vector<std::string>{"/out/X/01.mp3", "/out/X/02.mp3", "/out/B/2.wav"}));
    // Safe names change the names from tags only, as in a run.
    input.options.namePattern = "<artist>: <track>?/<track>";
    // "<artist>: <track>?" becomes "X_ 01_", so ':' and '?' turn into '_', while the pattern's "/"
    // still splits off the folder.
    input.options.safeNames = true;
    EXPECT_EQ(outputs(), (std::vector<std::string>{"/out/X_ 01_/01.mp3", "/out/X_ 02_/02.mp3",
                                                   "/out/B/2.wav"}));
}

// Rows 1 and 3 are unselected and vanish. Row 4, with no folder, gets "/4.raw" and "/4.mp3".
// Extensions match in any case, so "5.MPG" is decoded while "6.PCM" and "8.OGG" are encoded.
TEST(BatScript, LeavesOutUnselectedRowsAndKeepsListOrder) {
    ScriptInput input = twoRows();
    input.rows = {row("/m", "1.wav", false), row("/m", "2.aiff"), row("/m", "3.mp2", false),
                  row("", "4.raw"),          row("/m", "5.MPG"),  row("/m", "6.PCM"),
                  row("/m", "7.flac"),       row("/m", "8.OGG")};
    EXPECT_EQ(BatScript(input).batText(), Head +
                                              callLine("%EncodeParams%", "/m/2.aiff", "/m/2.mp3") +
                                              callLine("%EncodeParams%", "/4.raw", "/4.mp3") +
                                              callLine("%DecodeParams%", "/m/5.MPG", "/m/5.wav") +
                                              callLine("%EncodeParams%", "/m/6.PCM", "/m/6.mp3") +
                                              callLine("%EncodeParams%", "/m/7.flac", "/m/7.mp3") +
                                              callLine("%EncodeParams%", "/m/8.OGG", "/m/8.mp3"));
    // With no rows, only the head remains.
    input.rows.clear();
    EXPECT_EQ(BatScript(input).batText(), Head);
}

// The kinds only the program's decoder reads are no call of the batch file, which is for
// Windows: a comment line names each.
TEST(BatScript, KindsOnlyTheDecoderReadsBecomeCommentLines) {
    // A decoder-only kind gets a "rem" line and a blank line, with no pause. The unselected
    // "3.WMA" leaves no line at all, and ".opus" goes to the encoder directly.
    ScriptInput input = twoRows();
    input.rows = {row("/m", "1.m4a"), row("/m", "2.wav"), row("/m", "3.WMA", false),
                  row("/m", "4.wv"), row("/m", "5.opus")};
    EXPECT_EQ(BatScript(input).batText(),
              Head +
                  "rem File \"/m/1.m4a\" needs Brevlin itself: LAME cannot read this kind of "
                  "file\r\n\r\n" +
                  callLine("%EncodeParams%", "/m/2.wav", "/m/2.mp3") +
                  "rem File \"/m/4.wv\" needs Brevlin itself: LAME cannot read this kind of "
                  "file\r\n\r\n" +
                  callLine("%EncodeParams%", "/m/5.opus", "/m/5.mp3"));
}

TEST(BatScript, RemovesOnlyTheFirstPlaceholderPair) {
    // The pair is removed together with its leading blank.
    EXPECT_EQ(BatScript::withoutPlaceholders("-V 2 <input_file> <output_file>"), "-V 2");
    // The first " <input_file> <output_file>" goes and the second stays, so "a" and "b" end up
    // joined by a single blank.
    EXPECT_EQ(
        BatScript::withoutPlaceholders("a <input_file> <output_file> b <input_file> <output_file>"),
        "a b <input_file> <output_file>");
    EXPECT_EQ(BatScript::withoutPlaceholders("-V 2"), "-V 2");
    // Without its leading blank the pair is not the pair the builders append.
    EXPECT_EQ(BatScript::withoutPlaceholders("<input_file> <output_file>"),
              "<input_file> <output_file>");
}

// A name without a folder is resolved against programFolder in the batch file, where
// "/opt/brevlin/lame" is expected.
TEST(BatScript, ABareEncoderNameMeansTheCopyInTheProgramFolder) {
    ScriptInput input = twoRows();
    input.lamePath = "lame";
    input.rows.clear();
    EXPECT_NE(BatScript(input).batText().find("set LameExe=\"/opt/brevlin/lame\"\r\n"),
              std::string::npos);
}

// The path bytes go into the batch text unchanged, with no conversion of characters outside ASCII.
TEST(BatScript, PathsOutsideAsciiAreWrittenAsTheyAre) {
    ScriptInput input = twoRows();
    input.rows = {row("/musik/Größe", "Überall ça.wav")};
    EXPECT_EQ(BatScript(input).batText(),
              Head + callLine("%EncodeParams%", "/musik/Größe/Überall ça.wav",
                              "/musik/Größe/Überall ça.mp3"));
}

TEST(BatScript, SaveBatReplacesTheFileAndPicksTheFormByTheName) {
    TempFolder folder;
    const BatScript script(twoRows());
    // The old content is longer than the new text, so an exact match shows that the file was
    // truncated and not overwritten in place.
    const std::string bat = folder.write("convert.bat", "old content that is longer than the new");
    script.SaveBat(bat);
    EXPECT_EQ(TempFolder::read(bat), script.batText());

    // A ".sh" name in any case gets the shell text and the owner's execute bit.
    for (const char* name : {"convert.sh", "CONVERT.SH"}) {
        script.SaveBat(folder.file(name));
        EXPECT_EQ(TempFolder::read(folder.file(name)), script.shellText()) << name;
        EXPECT_NE(std::filesystem::status(folder.file(name)).permissions() &
                      std::filesystem::perms::owner_exec,
                  std::filesystem::perms::none);
    }
    // Saving into a folder that does not exist throws ScriptWriteError.
    EXPECT_THROW(script.SaveBat(folder.file("missing/convert.bat")), ScriptWriteError);
}

// Every word is single-quoted, and a quote inside a word is written as '\'' ; the double-quoted
// "It's mine" stays one word. The bare "lame" stays bare here, unlike in the batch file.
TEST(ShellScript, WritesOneQuotedCallPerSelectedRow) {
    ScriptInput input = twoRows();
    input.lamePath = "lame";
    input.encodingParams = "-b 128 --tt \"It's mine\" <input_file> <output_file>";
    input.rows.push_back(row("/music", "-c.wav", false));
    // The "$(d)" name is single-quoted, so the shell never expands it.
    input.rows.push_back(row("", "$(d).wav"));
    EXPECT_EQ(BatScript(input).shellText(),
              "#!/bin/sh\n"
              "# Converts the files that were selected in Brevlin, with the LAME settings of "
              "that moment.\n"
              "LameExe='lame'\n"
              "\n"
              "\"$LameExe\" '-b' '128' '--tt' 'It'\\''s mine' '/music/a.wav' '/music/a.mp3'\n"
              "\"$LameExe\" '--decode' '/music/b.mp3' '/music/b.wav'\n"
              "\"$LameExe\" '-b' '128' '--tt' 'It'\\''s mine' '/$(d).wav' '/$(d).mp3'\n");
    // An empty word still becomes one word, "''".
    EXPECT_EQ(ShellScript::quote(""), "''");
}

// The kinds the encoder cannot read are piped from the decoder, quoted like every word;
// a script without them names no decoder.
TEST(ShellScript, PipesTheKindsOnlyTheDecoderReadsFromIt) {
    // A space and a quote in the decoder path and the names, and a name starting with "-", all
    // stay single words.
    ScriptInput input = twoRows();
    input.lamePath = "lame";
    input.decoderPath = "/opt/my brevlin/brevlin-decode";
    input.rows = {row("/m", "it's.m4a"), row("", "-x.wma"), row("/m", "c.opus")};
    // The decoder writes to the pipe and the encoder reads "/dev/stdin" with the encoding
    // parameters; ".opus" is not piped.
    EXPECT_EQ(BatScript(input).shellText(),
              "#!/bin/sh\n"
              "# Converts the files that were selected in Brevlin, with the LAME settings of "
              "that moment.\n"
              "LameExe='lame'\n"
              "DecodeExe='/opt/my brevlin/brevlin-decode'\n"
              "\n"
              "\"$DecodeExe\" '/m/it'\\''s.m4a' | \"$LameExe\" '-b' '128' '-q' '2' '/dev/stdin' "
              "'/m/it'\\''s.mp3'\n"
              "\"$DecodeExe\" '/-x.wma' | \"$LameExe\" '-b' '128' '-q' '2' '/dev/stdin' '/-x.mp3'\n"
              "\"$LameExe\" '-b' '128' '-q' '2' '/m/c.opus' '/m/c.mp3'\n");
    // With no decoder-only row, the DecodeExe line is left out.
    input.rows = {row("/m", "c.opus")};
    EXPECT_EQ(BatScript(input).shellText().find("DecodeExe"), std::string::npos);
}

// The exported shell script runs with the real encoder on files whose names try every
// trick on the shell and on the encoder's switch parser; the files are converted and
// nothing else runs.
TEST(ShellScript, ConvertsFilesWithHostileNamesAndRunsNothingElse) {
    // The music folder name itself carries command substitutions, so every path in the script does
    // too.
    TempFolder folder;
    const std::string music = folder.file("in $(touch HACKED1) `touch HACKED2`");
    std::filesystem::create_directory(music);
    // Each name tries one way out of quoting or onto the encoder's switches: a quote, "$()",
    // backticks, a semicolon, a newline, a leading "-V".
    const std::vector<std::string> names = {
        "it's.wav",      "$(touch HACKED3).wav",      "`touch HACKED4`.wav",
        "a b \"c\".wav", "$HOME;touch HACKED5.wav",   "line\nbreak.wav",
        "-V 0.wav",      "x' ; touch HACKED6 ; '.wav"};
    ScriptInput input;
    input.lamePath = "/usr/bin/lame";
    input.encodingParams = "--quiet -b 64 --tt \"Hostile Title\" <input_file> <output_file>";
    input.decodingParams = "--quiet --decode <input_file> <output_file>";
    for (const auto& name : names) {
        writeSineWav(music + "/" + name, 0.2);
        input.rows.push_back(row(music, name));
    }
    // One MPEG row to decode, into a folder given relative to the script's folder and
    // starting with "-".
    const std::string mp3Name = "-$(touch HACKED7).mp3";
    {
        writeSineWav(folder.file("seed.wav"), 0.2);
        // The real encoder makes a genuine MPEG file, so the row can really be decoded.
        QProcess lame;
        lame.start("/usr/bin/lame", {"--quiet", QString::fromStdString(folder.file("seed.wav")),
                                     QString::fromStdString(music + "/" + mp3Name)});
        ASSERT_TRUE(lame.waitForFinished(-1));
        ASSERT_EQ(lame.exitCode(), 0);
    }
    input.rows.push_back(row(music, mp3Name));
    // And one the encoder reads through the decoder.
    const std::string m4aName = "-it's $(touch HACKED8).m4a";
    writeSourceFile(folder.file("seed.wav"), music + "/" + m4aName, {});
    input.rows.push_back(row(music, m4aName));
    // The built decoder feeds the pipe for the ".m4a" row.
    input.decoderPath = BREVLIN_DECODER;

    const std::string script = folder.file("convert.sh");
    BatScript(input).SaveBat(script);
    QProcess shell;
    // The later runs' "-out/" is relative, so the working folder fixes where it resolves.
    shell.setWorkingDirectory(QString::fromStdString(folder.path()));
    shell.start("/bin/sh", {QString::fromStdString(script)});
    ASSERT_TRUE(shell.waitForFinished(-1));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    for (const auto& name : names) {
        // Each name ends in ".wav", so dropping four characters and adding ".mp3" gives the
        // output. Finding the title in the file shows that the "--tt" word reached the encoder
        // intact.
        const std::string mp3 = music + "/" + name.substr(0, name.size() - 4) + ".mp3";
        ASSERT_TRUE(std::filesystem::exists(mp3)) << name;
        EXPECT_NE(TempFolder::read(mp3).find("Hostile Title"), std::string::npos) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(music + "/-$(touch HACKED7).wav"));
    EXPECT_NE(TempFolder::read(music + "/-it's $(touch HACKED8).mp3").find("Hostile Title"),
              std::string::npos);
    // Any file named from "HACKED" would mean that part of a name was run as a command.
    std::set<std::string> stray;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind("HACKED", 0) == 0)
            stray.insert(entry.path().string());
    // Google Test evaluates the message only when the check fails, so the set is dereferenced only
    // when it holds a name.
    EXPECT_TRUE(stray.empty()) << *stray.begin();

    // The same script with an output folder that starts with "-", relative to where the
    // script runs.
    std::filesystem::create_directory(folder.file("-out"));
    input.options.outputBesideInput = false;
    // An output folder starting with "-" must reach the encoder as a path and not as a switch.
    input.options.outputFolder = "-out/";
    input.rows = {row(music, "it's.wav")};
    BatScript(input).SaveBat(script);
    shell.start("/bin/sh", {QString::fromStdString(script)});
    ASSERT_TRUE(shell.waitForFinished(-1));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_TRUE(std::filesystem::exists(folder.file("-out/it's.mp3")));

    // With the folder tree kept, the script makes the folders below the output folder.
    std::filesystem::create_directory(folder.file("-sub $(touch HACKED8)"));
    writeSineWav(folder.file("-sub $(touch HACKED8)/x.wav"), 0.2);
    // The rows' shared folder is the temporary folder, so each row keeps its own folder name under
    // "-out".
    input.options.keepFolders = true;
    input.rows.push_back(row(folder.file("-sub $(touch HACKED8)"), "x.wav"));
    BatScript(input).SaveBat(script);
    shell.start("/bin/sh", {QString::fromStdString(script)});
    ASSERT_TRUE(shell.waitForFinished(-1));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_TRUE(
        std::filesystem::exists(folder.file("-out/in $(touch HACKED1) `touch HACKED2`/it's.mp3")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("-out/-sub $(touch HACKED8)/x.mp3")));
    // This scan covers all three runs, including the folders the script made.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        EXPECT_NE(entry.path().filename().string().rfind("HACKED", 0), 0u) << entry.path();
}
