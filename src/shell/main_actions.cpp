/*
 * Creates the main window's commands as QActions, each added to the window so its shortcut works
 * anywhere in it, then lays them out in the menu bar and the file-list context menu. Menu items
 * that must show a key other than their command's own shortcut are forwarders: separate items that
 * trigger the target, mirror its text and enabled state, and are kept in m_forwarders so showKeys
 * can redo their key text after a language change. applyRules sets the enabled state of the list
 * and encode commands from an ActionRules value.
 */
#include "shell/main_actions.h"

#include "i18n/caption_applier.h"
#include "shell/action_rules.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidgetAction>

namespace {

// The program-drawn "Go to LAME home page" item: the address in blue on the button face,
// with the tool bar's hover colours while highlighted.
QWidgetAction* lameHomePageItem(QMenu* menu, QAction* visit) {
    auto* item = new QWidgetAction(menu);
    item->setObjectName("mnuGoToLameHomePage");
    auto* button = new QPushButton(visit->text(), menu);
    button->setFlat(true);
    button->setStyleSheet("QPushButton { color: blue; background: palette(button);"
                          " border: 1px solid palette(button); padding: 3px 8px; }"
                          "QPushButton:hover { background: rgb(216, 213, 207);"
                          " border: 1px solid rgb(80, 80, 80); }");
    item->setDefaultWidget(button);
    // A button inside a widget item takes the click itself, so the lambda closes the menu before
    // the visit command fires.
    QObject::connect(button, &QPushButton::clicked, menu, [menu, visit] {
        menu->close();
        visit->trigger();
    });
    return item;
}

} // namespace

