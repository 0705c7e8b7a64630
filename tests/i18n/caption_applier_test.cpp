/*
 * Checks CaptionApplier, which writes texts from a language file onto the controls of one caption
 * window, found by object name. TableWindow builds a widget with one control for each target of a
 * window, so that apply, missingTargets and caption_probe::wrongCaptions can be run against every
 * entry of CaptionTable. Each test opens its language files through useFile into the fixture's
 * LangIni before calling apply. The other tests cover the special rules of the main window, the
 * switch-mode caption, combo boxes keeping their item, fitting the abort button, message
 * arguments, and the probe that finds cut-off captions.
 */
#include "i18n/caption_applier.h"
#include "i18n/lang_ini.h"

#include "caption_probe.h"
#include "temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <gtest/gtest.h>
#include <set>

namespace {

using caption_probe::markerLanguageFile;
using caption_probe::wrongCaptions;

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool startsWith(const std::string& name, const char* prefix) {
    return name.rfind(prefix, 0) == 0;
}

// A window holding one control of a fitting kind for every target of `window` in the
// caption table, each carrying its target name: stands in for a window whose controls
// carry the names the table gives.
class TableWindow : public QWidget {
public:
    explicit TableWindow(CaptionWindow window) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName("pc");
        for (const CaptionEntry& entry : CaptionTable::entries())
            for (const CaptionTarget& target : entry.targets)
                if (target.window == window && target.role != CaptionRole::WindowTitle)
                    add(target);
    }

private:
    void add(const CaptionTarget& target) {
        const std::string& name = target.objectName;
        // Names are compared in lowercase, so a target whose name differs from an earlier one only
        // in case creates no second control.
        if (!m_names.insert(QString::fromStdString(name).toLower()).second)
            return;
        QObject* object = create(target);
        object->setObjectName(QString::fromStdString(name));
    }

    // The role is checked first, then the name prefix. A "mnu" MenuText target becomes a QMenu
    // unless its name contains "Settings" or "FileList", in which case the next branch makes it an
    // action. Tab pages are added to "pc" so that tests can hide them. Actions start as
    // "initial\tCtrl+X" so that tests can see the shortcut part kept after a caption is applied.
    QObject* create(const CaptionTarget& target) {
        const std::string& name = target.objectName;
        if (target.role == CaptionRole::TabText) {
            auto* page = new QWidget;
            m_tabs->addTab(page, "initial");
            return page;
        }
        if (target.role == CaptionRole::ComboItem) {
            auto* combo = new QComboBox(this);
            for (int i = 0; i < 11; ++i)
                combo->addItem("initial");
            return combo;
        }
        if (target.role == CaptionRole::ColumnHeader) {
            auto* view = new QTreeView(this);
            view->setModel(new QStandardItemModel(0, 5, view));
            return view;
        }
        if (startsWith(name, "mnu") && target.role == CaptionRole::MenuText &&
            name.find("Settings") == std::string::npos &&
            name.find("FileList") == std::string::npos)
            return new QMenu("initial", this);
        if (startsWith(name, "act") || startsWith(name, "mnu") || startsWith(name, "pop")) {
            auto* action = new QAction("initial\tCtrl+X", this);
            addAction(action);
            return action;
        }
        if (startsWith(name, "gb"))
            return new QGroupBox("initial", this);
        if (startsWith(name, "lbl"))
            return new QLabel("initial", this);
        if (startsWith(name, "ch"))
            return new QCheckBox("initial", this);
        if (startsWith(name, "rb"))
            return new QRadioButton("initial", this);
        return new QPushButton("initial", this);
    }

    QTabWidget* m_tabs;
    std::set<QString> m_names;
};

class CaptionApplierTest : public ::testing::Test {
protected:
    void useFile(const std::string& name, const std::string& content) {
        m_lang.open(m_folder.write(name, content));
    }

    TempFolder m_folder;
    LangIni m_lang;
};

// Joins all lines into one string, so an empty result means nothing is wrong and a failure prints
// every line at once.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

const CaptionWindow AllWindows[] = {CaptionWindow::Main, CaptionWindow::Progress,
                                    CaptionWindow::Errors, CaptionWindow::Query};

