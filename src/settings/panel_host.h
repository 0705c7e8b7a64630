#pragma once

#include <QScrollArea>

// Holds one fixed-size panel of a settings page and keeps it centred. When the host is
// smaller than the panel, the panel sits at the origin and the host scrolls (if it was
// made scrolling) or cuts it off.
class PanelHost : public QScrollArea {
    Q_OBJECT
public:
    PanelHost(QWidget* panel, bool scrolls, QWidget* parent = nullptr);

    QWidget* panel() const { return m_panel; }
    // Scrolls back to the origin and centres the panel in the visible area.
    void center();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_canvas;
    QWidget* m_panel;
    bool m_scrolls;
};
