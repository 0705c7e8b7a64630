#pragma once

#include <QWidget>

class PanelHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class ScaleBox;
class TickSlider;

// The Simple page: the panel `pnSimple` with a bitrate and a quality slider, their
// painted scales and value labels, the algorithm list and mono. The main window puts
// this widget into the tab `tsSimple`; the settings binder fills and drives the controls.
class SimplePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 377;

    explicit SimplePage(QWidget* parent = nullptr);

    // Keeps `pnSimple` centred on the page; runs on every resize of the page too.
    void CenterPnSimple();

    QWidget* pnSimple;
    QGroupBox* gbSimpleTarget;
    QRadioButton* rbSimpleBitrate;
    QRadioButton* rbSimpleQuality;
    QGroupBox* gbSimpleAlgorithm;
    QComboBox* cbSimpleAlgorithm;
    QGroupBox* gbSimpleBitrate;
    ScaleBox* pbox;
    TickSlider* tbSimpleBitrate;
    QCheckBox* chSimpleCbr;
    QLabel* lblSimpleBitrate;
    QLabel* lblSimpleBitrateValue;
    QGroupBox* gbSimpleQuality;
    ScaleBox* pboxq;
    QSlider* tbSimpleQuality;
    QLabel* lblSimpleQuality;
    QLabel* lblSimpleQualityValue;
    QLabel* lblSimpleVbrAlgorithm;
    QComboBox* cbSimpleVbrAlgorithm;
    QCheckBox* chSimpleMono;

private:
    void buildTarget();
    void buildBitrate();
    void buildQuality();

    PanelHost* m_host;
};
