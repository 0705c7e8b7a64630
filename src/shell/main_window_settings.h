#pragma once

#include "shell/program_settings.h"

#include <string>

class LangIni;
class TFormMain;

// The main window's program settings: what the settings file holds, read into the
// window's controls at start and written from them at close. Values that no control
// shows (the hidden options) are kept here between the two.
class MainWindowSettings {
public:
    MainWindowSettings(TFormMain& window, LangIni& lang);

    // The program settings as the controls show them now.
    ProgramSettings currentProgramSettings() const;
    // Reads the settings file into the controls, opens the language file it names and
    // loads the last run's LAME settings.
    void LoadInfoFromIni();
    void applyProgramSettings(const ProgramSettings& settings);
    // Writes the settings file; one that is read-only or unreadable stays as it is.
    void SaveInfoToIni();

    // The values of the settings file that no control shows.
    const ProgramSettings& stored() const { return m_settings; }
    void keep(const ProgramSettings& settings) { m_settings = settings; }
    const std::string& helpFile() const { return m_helpFile; }
    // The user's desktop folder, the output folder's default.
    static std::string desktopFolder();

private:
    TFormMain& m_window;
    LangIni& m_lang;
    // Values of the settings file that no control shows (the hidden options).
    ProgramSettings m_settings;
    std::string m_helpFile;
    std::string m_langFile;
};
