/*
 * These tests check the scrolling hosts of the expert encoder pages in the main window. They show
 * that each host settles after only a few resizes, keeps the scroll positions it was given, and
 * can bring every focusable control into view. They also show that an idle window on these pages
 * uses almost no processor time. The fixture starts the main window in expert mode on the expert
 * tab. showPage then sets the window size and the page, and drains the event queue with settle
 * before anything is measured. ResizeCounter watches one host while it is shown.
 */
#include "settings/panel_host.h"
#include "shell/form_main.h"
#include "shell/main_actions.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

// Counts the resize events of one widget.
class ResizeCounter : public QObject {
public:
    // The counter installs itself as an event filter on the watched widget and removes itself in
    // the destructor, so it has to be destroyed before that widget is.
    explicit ResizeCounter(QWidget* watched) : m_watched(watched) {
        watched->installEventFilter(this);
    }
    ~ResizeCounter() override { m_watched->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            ++count;
        // Returning false passes every event on to the widget unchanged; the filter only counts.
        return false;
    }

private:
    QWidget* m_watched;
};

// Delivers what is queued, many rounds over: a layout that keeps resizing its widgets
// posts new work in every round.
void settle() {
    // The number of rounds is fixed at 60, so a layout that is still resizing after them shows up
    // in the resize count or the processor-time check.
    for (int round = 0; round < 60; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

double processorSeconds() {
    timespec now{};
    // This is the processor time of the whole process, not wall time, so the one-second wait
    // counts only the work actually done.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

class ExpertPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_form = std::make_unique<TFormMain>(
            ProgramPaths(m_folder.file("brevlin"), m_folder.file("cfg")), m_lang);
        m_form->start();
        // The mode switch is triggered only when the window is not already in expert mode.
        if (!m_form->isExpertMode())
            m_form->actions()->actSwitchMode->trigger();
        m_form->pc->setCurrentWidget(m_form->tsExpert);
    }

    // Shows the page at the window size and lets the layout settle.
    void showPage(QWidget* page, QSize windowSize) {
        m_form->resize(windowSize);
        m_form->pcLame->setCurrentWidget(page);
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        settle();
    }
    PanelHost* hostOn(QWidget* page) const {
        PanelHost* host = page->findChild<PanelHost*>();
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
        // that return void.
        EXPECT_NE(host, nullptr);
        return host;
    }

    TempFolder m_folder;
    LangIni m_lang;
    std::unique_ptr<TFormMain> m_form;
};

TEST_F(ExpertPagesTest, PagesSettleKeepTheirScrollPositionAndReachEveryControl) {
    for (QWidget* page : {m_form->tsLameBasic, m_form->tsLameAdvanced}) {
        for (const QSize size : {QSize(474, 520), QSize(640, 700)}) {
            PanelHost* host = hostOn(page);
            const std::string where = page->objectName().toStdString() + " at " +
                                      std::to_string(size.width()) + "x" +
                                      std::to_string(size.height());
            ResizeCounter resizes(host);
            showPage(page, size);
            // Showing a page may cause at most three resizes of its host.
            EXPECT_LE(resizes.count, 3) << where;

            QScrollBar* vertical = host->verticalScrollBar();
            QScrollBar* horizontal = host->horizontalScrollBar();
            // Only the smaller window must be too short for the panel, so that its vertical scroll
            // bar has a range.
            if (size == QSize(474, 520)) {
                EXPECT_GT(vertical->maximum(), 0) << where;
            }
            vertical->setValue(vertical->maximum());
            horizontal->setValue(horizontal->maximum());
            settle();
            // After settling, the scroll bars must still be at their maximum; a relayout that
            // resets them would fail here.
            EXPECT_EQ(vertical->value(), vertical->maximum()) << where;
            EXPECT_EQ(horizontal->value(), horizontal->maximum()) << where;

            // Every control of the panel can be brought into view.
            for (QWidget* control : host->panel()->findChildren<QWidget*>()) {
                // Controls that take no focus, or that are hidden inside the panel, are skipped.
                if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(host->panel()))
                    continue;
                // The control's rectangle is mapped into the scroll area's widget, and the margins
                // of half its size plus one around its centre make the whole control fit. For
                // example, a 100x20 control at (10, 300) gives a centre of (60, 310) and margins
                // of 51 and 11.
                const QRect inPanel(control->mapTo(host->widget(), QPoint()), control->size());
                host->ensureVisible(inPanel.center().x(), inPanel.center().y(),
                                    inPanel.width() / 2 + 1, inPanel.height() / 2 + 1);
                settle();
                const QRect shown(control->mapTo(host->viewport(), QPoint()), control->size());
                EXPECT_TRUE(host->viewport()->rect().contains(shown))
                    << where << ": " << control->objectName().toStdString() << " at " << shown.x()
                    << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
                    << host->viewport()->width() << "x" << host->viewport()->height();
            }
        }
    }
}

// Also run under a real X server (the desktop variant of these tests), where the window
// system takes part in every resize.
TEST_F(ExpertPagesTest, AnIdleWindowOnTheExpertPagesTakesNoProcessorTime) {
    for (QWidget* page : {m_form->tsLameBasic, m_form->tsLameAdvanced}) {
        showPage(page, QSize(474, 520));
        const double before = processorSeconds();
        QTest::qWait(1000);
        // The limit of 0.15 seconds over a one-second wait is 15% of one core.
        const double used = processorSeconds() - before;
        // An idle event loop needs a few milliseconds; a layout in a loop fills the core.
        EXPECT_LT(used, 0.15) << page->objectName().toStdString();
    }
}

} // namespace
