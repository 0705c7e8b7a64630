/*
 * Builds the Advanced page of the Expert tab: a fixed-size panel, pnAdvanced, with three columns
 * of group boxes, set in a PanelHost that fills the page, above a strip holding the user parameter
 * field. Each build function creates the widgets of one group, stores them in the page's public
 * members and lays them out; the constructor runs them column by column, so every member is set
 * once construction ends. Small local helpers give every group the same tight spacing and line up
 * notes, entry fields and spin arrows. No signal is connected here.
 */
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
// The width passed to edit for most value fields; the two ATH value fields pass 4 and the user
// parameter field passes none.
constexpr int ValueChars = 5;

QVBoxLayout* column(std::initializer_list<QGroupBox*> groups) {
    // Groups stack top to bottom in the order given; the trailing stretch keeps them at the top
    // when a column is shorter than its neighbours.
    auto* layout = new QVBoxLayout;
    for (auto* group : groups)
        layout->addWidget(group);
    layout->addStretch(1);
    return layout;
}

// The lines of a group, packed closely: the page holds many of them.
QVBoxLayout* stack(QGroupBox* group) {
    // The layout is set on the group itself, so every widget added to it becomes a child of the
    // group.
    auto* layout = new QVBoxLayout(group);
    layout->setSpacing(2);
    layout->setContentsMargins(6, 4, 6, 4);
    return layout;
}

QGridLayout* pairGrid() {
    // Two pixels between rows and four between a check box and its field.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(4);
    return grid;
}

QWidget* indented(QWidget* widget) {
    // Shifts the widget's contents right by NoteIndent; the widget itself still starts at the
    // layout's left edge.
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
    // Each part is tried as a widget first; anything else is cast to QLayout without a check, so
    // callers pass only widgets and layouts such as glued(). The final stretch keeps the parts at
    // the left.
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
        // Each pair goes on the row after those the grid already has, so pairs appear in list
        // order, with boxes in column 0 and fields in column 1.
        const int line = grid->rowCount();
        grid->addWidget(box, line, 0);
        grid->addWidget(field, line, 1, Qt::AlignLeft);
    }
}

} // namespace

ExpertAdvancedPage::ExpertAdvancedPage(QWidget* parent) : QWidget(parent), pnAdvanced(new QWidget) {
    // pnAdvanced is made without a parent and handed to the PanelHost below; SetFixedSize holds it
    // at the size its three columns need, so it neither grows nor shrinks with the page.
    pnAdvanced->setObjectName("pnAdvanced");
    auto* columns = new QHBoxLayout(pnAdvanced);
    columns->setSizeConstraint(QLayout::SetFixedSize);
    columns->addLayout(buildLeftColumn());
    columns->addLayout(buildMiddleColumn());
    columns->addLayout(buildRightColumn());

    m_host = new PanelHost(pnAdvanced, true, this);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the host all spare height, while the user parameter strip below keeps its
    // own.
    pageLayout->addWidget(m_host, 1);
    pageLayout->addWidget(buildUserParams());
}

void ExpertAdvancedPage::CenterPnAdvanced() {
    // Only forwards the call; the centring itself is done by the host.
    m_host->center();
}

QVBoxLayout* ExpertAdvancedPage::buildLeftColumn() {
    // The column order here is the build order, so the left column's members are set before the
    // middle column's.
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
    // Every group is parented to pnAdvanced, not to this page, and the same holds for each build
    // function below.
    gbBitstream = group(pnAdvanced, "gbBitstream");
    chDisableBitR = check(gbBitstream, "chDisableBitR");
    chISO = check(gbBitstream, "chISO");
    chDeEmphasis = check(gbBitstream, "chDeEmphasis", "De-emphasis :");
    cbDeEmphasis = list(gbBitstream, "cbDeEmphasis");
    auto* layout = stack(gbBitstream);
    layout->addWidget(chDisableBitR);
    layout->addWidget(chISO);
    // The box and its list share one left-aligned row.
    layout->addLayout(row({chDeEmphasis, cbDeEmphasis}));
    return gbBitstream;
}