TEST_F(CaptionApplierTest, EveryKeyArrivesAndADefaultReplacesItWhenMissing) {
    for (const CaptionWindow window : AllWindows) {
        TableWindow form(window);
        // An empty result shows that TableWindow built a control for every target of the window.
        EXPECT_EQ(joined(CaptionApplier::missingTargets(&form, window)), "");

        useFile("Marker.ini", markerLanguageFile());
        CaptionApplier::apply(m_lang, &form, window);
        // With the marker file, every target must show its marker text.
        EXPECT_EQ(joined(wrongCaptions(&form, window, true)), "");

        // A language without those keys shows the built-in texts, not the markers.
        useFile("Empty.ini", "[INFO]\nLangName=Empty\n");
        CaptionApplier::apply(m_lang, &form, window);
        // Every key is missing from this file, so each control must fall back to its built-in
        // text.
        EXPECT_EQ(joined(wrongCaptions(&form, window, false)), "");
    }
}

TEST_F(CaptionApplierTest, MissingControlsAreNamed) {
    QWidget empty;
    const auto missing = CaptionApplier::missingTargets(&empty, CaptionWindow::Query);
    EXPECT_EQ(missing.size(), 7u); // four answers for one file, three for the run's files
    // Each entry reads "SECTION/key -> objectName".
    EXPECT_EQ(missing.front(), "MAIN/btnYes -> btnYes");
}

TEST_F(CaptionApplierTest, SpecialRulesOfTheMainWindow) {
    TableWindow form(CaptionWindow::Main);
    auto* icon = new QPushButton("icon", &form);
    icon->setObjectName("btnLoadPreset");
    auto* tabs = form.findChild<QTabWidget*>("pc");
    // Hiding tsExpert makes the Simple page the one shown.
    tabs->setTabVisible(tabs->indexOf(form.findChild<QWidget*>("tsExpert")), false);
    useFile("German.ini", "[LAME_EXPERT]\nlblCommandLine=Kommandozeile :\n"
                          "[INPUT_OUTPUT]\nactSwitchToExpert=Zum Expertenmodus\n"
                          "[MAIN]\nactMinimizeToTray=Minimieren\n");
    CaptionApplier::apply(m_lang, &form, CaptionWindow::Main);

    // A leading blank is added to the stored text here.
    EXPECT_EQ(form.findChild<QLabel*>("lblCommandLine")->text(), " Kommandozeile :");
    // The Simple page is shown (no tsExpert tab): the switch names the Expert mode.
    EXPECT_EQ(form.findChild<QAction*>("actSwitchMode")->text(), "Zum Expertenmodus");
    EXPECT_EQ(form.findChild<QAction*>("actSetExpertMode")->text(), "Zum Expertenmodus");
    EXPECT_EQ(form.findChild<QAction*>("actSetExpertMode")->toolTip(), "Zum Expertenmodus");
    // Only the hint of "Minimize to tray" is set.
    EXPECT_EQ(form.findChild<QAction*>("actMinimizeToTray")->text(), "initial\tCtrl+X");
    EXPECT_EQ(form.findChild<QAction*>("actMinimizeToTray")->toolTip(), "Minimieren");
    // Icon buttons lose their captions; the list buttons carry their command as hint.
    EXPECT_EQ(icon->text(), "");
    // btnAddFiles comes from TableWindow, so it also starts as "initial" before its caption is
    // cleared.
    EXPECT_EQ(form.findChild<QPushButton*>("btnAddFiles")->text(), "");
    EXPECT_EQ(form.findChild<QPushButton*>("btnAddFiles")->toolTip(), "Add files to list...");
    // Menu items keep the key shown after their caption.
    EXPECT_EQ(form.findChild<QAction*>("mnuLoadLameSettings")->text(),
              "Load LAME settings...\tCtrl+X");

    // A stored leading blank (quoted) is not doubled.
    useFile("Quoted.ini", "[LAME_EXPERT]\nlblCommandLine=\"  Befehl :\"\n");
    CaptionApplier::apply(m_lang, &form, CaptionWindow::Main);
    EXPECT_EQ(form.findChild<QLabel*>("lblCommandLine")->text(), "  Befehl :");
}

TEST_F(CaptionApplierTest, SwitchModeCaptionFollowsTheShownPage) {
    TableWindow form(CaptionWindow::Main);
    auto* tabs = form.findChild<QTabWidget*>("pc");
    auto* expert = form.findChild<QWidget*>("tsExpert");
    auto* simple = form.findChild<QWidget*>("tsSimple");
    useFile("English.ini", "[INFO]\nLangName=English\n");

    tabs->setTabVisible(tabs->indexOf(simple), false);
    CaptionApplier::apply(m_lang, &form, CaptionWindow::Main);
    EXPECT_EQ(form.findChild<QAction*>("actSwitchMode")->text(), "Switch to Simple Mode");

    tabs->setTabVisible(tabs->indexOf(simple), true);
    tabs->setTabVisible(tabs->indexOf(expert), false);
    CaptionApplier::apply(m_lang, &form, CaptionWindow::Main);
    EXPECT_EQ(form.findChild<QAction*>("actSwitchMode")->text(), "Switch to Expert Mode");
}

