/*
 * Declares the Expert Advanced page, a widget whose controls are all public pointer members,
 * grouped by the column they appear in, so other code can read and set them directly. The private
 * build methods return one group box per option group, one layout per column and one widget for
 * the user parameters; m_host keeps the page's PanelHost.
 */
#pragma once

#include <QWidget>

class PanelHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class UpDown;

// The Expert "Advanced" page: three columns of option groups in the panel `pnAdvanced`,
// centred in a scroll box, and below the scroll box, always visible, the additional LAME
// parameters. The main window puts this widget into `tsLameAdvanced`.
class ExpertAdvancedPage : public QWidget {
    Q_OBJECT
public:
    explicit ExpertAdvancedPage(QWidget* parent = nullptr);

    // Scrolls back to the origin and centres `pnAdvanced`; runs on every resize too.
    void CenterPnAdvanced();

    QWidget* pnAdvanced;
    // Left column.
    QGroupBox* gbBitstream;
    QCheckBox* chDisableBitR;
    QCheckBox* chISO;
    QCheckBox* chDeEmphasis;
    QComboBox* cbDeEmphasis;
    QGroupBox* gbScaling;
    QCheckBox* chScale;
    QLineEdit* edScale;
    QCheckBox* chScaleL;
    QLineEdit* edScaleL;
    QCheckBox* chScaleR;
    QLineEdit* edScaleR;
    QLabel* lblScaling1;
    QLabel* lblScaling2;
    QLabel* lblScaling3;
    QGroupBox* gbATH;
    // The interlocks grey the controls named chAthShort to chAthAASensitivity while the settings'
    // DisableATH is set, and the ATH step of the encoding parameters then writes nothing but
    // --noath.
    QCheckBox* chAthDisable;
    QCheckBox* chAthShort;
    QCheckBox* chAthOnly;
    QCheckBox* chAthType;
    QComboBox* cbAthType;
    QCheckBox* chAthLower;
    QLineEdit* edAthLower;
    UpDown* udAthLower;
    QCheckBox* chAthAAType;
    QComboBox* cbAthAAType;
    QCheckBox* chAthAASensitivity;
    QLineEdit* edAthAASensitivity;
    UpDown* udAthAASensitivity;
    QGroupBox* gbPSY;
    // While the settings' NoShort is set, the interlocks grey chPsyUseShort and chPsyOnlyShort,
    // and of the three short-block switches only --noshort is written.
    QCheckBox* chPsyNoShort;
    QCheckBox* chPsyUseShort;
    QCheckBox* chPsyOnlyShort;
    QCheckBox* chDisableTemporal;
    QCheckBox* chMSCriterion;
    QCheckBox* chMSTuning;
    QLineEdit* edMSTuning;
    QLabel* lblMSTuning;
    QCheckBox* chInterChannel;
    QLineEdit* edInterChannel;
    QCheckBox* chNsBass;
    QLineEdit* edNsBass;
    QCheckBox* chNsAlto;
    QLineEdit* edNsAlto;
    QCheckBox* chNsTreble;
    QLineEdit* edNsTreble;
    QCheckBox* chNsSfb21;
    QLineEdit* edNsSfb21;
    QCheckBox* chShortBlockThreshold;
    QLabel* lblShortBlockThreshold;
    QLineEdit* edShortBlockThresholdX;
    QLineEdit* edShortBlockThresholdY;
    // Middle column.
    QGroupBox* gbReplayGain;
    // These four have the control names ChoiceTable<RGModeChoice> lists, in its order Auto, F, A,
    // D, which is also the order of the ReplayGain switches the parameter builder indexes.
    QRadioButton* rbRGAuto;
    QRadioButton* rbRGFast;
    QRadioButton* rbRGAccurate;
    QRadioButton* rbRGDisable;
    QGroupBox* gbRawPCM;
    QCheckBox* chRaw;
    QLabel* lblInputFrequency;
    QComboBox* cbInputFrequency;
    QLabel* lblInputBitWidth;
    QComboBox* cbInputBitwidth;
    QCheckBox* chDownmix;
    // Right column.
    QGroupBox* gbMP3Header;
    QCheckBox* chCrc;
    QCheckBox* chCopyright;
    QCheckBox* chOriginal;
    QGroupBox* gbFilters;
    // Named as ChoiceTable<FiltersChoice> names its controls. Only the custom state enables the
    // four filter check boxes, and each filter field also needs the setting of its own check box.
    QRadioButton* rbFiltersDefault;
    QRadioButton* rbFiltersDisable;
    QRadioButton* rbFiltersCustom;
    QCheckBox* chLFilter;
    QLineEdit* edLFilter;
    QCheckBox* chLFilterWidth;
    QLineEdit* edLFilterWidth;
    QCheckBox* chHFilter;
    QLineEdit* edHFilter;
    QCheckBox* chHFilterWidth;
    QLineEdit* edHFilterWidth;
    QCheckBox* chOutputFrequency;
    QComboBox* cbOutputFrequency;
    QGroupBox* gbLAMEPriority;
    QComboBox* cbPriority;
    QGroupBox* gbAssemblyOptimizations;
    QCheckBox* chDisableMmx;
    QCheckBox* chDisable3dnow;
    QCheckBox* chDisableSse;
    QGroupBox* gbOther;
    QCheckBox* chDisableWavHeader;
    QLabel* lblDisableWAVHeader;
    QCheckBox* chSwapBytes;
    QLabel* lblSwapBytes;
    QCheckBox* chSubstep;
    QLabel* lblSubstep;
    QComboBox* cbSubstep;
    QGroupBox* gbExperimental;
    // -X is written only when the trimmed text of edExpXN is non-empty; edExpXM adds ",M" only
    // when its trimmed text is non-empty too.
    QCheckBox* chExpX;
    QLabel* lblExpX1;
    QLabel* lblExpX2;
    QLineEdit* edExpXN;
    QLineEdit* edExpXM;
    QCheckBox* chExpY;
    QCheckBox* chExpZ;
    QLineEdit* edExpZN;
    // Below the scroll box.
    QLabel* lblUserParams;
    // With UseOnlyUserParams set, the encoding parameters are the trimmed user text alone and
    // every other Expert option is dropped; decoding does not consult this flag and appends the
    // text after its own switches.
    QCheckBox* chUseOnlyUserParams;
    QLineEdit* edUserParams;

private:
    QVBoxLayout* buildLeftColumn();
    QVBoxLayout* buildMiddleColumn();
    QVBoxLayout* buildRightColumn();
    QGroupBox* buildBitstream();
    QGroupBox* buildScaling();
    QGroupBox* buildAth();
    QGroupBox* buildPsy();
    QGroupBox* buildReplayGain();
    QGroupBox* buildRawPcm();
    QGroupBox* buildMp3Header();
    QGroupBox* buildFilters();
    QGroupBox* buildPriority();
    QGroupBox* buildAssembly();
    QGroupBox* buildOther();
    QGroupBox* buildExperimental();
    QWidget* buildUserParams();

    PanelHost* m_host;
};