QGroupBox* ExpertAdvancedPage::buildScaling() {
    gbScaling = group(pnAdvanced, "gbScaling");
    chScale = check(gbScaling, "chScale");
    edScale = edit(gbScaling, "edScale", ValueChars);
    chScaleL = check(gbScaling, "chScaleL");
    edScaleL = edit(gbScaling, "edScaleL", ValueChars);
    chScaleR = check(gbScaling, "chScaleR");
    edScaleR = edit(gbScaling, "edScaleR", ValueChars);
    lblScaling1 = label(gbScaling, "lblScaling1");
    lblScaling2 = label(gbScaling, "lblScaling2");
    lblScaling3 = label(gbScaling, "lblScaling3");
    auto* grid = pairGrid();
    // Three check box and field pairs share one grid, so the three fields line up in one column.
    addPairs(grid, {{chScale, edScale}, {chScaleL, edScaleL}, {chScaleR, edScaleR}});
    auto* layout = stack(gbScaling);
    layout->addLayout(grid);
    // The three notes sit under the grid, indented to line up with the box captions.
    for (auto* note : {lblScaling1, lblScaling2, lblScaling3})
        layout->addWidget(indented(note));
    return gbScaling;
}

QGroupBox* ExpertAdvancedPage::buildAth() {
    gbATH = group(pnAdvanced, "gbATH");
    chAthDisable = check(gbATH, "chAthDisable");
    chAthShort = check(gbATH, "chAthShort");
    chAthOnly = check(gbATH, "chAthOnly");
    chAthType = check(gbATH, "chAthType");
    cbAthType = list(gbATH, "cbAthType");
    chAthLower = check(gbATH, "chAthLower", "Lowers ATH by ");
    // These two fields pass 4 rather than ValueChars and get spin arrows glued on their right.
    edAthLower = edit(gbATH, "edAthLower", 4);
    udAthLower = upDown(gbATH, "udAthLower");
    chAthAAType = check(gbATH, "chAthAAType");
    cbAthAAType = list(gbATH, "cbAthAAType");
    chAthAASensitivity = check(gbATH, "chAthAASensitivity");
    edAthAASensitivity = edit(gbATH, "edAthAASensitivity", 4);
    udAthAASensitivity = upDown(gbATH, "udAthAASensitivity");
    auto* layout = stack(gbATH);
    layout->addWidget(chAthDisable);
    layout->addWidget(chAthShort);
    layout->addWidget(chAthOnly);
    layout->addLayout(row({chAthType, cbAthType}));
    // The "dB" note follows the glued field and its arrows; the note in the second such row starts
    // with a space.
    layout->addLayout(row({chAthLower, glued(edAthLower, udAthLower), note(gbATH, "dB")}));
    layout->addLayout(row({chAthAAType, cbAthAAType}));
    layout->addLayout(row(
        {chAthAASensitivity, glued(edAthAASensitivity, udAthAASensitivity), note(gbATH, " dB")}));
    return gbATH;
}

QGroupBox* ExpertAdvancedPage::buildPsy() {
    gbPSY = group(pnAdvanced, "gbPSY");
    chPsyNoShort = check(gbPSY, "chPsyNoShort");
    chPsyUseShort = check(gbPSY, "chPsyUseShort");
    chPsyOnlyShort = check(gbPSY, "chPsyOnlyShort");
    chDisableTemporal = check(gbPSY, "chDisableTemporal");
    chMSCriterion = check(gbPSY, "chMSCriterion");
    chMSTuning = check(gbPSY, "chMSTuning");
    edMSTuning = edit(gbPSY, "edMSTuning", ValueChars);
    lblMSTuning = label(gbPSY, "lblMSTuning");
    chInterChannel = check(gbPSY, "chInterChannel");
    edInterChannel = edit(gbPSY, "edInterChannel", ValueChars);
    chNsBass = check(gbPSY, "chNsBass");
    edNsBass = edit(gbPSY, "edNsBass", ValueChars);
    chNsAlto = check(gbPSY, "chNsAlto");
    edNsAlto = edit(gbPSY, "edNsAlto", ValueChars);
    chNsTreble = check(gbPSY, "chNsTreble");
    edNsTreble = edit(gbPSY, "edNsTreble", ValueChars);
    chNsSfb21 = check(gbPSY, "chNsSfb21");
    edNsSfb21 = edit(gbPSY, "edNsSfb21", ValueChars);
    chShortBlockThreshold = check(gbPSY, "chShortBlockThreshold");
    lblShortBlockThreshold = label(gbPSY, "lblShortBlockThreshold");
    edShortBlockThresholdX = edit(gbPSY, "edShortBlockThresholdX", ValueChars);
    edShortBlockThresholdY = edit(gbPSY, "edShortBlockThresholdY", ValueChars);

    auto* layout = stack(gbPSY);
    // Five plain check boxes come first, each on a line of its own.
    for (auto* box :
         {chPsyNoShort, chPsyUseShort, chPsyOnlyShort, chDisableTemporal, chMSCriterion})
        layout->addWidget(box);
    layout->addLayout(row({chMSTuning, edMSTuning, lblMSTuning}));
    auto* grid = pairGrid();
    // Five pairs share one grid, so their fields line up in a column.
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
    // Spacing inserted before the first part indents the row by NoteIndent, matching the indented
    // label above it.
    thresholds->insertSpacing(0, NoteIndent);
    layout->addLayout(thresholds);
    return gbPSY;
}

