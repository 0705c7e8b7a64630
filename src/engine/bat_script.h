#pragma once

#include "engine/output_plan.h"
#include "filelist/file_list_entry.h"
#include "i18n/caption_table.h"

#include <stdexcept>
#include <string>
#include <vector>

// Everything "Save BAT file..." writes, taken from the main window at the moment of saving.
struct ScriptInput {
    std::string lamePath;
    // The program's decoder, which the shell script pipes the kinds LAME cannot read
    // through.
    std::string decoderPath;
    std::string programFolder;
    // The parameter texts as the builders return them outside batch runs, that is with
    // " <input_file> <output_file>" at the end: for this system's encoder (the shell
    // script) and for a Windows build (the BAT script, which keeps "--priority").
    std::string encodingParams;
    std::string decodingParams;
    std::string windowsEncodingParams;
    std::string windowsDecodingParams;
    std::vector<FileListEntry> rows; // in list order; only selected rows are written
    // Where the outputs go and how they are named, as a run of the window plans them (its
    // output folder, folder tree, names from tags with tags, safe names).
    RunOptions options;
    OutputPlan::TagsOf tags; // the fields each file's tag gets
    // The batch file's comment for a file only the program's decoder reads; "%s" is the
    // file.
    std::string needsProgramNote = CaptionTable::defaultText("MAIN", "BatNeedsProgram");
};

// One encoder call of a script.
struct ScriptCall {
    bool encode = true;
    bool throughDecoder = false; // the decoder's WAV stream goes to the encoder
    std::string input;
    std::string output;
    // A folder below the output folder that the run would make for the output (a kept
    // folder tree, a name from tags); the shell script makes it first. Empty for none.
    std::string folder;
};

// The script that repeats a conversion of the selected rows without the program: a
// Windows batch file, or, when the chosen name ends in ".sh", a POSIX shell script.
// Unlike a conversion run by the program, a script has no " --nohist ", no re-encode
// mode, no overwrite question, no tag, never deletes an input, does not fall back to the
// input's folder when the output folder is empty and does not create the output folder.
// Otherwise its outputs are the ones the run plans (OutputPlan): folder trees and names
// from tags included; the shell script makes the folders below the output folder.
// The kinds only the program's decoder reads are piped through it in the shell script;
// the batch file, meant for Windows, names them in a comment line instead.
class BatScript {
public:
    static constexpr const char* PlaceholderPair = " <input_file> <output_file>";

    explicit BatScript(ScriptInput input);

    // Writes the script, replacing an existing file; raises ScriptWriteError on failure.
    void SaveBat(const std::string& path) const;

    std::string batText() const;
    std::string shellText() const;

    // The parameter text with the first placeholder pair removed.
    static std::string withoutPlaceholders(const std::string& params);
    static bool isShellScriptName(const std::string& path);

    std::vector<ScriptCall> calls() const;
    const ScriptInput& input() const { return m_input; }

private:
    // The output options of a run, as the script's input gives them.

    ScriptInput m_input;
};

class ScriptWriteError : public std::runtime_error {
public:
    explicit ScriptWriteError(const std::string& path);
};
