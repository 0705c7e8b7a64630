#pragma once

#include "engine/file_name_pattern.h"

#include <string>

class IniFile;

// The program's own settings, section MAIN of the settings file: window placement, mode,
// output options, tag switches, the encoder path, the language, the progress choice and
// the hidden options. Fields carry the names of their keys. The window copies its
// controls into a ProgramSettings before saving and applies one after loading.
struct ProgramSettings {
    static constexpr int MinimumWidth = 474;
    static constexpr int MinimumHeight = 520;
    // A first start (no settings file) shows ten rows of the file list and fits a
    // 1366 x 768 screen; a smaller screen gets what it has.
    static constexpr int FirstStartWidth = 640;
    static constexpr int FirstStartHeight = 690;

    std::string LangFile;
    bool ExpertMode = false; // key "Mode"
    bool Maximized = false;
    int Width = MinimumWidth;
    int Height = MinimumHeight;
    int Left = 0;
    int Top = 0;
    bool rbOutIn = true;
    bool rbUseBelow = false;
    std::string OutDir;
    bool chDeleteInput = false;
    bool chRemoveFromList = true;
    bool chOverwrite = false;
    bool chSkipExisting = false; // never together with chOverwrite
    // With "Use below": outputs keep the folders of their inputs below the output folder.
    bool chKeepFolders = true;
    // With "Use below": new MP3s are named from their tags by NamePattern.
    bool chNamesFromTags = false;
    std::string NamePattern = FileNamePattern::DefaultPattern;
    // With chNamesFromTags: names any file system takes (SafeFileName).
    bool chSafeNames = false;
    bool chClose = false;
    bool TAG_AutoNumbering = true;
    bool TAG_AddEncoderInfo = true;
    bool TAG_Save = true;
    bool TAG_FromSource = true; // FLAC and Ogg files bring their own tags
    std::string HelpFile;
    std::string LameExe; // the LAME path
    bool bAutoCloseProgressWindow = true;
    bool bSaveErrorLog = true;
    bool ProgressInNewWindow = true;
    // Encoders run at once: 1 is one file after the other, 0 one per processor core (a new
    // installation's choice; a settings file without the key keeps one at a time).
    int ParallelJobs = 0;
    bool bMultipleInstances = false;

    static constexpr int MaxParallelJobs = 16;
    // How many encoders a run starts at once for a ParallelJobs value.
    static int encoderSlotsFor(int parallelJobs, int processorCores);

    // What loading needs beyond the file.
    struct Environment {
        std::string helpFolder;
        std::string desktopFolder; // the output folder when OutDir is empty
        int screenWidth = 0;
        int screenHeight = 0;
    };

    // Reads the file over `current` (the state of the controls now, which gives the
    // defaults of the keys whose default is "as it is"). A missing file is no error.
    static ProgramSettings load(const IniFile& ini, const ProgramSettings& current,
                                const Environment& environment);
    // The LAME path the file names, current when it names none.
    static std::string lamePath(const IniFile& ini, const std::string& current);
    // Writes the keys in their fixed order; LameExe and LangFile only when they name an
    // existing file, the geometry only when not maximized, the hidden options never.
    // The file is replaced once, for all keys; raises IniWriteError when that fails.
    void save(IniFile& ini) const;
    // Why the settings file is to be left as it is rather than saved: it is read-only, or
    // it is there but could not be read (a save would lose what it holds). Empty when it
    // may be saved.
    static std::string reasonToKeep(const IniFile& ini);
    // "Default settings...": the option values go back to their defaults; mode, geometry,
    // output folder, name pattern, language and hidden options stay.
    void restoreDefaults();

    // A stored left or top edge brought back onto a screen of `screenExtent` pixels.
    static int clampedEdge(int edge, int screenExtent, int windowExtent);
    // A stored width or height made to fit the screen, but never below the minimum.
    static int clampedExtent(int extent, int minimum, int screenExtent);
    static bool isExistingFile(const std::string& path);

private:
    void writeKeys(IniFile& ini) const;
};
