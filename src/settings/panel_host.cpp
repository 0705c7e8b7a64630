#include "settings/panel_host.h"

#include "settings/panel_placement.h"

#include <QEvent>
#include <QScrollBar>

PanelHost::PanelHost(QWidget* panel, bool scrolls, QWidget* parent)
    : QScrollArea(parent), m_canvas(new QWidget), m_panel(panel), m_scrolls(scrolls) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    if (!scrolls) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_panel->setParent(m_canvas);
    m_panel->installEventFilter(this);
    setWidget(m_canvas);
    // The canvas shares the page's background instead of the scroll area's base colour.
    viewport()->setAutoFillBackground(false);
    m_canvas->setAutoFillBackground(false);
}

void PanelHost::center() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    const QSize panelSize = m_panel->size();
    // Sizes taken from the whole host, so the decision to scroll does not depend on
    // whether a scroll bar is already showing.
    QSize area = size();
    if (m_scrolls && panelSize.width() > area.width())
        area.rheight() -= horizontalScrollBar()->sizeHint().height();
    if (m_scrolls && panelSize.height() > area.height())
        area.rwidth() -= verticalScrollBar()->sizeHint().width();
    m_canvas->resize(std::max(area.width(), panelSize.width()),
                     std::max(area.height(), panelSize.height()));
    m_panel->move(centeredOrigin(area.width(), panelSize.width()),
                  centeredOrigin(area.height(), panelSize.height()));
}

void PanelHost::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    center();
}

bool PanelHost::eventFilter(QObject* watched, QEvent* event) {
    // A panel that grows or shrinks (another language's captions) is centred again.
    if (watched == m_panel && event->type() == QEvent::Resize)
        center();
    return QScrollArea::eventFilter(watched, event);
}
