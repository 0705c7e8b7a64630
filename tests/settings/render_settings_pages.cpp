// Renders the Simple, Expert "Basic" and Expert "Advanced" pages as the main window shows
// them, at the window's minimum size (474 x 520) and its standard size (617 x 675), to PNG
// files, so the layout can be looked at without a display:
//   QT_QPA_PLATFORM=offscreen render_settings_pages <output folder>
#include "settings/command_line_view.h"
#include "settings/expert_advanced_page.h"
#include "settings/expert_basic_page.h"
#include "settings/settings_binder.h"
#include "settings/simple_page.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

namespace {

enum class Shown { Simple, Basic, Advanced };

// A stand-in for the main window's frame: menu, tool bar, the page control and the
// bottom buttons take their share of the height as they do in the program.
void addFrame(QMainWindow& window, QWidget* settingsTab) {
    for (const char* menu : {"File", "File list", "View", "Language", "LAME", "Help"})
        window.menuBar()->addMenu(menu);
    auto* tools = window.addToolBar("Tools");
    for (int button = 0; button < 8; ++button)
        tools->addAction(window.style()->standardIcon(QStyle::SP_FileIcon), "");
    auto* central = new QWidget;
    auto* pc = new QTabWidget;
    pc->addTab(new QWidget, "Input / Output");
    pc->addTab(settingsTab, "LAME Settings");
    pc->addTab(new QWidget, "ID3v2 Tag");
    pc->addTab(new QWidget, "Options");
    pc->addTab(new QWidget, "About");
    pc->setCurrentIndex(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(new QPushButton("Encode / Decode"));
    bottom->addWidget(new QPushButton("Exit"));
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(pc, 1);
    layout->addLayout(bottom);
    window.setCentralWidget(central);
}

bool render(Shown shown, QSize size, const QString& file) {
    LameSettingsModel model;
    QMainWindow window;
    QWidget unused; // holds the pages the rendered tab does not show
    auto* simple = new SimplePage;
    auto* basic = new ExpertBasicPage;
    auto* advanced = new ExpertAdvancedPage;
    auto* commandLine = new CommandLineView;
    SettingsBinder binder(model, simple, basic, advanced, commandLine);
    binder.setLamePath("/usr/bin/lame");

    QWidget* tab = simple;
    if (shown != Shown::Simple) {
        tab = new QWidget;
        auto* pcLame = new QTabWidget;
        pcLame->addTab(basic, "Basic Settings");
        pcLame->addTab(advanced, "Advanced Settings");
        pcLame->setCurrentWidget(shown == Shown::Basic ? static_cast<QWidget*>(basic)
                                                       : static_cast<QWidget*>(advanced));
        auto* layout = new QVBoxLayout(tab);
        layout->addWidget(pcLame, 1);
        layout->addWidget(commandLine);
    } else {
        for (QWidget* page : {static_cast<QWidget*>(basic), static_cast<QWidget*>(advanced),
                              static_cast<QWidget*>(commandLine)})
            page->setParent(&unused);
    }
    addFrame(window, tab);
    window.resize(size);
    window.show();
    QApplication::processEvents();
    bool saved = window.grab().save(file);
    // The whole panel too, however much of it the window shows.
    QWidget* panel = shown == Shown::Simple  ? simple->pnSimple
                     : shown == Shown::Basic ? basic->pnBasic
                                             : advanced->pnAdvanced;
    QString panelFile = file;
    panelFile.replace(".png", "-panel.png");
    saved = panel->grab().save(panelFile) && saved;
    std::printf("%s: panel %dx%d, page %dx%d\n", qPrintable(file), panel->width(), panel->height(),
                tab->width(), tab->height());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    const struct {
        Shown shown;
        const char* name;
    } pages[] = {{Shown::Simple, "simple"}, {Shown::Basic, "basic"}, {Shown::Advanced, "advanced"}};
    const struct {
        QSize size;
        const char* name;
    } sizes[] = {{QSize(474, 520), "minimum"}, {QSize(617, 675), "standard"}};
    bool saved = true;
    for (const auto& page : pages)
        for (const auto& size : sizes) {
            const QString file =
                QDir(folder).filePath(QString("%1-%2.png").arg(page.name, size.name));
            saved = render(page.shown, size.size, file) && saved;
        }
    return saved ? 0 : 1;
}
