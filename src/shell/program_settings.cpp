/*
 * Reads and writes the MAIN section of the program's settings file and holds the rules around it.
 * load starts from the caller's current settings and overlays each key, falling back to a default
 * for missing keys, and brings the window geometry onto the screen. save writes every key in one
 * update, but writes LameExe and LangFile only when they name existing files. reasonToKeep tells
 * why a file must not be replaced. restoreDefaults and encoderSlotsFor give the defaults and the
 * number of encoders to run.
 */
#include "shell/program_settings.h"

#include "util/ini_file.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const Section = "MAIN";
const char* const DefaultHelpFile = "Bvn.chm";

// For example, "C:\help\Bvn.chm" gives "Bvn.chm", while "Bvn.chm" is returned as it is.
std::string fileNamePart(const std::string& path) {
    // A value written on Windows may hold backslashes; only the name counts.
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

int readInt(const IniFile& ini, const char* key, int defaultValue) {
    return static_cast<int>(ini.readInteger(Section, key, defaultValue));
}

} // namespace

// False for an empty path, a path that cannot be stat'ed, or a directory; any other kind of file
// counts.
bool ProgramSettings::isExistingFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int ProgramSettings::clampedEdge(int edge, int screenExtent, int windowExtent) {
    // On a 1920-wide screen with an 800-wide window: edge -5 gives 0, edge 1900 (past 1880) gives
    // 1120, and edge 1880 stays. A window wider than the screen gives 0.
    if (edge < 0)
        return 0;
    if (edge > screenExtent - 40)
        return std::max(0, screenExtent - windowExtent);
    return edge;
}

int ProgramSettings::clampedExtent(int extent, int minimum, int screenExtent) {
    // With minimum 600 on a 1920 screen, 3000 gives 1920 and 100 gives 600. If the minimum exceeds
    // the screen, the minimum wins.
    return std::max(minimum, std::min(extent, screenExtent));
}

