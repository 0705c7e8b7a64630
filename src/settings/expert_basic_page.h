#pragma once

#include <QWidget>

class PanelHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class UpDown;

// The Expert "Basic" page: presets, free bitstream and the custom VBR/ABR/CBR settings,
// and below them channel mode, algorithm quality and the VBR extras. The panel `pnBasic`
// sits centred in a scroll box; the main window puts this widget into `tsLameBasic`.
class ExpertBasicPage : public QWidget {
    Q_OBJECT
public:
    explicit ExpertBasicPage(QWidget* parent = nullptr);

    // Scrolls back to the origin and centres `pnBasic`; runs on every resize too.
    void CenterPnBasic();

    QWidget* pnBasic;
    QRadioButton* rbLamePresets;
    QLabel* lblPreset;
    QComboBox* cbPresets;
    QRadioButton* rbFreeBitstream;
    QLabel* lblFBBitrate;
    QLineEdit* edFreeBitstream;
    UpDown* udFreeBitstream;
    QRadioButton* rbLameCustom;
    QRadioButton* rbVbr;
    QCheckBox* chVbrQuality;
    QComboBox* cbVbrQuality;
    QCheckBox* chVbrMinMax;
    QLabel* lblVBRMin;
    QComboBox* cbVbrMinBitrate;
    QLabel* lblVBRMax;
    QComboBox* cbVbrMaxBitrate;
    QCheckBox* chEnforceMinBitrate;
    QRadioButton* rbAbr;
    QLabel* lblAbrBitrate;
    QLineEdit* edAbrBitrate;
    UpDown* udAbrBitrate;
    QRadioButton* rbCbr;
    QLabel* lblCbrBitrate;
    QComboBox* cbCbrBitrate;
    QGroupBox* gbChannelMode;
    QRadioButton* rbChannelModeAuto;
    QRadioButton* rbStereo;
    QRadioButton* rbJointStereo;
    QRadioButton* rbForced;
    QRadioButton* rbDualChannels;
    QRadioButton* rbMono;
    QGroupBox* gbAlgorithmQuality;
    QComboBox* cbAlgorithmQuality;
    QGroupBox* gbVBRParams;
    QLabel* lblVBRTag;
    QComboBox* cbVbrTag;
    QLabel* lblVBRAlgorithm;
    QComboBox* cbVbrAlgorithm;

private:
    QWidget* buildPresetAndFreeBitstream();
    QWidget* buildCustom();
    QWidget* buildGroups();

    PanelHost* m_host;
};
