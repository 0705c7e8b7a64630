/*
 * Builds the Expert Basic page. The constructor makes the panel pnBasic first, then fills it from
 * three build methods: the preset and free-bitstream block, the custom block with the VBR, ABR and
 * CBR types, and a row of three group boxes. Each build method creates its controls with the
 * PageParts helpers, stores them in the public members and parents them to pnBasic, so they depend
 * on pnBasic already existing. The finished fixed-size panel goes to a PanelHost that fills the
 * page, and CenterPnBasic only forwards to that host.
 */
#include "settings/expert_basic_page.h"

#include "settings/page_parts.h"
#include "settings/panel_host.h"
#include "settings/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace PageParts;

namespace {

// Left offset in pixels for lines that belong under a radio button; fieldRow, the preset label and
// the "enforce" row use it, and the VBR grid uses Indent - 4.
constexpr int Indent = 16;
// Passed to list for all three bitrate lists (VBR min, VBR max, CBR), so they get the same width
// argument.
constexpr int BitrateListWidth = 64;

// A label, its field and (for spin numbers) the arrows, on one indented line.
QHBoxLayout* fieldRow(QWidget* labelWidget, QWidget* field, QWidget* arrows = nullptr) {
    auto* row = new QHBoxLayout;
    row->addSpacing(Indent);
    row->addWidget(labelWidget);
    // Field and arrows get their own layout with no spacing, so the arrows sit flush against the
    // field, while the row keeps normal spacing between label and field.
    auto* fieldWithArrows = new QHBoxLayout;
    fieldWithArrows->setSpacing(0);
    fieldWithArrows->addWidget(field);
    if (arrows)
        fieldWithArrows->addWidget(arrows);
    row->addLayout(fieldWithArrows);
    // The stretch takes any spare width, so the label and field keep their natural sizes at the
    // left instead of being spread across the row.
    row->addStretch(1);
    return row;
}

// A sunken horizontal rule; the constructor uses it to separate the top blocks from the row of
// group boxes.
QFrame* dividingLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// pnBasic is created in the initializer with no parent, before the body runs, because every build
// method parents its block to it.
ExpertBasicPage::ExpertBasicPage(QWidget* parent) : QWidget(parent), pnBasic(new QWidget) {
    pnBasic->setObjectName("pnBasic");
    auto* top = new QHBoxLayout;
    // No default spacing, only an explicit 4-pixel gap; the custom block gets stretch 1 and the
    // preset block 0, so extra width goes to the custom block, and both are top-aligned so the
    // shorter one is not stretched.
    top->setSpacing(0);
    top->addWidget(buildPresetAndFreeBitstream(), 0, Qt::AlignTop);
    top->addSpacing(4);
    top->addWidget(buildCustom(), 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(pnBasic);
    // SetFixedSize pins pnBasic to its layout's size hint, so the panel never grows with the page;
    // placing it is left to the host.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(dividingLine(pnBasic));
    layout->addWidget(buildGroups());

    // The host is made only after pnBasic has its full layout; CenterPnBasic dereferences m_host,
    // so it must not run before this line.
    m_host = new PanelHost(pnBasic, true, this);
    auto* pageLayout = new QVBoxLayout(this);
    // Zero margins let the host fill the whole page.
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_host);
}

// Forwards to the host; valid only after the constructor has set m_host.
void ExpertBasicPage::CenterPnBasic() {
    m_host->center();
}

QWidget* ExpertBasicPage::buildPresetAndFreeBitstream() {
    auto* block = new QWidget(pnBasic);
    // The three settings-type buttons sit in different blocks; the binder keeps them
    // exclusive, so none of them may uncheck the others on its own.
    rbLamePresets = radio(block, "rbLamePresets");
    lblPreset = label(block, "lblPreset");
    cbPresets = list(block, "cbPresets");
    rbFreeBitstream = radio(block, "rbFreeBitstream");
    lblFBBitrate = label(block, "lblFBBitrate");
    edFreeBitstream = edit(block, "edFreeBitstream", 4);
    udFreeBitstream = upDown(block, "udFreeBitstream");
    for (auto* button : {rbLamePresets, rbFreeBitstream})
        button->setAutoExclusive(false);

    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rbLamePresets);
    // The preset names are long: their label goes above the list, which starts where the
    // button does.
    lblPreset->setContentsMargins(Indent, 0, 0, 0);
    layout->addWidget(lblPreset);
    layout->addWidget(cbPresets, 0, Qt::AlignLeft);
    // A 12-pixel gap separates the preset section from the free-bitstream section, the same gap
    // buildCustom leaves between ABR and CBR.
    layout->addSpacing(12);
    layout->addWidget(rbFreeBitstream);
    layout->addLayout(fieldRow(lblFBBitrate, edFreeBitstream, udFreeBitstream));
    return block;
}