QGroupBox* ExpertAdvancedPage::buildReplayGain() {
    gbReplayGain = group(pnAdvanced, "gbReplayGain");
    // Through the group's layout the four radio buttons become children of the group, so Qt's
    // default auto-exclusivity lets only one be checked.
    rbRGAuto = radio(gbReplayGain, "rbRGAuto");
    rbRGFast = radio(gbReplayGain, "rbRGFast");
    rbRGAccurate = radio(gbReplayGain, "rbRGAccurate");
    rbRGDisable = radio(gbReplayGain, "rbRGDisable");
    auto* layout = stack(gbReplayGain);
    for (auto* button : {rbRGAuto, rbRGFast, rbRGAccurate, rbRGDisable})
        layout->addWidget(button);
    return gbReplayGain;
}

QGroupBox* ExpertAdvancedPage::buildRawPcm() {
    gbRawPCM = group(pnAdvanced, "gbRawPCM");
    chRaw = check(gbRawPCM, "chRaw", "Input file is raw PCM");
    lblInputFrequency = label(gbRawPCM, "lblInputFrequency");
    cbInputFrequency = list(gbRawPCM, "cbInputFrequency");
    lblInputBitWidth = label(gbRawPCM, "lblInputBitWidth");
    cbInputBitwidth = list(gbRawPCM, "cbInputBitwidth");
    chDownmix = check(gbRawPCM, "chDownmix");
    auto* layout = stack(gbRawPCM);
    layout->addWidget(chRaw);
    layout->addWidget(lblInputFrequency);
    // The kHz note follows the frequency list; the bit-width list has a row of its own with no
    // note.
    layout->addLayout(row({cbInputFrequency, note(gbRawPCM, "kHz")}));
    layout->addWidget(lblInputBitWidth);
    layout->addLayout(row({cbInputBitwidth}));
    layout->addWidget(chDownmix);
    return gbRawPCM;
}

QGroupBox* ExpertAdvancedPage::buildMp3Header() {
    gbMP3Header = group(pnAdvanced, "gbMP3Header");
    chCrc = check(gbMP3Header, "chCrc");
    chCopyright = check(gbMP3Header, "chCopyright");
    chOriginal = check(gbMP3Header, "chOriginal");
    auto* layout = stack(gbMP3Header);
    for (auto* box : {chCrc, chCopyright, chOriginal})
        layout->addWidget(box);
    return gbMP3Header;
}

QGroupBox* ExpertAdvancedPage::buildFilters() {
    gbFilters = group(pnAdvanced, "gbFilters");
    rbFiltersDefault = radio(gbFilters, "rbFiltersDefault");
    rbFiltersDisable = radio(gbFilters, "rbFiltersDisable");
    rbFiltersCustom = radio(gbFilters, "rbFiltersCustom");
    chLFilter = check(gbFilters, "chLFilter");
    edLFilter = edit(gbFilters, "edLFilter", ValueChars);
    chLFilterWidth = check(gbFilters, "chLFilterWidth");
    edLFilterWidth = edit(gbFilters, "edLFilterWidth", ValueChars);
    chHFilter = check(gbFilters, "chHFilter");
    edHFilter = edit(gbFilters, "edHFilter", ValueChars);
    chHFilterWidth = check(gbFilters, "chHFilterWidth");
    edHFilterWidth = edit(gbFilters, "edHFilterWidth", ValueChars);
    chOutputFrequency = check(gbFilters, "chOutputFrequency");
    cbOutputFrequency = list(gbFilters, "cbOutputFrequency");

    auto* layout = stack(gbFilters);
    for (auto* button : {rbFiltersDefault, rbFiltersDisable, rbFiltersCustom})
        layout->addWidget(button);
    auto* grid = pairGrid();
    // The margin indents the whole grid by NoteIndent, under the three radio buttons.
    grid->setContentsMargins(NoteIndent, 0, 0, 0);
    // The first pair is typed explicitly, so the braced list deduces one pair type for all four.
    for (auto [box, field] : {std::pair<QCheckBox*, QLineEdit*>{chLFilter, edLFilter},
                              {chLFilterWidth, edLFilterWidth},
                              {chHFilter, edHFilter},
                              {chHFilterWidth, edHFilterWidth}}) {
        const int line = grid->rowCount();
        grid->addWidget(box, line, 0);
        grid->addWidget(field, line, 1);
        // A new kHz note is created for each row, in column 2.
        grid->addWidget(note(gbFilters, "kHz"), line, 2);
    }
    layout->addLayout(grid);
    layout->addWidget(chOutputFrequency);
    auto* output = row({cbOutputFrequency, note(gbFilters, "kHz")});
    // Indented like the grid above.
    output->insertSpacing(0, NoteIndent);
    layout->addLayout(output);
    return gbFilters;
}

