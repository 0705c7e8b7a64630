#pragma once

#include <QSlider>

#include <vector>

// A horizontal slider whose tick marks above the track sit at positions the program
// chooses, rather than at a fixed interval counted from the minimum.
class TickSlider : public QSlider {
    Q_OBJECT
public:
    explicit TickSlider(QWidget* parent = nullptr);

    void setTicks(std::vector<int> ticks);
    const std::vector<int>& ticks() const { return m_ticks; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> m_ticks;
};
