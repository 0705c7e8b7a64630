#include "settings/expert_advanced_page.h"

#include "settings/page_parts.h"
#include "settings/panel_host.h"
#include "settings/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace PageParts;

namespace {

// Notes under a check box line up with its caption.
constexpr int NoteIndent = 20;
constexpr int ValueChars = 5;

QVBoxLayout* column(std::initializer_list<QGroupBox*> groups) {
    auto* layout = new QVBoxLayout;
    for (auto* group : groups)
        layout->addWidget(group);
    layout->addStretch(1);
    return layout;
}

// The lines of a group, packed closely: the page holds many of them.
QVBoxLayout* stack(QGroupBox* group) {
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(2);
    layout->setContentsMargins(6, 4, 6, 4);
    return layout;
}

QGridLayout* pairGrid() {
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(4);
    return grid;
}

QWidget* indented(QWidget* widget) {
    widget->setContentsMargins(NoteIndent, 0, 0, 0);
    return widget;
}

// A field and its spin arrows, with no gap between them.
QHBoxLayout* glued(QWidget* field, QWidget* arrows) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(0);
    layout->addWidget(field);
    layout->addWidget(arrows);
    return layout;
}

// A row of widgets and glued pairs, left-aligned.
QHBoxLayout* row(std::initializer_list<QObject*> parts) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(4);
    for (auto* part : parts) {
        if (auto* widget = qobject_cast<QWidget*>(part))
            layout->addWidget(widget);
        else
            layout->addLayout(static_cast<QLayout*>(part));
    }
    layout->addStretch(1);
    return layout;
}

// Check boxes with an entry field each, the fields in one column.
void addPairs(QGridLayout* grid, std::initializer_list<std::pair<QCheckBox*, QWidget*>> pairs) {
    for (const auto& [box, field] : pairs) {
        const int line = grid->rowCount();
        grid->addWidget(box, line, 0);
        grid->addWidget(field, line, 1, Qt::AlignLeft);
    }
}

} // namespace

ExpertAdvancedPage::ExpertAdvancedPage(QWidget* parent) : QWidget(parent), pnAdvanced(new QWidget) {
    pnAdvanced->setObjectName("pnAdvanced");
    auto* columns = new QHBoxLayout(pnAdvanced);
    columns->setSizeConstraint(QLayout::SetFixedSize);
    columns->addLayout(buildLeftColumn());
    columns->addLayout(buildMiddleColumn());
    columns->addLayout(buildRightColumn());

    m_host = new PanelHost(pnAdvanced, true, this);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_host, 1);
    pageLayout->addWidget(buildUserParams());
}

void ExpertAdvancedPage::CenterPnAdvanced() {
    m_host->center();
}

QVBoxLayout* ExpertAdvancedPage::buildLeftColumn() {
    return column({buildBitstream(), buildScaling(), buildAth(), buildPsy()});
}

QVBoxLayout* ExpertAdvancedPage::buildMiddleColumn() {
    return column({buildReplayGain(), buildRawPcm()});
}

QVBoxLayout* ExpertAdvancedPage::buildRightColumn() {
    return column({buildMp3Header(), buildFilters(), buildPriority(), buildAssembly(), buildOther(),
                   buildExperimental()});
}

QGroupBox* ExpertAdvancedPage::buildBitstream() {
    gbBitstream = group(pnAdvanced, "gbBitstream", "Bitstream");
    chDisableBitR = check(gbBitstream, "chDisableBitR", "Disable the bit reservoir");
    chISO = check(gbBitstream, "chISO", "Enforce ISO bitstream");
    chDeEmphasis = check(gbBitstream, "chDeEmphasis", "De-emphasis :");
    cbDeEmphasis = list(gbBitstream, "cbDeEmphasis");
    auto* layout = stack(gbBitstream);
    layout->addWidget(chDisableBitR);
    layout->addWidget(chISO);
    layout->addLayout(row({chDeEmphasis, cbDeEmphasis}));
    return gbBitstream;
}