MainActions::MainActions(QWidget* window) : QObject(window), m_window(window) {
    actEncode = make("actEncode", Qt::Key_F9);
    actReencode = make("actReencode", Qt::Key_F8);
    actExit = make("actExit", {});
    actInvertSelection = make("actInvertSelection", Qt::CTRL | Qt::Key_I);
    actSelectAll = make("actSelectAll", Qt::CTRL | Qt::Key_A);
    // An empty caption, no built-in text lookup and no shortcut.
    actInitControls = make("actInitControls", QString(), {});
    actMinimizeToTray = make("actMinimizeToTray", Qt::CTRL | Qt::Key_M);
    actSetExpertMode = make("actSetExpertMode", {});
    actSetSimpleMode = make("actSetSimpleMode", {});
    actSwitchMode = make("actSwitchMode", Qt::Key_F11);
    actSavePreset = make("actSavePreset", Qt::CTRL | Qt::Key_S);
    // Ctrl+O belongs to "Add files to list...": this command only shows the key in its
    // menu item and is reached by mouse.
    actLoadPreset = make("actLoadPreset", {});
    // The list commands keep their keys: Ctrl+Shift+O loads a list file, Ctrl+Shift+S saves one.
    actLoadFileList = make("actLoadFileList", Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    actSaveFileList = make("actSaveFileList", Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    // The caption is the LameHomePage text instead of a built-in caption; lameHomePageItem later
    // shows it on its button.
    actVisitLameHP = make("actVisitLameHP", LameHomePage, {});
    actShowHideToolBar = make("actShowHideToolBar", "Show / Hide toolbar", {});
    actShowHideToolBar->setCheckable(true);
    actShowHideToolBar->setChecked(true);
    actSaveBat = make("actSaveBat", Qt::CTRL | Qt::SHIFT | Qt::Key_B);
    actAddFiles = make("actAddFiles", Qt::CTRL | Qt::Key_O);
    actAddFolder = make("actAddFolder", Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    actRemoveSelected = make("actRemoveSelected", Qt::CTRL | Qt::Key_Delete);
    actShowHideErrors = make("actShowHideErrors", "Show/Hide Error Log", Qt::Key_F12);
    actSetAssoc = make("actSetAssoc", {});
    actUnAssoc = make("actUnAssoc", {});
    actDeleteRegKeys = make("actDeleteRegKeys", {});
    actDefaultSettings = make("actDefaultSettings", "Brevlin default settings...", {});
    actDefaultLAMESettings = make("actDefaultLAMESettings", "LAME default settings...", {});
    actShowHideProgressWindow = make("actShowHideProgressWindow", Qt::Key_F10);
    // The help command shows the caption of the menu-bar item that triggers it.
    actHelp = make("actHelp", CaptionApplier::builtInText("mnuHelp"), Qt::Key_F1);
}

QAction* MainActions::make(const char* name, const QKeySequence& key) {
    // The object name doubles as the key for the built-in caption.
    return make(name, CaptionApplier::builtInText(name), key);
}

QAction* MainActions::make(const char* name, const QString& caption, const QKeySequence& key) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(caption);
    action->setStatusTip(caption);
    action->setShortcut(key);
    // Window context plus addAction on the window lets a key fire while focus is in any child of
    // the window, even for actions placed in no menu.
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    return action;
}

// The menu shows an item's keys after a tab, in the form Qt gives its own shortcuts
// (QKeySequence::NativeText, "Strg+Umschalt+O" in German), so all keys of a menu read alike.
QString MainActions::itemText(const QString& text, const QKeySequence& keys) {
    // Anything after an existing tab is dropped first, so feeding the output back in never stacks
    // keys: "Save\tCtrl+S" becomes "Save", then "Save\tCtrl+S" again.
    const QString plain = text.section(QLatin1Char('\t'), 0, 0);
    return keys.isEmpty() ? plain
                          : plain + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
}

QAction* MainActions::forwarder(QMenu* menu, const char* name, QAction* target,
                                const QKeySequence& keys) {
    // The item carries no shortcut, only the key as text, so it never competes with the action
    // that owns that key.
    auto* item = menu->addAction(itemText(target->text(), keys));
    item->setObjectName(name);
    m_forwarders.push_back({item, keys});
    connect(item, &QAction::triggered, target, &QAction::trigger);
    // Any change to the target, text or enabled state, refreshes the item and keeps the keys
    // appended.
    connect(target, &QAction::changed, item, [item, target, keys] {
        item->setText(itemText(target->text(), keys));
        item->setEnabled(target->isEnabled());
    });
    return item;
}

void MainActions::showKeys() {
    for (const auto& [item, keys] : m_forwarders)
        item->setText(itemText(item->text(), keys));
}

void MainActions::buildMenuBar(QMenuBar* bar) {
    QMenu* file = bar->addMenu(CaptionApplier::builtInText("mnuFile"));
    file->setObjectName("mnuFile");
    // actSwitchMode also sits in the Lame menu: one action, two items.
    file->addActions({actEncode, actReencode});
    file->addSeparator();
    file->addActions({actSwitchMode, actSaveBat});
    file->addSeparator();
    file->addActions({actShowHideProgressWindow, actShowHideErrors});
    file->addSeparator();
    file->addAction(actExit);

    QMenu* list = bar->addMenu(CaptionApplier::builtInText("mnuFileList"));
    list->setObjectName("mnuFileList");
    list->addActions(
        {actAddFiles, actAddFolder, actRemoveSelected, actSelectAll, actInvertSelection});
    list->addSeparator();
    mnuLoadFileList = forwarder(list, "mnuLoadFileList", actLoadFileList,
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    mnuSaveFileList = forwarder(list, "mnuSaveFileList", actSaveFileList,
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    QMenu* view = bar->addMenu(CaptionApplier::builtInText("mnuView"));
    view->setObjectName("mnuView");
    view->addSeparator();
    view->addAction(actShowHideToolBar);
    view->menuAction()->setVisible(false);

    QMenu* language = bar->addMenu(CaptionApplier::builtInText("mnuLang"));
    // Left empty here; LanguageCommands finds it by the name "mnuLang" and hands it to
    // LanguageMenu.
    language->setObjectName("mnuLang");

    QMenu* lame = bar->addMenu(CaptionApplier::builtInText("mnuLame"));
    lame->setObjectName("mnuLame");
    lame->addAction(actSwitchMode);
    lame->addSeparator();
    mnuLoadLameSettings =
        forwarder(lame, "mnuLoadLameSettings", actLoadPreset, QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSaveLameSettings =
        forwarder(lame, "mnuSaveLameSettings", actSavePreset, QKeySequence(Qt::CTRL | Qt::Key_S));
    lame->addSeparator();
    lame->addAction(actDefaultLAMESettings);
    lame->addSeparator();
    mnuGoToLameHomePage = lameHomePageItem(lame, actVisitLameHP);
    lame->addAction(mnuGoToLameHomePage);

    // A disabled "|" action divides the items on the bar itself.
    QAction* divider = bar->addAction("|");
    divider->setObjectName("mnuDivider");
    divider->setEnabled(false);
    QAction* help = bar->addAction(CaptionApplier::builtInText("mnuHelp"));
    help->setObjectName("mnuHelp");
    // Hidden from the bar; a trigger is passed to actHelp, which holds the F1 key.
    help->setVisible(false);
    connect(help, &QAction::triggered, actHelp, &QAction::trigger);
}

QMenu* MainActions::buildListMenu(QWidget* parent) {
    // Each call makes a new menu and replaces popLvFiles; its forwarders are appended to
    // m_forwarders as well.
    popLvFiles = new QMenu(parent);
    popLvFiles->setObjectName("popLvFiles");
    popLvFiles->addActions(
        {actAddFiles, actAddFolder, actRemoveSelected, actSelectAll, actInvertSelection});
    popLvFiles->addSeparator();
    popLoadFileList = forwarder(popLvFiles, "popLoadFileList", actLoadFileList,
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    popSaveFileList = forwarder(popLvFiles, "popSaveFileList", actSaveFileList,
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    return popLvFiles;
}

void MainActions::applyRules(const ActionRules& rules) {
    // Only these ten commands follow the rules, the rest keep their state; disabling
    // actLoadFileList or actSaveFileList also greys their forwarders through the changed signal.
    actAddFiles->setEnabled(rules.actAddFiles);
    actAddFolder->setEnabled(rules.actAddFolder);
    actLoadFileList->setEnabled(rules.actLoadFileList);
    actSelectAll->setEnabled(rules.actSelectAll);
    actInvertSelection->setEnabled(rules.actInvertSelection);
    actSaveFileList->setEnabled(rules.actSaveFileList);
    actRemoveSelected->setEnabled(rules.actRemoveSelected);
    actSaveBat->setEnabled(rules.actSaveBat);
    actEncode->setEnabled(rules.actEncode);
    actReencode->setEnabled(rules.actReencode);
}
