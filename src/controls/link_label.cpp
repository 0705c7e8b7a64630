/*
 * Makes a label act as a link. On mouse enter it saves the current font and text colour and shows
 * FocusFont; on leave it puts the saved pair back. A left-button release inside the label runs the
 * owner's handler, or opens URL when there is none.
 */
#include "controls/link_label.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    m_FocusFont = {underlined, QColor(0, 0, 255)};
}

ControlFont TLinkLabel::currentFont() const {
    return {font(), palette().color(QPalette::WindowText)};
}

void TLinkLabel::setCurrentFont(const ControlFont& value) {
    setFont(value.font);
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, value.color);
    setPalette(changed);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    // Taken at each enter, so a font set while the mouse is over the label is replaced on leave.
    m_normalFont = currentFont();
    setCurrentFont(m_FocusFont);
    emit OnMouseEnter();
}

void TLinkLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    setCurrentFont(m_normalFont);
    emit OnMouseLeave();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A release off the label, such as after dragging away, or of any other button does nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // An empty std::function tests false, so only a set handler replaces opening the URL.
    if (m_OnClick)
        m_OnClick();
    else
        QDesktopServices::openUrl(QUrl(m_URL));
}
