/*
 * Turns the program's arguments into a TParamsRec. Switches match any of their spellings
 * regardless of case, a switch's value is the next argument, and everything else is a file name.
 * In batch mode the last two names become input and output. Otherwise each name goes to
 * appendPending as a full path, and each .lst list file is replaced by its lines. HandOffNames and
 * ParseProgramParams both wrap ParseParams, each with its own actions.
 */
#include "app/params_rec.h"

#include "filelist/file_intake.h"
#include "settings/lame_settings_model.h"
#include "util/conversion_routines.h"
#include "util/program_arguments.h"

#include <QString>
#include <filesystem>

namespace {

using SwitchNames = std::vector<const char*>;
const SwitchNames BatchSwitch{"-B", "-BATCH"};
const SwitchNames OverwriteSwitch{"-O", "-OVERWRITE"};
const SwitchNames PresetSwitch{"-PRESET"};
const SwitchNames PresetFileSwitch{"-PF", "-PRESET-FILE"};
const SwitchNames LameParamsSwitch{"-LP", "-LAME-PARAMS", "-LAME-PARAMETERS"};

bool isSwitch(const std::string& argument, const SwitchNames& names) {
    // Compared as QString with Qt::CaseInsensitive, so "-preset", "-Preset" and "-PRESET" all
    // match.
    const QString text = QString::fromStdString(argument);
    for (const char* name : names)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isBlankOnly(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

bool hasFolderPart(const std::string& path) {
    return path.find('/') != std::string::npos;
}

bool hasExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    // A dot in a folder name does not count: "a.b/c" has no extension, while "a/c.mp3" has one.
    return dot != std::string::npos && (!hasFolderPart(path) || dot > path.rfind('/'));
}

std::string fullPath(const std::string& name) {
    std::error_code error;
    const auto path = std::filesystem::absolute(name, error);
    // On error the name comes back unchanged; otherwise "." and ".." parts are resolved lexically.
    return error ? name : path.lexically_normal().string();
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool isListFile(const std::string& path) {
    const auto dot = path.rfind('.');
    // isSwitch is reused for a case-insensitive extension test, so "list.LST" and "list.lst" both
    // qualify.
    return hasExtension(path) && isSwitch(path.substr(dot + 1), SwitchNames{"LST"});
}

void queueListFile(const std::string& path, const ParseParamsActions& actions) {
    std::vector<std::string> lines;
    try {
        lines = FileIntake::ReadListFile(path);
    } catch (const std::exception&) {
        return; // an unreadable list file is skipped without a message
    }
    for (const auto& line : lines)
        actions.appendPending(line);
}

} // namespace

bool SwitchTakesValue(const std::string& argument) {
    return isSwitch(argument, PresetSwitch) || isSwitch(argument, PresetFileSwitch) ||
           isSwitch(argument, LameParamsSwitch);
}

std::string CompletePresetFileName(const std::string& name, const std::string& presetsFolder) {
    std::string path = name;
    // "hq" becomes presetsFolder + "/hq.ini", "my/hq" becomes "my/hq.ini", and "hq.cfg" keeps its
    // extension but gets the folder.
    if (!hasExtension(path))
        path += ".ini";
    if (!hasFolderPart(path))
        path = presetsFolder + "/" + path;
    return path;
}

TParamsRec ParseParams(const std::vector<std::string>& arguments,
                       const ParseParamsActions& actions) {
    TParamsRec record;
    if (arguments.empty())
        return record;
    // An empty entry stands in front, where a full command line has its program path, so the list
    // has the same layout as the program's own arguments.
    std::vector<std::string> commandLine{std::string()};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    const ProgramArguments whole(commandLine);
    // Decided over all arguments before the loop, so the mode holds wherever the switch appears
    // among the names.
    record.bBatchMode = whole.IsParamPresent("-b") || whole.IsParamPresent("-batch");

    std::vector<std::string> remaining;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The next argument is taken as the value whatever it looks like, so in "-LP -B" the -B
        // becomes the LAME parameters.
        const bool hasValue = i + 1 < arguments.size();
        // Already counted above; the empty branch only keeps the switch out of the names.
        if (isSwitch(argument, BatchSwitch)) {
        } else if (isSwitch(argument, OverwriteSwitch)) {
            record.bOverwrite = true;
        } else if (isSwitch(argument, PresetSwitch)) {
            record.bPreset = true;
            // A trailing -PRESET with nothing after it falls back to "standard".
            record.PresetName = hasValue ? arguments[++i] : "standard";
        } else if (isSwitch(argument, PresetFileSwitch)) {
            record.bPresetFile = true;
            // A trailing -PF with no value sets bPresetFile and leaves PresetFileName empty.
            if (hasValue) {
                record.PresetFileName = CompletePresetFileName(
                    WithoutWrappingQuotes(arguments[++i]), actions.presetsFolder);
                // Settings load only when the completed path is a regular file and a loader was
                // given; otherwise the name is just recorded.
                if (fileExists(record.PresetFileName) && actions.loadLameSettings)
                    actions.loadLameSettings(record.PresetFileName);
            }
        } else if (isSwitch(argument, LameParamsSwitch)) {
            record.bLameParams = true;
            if (hasValue)
                record.LameParams = arguments[++i];
        } else {
            // A name that reached the program still wrapped in quotes (a script that quoted
            // it twice) means the name inside; any other quote is part of the name.
            std::string name = WithoutWrappingQuotes(argument);
            if (!isBlankOnly(name))
                remaining.push_back(std::move(name));
        }
    }

    if (record.bBatchMode) {
        // With names "a b c", FileIn is "b" and FileOut is "c"; earlier names are dropped.
        if (remaining.size() >= 2) {
            record.FileIn = remaining[remaining.size() - 2];
            record.FileOut = remaining.back();
            record.bFileOut = true;
        } else if (remaining.size() == 1) {
            record.FileIn = remaining.front();
        }
        return record;
    }
    // Without a receiver, names outside batch mode are not kept anywhere.
    if (!actions.appendPending)
        return record;
    for (const auto& name : remaining) {
        const std::string path = fullPath(name);
        if (isListFile(path))
            queueListFile(path, actions);
        else
            actions.appendPending(path);
    }
    return record;
}

std::vector<std::string> HandOffNames(const std::vector<std::string>& arguments) {
    std::vector<std::string> names;
    ParseParamsActions actions;
    actions.appendPending = [&names](const std::string& name) {
        // Full paths stay byte for byte; relative list lines are expanded here.
        names.push_back(name.empty() || name.front() == '/' ? name : fullPath(name));
    };
    ParseParams(arguments, actions);
    return names;
}

TParamsRec ParseProgramParams(const ProgramArguments& programArguments,
                              const std::string& presetsFolder, LameSettingsModel& settings,
                              std::function<void(const std::string& name)> appendPending) {
    const auto& all = programArguments.all();
    // Drops the program path at position zero; an empty list stays empty.
    const std::vector<std::string> arguments(all.empty() ? all.end() : all.begin() + 1, all.end());
    ParseParamsActions actions;
    actions.presetsFolder = presetsFolder;
    // settings is held by reference and used only while ParseParams runs within this call.
    actions.loadLameSettings = [&settings](const std::string& path) {
        settings.LoadLameSettings(path);
    };
    actions.appendPending = std::move(appendPending);
    return ParseParams(arguments, actions);
}
