#pragma once

#include <QWidget>

class QToolButton;

// The up/down arrows beside a numeric entry field. They hold no number of their own:
// each click asks to step the field's value by one, which the owner of the value applies
// within its range. Holding an arrow repeats.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

signals:
    void stepped(int delta);

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
