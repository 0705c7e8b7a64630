/*
 * Paints the number scale of one slider. The constructor fixes an 8-point Tahoma font and a height
 * of one text line plus 2 pixels. setActive switches between normal and greyed numbers. paintScale
 * asks SimpleScale for the marks and their left edges, then draws each number bold or plain in
 * maroon, green or the base colour. The painter is shifted by Overhang, so every position is
 * measured from the slider's left end.
 */
#include "settings/scale_box.h"

#include "settings/simple_scale.h"

#include <QPainter>

namespace {

QFont scaleFont() {
    QFont font("Tahoma");
    font.setPointSize(8);
    return font;
}

} // namespace

ScaleBox::ScaleBox(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    setFont(scaleFont());
    // The box is exactly one line of digits high, plus 2 pixels above them.
    setFixedHeight(fontMetrics().height() + 2);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ScaleBox::setActive(bool active) {
    // Unchanged states return early, so repeated calls cause no repaint.
    if (m_active == active)
        return;
    m_active = active;
    update();
}

QColor ScaleBox::baseColour() const {
    // Greyed numbers use the disabled text colour, the desktop's equivalent of the
    // inactive caption text.
    return m_active ? palette().color(QPalette::Active, QPalette::WindowText)
                    : palette().color(QPalette::Disabled, QPalette::WindowText);
}

void ScaleBox::paintScale(QPainter& painter) const {
    const auto marks = m_kind == Kind::Bitrate ? SimpleScale::bitrateMarks(m_active)
                                               : SimpleScale::qualityMarks(m_active);
    QFont font = this->font();
    painter.save();
    // save and restore leave a caller's painter (a test's, for instance) as it was after the shift
    // and font changes.
    painter.translate(Overhang, 0);
    for (const auto& mark : marks) {
        font.setBold(mark.bold);
        painter.setFont(font);
        // The metrics are taken again for every mark because bold text is wider, and the width
        // feeds the centring.
        const QFontMetrics metrics(font);
        const QString text = QString::number(mark.value);
        const int textWidth = metrics.horizontalAdvance(text);
        const int left = m_kind == Kind::Bitrate
                             ? SimpleScale::bitrateLeft(mark.value, scaleWidth(), textWidth)
                             : SimpleScale::qualityLeft(mark.value, scaleWidth(), textWidth);
        const int top = SimpleScale::textTop(height(), metrics.height());
        switch (mark.colour) {
        case SimpleScale::MarkColour::Maroon:
            painter.setPen(maroon());
            break;
        case SimpleScale::MarkColour::Green:
            painter.setPen(green());
            break;
        case SimpleScale::MarkColour::Base:
            painter.setPen(baseColour());
            break;
        }
        // drawText takes a baseline, so the ascent is added to the text's top edge.
        painter.drawText(left, top + metrics.ascent(), text);
    }
    painter.restore();
}

void ScaleBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintScale(painter);
}
