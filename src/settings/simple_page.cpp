/*
 * Builds the Simple page as one fixed-size panel. At the top, the target radio buttons and the
 * algorithm list sit side by side. Below them come the bitrate group (scale, tick slider, CBR box,
 * value label), the quality group (scale, slider, VBR algorithm list, value label) and the mono
 * box. The panel sits in a non-scrolling PanelHost that fills the page and keeps it centred. The
 * widget pointers are public members that the binder reads directly; it also finds the controls by
 * object name and fills in the list items and the values.
 */
#include "settings/simple_page.h"

#include "settings/page_parts.h"
#include "settings/panel_host.h"
#include "settings/scale_box.h"
#include "settings/tick_slider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace PageParts;

namespace {

// Sets the sliders' minimum height, with 8 pixels added.
constexpr int ThumbLength = 18;

// The slider position as a big bold number.
QLabel* valueLabel(QWidget* parent, const char* name) {
    // The label starts without text because a non-null caption skips the caption table; the binder
    // writes the number later.
    QLabel* value = label(parent, name, "");
    QFont font("Tahoma");
    font.setPixelSize(12);
    font.setBold(true);
    value->setFont(font);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reserving room for four digits keeps the label's width steady as the value changes.
    value->setMinimumWidth(QFontMetrics(font).horizontalAdvance("3200"));
    return value;
}

// The slider below its scale: the scale reaches a little beyond both ends.
QHBoxLayout* underScale(QSlider* slider) {
    auto* layout = new QHBoxLayout;
    // With both margins equal to Overhang, the slider spans exactly scaleWidth() of the scale box
    // above it. The scale's numbers then line up with the slider's positions.
    layout->setContentsMargins(ScaleBox::Overhang, 0, ScaleBox::Overhang, 0);
    layout->addWidget(slider);
    return layout;
}

void setUpSlider(QSlider* slider, int minimum, int maximum) {
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    // A page step of 1 makes PageUp, PageDown and groove clicks move one position, like the arrow
    // keys.
    slider->setPageStep(1);
    slider->setMinimumHeight(ThumbLength + 8);
}

} // namespace

SimplePage::SimplePage(QWidget* parent) : QWidget(parent), pnSimple(new QWidget) {
    // The panel is not made through PageParts, so its name is set here.
    pnSimple->setObjectName("pnSimple");
    buildTarget();
    buildBitrate();
    buildQuality();
    chSimpleMono = check(pnSimple, "chSimpleMono");

    auto* layout = new QVBoxLayout(pnSimple);
    // SetFixedSize holds the panel at its layout's preferred size. When captions change that size,
    // the host centres the panel again.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    // Equal stretch gives the target and algorithm groups the same width.
    top->addWidget(gbSimpleTarget, 1);
    top->addWidget(gbSimpleAlgorithm, 1);
    layout->addLayout(top);
    layout->addWidget(gbSimpleBitrate);
    layout->addWidget(gbSimpleQuality);
    layout->addWidget(chSimpleMono);
    pnSimple->setMinimumWidth(PanelWidth);

    // Passing false turns off scrolling: a page smaller than the panel cuts it off.
    m_host = new PanelHost(pnSimple, false, this);
    auto* pageLayout = new QVBoxLayout(this);
    // Zero margins give the host the whole page to centre in.
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_host);
}

void SimplePage::CenterPnSimple() {
    // This forwards to the host, which scrolls to the origin and centres the panel.
    m_host->center();
}

void SimplePage::buildTarget() {
    gbSimpleTarget = group(pnSimple, "gbSimpleTarget");
    rbSimpleBitrate = radio(gbSimpleTarget, "rbSimpleBitrate");
    rbSimpleQuality = radio(gbSimpleTarget, "rbSimpleQuality");
    auto* targetLayout = new QHBoxLayout(gbSimpleTarget);
    targetLayout->addWidget(rbSimpleBitrate);
    targetLayout->addWidget(rbSimpleQuality);

    gbSimpleAlgorithm = group(pnSimple, "gbSimpleAlgorithm");
    cbSimpleAlgorithm = list(gbSimpleAlgorithm, "cbSimpleAlgorithm");
    auto* algorithmLayout = new QHBoxLayout(gbSimpleAlgorithm);
    algorithmLayout->addWidget(cbSimpleAlgorithm);
}

void SimplePage::buildBitrate() {
    gbSimpleBitrate = group(pnSimple, "gbSimpleBitrate");
    // The bitrate scale draws its numbers transparently above the slider; the binder switches it
    // between active and greyed.
    pbox = new ScaleBox(ScaleBox::Kind::Bitrate, gbSimpleBitrate);
    pbox->setObjectName("pbox");
    tbSimpleBitrate = new TickSlider(gbSimpleBitrate);
    tbSimpleBitrate->setObjectName("tbSimpleBitrate");
    // The binding later sets the range again from its field.
    setUpSlider(tbSimpleBitrate, 8, 320);
    chSimpleCbr = check(gbSimpleBitrate, "chSimpleCbr");
    lblSimpleBitrate = label(gbSimpleBitrate, "lblSimpleBitrate");
    lblSimpleBitrateValue = valueLabel(gbSimpleBitrate, "lblSimpleBitrateValue");

    auto* below = new QHBoxLayout;
    below->addWidget(chSimpleCbr);
    below->addStretch(1);
    below->addWidget(lblSimpleBitrate);
    below->addWidget(lblSimpleBitrateValue);
    auto* layout = new QVBoxLayout(gbSimpleBitrate);
    // Zero spacing keeps each scale directly on its slider; a 4-pixel gap comes only before the
    // row below.
    layout->setSpacing(0);
    layout->addWidget(pbox);
    layout->addLayout(underScale(tbSimpleBitrate));
    layout->addSpacing(4);
    layout->addLayout(below);
}

void SimplePage::buildQuality() {
    gbSimpleQuality = group(pnSimple, "gbSimpleQuality");
    pboxq = new ScaleBox(ScaleBox::Kind::Quality, gbSimpleQuality);
    pboxq->setObjectName("pboxq");
    tbSimpleQuality = new QSlider(Qt::Horizontal, gbSimpleQuality);
    tbSimpleQuality->setObjectName("tbSimpleQuality");
    setUpSlider(tbSimpleQuality, 1, 10);
    // The quality slider uses Qt's own ticks at every position. The bitrate slider's ticks come
    // from the binder instead.
    tbSimpleQuality->setTickPosition(QSlider::TicksAbove);
    tbSimpleQuality->setTickInterval(1);
    lblSimpleQuality = label(gbSimpleQuality, "lblSimpleQuality");
    lblSimpleQualityValue = valueLabel(gbSimpleQuality, "lblSimpleQualityValue");
    lblSimpleVbrAlgorithm = label(gbSimpleQuality, "lblSimpleVbrAlgorithm");
    cbSimpleVbrAlgorithm = list(gbSimpleQuality, "cbSimpleVbrAlgorithm");

    auto* below = new QHBoxLayout;
    below->addWidget(lblSimpleVbrAlgorithm);
    below->addWidget(cbSimpleVbrAlgorithm);
    below->addStretch(1);
    below->addWidget(lblSimpleQuality);
    below->addWidget(lblSimpleQualityValue);
    auto* layout = new QVBoxLayout(gbSimpleQuality);
    layout->setSpacing(0);
    layout->addWidget(pboxq);
    layout->addLayout(underScale(tbSimpleQuality));
    layout->addSpacing(4);
    layout->addLayout(below);
}
