/*
 * Tests four custom controls. TEditEx recolours itself while focused and can treat Enter as Tab;
 * TLinkLabel switches font under the mouse and opens its URL through QDesktopServices unless given
 * an OnClick handler. TPageControlEx lets its pages fill the whole control below the tabs, and
 * TTrayIcon holds back notification-area updates until Loaded() and turns raw messages from
 * handleMessage() into mouse signals. Focus tests need EditWindow, a shown and active window with
 * a plain line edit on each side of the TEditEx. UrlCatcher, registered as the https handler,
 * records opened URLs.
 */
#include "controls/edit_ex.h"
#include "controls/link_label.h"
#include "controls/page_control_ex.h"
#include "controls/tray_icon.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Receives the addresses the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Records each URL passed to the handler, in order.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls the handler slot by the name given to setUrlHandler, so this slot
    // must stay named "open" and take a QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

// The three edits are children of window and are destroyed with it.
struct EditWindow {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TEditEx* edit = new TEditEx(&window);
    QLineEdit* after = new QLineEdit(&window);
    EditWindow() {
        auto* layout = new QVBoxLayout(&window);
        // Creation order before, edit, after is also the default tab order, which gives Enter and
        // Shift+Enter their targets.
        for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(edit),
                                static_cast<QWidget*>(after)})
            layout->addWidget(widget);
        window.show();
        window.activateWindow();
        // setFocus only takes effect once the window is active, so every focus check depends on
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(TEditEx, TakesItsEnterColourWhileFocusedAndGivesItBack) {
    EditWindow w;
    // The edit's own colour is taken before any focus change as the value every leave must
    // restore.
    const QColor own = w.edit->color();
    EXPECT_EQ(w.edit->ColorOnEnter(), own);
    EXPECT_FALSE(w.edit->TabOnEnter());
    EXPECT_EQ(w.edit->Alignment(), TEditEx::taLeftJustify);

    w.edit->setColorOnEnter(QColor(255, 255, 200));
    w.edit->setFocus();
    EXPECT_EQ(w.edit->color(), QColor(255, 255, 200));
    w.after->setFocus();
    EXPECT_EQ(w.edit->color(), own);
    // A colour set while the box is away stays when the box is left again.
    w.edit->setFocus();
    w.after->setFocus();
    EXPECT_EQ(w.edit->color(), own);
}

// Without TabOnEnter, Return keeps focus and emits returnPressed once. With TabOnEnter, Return
// moves focus forward and is consumed, so the count stays at 1. Shift with the keypad Enter moves
// focus backward.
TEST(TEditEx, EnterMovesTheFocusOnlyWithTabOnEnter) {
    EditWindow w;
    QSignalSpy returned(w.edit, &QLineEdit::returnPressed);
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(returned.count(), 1);

    w.edit->setTabOnEnter(true);
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_TRUE(w.after->hasFocus());
    EXPECT_EQ(returned.count(), 1);
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_TRUE(w.before->hasFocus());
}

TEST(TEditEx, AlignsItsText) {
    TEditEx edit;
    const std::pair<TEditEx::TAlignment, Qt::Alignment> cases[] = {
        {TEditEx::taRightJustify, Qt::AlignRight},
        {TEditEx::taCenter, Qt::AlignHCenter},
        {TEditEx::taLeftJustify, Qt::AlignLeft}};
    for (const auto& [alignment, expected] : cases) {
        edit.setAlignment(alignment);
        // Only horizontal bits are compared because a line edit's alignment also carries vertical
        // flags.
        EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, expected);
    }
}

TEST(TLinkLabel, ShowsItsFocusFontUnderTheMouse) {
    TLinkLabel label;
    label.setText("Home page");
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(label.FocusFont().font.underline());
    EXPECT_EQ(label.FocusFont().color, QColor(0, 0, 255));
    // Taken before any hover to check that leaving restores the exact normal font and colour.
    const ControlFont normal = label.currentFont();

    QSignalSpy entered(&label, &TLinkLabel::OnMouseEnter);
    QSignalSpy left(&label, &TLinkLabel::OnMouseLeave);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.currentFont(), label.FocusFont());
    EXPECT_EQ(entered.count(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(label.currentFont(), normal);
    EXPECT_EQ(left.count(), 1);
}

// Clicks at (10, 10), inside the label after resize(100, 20).
TEST(TLinkLabel, OpensItsUrlUnlessTheOwnerHandlesTheClick) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    TLinkLabel label;
    label.resize(100, 20);
    label.setURL("https://example.org/brevlin");
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl("https://example.org/brevlin"));

    int clicks = 0;
    // Once an OnClick handler is set, a click calls it instead of opening the URL, so the catcher
    // still holds one entry.
    label.setOnClick([&clicks] { ++clicks; });
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(catcher.opened.size(), 1);
    // Removes the https handler so later tests use the desktop's own.
    QDesktopServices::unsetUrlHandler("https");
}