ProgramSettings ProgramSettings::load(const IniFile& ini, const ProgramSettings& current,
                                      const Environment& environment) {
    ProgramSettings s = current;
    if (!ini.exists()) {
        s.Width = FirstStartWidth;
        s.Height = FirstStartHeight;
        // The whole window on the screen; the width and height are brought onto it below.
        s.Top = std::max(0, std::min(s.Top, environment.screenHeight - s.Height));
    }
    const std::string langFile = ini.readString(Section, "LangFile", "");
    // A key that names no existing file leaves the current LangFile in place.
    if (isExistingFile(langFile))
        s.LangFile = langFile;
    const std::string mode = ini.readString(Section, "Mode", "S");
    // Only the first letter counts, in either case: "Expert" or "e" means expert mode, while an
    // empty value or "Simple" means simple mode.
    s.ExpertMode = !mode.empty() && std::toupper(static_cast<unsigned char>(mode[0])) == 'E';
    s.Maximized = ini.readBool(Section, "Maximized", false);
    // When maximized, the geometry keys are not read and the current values stay, matching
    // writeKeys, which does not write them.
    if (!s.Maximized) {
        s.Width =
            clampedExtent(readInt(ini, "Width", s.Width), MinimumWidth, environment.screenWidth);
        s.Height = clampedExtent(readInt(ini, "Height", s.Height), MinimumHeight,
                                 environment.screenHeight);
        // Width and height come first because clampedEdge needs them. Left falls back to 0 while
        // Top falls back to the current value.
        s.Left = clampedEdge(readInt(ini, "Left", 0), environment.screenWidth, s.Width);
        s.Top = clampedEdge(readInt(ini, "Top", s.Top), environment.screenHeight, s.Height);
    }
    // Two radio buttons: checking one unchecks the other, unchecking leaves the other.
    s.rbOutIn = ini.readBool(Section, "rbOutIn", true);
    if (s.rbOutIn)
        s.rbUseBelow = false;
    // Traced: rbUseBelow true in the file gives rbUseBelow true and rbOutIn false whatever rbOutIn
    // says. With both false in the file, both end up false.
    if (ini.readBool(Section, "rbUseBelow", false)) {
        s.rbUseBelow = true;
        s.rbOutIn = false;
    } else {
        s.rbUseBelow = false;
    }
    s.OutDir = ini.readString(Section, "OutDir", "");
    // An empty or missing OutDir falls back to the desktop folder.
    if (s.OutDir.empty())
        s.OutDir = environment.desktopFolder;
    s.chDeleteInput = ini.readBool(Section, "chDeleteInput", false);
    s.chRemoveFromList = ini.readBool(Section, "chRemoveFromList", true);
    s.chOverwrite = ini.readBool(Section, "chOverwrite", false);
    // Overwrite wins: when chOverwrite is set, chSkipExisting is false whatever the file says.
    s.chSkipExisting = !s.chOverwrite && ini.readBool(Section, "chSkipExisting", false);
    // A settings file from before the check box keeps the flat output folder.
    s.chKeepFolders = ini.readBool(Section, "chKeepFolders", !ini.exists());
    s.chNamesFromTags = ini.readBool(Section, "chNamesFromTags", false);
    s.NamePattern = ini.readString(Section, "NamePattern", FileNamePattern::DefaultPattern);
    s.chSafeNames = ini.readBool(Section, "chSafeNames", false);
    s.chClose = ini.readBool(Section, "chClose", false);
    // Missing TAG keys keep the caller's current values.
    s.TAG_AutoNumbering = ini.readBool(Section, "TAG_AutoNumbering", s.TAG_AutoNumbering);
    s.TAG_AddEncoderInfo = ini.readBool(Section, "TAG_AddEncoderInfo", s.TAG_AddEncoderInfo);
    s.TAG_Save = ini.readBool(Section, "TAG_Save", s.TAG_Save);
    s.TAG_FromSource = ini.readBool(Section, "TAG_FromSource", s.TAG_FromSource);
    // Only the file name of the stored value is used, joined to the current help folder. If that
    // file does not exist, the current help file stays, or the default is used when it is empty.
    const std::string helpCandidate =
        environment.helpFolder + "/" +
        fileNamePart(ini.readString(Section, "HelpFile", DefaultHelpFile));
    if (isExistingFile(helpCandidate))
        s.HelpFile = helpCandidate;
    else if (s.HelpFile.empty())
        s.HelpFile = environment.helpFolder + "/" + DefaultHelpFile;
    // A missing key keeps the current encoder path.
    s.LameExe = lamePath(ini, s.LameExe);
    s.bAutoCloseProgressWindow = ini.readBool(Section, "bAutoCloseProgressWindow", true);
    s.bSaveErrorLog = ini.readBool(Section, "bSaveErrorLog", true);
    s.ProgressInNewWindow = ini.readBool(Section, "ProgressInNewWindow", true);
    s.bMultipleInstances = ini.readBool(Section, "bMultipleInstances", false);
    // A settings file without the key, or with a value out of range, runs one file after
    // the other; a new installation uses every processor core.
    const int parallelJobs = readInt(ini, "ParallelJobs", ini.exists() ? 1 : 0);
    // Traced: 0 stays 0 (one per core), 5 stays 5, and -1 or anything above MaxParallelJobs gives
    // 1.
    s.ParallelJobs = parallelJobs >= 0 && parallelJobs <= MaxParallelJobs ? parallelJobs : 1;
    return s;
}

std::string ProgramSettings::lamePath(const IniFile& ini, const std::string& current) {
    return ini.readString(Section, "LameExe", current);
}

