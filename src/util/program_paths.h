#pragma once

#include <string>

// The folders and files the program reads and writes, fixed once at start from the
// executable's path. Shipped files (languages, help, pick lists) are read beside the
// executable. Files the program writes (settings, presets, logs) go there too, unless
// that folder is not writable (an installed copy): then they go to the user's config
// folder, "~/.config/brevlin".
class ProgramPaths {
public:
    static constexpr const char* DecoderName = "brevlin-decode";

    // configHome is the XDG config folder, normally "~/.config".
    ProgramPaths(const std::string& executablePath, const std::string& configHome);

    // The paths of the running executable, with the user's config folder.
    static ProgramPaths forThisProcess();
    static std::string currentExecutable();

    const std::string& executable() const { return m_executable; }
    const std::string& programFolder() const { return m_programFolder; }
    // Where the program's own files are written: the program folder or the config folder.
    const std::string& dataFolder() const { return m_dataFolder; }
    bool writesToConfigFolder() const { return m_dataFolder != m_programFolder; }

    std::string settingsFile() const;      // the executable's base name + ".ini"
    std::string langFolder() const;        // shipped language files
    std::string helpFolder() const;        // shipped help pages
    std::string genresFile() const;        // optional genre pick list
    std::string categoriesFile() const;    // optional category pick list ("lcat.txt")
    std::string presetsFolder() const;     // LAME settings files
    std::string lastSettingsFile() const;  // presets folder + "/__Last.ini"
    std::string errorLogFile() const;      // "Errors.log"
    std::string lastOperationFile() const; // "last_operation.txt"
    // The encoder: "lame" beside the program when it is there, else "lame" from PATH.
    std::string defaultLamePath() const;
    // The decoder program for the sources the encoder cannot read, beside the program.
    std::string decoderPath() const;

    // Creates the folders a start of the program makes when missing: the presets folder
    // (and the data folder) and the language folder. Failures are ignored here and show
    // up when a file is written or looked for there.
    void createStartFolders() const;

private:
    std::string m_executable;
    std::string m_programFolder;
    std::string m_dataFolder;
};