QWidget* ExpertBasicPage::buildCustom() {
    auto* block = new QWidget(pnBasic);
    rbLameCustom = radio(block, "rbLameCustom");
    // Like the two buttons in buildPresetAndFreeBitstream, so all three settings-type controls
    // named in ChoiceTable<SettingsTypeChoice> are non-auto-exclusive.
    rbLameCustom->setAutoExclusive(false);

    // Only the three bitrate types share this box, so they exclude one another.
    auto* types = new QWidget(block);
    rbVbr = radio(types, "rbVbr");
    chVbrQuality = check(types, "chVbrQuality");
    cbVbrQuality = list(types, "cbVbrQuality");
    // As wide as its longest items ("2 - recomm.", "4 - default"), no wider.
    cbVbrQuality->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbVbrQuality->setMinimumContentsLength(9);
    chVbrMinMax = check(types, "chVbrMinMax");
    lblVBRMin = label(types, "lblVBRMin", "Min. Bitrate :");
    cbVbrMinBitrate = list(types, "cbVbrMinBitrate", BitrateListWidth);
    lblVBRMax = label(types, "lblVBRMax", "Max. Bitrate :");
    cbVbrMaxBitrate = list(types, "cbVbrMaxBitrate", BitrateListWidth);
    chEnforceMinBitrate = check(types, "chEnforceMinBitrate");
    rbAbr = radio(types, "rbAbr");
    lblAbrBitrate = label(types, "lblAbrBitrate");
    edAbrBitrate = edit(types, "edAbrBitrate", 4);
    udAbrBitrate = upDown(types, "udAbrBitrate");
    rbCbr = radio(types, "rbCbr");
    lblCbrBitrate = label(types, "lblCbrBitrate");
    cbCbrBitrate = list(types, "cbCbrBitrate", BitrateListWidth);

    auto* vbr = new QGridLayout;
    // The grid's left margin is Indent - 4 = 12 pixels, with 2 pixels between its two columns.
    vbr->setContentsMargins(Indent - 4, 0, 0, 0);
    vbr->setHorizontalSpacing(2);
    vbr->addWidget(chVbrQuality, 0, 0);
    vbr->addWidget(cbVbrQuality, 0, 1);
    vbr->addWidget(chVbrMinMax, 1, 0, 1, 2);
    // Labels are right-aligned in column 0 and lists left-aligned in column 1, so both colons end
    // against their lists.
    vbr->addWidget(lblVBRMin, 2, 0, Qt::AlignRight);
    vbr->addWidget(cbVbrMinBitrate, 2, 1, Qt::AlignLeft);
    vbr->addWidget(lblVBRMax, 3, 0, Qt::AlignRight);
    vbr->addWidget(cbVbrMaxBitrate, 3, 1, Qt::AlignLeft);
    // The check box gets another Indent inside the grid's own 12-pixel margin, 28 pixels in all,
    // and spans both columns in row 4, marking it as part of the min/max option.
    auto* enforce = new QHBoxLayout;
    enforce->addSpacing(Indent);
    enforce->addWidget(chEnforceMinBitrate);
    vbr->addLayout(enforce, 4, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(rbVbr);
    left->addLayout(vbr);
    // The bottom stretches keep the VBR column and the ABR/CBR column aligned to the top when
    // their heights differ.
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(rbAbr);
    right->addLayout(fieldRow(lblAbrBitrate, edAbrBitrate, udAbrBitrate));
    right->addSpacing(12);
    right->addWidget(rbCbr);
    right->addLayout(fieldRow(lblCbrBitrate, cbCbrBitrate));
    right->addStretch(1);
    auto* typesLayout = new QHBoxLayout(types);
    typesLayout->setContentsMargins(0, 0, 0, 0);
    typesLayout->setSpacing(0);
    typesLayout->addLayout(left);
    // A 3-pixel gap between the VBR column and the ABR/CBR column.
    typesLayout->addSpacing(3);
    typesLayout->addLayout(right);

    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rbLameCustom);
    layout->addWidget(types);
    return block;
}

// Lays out three group boxes side by side with 4 pixels between them: channel mode, algorithm
// quality and the VBR extras.
QWidget* ExpertBasicPage::buildGroups() {
    auto* row = new QWidget(pnBasic);
    gbChannelMode = group(row, "gbChannelMode");
    rbChannelModeAuto = radio(gbChannelMode, "rbChannelModeAuto");
    rbStereo = radio(gbChannelMode, "rbStereo");
    rbJointStereo = radio(gbChannelMode, "rbJointStereo");
    rbForced = radio(gbChannelMode, "rbForced");
    rbDualChannels = radio(gbChannelMode, "rbDualChannels");
    rbMono = radio(gbChannelMode, "rbMono");
    auto* channels = new QVBoxLayout(gbChannelMode);
    channels->setSpacing(0);
    // Zero spacing and small margins stack the six channel-mode buttons tightly.
    channels->setContentsMargins(6, 4, 6, 4);
    // The buttons are added in the order of ChannelModeChoice and its table: Auto, S, J, F, D, M.
    for (auto* button :
         {rbChannelModeAuto, rbStereo, rbJointStereo, rbForced, rbDualChannels, rbMono})
        channels->addWidget(button);

    gbAlgorithmQuality = group(row, "gbAlgorithmQuality");
    cbAlgorithmQuality = list(gbAlgorithmQuality, "cbAlgorithmQuality");
    auto* quality = new QVBoxLayout(gbAlgorithmQuality);
    quality->addWidget(cbAlgorithmQuality);
    // The trailing stretch keeps the list at the top when the row makes this box taller than its
    // contents.
    quality->addStretch(1);

    gbVBRParams = group(row, "gbVBRParams");
    lblVBRTag = label(gbVBRParams, "lblVBRTag");
    cbVbrTag = list(gbVBRParams, "cbVbrTag");
    lblVBRAlgorithm = label(gbVBRParams, "lblVBRAlgorithm");
    cbVbrAlgorithm = list(gbVBRParams, "cbVbrAlgorithm");
    auto* extras = new QVBoxLayout(gbVBRParams);
    extras->addWidget(lblVBRTag);
    extras->addWidget(cbVbrTag);
    extras->addWidget(lblVBRAlgorithm);
    extras->addWidget(cbVbrAlgorithm);
    extras->addStretch(1);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(gbChannelMode);
    layout->addWidget(gbAlgorithmQuality);
    layout->addWidget(gbVBRParams);
    return row;
}
