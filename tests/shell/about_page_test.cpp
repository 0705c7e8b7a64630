// The About page's header (name, version, licence, date) as the window system shows it at
// the page's first display. The panel behind the header is clipped to rounded corners; a
// clip taken before the panel's layout has sized it hides the labels until the window is
// resized. Only a real X server showed that, so the test also runs in the desktop variant
// of the shell tests.
#include "shell/about_page.h"
#include "shell/form_main.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The label's area of the window as the screen shows it, without the label's border.
QImage shownArea(const QWidget& window, const QLabel& label) {
    const QPixmap shown = window.screen()->grabWindow(window.winId());
    const QRect area(label.mapTo(&window, QPoint(0, 0)), label.size());
    return shown.copy(area).toImage();
}

// Text is drawn in the palette's dark text colour on the panel's light background.
bool holdsText(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 96)
                return true;
    return false;
}

TEST(AboutPageDesktopTest, HeaderIsPaintedAtTheFirstDisplayOfThePage) {
    for (const QSize size : {QSize(474, 520), QSize(617, 675)}) {
        TempFolder folder;
        const ProgramPaths paths(folder.file("brevlin"), folder.file("cfg"));
        LangIni lang;
        TFormMain form(paths, lang);
        form.start();
        form.resize(size);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.pc->setCurrentWidget(form.tsAbout);
        AboutPage& about = *form.tsAbout;
        for (QLabel* label :
             {about.lblName, about.lblVersion, about.lblFreeware, about.lblReleaseDate}) {
            const QRect inPanel(label->mapTo(about.pnAboutU, QPoint(0, 0)), label->size());
            EXPECT_TRUE(QRegion(inPanel).subtracted(about.pnAboutU->mask()).isEmpty())
                << label->objectName().toStdString() << " at " << size.width();
            EXPECT_TRUE(QTest::qWaitFor([&] { return holdsText(shownArea(form, *label)); }))
                << label->objectName().toStdString() << " at " << size.width();
        }
    }
}

} // namespace
