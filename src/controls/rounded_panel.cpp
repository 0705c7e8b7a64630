/*
 * On each resize the mask is rebuilt from a rounded rectangle of the new size, flattened to an
 * integer polygon.
 */
#include "controls/rounded_panel.h"

#include <QPainterPath>
#include <QRegion>

RoundedPanel::RoundedPanel(int radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void RoundedPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