QGroupBox* ExpertAdvancedPage::buildScaling() {
    gbScaling = group(pnAdvanced, "gbScaling", "Scaling");
    chScale = check(gbScaling, "chScale", "Scale input by :");
    edScale = edit(gbScaling, "edScale", ValueChars);
    chScaleL = check(gbScaling, "chScaleL", "Scale L channel by :");
    edScaleL = edit(gbScaling, "edScaleL", ValueChars);
    chScaleR = check(gbScaling, "chScaleR", "Scale R channel by :");
    edScaleR = edit(gbScaling, "edScaleR", ValueChars);
    lblScaling1 = label(gbScaling, "lblScaling1", "n > 1: increase volume");
    lblScaling2 = label(gbScaling, "lblScaling2", "n = 1: no effect");
    lblScaling3 = label(gbScaling, "lblScaling3", "n < 1: reduce volume");
    auto* grid = pairGrid();
    addPairs(grid, {{chScale, edScale}, {chScaleL, edScaleL}, {chScaleR, edScaleR}});
    auto* layout = stack(gbScaling);
    layout->addLayout(grid);
    for (auto* note : {lblScaling1, lblScaling2, lblScaling3})
        layout->addWidget(indented(note));
    return gbScaling;
}

QGroupBox* ExpertAdvancedPage::buildAth() {
    gbATH = group(pnAdvanced, "gbATH", "ATH (Absolute Threshold of Hearing)");
    chAthDisable = check(gbATH, "chAthDisable", "Disable ATH");
    chAthShort = check(gbATH, "chAthShort", "ATH only for short blocks");
    chAthOnly = check(gbATH, "chAthOnly", "Only use ATH");
    chAthType = check(gbATH, "chAthType", "ATH type :");
    cbAthType = list(gbATH, "cbAthType");
    chAthLower = check(gbATH, "chAthLower", "Lowers ATH by ");
    edAthLower = edit(gbATH, "edAthLower", 4);
    udAthLower = upDown(gbATH, "udAthLower");
    chAthAAType = check(gbATH, "chAthAAType", "ATH auto adjustment type :");
    cbAthAAType = list(gbATH, "cbAthAAType");
    chAthAASensitivity = check(gbATH, "chAthAASensitivity", "ATH auto adj. sensitivity :");
    edAthAASensitivity = edit(gbATH, "edAthAASensitivity", 4);
    udAthAASensitivity = upDown(gbATH, "udAthAASensitivity");
    auto* layout = stack(gbATH);
    layout->addWidget(chAthDisable);
    layout->addWidget(chAthShort);
    layout->addWidget(chAthOnly);
    layout->addLayout(row({chAthType, cbAthType}));
    layout->addLayout(row({chAthLower, glued(edAthLower, udAthLower), note(gbATH, "dB")}));
    layout->addLayout(row({chAthAAType, cbAthAAType}));
    layout->addLayout(row(
        {chAthAASensitivity, glued(edAthAASensitivity, udAthAASensitivity), note(gbATH, " dB")}));
    return gbATH;
}