TEST(TPageControlEx, PagesFillTheControlWithoutAFrame) {
    // The page area stretches left to 0, right to width - 1 and bottom to height - 1, and its top
    // moves up by 3. For a 300 by 200 control, (2, 25)-(297, 197) becomes (0, 22)-(299, 199).
    EXPECT_EQ(TPageControlEx::displayArea(QRect(QPoint(2, 25), QPoint(297, 197)), QSize(300, 200)),
              QRect(QPoint(0, 22), QPoint(299, 199)));

    TPageControlEx pages;
    auto* first = new QWidget;
    pages.addTab(first, "Input / Output");
    pages.addTab(new QWidget, "Options");
    pages.resize(300, 200);
    pages.show();
    // The pages live in the tab widget's internal QStackedWidget, whose geometry must equal
    // displayArea() on show and again after each resize.
    const auto* stack = pages.findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    const QRect area = stack->geometry();
    EXPECT_EQ(area, pages.displayArea());
    EXPECT_EQ(area.left(), 0);
    EXPECT_EQ(area.width(), 300);
    EXPECT_EQ(area.bottom(), 199);
    EXPECT_EQ(first->size(), area.size());

    pages.resize(400, 250);
    EXPECT_EQ(stack->geometry(), pages.displayArea());
    EXPECT_EQ(stack->geometry().width(), 400);
    EXPECT_EQ(stack->geometry().bottom(), 249);
}