// Replacing item texts must keep the current index and must not emit currentIndexChanged.
TEST_F(CaptionApplierTest, CombosKeepTheirItemAcrossASwitch) {
    TableWindow form(CaptionWindow::Main);
    auto* presets = form.findChild<QComboBox*>("cbPresets");
    presets->setCurrentIndex(1);
    int changes = 0;
    QObject::connect(presets, &QComboBox::currentIndexChanged, [&] { ++changes; });

    useFile("German.ini", "[LAME_EXPERT_BASIC]\ncbPresets1=Standard (~192 kbit/s)\n");
    CaptionApplier::apply(m_lang, &form, CaptionWindow::Main);
    EXPECT_EQ(presets->currentIndex(), 1);
    EXPECT_EQ(presets->currentText(), "Standard (~192 kbit/s)");
    useFile("French.ini", "[LAME_EXPERT_BASIC]\ncbPresets1=Norme (~192 kbps)\n");
    CaptionApplier::apply(m_lang, &form, CaptionWindow::Main);
    EXPECT_EQ(presets->currentText(), "Norme (~192 kbps)");
    EXPECT_EQ(changes, 0);
}

// The width becomes the text advance plus 20, and the button sits 8 pixels left of Abort at the
// same y. For example, an advance of 140 gives a width of 160, so x is 500 - 8 - 160 = 332.
TEST_F(CaptionApplierTest, AbortAfterCurrentIsFittedToItsText) {
    QWidget panel;
    auto* abortA = new QPushButton(&panel);
    auto* abort = new QPushButton("Abort", &panel);
    abort->setGeometry(500, 10, 75, 25);
    abortA->setGeometry(380, 10, 100, 25);
    const QFontMetrics metrics(QApplication::font());
    for (const QString& caption :
         {QString("Abort after current file"),
          QString("Nach der aktuellen Datei abbrechen und dann anhalten")}) {
        CaptionApplier::fitAbortAfterCurrent(abortA, abort, caption);
        EXPECT_EQ(abortA->width(), metrics.horizontalAdvance(caption) + 20);
        EXPECT_EQ(abort->x() - (abortA->x() + abortA->width()), 8) << caption.toStdString();
        EXPECT_EQ(abortA->y(), 10);
    }

    // In a layout the width is fixed and the layout keeps the order.
    QWidget laidOut;
    auto* layout = new QHBoxLayout(&laidOut);
    auto* inLayout = new QPushButton(&laidOut);
    auto* abort2 = new QPushButton("Abort", &laidOut);
    layout->addWidget(inLayout);
    layout->addWidget(abort2);
    // In a layout the width is set as a maximum instead of moving the button.
    CaptionApplier::fitAbortAfterCurrent(inLayout, abort2, "Abort after current file");
    EXPECT_EQ(inLayout->maximumWidth(), metrics.horizontalAdvance("Abort after current file") + 20);
}

TEST_F(CaptionApplierTest, MessagesTakeLineBreaksAndTheirArgument) {
    useFile("German.ini",
            "[MAIN]\nOverwritePrompt=Die Datei \"%s\" gibt es schon!\\nÜberschreiben?\n");
    // The stored "\n" escape becomes a real newline and %s takes the argument, while the
    // backslash-n inside the argument itself stays literal.
    const std::string text = m_lang.textWith("MAIN", "OverwritePrompt", {"/tmp/neu\\nicht.mp3"});
    EXPECT_EQ(text, "Die Datei \"/tmp/neu\\nicht.mp3\" gibt es schon!\nÜberschreiben?");
}

} // namespace

namespace {

// Only controls whose text is wider than the control are reported, and each line starts with the
// object name and a space. The label fits and is left out.
TEST(CutOffCaptions, FindsTextsWiderThanTheirControls) {
    QWidget window;
    auto* narrow = new QPushButton("A caption far too long for its button", &window);
    narrow->setObjectName("narrow");
    narrow->setGeometry(0, 0, 40, 25);
    auto* label = new QLabel("Fits", &window);
    label->setGeometry(0, 30, 200, 20);
    auto* group = new QGroupBox("A group title wider than the box", &window);
    group->setObjectName("group");
    group->setGeometry(0, 60, 50, 50);
    window.resize(300, 200);
    window.show();
    const auto cut = caption_probe::cutOffCaptions(&window);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].rfind("narrow ", 0), 0u) << cut[0];
    EXPECT_EQ(cut[1].rfind("group ", 0), 0u) << cut[1];
}

} // namespace