QGroupBox* ExpertAdvancedPage::buildPsy() {
    gbPSY = group(pnAdvanced, "gbPSY", "PSY related");
    chPsyNoShort = check(gbPSY, "chPsyNoShort", "Do not use short blocks");
    chPsyUseShort =
        check(gbPSY, "chPsyUseShort", "Use short blocks when appriopriate (LAME default)");
    chPsyOnlyShort = check(gbPSY, "chPsyOnlyShort", "Use only short blocks");
    chDisableTemporal = check(gbPSY, "chDisableTemporal", "Disable temporal masking effect");
    chMSCriterion = check(gbPSY, "chMSCriterion", "M/S switching criterion");
    chMSTuning = check(gbPSY, "chMSTuning", "M/S switching tuning");
    edMSTuning = edit(gbPSY, "edMSTuning", ValueChars);
    lblMSTuning = label(gbPSY, "lblMSTuning", "(effective 0-3.5)");
    chInterChannel = check(gbPSY, "chInterChannel", "Inter-channel masking ratio :");
    edInterChannel = edit(gbPSY, "edInterChannel", ValueChars);
    chNsBass = check(gbPSY, "chNsBass", "ns-bass :");
    edNsBass = edit(gbPSY, "edNsBass", ValueChars);
    chNsAlto = check(gbPSY, "chNsAlto", "ns-alto :");
    edNsAlto = edit(gbPSY, "edNsAlto", ValueChars);
    chNsTreble = check(gbPSY, "chNsTreble", "ns-treble :");
    edNsTreble = edit(gbPSY, "edNsTreble", ValueChars);
    chNsSfb21 = check(gbPSY, "chNsSfb21", "ns-sfb21 :");
    edNsSfb21 = edit(gbPSY, "edNsSfb21", ValueChars);
    chShortBlockThreshold =
        check(gbPSY, "chShortBlockThreshold", "Short block switching threshold");
    lblShortBlockThreshold =
        label(gbPSY, "lblShortBlockThreshold", "x for L/R/M channel, y for S channel");
    edShortBlockThresholdX = edit(gbPSY, "edShortBlockThresholdX", ValueChars);
    edShortBlockThresholdY = edit(gbPSY, "edShortBlockThresholdY", ValueChars);

    auto* layout = stack(gbPSY);
    for (auto* box :
         {chPsyNoShort, chPsyUseShort, chPsyOnlyShort, chDisableTemporal, chMSCriterion})
        layout->addWidget(box);
    layout->addLayout(row({chMSTuning, edMSTuning, lblMSTuning}));
    auto* grid = pairGrid();
    addPairs(grid, {{chInterChannel, edInterChannel},
                    {chNsBass, edNsBass},
                    {chNsAlto, edNsAlto},
                    {chNsTreble, edNsTreble},
                    {chNsSfb21, edNsSfb21}});
    layout->addLayout(grid);
    layout->addWidget(chShortBlockThreshold);
    layout->addWidget(indented(lblShortBlockThreshold));
    auto* thresholds = row(
        {note(gbPSY, "x = "), edShortBlockThresholdX, note(gbPSY, "y = "), edShortBlockThresholdY});
    thresholds->insertSpacing(0, NoteIndent);
    layout->addLayout(thresholds);
    return gbPSY;
}

QGroupBox* ExpertAdvancedPage::buildReplayGain() {
    gbReplayGain = group(pnAdvanced, "gbReplayGain", "ReplayGain");
    rbRGAuto = radio(gbReplayGain, "rbRGAuto", "Auto");
    rbRGFast = radio(gbReplayGain, "rbRGFast", "Fast (LAME default)");
    rbRGAccurate = radio(gbReplayGain, "rbRGAccurate", "Accurate");
    rbRGDisable = radio(gbReplayGain, "rbRGDisable", "Disable");
    auto* layout = stack(gbReplayGain);
    for (auto* button : {rbRGAuto, rbRGFast, rbRGAccurate, rbRGDisable})
        layout->addWidget(button);
    return gbReplayGain;
}

QGroupBox* ExpertAdvancedPage::buildRawPcm() {
    gbRawPCM = group(pnAdvanced, "gbRawPCM", "Raw PCM");
    chRaw = check(gbRawPCM, "chRaw", "Input file is raw PCM");
    lblInputFrequency = label(gbRawPCM, "lblInputFrequency", "Input sampling frequency :");
    cbInputFrequency = list(gbRawPCM, "cbInputFrequency");
    lblInputBitWidth = label(gbRawPCM, "lblInputBitWidth", "Input bit width :");
    cbInputBitwidth = list(gbRawPCM, "cbInputBitwidth");
    chDownmix = check(gbRawPCM, "chDownmix", "Downmix to mono");
    auto* layout = stack(gbRawPCM);
    layout->addWidget(chRaw);
    layout->addWidget(lblInputFrequency);
    layout->addLayout(row({cbInputFrequency, note(gbRawPCM, "kHz")}));
    layout->addWidget(lblInputBitWidth);
    layout->addLayout(row({cbInputBitwidth}));
    layout->addWidget(chDownmix);
    return gbRawPCM;
}

