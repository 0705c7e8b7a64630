#pragma once

#include <QWidget>

class MainActions;
class QLabel;
class QToolButton;

// The main window's tool bar pnMenu: icon buttons for the list and the LAME settings
// files, the mode switch and the two conversion commands; the list-file buttons, the LAME
// logo and its label are present but hidden.
class MainToolBar : public QWidget {
    Q_OBJECT
public:
    MainToolBar(MainActions& actions, QWidget* parent);

    QToolButton* btnAddFiles;
    QToolButton* btnRemoveSelected;
    QToolButton* btnLoadPreset;
    QToolButton* btnSavePreset;
    QToolButton* btnSwitchMode;
    QToolButton* btnEncode2;
    QToolButton* btnReencode;
    QToolButton* btnLoadFileList;
    QToolButton* btnSaveFileList;
    QLabel* lblLame;
    QLabel* imgLameLogo;
};
