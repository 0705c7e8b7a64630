#pragma once

#include <QTabWidget>

// A page control whose pages fill it without a frame.
class TPageControlEx : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControlEx(QWidget* parent = nullptr);

    // The pages' area: the whole width and height of the control, from its left edge,
    // and 3 pixels higher than the tab widget would place it.
    static QRect displayArea(const QRect& computed, const QSize& client);
    QRect displayArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
