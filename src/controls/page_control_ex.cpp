#include "controls/page_control_ex.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionTabWidgetFrame>

namespace {

// The application's style, except that it gives a page control's pages the control's
// display area. The tab widget then lays its pages out there itself, once per change:
// moving them after it had placed them resized every page twice on each layout request,
// and whatever the pages re-laid in turn asked for the next one, without end.
class PageAreaStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        const QRect computed = QProxyStyle::subElementRect(element, option, widget);
        if (element == SE_TabWidgetTabContents && qobject_cast<const TPageControlEx*>(widget))
            return TPageControlEx::displayArea(computed, option->rect.size());
        return computed;
    }
};

// One style for all page controls, owned by the application.
QStyle* pageAreaStyle() {
    static QPointer<PageAreaStyle> style;
    if (!style) {
        style = new PageAreaStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

TPageControlEx::TPageControlEx(QWidget* parent) : QTabWidget(parent) {
    setStyle(pageAreaStyle());
}

QRect TPageControlEx::displayArea(const QRect& computed, const QSize& client) {
    return QRect(QPoint(0, computed.top() - 3), QPoint(client.width() - 1, client.height() - 1));
}

QRect TPageControlEx::displayArea() const {
    // Asked of the style as the tab widget asks it.
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

// The tab widget paints only the frame around its pages; the tab bar paints itself.
void TPageControlEx::paintEvent(QPaintEvent*) {}
