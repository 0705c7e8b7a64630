#pragma once

#include <functional>
#include <string>
#include <vector>

// The parsed command line.
struct TParamsRec {
    bool bBatchMode = false;  // "-b" or "-batch" anywhere on the command line
    bool bPreset = false;     // "-PRESET" name
    bool bPresetFile = false; // "-PF" or "-PRESET-FILE" file
    bool bLameParams = false; // "-LP", "-LAME-PARAMS" or "-LAME-PARAMETERS" text
    bool bFileOut = false;    // a batch output file was named
    bool bOverwrite = false;  // "-O" or "-OVERWRITE"
    std::string PresetName;
    std::string PresetFileName; // completed with ".ini" and the presets folder
    std::string LameParams;     // verbatim
    std::string FileIn;         // without a pair of quotes that wraps it whole
    std::string FileOut;        // without a pair of quotes that wraps it whole
};

// What parsing the command line does besides filling the record.
struct ParseParamsActions {
    std::string presetsFolder;
    // Loads a LAME settings file named with "-PF" that exists (in every run).
    std::function<void(const std::string& path)> loadLameSettings;
    // Hands a file name to the pending-file queue (interactive runs only): full paths of
    // file arguments, and the lines of ".lst" files unchanged.
    std::function<void(const std::string& name)> appendPending;
};

// Parses arguments 1..N of the command line. No argument is ever refused here: unknown
// switches of one dash are file arguments (words of two dashes end the program before it
// parses, see HelpAndVersion), which the file list refuses later when they do not exist.
// A file name (a file argument, the "-PF" name) wrapped whole in one pair of double
// quotes is the name inside them; every other double quote is part of the name.
TParamsRec ParseParams(const std::vector<std::string>& arguments,
                       const ParseParamsActions& actions);

// The names a second instance hands to the running one: those the running instance's own
// command line would queue (file and folder arguments, the lines of list files), in
// order, each made a full path against this instance's current folder, whose meaning the
// running instance does not share.
std::vector<std::string> HandOffNames(const std::vector<std::string>& arguments);

class LameSettingsModel;
class ProgramArguments;

// ParseParams of the running program: reads its command line (argument 0 is the program
// itself), loads a "-PF" file into settings and, in an interactive run, hands the files
// to the pending-file queue through appendPending; gives the record.
TParamsRec ParseProgramParams(const ProgramArguments& arguments, const std::string& presetsFolder,
                              LameSettingsModel& settings,
                              std::function<void(const std::string& name)> appendPending);

// Whether the argument is a switch that takes the next argument as its value ("-PRESET",
// "-PF", "-PRESET-FILE", "-LP", "-LAME-PARAMS", "-LAME-PARAMETERS", in any letter case).
bool SwitchTakesValue(const std::string& argument);

// A "-PF" name completed: ".ini" when it has no extension, and the presets folder in
// front when it has no folder part.
std::string CompletePresetFileName(const std::string& name, const std::string& presetsFolder);
