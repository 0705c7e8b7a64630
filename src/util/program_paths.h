#pragma once

#include <string>

// The folders and files the program reads and writes, fixed once at start from the
// executable's path. A copy whose shipped files (languages, help, pick lists) lie beside
// the executable (the build folder, a portable copy) has its windows module and decoder
// there too, and writes its own files (settings, presets, logs) there unless that folder
// is not writable: then they go to the user's config folder, "~/.config/brevlin". An
// installed copy ("<prefix>/bin/brevlin") reads its shipped files from
// "<prefix>/share/brevlin", loads its module and decoder from "<prefix>/lib/brevlin" and
// always writes to the config folder, also when run by root.
class ProgramPaths {
public:
    static constexpr const char* DecoderName = "brevlin-decode";
    // Where an installed copy's shipped files and helper programs lie, relative to the
    // executable's folder.
    static const char* const InstalledShareFolder;
    static const char* const InstalledLibFolder;

    // configHome is the XDG config folder, normally "~/.config".
    ProgramPaths(const std::string& executablePath, const std::string& configHome);

    // The paths of the running executable, with the user's config folder.
    static ProgramPaths forThisProcess();
    static std::string currentExecutable();

    const std::string& executable() const { return m_executable; }
    const std::string& programFolder() const { return m_programFolder; }
    // Whether this is an installed copy: no shipped files beside the executable, but in
    // the installed share folder.
    bool installed() const { return m_installed; }
    // Where the shipped files lie: the program folder, or the installed share folder.
    const std::string& shippedFolder() const { return m_shippedFolder; }
    // Where the windows module and the decoder lie: the program folder, or the installed
    // lib folder.
    const std::string& helperFolder() const { return m_helperFolder; }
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
    // The decoder program for the sources the encoder cannot read, in the helper folder.
    std::string decoderPath() const;

    // Creates the folders a start of the program makes when missing: the presets folder
    // (and the data folder) and the language folder. Failures are ignored here and show
    // up when a file is written or looked for there.
    void createStartFolders() const;

private:
    std::string m_executable;
    std::string m_programFolder;
    bool m_installed = false;
    std::string m_shippedFolder;
    std::string m_helperFolder;
    std::string m_dataFolder;
};
