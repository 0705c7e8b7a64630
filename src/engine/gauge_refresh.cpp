#include "engine/gauge_refresh.h"

#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace {

// A progress bar repaints at once, inside setValue, whenever its percentage text changes;
// with its updates held it is repainted with the window's other updates instead.
void show(QProgressBar* gauge, int value) {
    if (gauge->value() == value)
        return;
    gauge->setUpdatesEnabled(false);
    gauge->setValue(value);
    gauge->setUpdatesEnabled(true); // asks for the repaint
}

} // namespace

GaugeRefresh::GaugeRefresh() {
    m_timer.setInterval(1000 / RefreshesPerSecond);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { refresh(); });
}

void GaugeRefresh::set(QProgressBar* gauge, int value) {
    if (Moving* known = moving(gauge)) {
        known->waiting = value;
        return;
    }
    show(gauge, value);
    m_moving.push_back({gauge, std::nullopt});
    if (!m_timer.isActive())
        m_timer.start();
}

void GaugeRefresh::setNow(QProgressBar* gauge, int value) {
    if (Moving* known = moving(gauge))
        known->waiting.reset();
    show(gauge, value);
}

void GaugeRefresh::flush() {
    for (Moving& entry : m_moving)
        if (const std::optional<int> value = std::exchange(entry.waiting, std::nullopt);
            value && entry.gauge)
            show(entry.gauge, *value);
}

// A gauge with a waiting value shows it and keeps the pace; one that got none since the
// last refresh is still again, and its next value shows at once.
void GaugeRefresh::refresh() {
    m_moving.erase(std::remove_if(m_moving.begin(), m_moving.end(),
                                  [](const Moving& entry) { return !entry.waiting || !entry.gauge; }),
                   m_moving.end());
    flush();
    if (m_moving.empty())
        m_timer.stop();
}

GaugeRefresh::Moving* GaugeRefresh::moving(QProgressBar* gauge) {
    const auto found = std::find_if(m_moving.begin(), m_moving.end(),
                                    [gauge](const Moving& entry) { return entry.gauge == gauge; });
    return found == m_moving.end() ? nullptr : &*found;
}