std::string ProgramSettings::reasonToKeep(const IniFile& ini) {
    // A file that could not be read is never replaced, so its unread contents are not lost.
    const std::string problem = ini.readProblem();
    if (!problem.empty())
        return "The settings were not saved: " + problem;
    struct stat info {};
    const std::string& path = ini.path();
    // No write permission for anyone counts for root too: the owner chose it.
    if (::stat(path.c_str(), &info) == 0 &&
        ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
        return "The settings were not saved: \"" + path + "\" is read-only";
    return std::string();
}

void ProgramSettings::save(IniFile& ini) const {
    ini.beginUpdate(); // one replacement of the file for all keys
    writeKeys(ini);
    ini.endUpdate();
}

void ProgramSettings::writeKeys(IniFile& ini) const {
    // A bare name such as "lame" is written only if a file of that name exists in the working
    // directory; otherwise the key is not rewritten.
    if (isExistingFile(LameExe))
        ini.writeString(Section, "LameExe", LameExe);
    ini.writeString(Section, "Mode", ExpertMode ? "Expert" : "Simple");
    ini.writeBool(Section, "Maximized", Maximized);
    // When maximized, the geometry keys are not rewritten.
    if (!Maximized) {
        ini.writeInteger(Section, "Left", Left);
        ini.writeInteger(Section, "Top", Top);
        ini.writeInteger(Section, "Width", Width);
        ini.writeInteger(Section, "Height", Height);
    }
    ini.writeBool(Section, "rbOutIn", rbOutIn);
    ini.writeBool(Section, "rbUseBelow", rbUseBelow);
    ini.writeString(Section, "OutDir", OutDir);
    ini.writeBool(Section, "chDeleteInput", chDeleteInput);
    ini.writeBool(Section, "chRemoveFromList", chRemoveFromList);
    ini.writeBool(Section, "chOverwrite", chOverwrite);
    ini.writeBool(Section, "chSkipExisting", chSkipExisting);
    ini.writeBool(Section, "chKeepFolders", chKeepFolders);
    ini.writeBool(Section, "chNamesFromTags", chNamesFromTags);
    ini.writeString(Section, "NamePattern", NamePattern);
    ini.writeBool(Section, "chSafeNames", chSafeNames);
    ini.writeBool(Section, "chClose", chClose);
    ini.writeBool(Section, "TAG_Save", TAG_Save);
    ini.writeBool(Section, "TAG_AddEncoderInfo", TAG_AddEncoderInfo);
    ini.writeBool(Section, "TAG_AutoNumbering", TAG_AutoNumbering);
    ini.writeBool(Section, "TAG_FromSource", TAG_FromSource);
    // Same rule as LameExe: only a language file that exists is written.
    if (isExistingFile(LangFile))
        ini.writeString(Section, "LangFile", LangFile);
    ini.writeBool(Section, "ProgressInNewWindow", ProgressInNewWindow);
    // The combo box index itself: 0 means one per core.
    ini.writeInteger(Section, "ParallelJobs", ParallelJobs);
}

void ProgramSettings::restoreDefaults() {
    // Window geometry, mode, output folder, name pattern, language and help file are left as they
    // are.
    rbOutIn = true;
    rbUseBelow = false;
    chDeleteInput = false;
    chRemoveFromList = true;
    chOverwrite = false;
    chSkipExisting = false;
    chKeepFolders = true;
    chNamesFromTags = false;
    chSafeNames = false;
    chClose = false;
    TAG_AddEncoderInfo = true;
    TAG_Save = true;
    TAG_AutoNumbering = true;
    TAG_FromSource = true;
    // A bare name, which the options page resolves through PATH.
    LameExe = "lame";
    ProgressInNewWindow = true;
    ParallelJobs = 0;
}

int ProgramSettings::encoderSlotsFor(int parallelJobs, int processorCores) {
    // Traced: (0, 12 cores) gives 12, then clamped to MaxParallelJobs. (0, 0 cores) gives 1, and
    // (3, 8 cores) gives 3.
    const int wanted = parallelJobs == 0 ? processorCores : parallelJobs;
    return std::clamp(wanted, 1, MaxParallelJobs);
}
