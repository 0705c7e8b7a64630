/*
 * Keeps the box's background in its Base palette colour: focus-in saves that colour and applies
 * ColorOnEnter, and focus-out restores the saved one. Alignment maps to Qt flags, and Enter can be
 * turned into a focus move.
 */
#include "controls/edit_ex.h"

#include <QKeyEvent>

// Starts as the box's own Base colour, so until it is set, gaining focus changes nothing visible.
TEditEx::TEditEx(QWidget* parent) : QLineEdit(parent), m_ColorOnEnter(color()) {}

void TEditEx::setAlignment(TAlignment value) {
    m_Alignment = value;
    // Indexed by the enum's value, so this array's order must match TAlignment.
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    QLineEdit::setAlignment(horizontal[value] | Qt::AlignVCenter);
}

QColor TEditEx::color() const {
    return palette().color(QPalette::Base);
}

void TEditEx::setColor(const QColor& value) {
    QPalette changed = palette();
    changed.setColor(QPalette::Base, value);
    setPalette(changed);
}

void TEditEx::focusInEvent(QFocusEvent* event) {
    // Saved at each focus-in, so focus-out restores whatever colour was in place just before.
    m_colorBeforeEnter = color();
    setColor(m_ColorOnEnter);
    QLineEdit::focusInEvent(event);
}

void TEditEx::focusOutEvent(QFocusEvent* event) {
    setColor(m_colorBeforeEnter);
    QLineEdit::focusOutEvent(event);
}

void TEditEx::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (m_TabOnEnter && enter) {
        event->accept();
        // A true argument moves forward; Shift moves back. Because the base handler is skipped,
        // QLineEdit's own Enter handling does not run.
        focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    QLineEdit::keyPressEvent(event);
}