QGroupBox* ExpertAdvancedPage::buildPriority() {
    gbLAMEPriority = group(pnAdvanced, "gbLAMEPriority", "LAME Priority");
    cbPriority = list(gbLAMEPriority, "cbPriority");
    // Wrapping the list in a row lets the trailing stretch hold it at its own width on the left.
    stack(gbLAMEPriority)->addLayout(row({cbPriority}));
    return gbLAMEPriority;
}

QGroupBox* ExpertAdvancedPage::buildAssembly() {
    gbAssemblyOptimizations = group(pnAdvanced, "gbAssemblyOptimizations");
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
    gbOther = group(pnAdvanced, "gbOther");
    chDisableWavHeader = check(gbOther, "chDisableWavHeader", "Disable writing WAV Header");
    lblDisableWAVHeader = label(gbOther, "lblDisableWAVHeader", "(when decoding)");
    chSwapBytes = check(gbOther, "chSwapBytes");
    lblSwapBytes = label(gbOther, "lblSwapBytes");
    chSubstep = check(gbOther, "chSubstep");
    lblSubstep = label(gbOther, "lblSubstep");
    cbSubstep = list(gbOther, "cbSubstep");
    auto* layout = stack(gbOther);
    layout->addWidget(chDisableWavHeader);
    // Each note is indented under its box.
    layout->addWidget(indented(lblDisableWAVHeader));
    layout->addWidget(chSwapBytes);
    layout->addWidget(indented(lblSwapBytes));
    layout->addWidget(chSubstep);
    // The indented label and the list share one row.
    layout->addLayout(row({indented(lblSubstep), cbSubstep}));
    return gbOther;
}

QGroupBox* ExpertAdvancedPage::buildExperimental() {
    gbExperimental = group(pnAdvanced, "gbExperimental");
    chExpX = check(gbExperimental, "chExpX");
    lblExpX1 = label(gbExperimental, "lblExpX1");
    lblExpX2 = label(gbExperimental, "lblExpX2");
    edExpXN = edit(gbExperimental, "edExpXN", ValueChars);
    edExpXM = edit(gbExperimental, "edExpXM", ValueChars);
    chExpY = check(gbExperimental, "chExpY");
    chExpZ = check(gbExperimental, "chExpZ");
    edExpZN = edit(gbExperimental, "edExpZN", ValueChars);
    auto* layout = stack(gbExperimental);
    layout->addWidget(chExpX);
    layout->addWidget(indented(lblExpX1));
    layout->addWidget(indented(lblExpX2));
    auto* xValues =
        row({note(gbExperimental, "n = "), edExpXN, note(gbExperimental, "m = "), edExpXM});
    // Indented like the two labels above.
    xValues->insertSpacing(0, NoteIndent);
    layout->addLayout(xValues);
    layout->addWidget(chExpY);
    layout->addLayout(row({chExpZ, note(gbExperimental, "n = "), edExpZN}));
    return gbExperimental;
}

QWidget* ExpertAdvancedPage::buildUserParams() {
    // Parented to the page, not to pnAdvanced, so it stays outside the centred panel and spans the
    // page width.
    auto* strip = new QWidget(this);
    lblUserParams = label(strip, "lblUserParams");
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
