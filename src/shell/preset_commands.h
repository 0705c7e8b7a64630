#pragma once

#include <QObject>
#include <QString>

class LangIni;
class TFormMain;

// The main window's commands on whole sets of settings: restoring the program's and the
// LAME defaults (each after a question), and loading and saving LAME settings as preset
// files.
class PresetCommands : public QObject {
    Q_OBJECT
public:
    PresetCommands(TFormMain& window, LangIni& lang);

    void actDefaultSettingsExecute();
    void restoreDefaultSettings();
    void actDefaultLAMESettingsExecute();
    void actLoadPresetExecute();
    void loadPreset(const QString& chosen);
    void actSavePresetExecute();

private:
    TFormMain& m_window;
    LangIni& m_lang;
    // Where the preset dialogs open: the folder of the last preset, first the presets folder.
    QString m_presetsDialogFolder;
};
