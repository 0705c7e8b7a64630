/*
 * Connects the main window's output-folder and LAME browse buttons and its LAME path box to folder
 * and file pickers and to the window's LAME path. The pickers' start folders are kept here: both
 * begin at the program folder, and followLamePath moves the LAME picker to the folder of an
 * existing encoder file. A picked path is written into its box, and a picked encoder is also set
 * as the window's LAME path.
 */
#include "shell/browse_commands.h"

#include "i18n/lang_ini.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_dialogs.h"
#include "shell/options_page.h"
#include "shell/program_settings.h"
#include "util/byte_text.h"
#include "util/home_path.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

BrowseCommands::BrowseCommands(TFormMain& window, LangIni& lang)
    : QObject(&window), m_window(window), m_lang(lang) {
    // The folders are set before any button is connected, so the first LAME picker already has a
    // start folder.
    resetFolders();
    connect(m_window.tsInOut->btnBrowseOutDir, &QPushButton::clicked, this,
            &BrowseCommands::btnBrowseOutDirClick);
    connect(m_window.tsOptions->btnBrowseLameExe, &QPushButton::clicked, this,
            &BrowseCommands::btnBrowseLameExeClick);
    connect(m_window.tsOptions->edLameExe, &QLineEdit::textChanged, this,
            &BrowseCommands::edLameExeChange);
}

void BrowseCommands::resetFolders() {
    m_programDialogFolder = qs(m_window.paths().programFolder());
    m_lameExeDialogFolder = m_programDialogFolder;
}

void BrowseCommands::followLamePath() {
    if (ProgramSettings::isExistingFile(m_window.lamePath()))
        m_lameExeDialogFolder = QFileInfo(qs(m_window.lamePath())).absolutePath();
}

void BrowseCommands::btnBrowseOutDirClick() {
    QLineEdit* outDir = m_window.tsInOut->edOutDir;
    // The box text is converted to bytes, expanded by HomePath::expand and converted back. The
    // picker starts there only when the result names an existing directory; otherwise it starts in
    // the program folder.
    const QString text = ByteText::toText(HomePath::expand(ByteText::toBytes(outDir->text())));
    const QString start =
        !text.isEmpty() && QFileInfo(text).isDir() ? text : qs(m_window.paths().programFolder());
    m_window.dialogs().existingFolder(&m_window, qs(m_lang.text("INPUT_OUTPUT", "SelectDirectory")),
                                      start, [outDir](const QString& chosen) {
                                          // An empty choice leaves the box as it was.
                                          if (!chosen.isEmpty())
                                              outDir->setText(chosen);
                                      });
}

void BrowseCommands::btnBrowseLameExeClick() {
    m_window.dialogs().openFile(&m_window, m_lameExeDialogFolder, "lame (lame);;All files (*)",
                                true, [this](const QString& chosen) {
                                    if (chosen.isEmpty())
                                        return;
                                    m_window.tsOptions->edLameExe->setText(chosen);
                                    // setText already reaches edLameExeChange through textChanged
                                    // when the text differs. The direct call also covers a choice
                                    // equal to the current text, which emits no textChanged.
                                    m_window.setLamePath(chosen.toStdString());
                                });
}

void BrowseCommands::edLameExeChange() {
    // The encoder is what the box says, also when it cannot run: the box tells so at once,
    // and a run never falls back to another program. An empty box means the default.
    const std::string text = m_window.tsOptions->edLameExe->text().toStdString();
    // Typing in the box sets the LAME path on every change, including each partial path typed
    // along the way.
    m_window.setLamePath(text.empty() ? m_window.paths().defaultLamePath() : text);
}
