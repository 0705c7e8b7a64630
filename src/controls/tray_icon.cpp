/*
 * Wraps a QSystemTrayIcon. The setters store the hint, hint visibility and icon visibility and
 * push them through fillRecord, but AddIcon, RemoveIcon and UpdateIcon do nothing while m_loading
 * holds. Loaded clears m_loading and applies the stored visibility. Tray activations become mouse
 * messages that handleMessage turns into signals, and some of them open the popup menu.
 */
#include "controls/tray_icon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent) {
    connect(&m_tray, &QSystemTrayIcon::activated, this, &TTrayIcon::activated);
}

TTrayIcon::~TTrayIcon() {
    // Hides the icon so it leaves the notification area when the object goes away.
    m_tray.hide();
}

void TTrayIcon::setHint(const QString& value) {
    m_Hint = value;
    UpdateIcon();
}

void TTrayIcon::setShowHint(bool value) {
    m_ShowHint = value;
    UpdateIcon();
}

void TTrayIcon::setIconVisible(bool value) {
    // The wanted value is stored first, so during loading it survives for Loaded to apply.
    m_IconVisible = value;
    if (value)
        AddIcon();
    else
        RemoveIcon();
}

void TTrayIcon::Loaded() {
    m_loading = false;
    setIconVisible(m_IconVisible);
}

void TTrayIcon::fillRecord() {
    m_tray.setIcon(m_Icon);
    // A tooltip is set only when hints are shown and the hint is not empty, cut to MaxHintLength
    // characters. Otherwise the tooltip is cleared.
    m_tray.setToolTip(m_ShowHint && !m_Hint.isEmpty() ? m_Hint.left(MaxHintLength) : QString());
}

void TTrayIcon::AddIcon() {
    if (m_loading)
        return;
    fillRecord();
    m_tray.show();
    // Set here too, so a direct call keeps the property in step with the icon.
    m_IconVisible = true;
}

void TTrayIcon::RemoveIcon() {
    if (m_loading)
        return;
    fillRecord();
    m_tray.hide();
    m_IconVisible = false;
}

void TTrayIcon::UpdateIcon() {
    if (m_loading)
        return;
    fillRecord();
}

void TTrayIcon::showPopup(const QPoint& position) {
    // Without a menu the press only emits its signal.
    if (m_PopupMenu)
        m_PopupMenu->popup(position);
}

void TTrayIcon::handleMessage(Message message, Qt::KeyboardModifiers modifiers,
                              const QPoint& position) {
    const int x = position.x(), y = position.y();
    switch (message) {
    case MouseMove:
        emit OnMouseMove(modifiers, x, y);
        break;
    case LeftButtonDown:
        emit OnMouseDown(Qt::LeftButton, modifiers, x, y);
        // m_leftDown pairs a release with a press seen here, so OnClick comes only after a press
        // and is emitted before OnMouseUp.
        m_leftDown = true;
        // The left button opens the menu only when m_LeftPopup is set; the right button always
        // does.
        if (m_LeftPopup)
            showPopup(position);
        break;
    case LeftButtonUp:
        if (m_leftDown) {
            m_leftDown = false;
            emit OnClick();
        }
        emit OnMouseUp(Qt::LeftButton, modifiers, x, y);
        break;
    case RightButtonDown:
        emit OnMouseDown(Qt::RightButton, modifiers, x, y);
        showPopup(position);
        break;
    case RightButtonUp:
        emit OnMouseUp(Qt::RightButton, modifiers, x, y);
        break;
    case MiddleButtonDown:
        emit OnMouseDown(Qt::MiddleButton, modifiers, x, y);
        break;
    case MiddleButtonUp:
        emit OnMouseUp(Qt::MiddleButton, modifiers, x, y);
        break;
    // A double click emits only OnDblClick, with no press or release signals. Only the left-button
    // value comes from activated.
    case LeftButtonDblClk:
    case RightButtonDblClk:
    case MiddleButtonDblClk:
        emit OnDblClick();
        break;
    }
}

// The desktop's notification area reports whole clicks, not single presses: each click
// is replayed as its press and release.
void TTrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    // The modifiers and cursor position are read when the signal arrives, not at the click itself,
    // and both messages of a pair share them.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    const QPoint position = QCursor::pos();
    const auto click = [&](Message down, Message up) {
        handleMessage(down, modifiers, position);
        handleMessage(up, modifiers, position);
    };
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        click(LeftButtonDown, LeftButtonUp);
        break;
    case QSystemTrayIcon::Context:
        click(RightButtonDown, RightButtonUp);
        break;
    case QSystemTrayIcon::MiddleClick:
        click(MiddleButtonDown, MiddleButtonUp);
        break;
    case QSystemTrayIcon::DoubleClick:
        handleMessage(LeftButtonDblClk, modifiers, position);
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}
