#pragma once

#include <QWidget>

// The painted number scale above one of the Simple page's sliders (`pbox` for the
// bitrate, `pboxq` for the quality). It draws only the numbers, transparently over the
// panel, in the window-text colour while its slider is the target and greyed otherwise.
class ScaleBox : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bitrate, Quality };

    // The box reaches this far beyond both ends of its slider, so the outer numbers,
    // centred on the slider's ends, are not cut off.
    static constexpr int Overhang = 12;

    ScaleBox(Kind kind, QWidget* parent = nullptr);

    // The width the number positions are computed for: the slider's width.
    int scaleWidth() const { return width() - 2 * Overhang; }

    Kind kind() const { return m_kind; }
    bool isActive() const { return m_active; }
    // Whether the scale's slider is the current target; repaints on change.
    void setActive(bool active);

    // The colours of the three kinds of numbers.
    QColor baseColour() const;
    static QColor maroon() { return QColor(128, 0, 0); }
    static QColor green() { return QColor(0, 128, 0); }

    // Draws the numbers with the given painter (the paint event and tests use it).
    void paintScale(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    bool m_active = true;
};
