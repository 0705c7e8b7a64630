#pragma once

#include <QWidget>

// A panel clipped to a rectangle with rounded corners. The clip follows the panel's size:
// a panel sized by its parent's layout gets its final size only after the parent's own
// resize, so a clip taken from outside at that moment would keep the panel's first size.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    RoundedPanel(int radius, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_radius;
};
