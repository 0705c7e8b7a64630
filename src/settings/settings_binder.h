#pragma once

#include "settings/lame_settings_model.h"
#include "settings/lame_settings_observer.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class CommandLineView;
class ExpertAdvancedPage;
class ExpertBasicPage;
class QWidget;
class SimplePage;

// Keeps the three settings pages and the command-line view in step with the main
// window's LAME settings: every control edits exactly its field, and every change of the
// settings (a click, a keystroke, a load, a reset) shows in the controls and ends in one
// run of InitControls, which greys what takes no effect and rebuilds the command-line
// view.
//
// The main window owns the model and the four page widgets (it puts the pages into its
// tabs) and hands them to one binder, which must not outlive either. Loads and resets go
// through the model; its observer (the window, or the binder itself where nothing else
// observes the model) passes both notifications on to the binder, which shows the new
// values and then runs the interlocks once. The window fills in the interlocks of its
// other pages through the two interlock signals.
class SettingsBinder : public QObject, public LameSettingsObserver {
    Q_OBJECT
public:
    SettingsBinder(LameSettingsModel& model, SimplePage* simple, ExpertBasicPage* basic,
                   ExpertAdvancedPage* advanced, CommandLineView* commandLine,
                   QObject* parent = nullptr);

    const LameSettings& settings() const { return m_model.settings(); }
    // Shows every field in its control. Only needed after the record was changed other
    // than through the controls or the model's load and reset; run InitControls after it.
    void showSettings();

    // The model replaced the whole record (interlocks suspended): show every field.
    void lameSettingsReplaced(const LameSettings& settings) override;
    // The load or reset is over: run the interlocks once.
    void lameSettingsChanged() override;

    // The mode switch of the main window (the tab it shows).
    void setMode(ModeChoice mode);
    // What the command-line view shows in front of the parameters.
    void setLamePath(const std::string& lamePath);
    void setDecoderPath(const std::string& decoderPath);

    void InitControls();
    void InitTbSimpleBitrate();
    void SetMCLText();

    // The click handlers with rules of their own; each ends in InitControls.
    void rbLameCustomClick(QObject* sender);
    void chVbrQualityClick(QObject* sender);
    void chPsyUseShortClick();
    void chPsyOnlyShortClick();
    void tbSimpleBitrateChange();
    void tbSimpleQualityChange();

    // The bitrate slider's ticks: every 16 kbit/s from 16 to 320.
    static std::vector<int> simpleBitrateTicks();

signals:
    // The first step of InitControls, run even while it is suspended.
    void initControlsStarted();
    // InitControls applies the interlocks of the pages outside the LAME settings here
    // (output folder, tag fields).
    void otherPagesInterlocks();
    // The command-line view was rebuilt.
    void commandLineRefreshed();

private:
    struct FieldBinding;

    void collectControls(QWidget* page);
    QWidget* control(const char* name) const;
    template <class Widget> Widget* find(const char* name) const;
    void bindFields();
    void controlChanged(QObject* sender);
    void showSimpleValues();
    void applyEnabledStates();

    LameSettingsModel& m_model;
    SimplePage* m_simple;
    CommandLineView* m_commandLine;
    QHash<QString, QWidget*> m_controls;
    std::vector<std::function<void()>> m_showers;
    std::string m_lamePath;
    std::string m_decoderPath;
};
