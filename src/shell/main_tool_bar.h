#pragma once

#include "controls/button_ex.h"

#include <QWidget>

class MainActions;
class QAction;
class QLabel;

// The main window's tool bar pnMenu: icon buttons for the list and the LAME settings
// files, the mode switch and the two conversion commands; the list-file buttons, the LAME
// logo and its label are present but hidden.
class MainToolBar : public QWidget {
    Q_OBJECT
public:
    MainToolBar(MainActions& actions, QWidget* parent);

    // The small "Minimize to tray" button of the bottom bar, bound to its command.
    static TButtonEx* minimizeButton(QAction* minimizeToTray, QWidget* parent);

    TButtonEx* btnAddFiles;
    TButtonEx* btnRemoveSelected;
    TButtonEx* btnLoadPreset;
    TButtonEx* btnSavePreset;
    TButtonEx* btnSwitchMode;
    TButtonEx* btnEncode2;
    TButtonEx* btnReencode;
    TButtonEx* btnLoadFileList;
    TButtonEx* btnSaveFileList;
    QLabel* lblLame;
    QLabel* imgLameLogo;
};
