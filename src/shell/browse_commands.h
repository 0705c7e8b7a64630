#pragma once

#include <QObject>
#include <QString>

class LangIni;
class TFormMain;

// The main window's pickers for a path typed in a box: the output folder and the LAME
// executable, and what the LAME box's text means.
class BrowseCommands : public QObject {
    Q_OBJECT
public:
    BrowseCommands(TFormMain& window, LangIni& lang);

    void btnBrowseOutDirClick();
    void btnBrowseLameExeClick();
    void edLameExeChange();
    // The LAME picker opens in the program's folder again.
    void resetFolders();
    // The LAME picker opens in the folder of the encoder in use, when that file exists.
    void followLamePath();

private:
    TFormMain& m_window;
    LangIni& m_lang;
    QString m_programDialogFolder;
    QString m_lameExeDialogFolder;
};
