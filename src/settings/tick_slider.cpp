/*
 * A horizontal slider that has the style paint its groove and handle, then draws its own tick
 * lines at the values stored by setTicks. setTicks asks for a repaint only when the list actually
 * changes.
 */
#include "settings/tick_slider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
constexpr int TickLength = 4;
}

TickSlider::TickSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // The style reserves the room above the track; the ticks themselves are ours.
    setTickPosition(QSlider::TicksAbove);
}

void TickSlider::setTicks(std::vector<int> ticks) {
    if (ticks == m_ticks)
        return;
    m_ticks = std::move(ticks);
    update();
}

void TickSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Leaving SC_SliderTickmarks out keeps the style from drawing its own interval ticks beside
    // these.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // Ticks follow the handle's centre: sliderPositionFromValue maps the value across the width
    // minus one handle width, and half a handle width then moves it to the centre.
    const int span = width() - handle.width();
    // Each tick is TickLength pixels long and ends one pixel above whichever of the groove and the
    // handle starts higher.
    const int bottom = std::min(groove.top(), handle.top()) - 1;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int tick : m_ticks) {
        // Ticks outside the slider's current range are skipped rather than clipped, so they
        // reappear if the range grows to include them.
        if (tick < minimum() || tick > maximum())
            continue;
        const int x =
            QStyle::sliderPositionFromValue(minimum(), maximum(), tick, span) + handle.width() / 2;
        painter.drawLine(x, bottom - TickLength + 1, x, bottom);
    }
}
