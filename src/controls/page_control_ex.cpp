#include "controls/page_control_ex.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

TPageControlEx::TPageControlEx(QWidget* parent) : QTabWidget(parent) {}

QRect TPageControlEx::displayArea(const QRect& computed, const QSize& client) {
    return QRect(QPoint(0, computed.top() - 3), QPoint(client.width() - 1, client.height() - 1));
}

QRect TPageControlEx::displayArea() const {
    // The area the tab widget computes for its pages, asked of the style as it does.
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const QRect computed = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    return displayArea(computed, size());
}

void TPageControlEx::placePages() {
    if (auto* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pages->setGeometry(displayArea());
}

// The tab widget lays its pages out again on these events; the pages are moved after it.
bool TPageControlEx::event(QEvent* event) {
    const bool handled = QTabWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
    case QEvent::FontChange:
        placePages();
        break;
    default:
        break;
    }
    return handled;
}

void TPageControlEx::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    placePages();
}

void TPageControlEx::tabRemoved(int index) {
    QTabWidget::tabRemoved(index);
    placePages();
}