QGroupBox* ExpertAdvancedPage::buildMp3Header() {
    gbMP3Header = group(pnAdvanced, "gbMP3Header", "MP3 Header");
    chCrc = check(gbMP3Header, "chCrc", "CRC protection");
    chCopyright = check(gbMP3Header, "chCopyright", "Copyright");
    chOriginal = check(gbMP3Header, "chOriginal", "Original");
    auto* layout = stack(gbMP3Header);
    for (auto* box : {chCrc, chCopyright, chOriginal})
        layout->addWidget(box);
    return gbMP3Header;
}

QGroupBox* ExpertAdvancedPage::buildFilters() {
    gbFilters = group(pnAdvanced, "gbFilters", "Filters");
    rbFiltersDefault = radio(gbFilters, "rbFiltersDefault", "LAME default");
    rbFiltersDisable = radio(gbFilters, "rbFiltersDisable", "Disable all filters (keep all freq.)");
    rbFiltersCustom = radio(gbFilters, "rbFiltersCustom", "Use custom filters :");
    chLFilter = check(gbFilters, "chLFilter", "Lowpass filter :");
    edLFilter = edit(gbFilters, "edLFilter", ValueChars);
    chLFilterWidth = check(gbFilters, "chLFilterWidth", "L. filter width :");
    edLFilterWidth = edit(gbFilters, "edLFilterWidth", ValueChars);
    chHFilter = check(gbFilters, "chHFilter", "Highpass filter :");
    edHFilter = edit(gbFilters, "edHFilter", ValueChars);
    chHFilterWidth = check(gbFilters, "chHFilterWidth", "H. filter width :");
    edHFilterWidth = edit(gbFilters, "edHFilterWidth", ValueChars);
    chOutputFrequency = check(gbFilters, "chOutputFrequency", "Output sampling frequency :");
    cbOutputFrequency = list(gbFilters, "cbOutputFrequency");

    auto* layout = stack(gbFilters);
    for (auto* button : {rbFiltersDefault, rbFiltersDisable, rbFiltersCustom})
        layout->addWidget(button);
    auto* grid = pairGrid();
    grid->setContentsMargins(NoteIndent, 0, 0, 0);
    for (auto [box, field] : {std::pair<QCheckBox*, QLineEdit*>{chLFilter, edLFilter},
                              {chLFilterWidth, edLFilterWidth},
                              {chHFilter, edHFilter},
                              {chHFilterWidth, edHFilterWidth}}) {
        const int line = grid->rowCount();
        grid->addWidget(box, line, 0);
        grid->addWidget(field, line, 1);
        grid->addWidget(note(gbFilters, "kHz"), line, 2);
    }
    layout->addLayout(grid);
    layout->addWidget(chOutputFrequency);
    auto* output = row({cbOutputFrequency, note(gbFilters, "kHz")});
    output->insertSpacing(0, NoteIndent);
    layout->addLayout(output);
    return gbFilters;
}

QGroupBox* ExpertAdvancedPage::buildPriority() {
    gbLAMEPriority = group(pnAdvanced, "gbLAMEPriority", "LAME Priority");
    cbPriority = list(gbLAMEPriority, "cbPriority");
    stack(gbLAMEPriority)->addLayout(row({cbPriority}));
    return gbLAMEPriority;
}

