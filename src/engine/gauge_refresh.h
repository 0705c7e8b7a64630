#pragma once

#include <QPointer>
#include <QTimer>

#include <optional>
#include <vector>

class QProgressBar;

// Moves gauges at most RefreshesPerSecond times a second. An encoder reports its progress
// many times a second, several encoders more often still; a repaint per report takes the
// processor time the encoders need, while the eye sees no more than a few steps a second.
// A gauge that was still moves at once; its further values wait for the next refresh,
// which shows the newest of them.
class GaugeRefresh {
public:
    static constexpr int RefreshesPerSecond = 10;

    GaugeRefresh();
    // Shows the value now or at the next refresh.
    void set(QProgressBar* gauge, int value);
    // Shows the value now (a run's start and end, a new file on a line); a value still
    // waiting for the gauge is dropped.
    void setNow(QProgressBar* gauge, int value);
    // Shows every waiting value now.
    void flush();

private:
    struct Moving {
        QPointer<QProgressBar> gauge;
        std::optional<int> waiting;
    };
    void refresh();
    Moving* moving(QProgressBar* gauge);

    QTimer m_timer;
    std::vector<Moving> m_moving; // gauges moved since the last refresh but one
};
