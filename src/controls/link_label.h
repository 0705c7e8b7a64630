#pragma once

#include "controls/control_font.h"

#include <QLabel>
#include <functional>

// A label that reads like a link: hand cursor, its focus font under the mouse, and a
// click that opens its URL unless the owner handles the click itself.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr);

    const QString& URL() const { return m_URL; }
    void setURL(const QString& value) { m_URL = value; }
    // A new label: its own font, underlined, in blue.
    const ControlFont& FocusFont() const { return m_FocusFont; }
    void setFocusFont(const ControlFont& value) { m_FocusFont = value; }
    // A click handler of the owner replaces opening the URL.
    void setOnClick(std::function<void()> handler) { m_OnClick = std::move(handler); }

    ControlFont currentFont() const;

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setCurrentFont(const ControlFont& value);

    QString m_URL;
    ControlFont m_FocusFont;
    ControlFont m_normalFont;
    std::function<void()> m_OnClick;
};
