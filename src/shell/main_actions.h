#pragma once

#include <QKeySequence>
#include <QObject>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class QWidgetAction;
struct ActionRules;

// The main window's commands with their keys, captions and hints, and the menus that
// show them. Each action's member name is also its object name.
class MainActions : public QObject {
    Q_OBJECT
public:
    static constexpr const char* LameHomePage = "https://lame.sourceforge.io";

    // Creates the actions and adds them to `window`, so their keys work anywhere in it.
    explicit MainActions(QWidget* window);

    // Builds the menu bar, left to right, and the file list's context menu.
    void buildMenuBar(QMenuBar* bar);
    QMenu* buildListMenu(QWidget* parent);
    void applyRules(const ActionRules& rules);
    // Renders the keys the forwarding items show in the language Qt now speaks; after a
    // language change.
    void showKeys();
    // A menu item's text with its keys after a tab, in Qt's native form.
    static QString itemText(const QString& text, const QKeySequence& keys);

    QAction* actEncode;
    QAction* actReencode;
    QAction* actExit;
    QAction* actInvertSelection;
    QAction* actSelectAll;
    QAction* actInitControls;
    QAction* actMinimizeToTray;
    QAction* actSetExpertMode;
    QAction* actSetSimpleMode;
    QAction* actSwitchMode;
    QAction* actSavePreset;
    QAction* actLoadPreset;
    QAction* actLoadFileList;
    QAction* actSaveFileList;
    QAction* actVisitLameHP;
    QAction* actShowHideToolBar;
    QAction* actSaveBat;
    QAction* actAddFiles;
    QAction* actAddFolder;
    QAction* actRemoveSelected;
    QAction* actShowHideErrors;
    QAction* actSetAssoc;
    QAction* actUnAssoc;
    QAction* actDeleteRegKeys;
    QAction* actDefaultSettings;
    QAction* actDefaultLAMESettings;
    QAction* actShowHideProgressWindow;
    QAction* actHelp; // F1 and the hidden "Help" menu item

    // Menu items that forward to an action but carry their own captions.
    QAction* mnuLoadLameSettings = nullptr;
    QAction* mnuSaveLameSettings = nullptr;
    QAction* mnuLoadFileList = nullptr;
    QAction* mnuSaveFileList = nullptr;
    QAction* popLoadFileList = nullptr;
    QAction* popSaveFileList = nullptr;
    QWidgetAction* mnuGoToLameHomePage = nullptr;
    QMenu* popLvFiles = nullptr;

private:
    // An action whose text, hint and status tip are its built-in caption, or caption.
    QAction* make(const char* name, const QKeySequence& key);
    QAction* make(const char* name, const QString& caption, const QKeySequence& key);
    // A menu item with its own caption that triggers target and shows keys (a key the
    // target itself may lack).
    QAction* forwarder(QMenu* menu, const char* name, QAction* target, const QKeySequence& keys);

    QWidget* m_window;
    std::vector<std::pair<QAction*, QKeySequence>> m_forwarders;
};