namespace {

// Distinct colours give icons with distinct cacheKey values, which lets the tray tests tell which
// icon is shown.
QIcon filledIcon(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

TEST(TTrayIcon, ShowsTheFirst63CharactersOfItsHint) {
    TTrayIcon tray;
    EXPECT_TRUE(tray.IconVisible());
    EXPECT_FALSE(tray.ShowHint());
    EXPECT_FALSE(tray.LeftPopup());
    EXPECT_FALSE(tray.StartMinimized());
    tray.setIcon(filledIcon(Qt::red));
    // A 70-character hint, so the 63-character cut is visible.
    const QString hint = QString("0123456789").repeated(7);
    tray.setHint(hint);
    // Nothing reaches the notification area before the owner has finished loading.
    EXPECT_EQ(tray.systemIcon().toolTip(), "");
    tray.Loaded();
    EXPECT_TRUE(tray.systemIcon().isVisible());
    // After Loaded() the icon is shown, but the tooltip stays empty until ShowHint is on.
    EXPECT_EQ(tray.systemIcon().toolTip(), "");
    tray.setShowHint(true);
    EXPECT_EQ(tray.systemIcon().toolTip(), hint.left(63));
    tray.setHint("Brevlin 1.8");
    EXPECT_EQ(tray.systemIcon().toolTip(), "Brevlin 1.8");
    tray.setHint("");
    EXPECT_EQ(tray.systemIcon().toolTip(), "");
}

TEST(TTrayIcon, ANewIconShowsWithTheNextUpdate) {
    TTrayIcon tray;
    const QIcon red = filledIcon(Qt::red), blue = filledIcon(Qt::blue);
    tray.setIcon(red);
    tray.Loaded();
    EXPECT_EQ(tray.systemIcon().icon().cacheKey(), red.cacheKey());
    // setIcon alone does not reach the system icon; the next update, here caused by setHint,
    // carries it.
    tray.setIcon(blue);
    EXPECT_EQ(tray.systemIcon().icon().cacheKey(), red.cacheKey());
    tray.setHint("x");
    EXPECT_EQ(tray.systemIcon().icon().cacheKey(), blue.cacheKey());

    tray.setIconVisible(false);
    EXPECT_FALSE(tray.systemIcon().isVisible());
    EXPECT_FALSE(tray.IconVisible());
    // AddIcon shows the icon again and sets IconVisible back to true.
    tray.AddIcon();
    EXPECT_TRUE(tray.IconVisible());
    EXPECT_TRUE(tray.systemIcon().isVisible());
}

TEST(TTrayIcon, HiddenFromTheStartWhenNotVisibleAtLoad) {
    TTrayIcon tray;
    tray.setIcon(filledIcon(Qt::red));
    tray.setIconVisible(false);
    // Loaded() respects an IconVisible already turned off and never shows the icon.
    tray.Loaded();
    EXPECT_FALSE(tray.systemIcon().isVisible());
    EXPECT_FALSE(tray.IconVisible());
}

// Down and up signals carry the Qt::MouseButton value (left 1, right 2, middle 4) and pass the
// modifiers and position through. A click is emitted only for a left up that follows a left down,
// and before that up, so an up without a press, or a second up, gives no click. Right and middle
// never emit a click. Double-click messages emit only OnDblClick.
TEST(TTrayIcon, TurnsNotificationsIntoMouseEvents) {
    using M = TTrayIcon::Message;
    struct Case {
        const char* name;
        std::vector<M> messages;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"left click", {M::LeftButtonDown, M::LeftButtonUp}, {"down 1", "click", "up 1"}},
        {"left release without press", {M::LeftButtonUp}, {"up 1"}},
        {"left click once",
         {M::LeftButtonDown, M::LeftButtonUp, M::LeftButtonUp},
         {"down 1", "click", "up 1", "up 1"}},
        {"right click", {M::RightButtonDown, M::RightButtonUp}, {"down 2", "up 2"}},
        {"middle click", {M::MiddleButtonDown, M::MiddleButtonUp}, {"down 4", "up 4"}},
        {"double clicks",
         {M::LeftButtonDblClk, M::RightButtonDblClk, M::MiddleButtonDblClk},
         {"dblclick", "dblclick", "dblclick"}},
        {"move", {M::MouseMove}, {"move"}},
    };
    for (const auto& c : cases) {
        TTrayIcon tray;
        std::vector<std::string> events;
        QObject::connect(&tray, &TTrayIcon::OnClick, [&] { events.push_back("click"); });
        QObject::connect(&tray, &TTrayIcon::OnDblClick, [&] { events.push_back("dblclick"); });
        QObject::connect(
            &tray, &TTrayIcon::OnMouseDown,
            [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
                EXPECT_EQ(modifiers, Qt::ShiftModifier);
                EXPECT_EQ(QPoint(x, y), QPoint(7, 9));
                events.push_back("down " + std::to_string(button));
            });
        QObject::connect(&tray, &TTrayIcon::OnMouseUp,
                         [&](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                             events.push_back("up " + std::to_string(button));
                         });
        QObject::connect(&tray, &TTrayIcon::OnMouseMove,
                         [&](Qt::KeyboardModifiers, int, int) { events.push_back("move"); });
        for (const M message : c.messages)
            tray.handleMessage(message, Qt::ShiftModifier, QPoint(7, 9));
        EXPECT_EQ(events, c.events) << c.name;
    }
}

// A right press with no menu set must do nothing. With a menu, a right press shows it, and a left
// press shows it only when LeftPopup is on. The menu is hidden between checks so each show is seen
// afresh.
TEST(TTrayIcon, ShowsItsPopupMenuOnRightPressAndWithLeftPopupOnLeftPress) {
    TTrayIcon tray;
    tray.handleMessage(TTrayIcon::RightButtonDown, {}, QPoint(20, 20)); // no menu: nothing
    QMenu menu;
    menu.addAction("Restore");
    tray.setPopupMenu(&menu);
    tray.handleMessage(TTrayIcon::LeftButtonDown, {}, QPoint(20, 20));
    EXPECT_FALSE(menu.isVisible());
    tray.handleMessage(TTrayIcon::RightButtonDown, {}, QPoint(20, 20));
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    tray.setLeftPopup(true);
    tray.handleMessage(TTrayIcon::LeftButtonDown, {}, QPoint(20, 20));
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

#include "controls_test.moc"