QGroupBox* ExpertAdvancedPage::buildAssembly() {
    gbAssemblyOptimizations =
        group(pnAdvanced, "gbAssemblyOptimizations", "Assembly optimizations");
    chDisableMmx = check(gbAssemblyOptimizations, "chDisableMmx", "Disable optimizatons for MMX");
    chDisable3dnow =
        check(gbAssemblyOptimizations, "chDisable3dnow", "Disable optimizatons for 3DNow");
    chDisableSse = check(gbAssemblyOptimizations, "chDisableSse", "Disable optimizatons for SSE");
    auto* layout = stack(gbAssemblyOptimizations);
    for (auto* box : {chDisableMmx, chDisable3dnow, chDisableSse})
        layout->addWidget(box);
    return gbAssemblyOptimizations;
}

QGroupBox* ExpertAdvancedPage::buildOther() {
    gbOther = group(pnAdvanced, "gbOther", "Other options");
    chDisableWavHeader = check(gbOther, "chDisableWavHeader", "Disable writing WAV Header");
    lblDisableWAVHeader = label(gbOther, "lblDisableWAVHeader", "(when decoding)");
    chSwapBytes = check(gbOther, "chSwapBytes", "Swap bytes in input file (and output");
    lblSwapBytes = label(gbOther, "lblSwapBytes", "file when decoding to WAV)");
    chSubstep = check(gbOther, "chSubstep", "Pseudo substep noise shaping");
    lblSubstep = label(gbOther, "lblSubstep", "method type :");
    cbSubstep = list(gbOther, "cbSubstep");
    auto* layout = stack(gbOther);
    layout->addWidget(chDisableWavHeader);
    layout->addWidget(indented(lblDisableWAVHeader));
    layout->addWidget(chSwapBytes);
    layout->addWidget(indented(lblSwapBytes));
    layout->addWidget(chSubstep);
    layout->addLayout(row({indented(lblSubstep), cbSubstep}));
    return gbOther;
}

QGroupBox* ExpertAdvancedPage::buildExperimental() {
    gbExperimental = group(pnAdvanced, "gbExperimental", "Experimental switches");
    chExpX = check(gbExperimental, "chExpX", "X (selects between different noise");
    lblExpX1 = label(gbExperimental, "lblExpX1", "measurements, n for long block,");
    lblExpX2 = label(gbExperimental, "lblExpX2", "m for short. if m is omitted, m = n)");
    edExpXN = edit(gbExperimental, "edExpXN", ValueChars);
    edExpXM = edit(gbExperimental, "edExpXM", ValueChars);
    chExpY = check(gbExperimental, "chExpY", "Y (ignore noise in sfb21, like in CBR)");
    chExpZ = check(gbExperimental, "chExpZ", "Z (currently no effects)");
    edExpZN = edit(gbExperimental, "edExpZN", ValueChars);
    auto* layout = stack(gbExperimental);
    layout->addWidget(chExpX);
    layout->addWidget(indented(lblExpX1));
    layout->addWidget(indented(lblExpX2));
    auto* xValues =
        row({note(gbExperimental, "n = "), edExpXN, note(gbExperimental, "m = "), edExpXM});
    xValues->insertSpacing(0, NoteIndent);
    layout->addLayout(xValues);
    layout->addWidget(chExpY);
    layout->addLayout(row({chExpZ, note(gbExperimental, "n = "), edExpZN}));
    return gbExperimental;
}

QWidget* ExpertAdvancedPage::buildUserParams() {
    auto* strip = new QWidget(this);
    lblUserParams = label(strip, "lblUserParams", " Additional LAME parameters :");
    chUseOnlyUserParams = check(strip, "chUseOnlyUserParams", "Only use parameters below");
    edUserParams = edit(strip, "edUserParams");
    auto* heading = new QHBoxLayout;
    heading->addWidget(lblUserParams);
    heading->addStretch(1);
    heading->addWidget(chUseOnlyUserParams);
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(heading);
    layout->addWidget(edUserParams);
    return strip;
}
