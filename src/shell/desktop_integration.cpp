/*
 * Writes and removes freedesktop entry files: an "Open with" entry for the supported MIME types in
 * the applications folder, and launcher shortcuts on the Desktop or in that folder. Text placed in
 * an entry goes through entryValue, and a path in Exec goes through execArgument, which quotes it
 * and then applies the same value escapes. After the association entry is written or removed,
 * update-desktop-database is run on the applications folder if it is installed, with
 * refreshTimeoutMs bounding the wait. A folder name other than the Desktop and start-menu
 * constants maps to an empty folder, and the shortcut methods then do nothing.
 */
#include "shell/desktop_integration.h"

#include "util/product_info.h"

#include "engine/error_sink.h"
#include "i18n/caption_table.h"
#include "util/path_text.h"
#include "util/program_paths.h"
#include "util/safe_file_writer.h"
#include "util/text_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The MIME types of the supported extensions, as the installed menu entry lists them
// (BREVLIN_MIME_TYPES in CMakeLists.txt, which says why some kinds add none). The build
// hands them over separated by commas.
std::string mimeTypes() {
    std::string types = BREVLIN_MIME_TYPES;
    // Example: "a/x,b/y" becomes "a/x;b/y", since a MimeType key separates its values with
    // semicolons.
    std::replace(types.begin(), types.end(), ',', ';');
    return types;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

bool writeFile(const std::string& path, const std::string& content,
               SafeFileWriter::Mode mode = SafeFileWriter::Mode::Plain) {
    // mkpath creates any missing parent folders; its result is not checked, so a failure shows up
    // only when the write fails.
    QDir().mkpath(QFileInfo(qs(path)).absolutePath());
    // replace gives a false value when it succeeds, so writeFile returns true when the file was
    // written.
    return !SafeFileWriter::replace(path, content, mode);
}

bool exists(const std::string& path) {
    return QFileInfo::exists(qs(path));
}

} // namespace

// The wait limit for update-desktop-database, in milliseconds; it is static and shared by every
// instance.
int DesktopIntegration::refreshTimeoutMs = 10000;

DesktopIntegration::DesktopIntegration(std::string executablePath)
    : m_executable(std::move(executablePath)) {}

// Escapes a string value of an entry: a backslash, newline, tab or carriage return becomes a
// backslash plus a letter (a backslash becomes two). Every other byte passes unchanged, so UTF-8
// text stays intact.
std::string DesktopIntegration::entryValue(const std::string& text) {
    std::string value;
    for (const char c : text) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::string DesktopIntegration::execArgument(const std::string& path) {
    // Inside the quotes of an Exec argument '"', '`', '$' and '\' take a backslash, and
    // '%' is doubled; the value escapes then apply on top.
    std::string argument = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            argument += '\\';
        // A doubled percent sign stands for a literal one, since single-percent sequences such as
        // %f are field codes.
        argument += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return entryValue(argument + "\"");
}

std::string DesktopIntegration::iconLine() const {
    // Shipped beside the program, or in an installed copy's share folder.
    const std::string icon = ProgramPaths(m_executable, "").shippedFolder() + "/icons/brevlin.svg";
    // With no icon file, the entry is written with no Icon line.
    return exists(icon) ? "Icon=" + entryValue(icon) + "\n" : std::string();
}

std::string DesktopIntegration::associationFile() const {
    return shortcutFolder(StartMenuFolder) + "/" + AssociationFileName;
}

std::string DesktopIntegration::associationEntry(const std::string& verbText) const {
    // An empty verb falls back to the caption table's default OpenWith text, with the program
    // title substituted in.
    const std::string name = verbText.empty() ? defaultVerbText() : verbText;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           entryValue(name) + "\nExec=" + execArgument(m_executable) + " %f\n" + iconLine() +
           "MimeType=" + mimeTypes() +
           "\n"
           // Only an "Open with" choice, not a second menu item beside the program's own.
           "NoDisplay=true\n";
}

void DesktopIntegration::Associate(const std::string& verbText) const {
    const std::string file = associationFile();
    // A failed write throws with the entry's path, and the database is not refreshed.
    if (!writeFile(file, associationEntry(verbText)))
        throw DesktopEntryError(file);
    refreshDesktopDatabase(shortcutFolder(StartMenuFolder));
}

bool DesktopIntegration::Unassociate(ErrorSink& errors) const {
    const std::string file = associationFile();
    // An entry that is already missing counts as removed; the database is refreshed in both cases
    // that return true.
    if (!exists(file) || QFile::remove(qs(file))) {
        refreshDesktopDatabase(shortcutFolder(StartMenuFolder));
        return true;
    }
    // On failure the entry stays in place, and the error goes into the sink before false is
    // returned.
    errors.AddError("Cannot delete registry key: " + file +
                        "\nYou need to run the program as an administrator.\n\n",
                    "REG", "REG_UnAssoc");
    return false;
}

void DesktopIntegration::refreshDesktopDatabase(const std::string& folder) {
    // The desktop reads "Open with" choices from a cache that this tool rebuilds; desktops
    // without it read the entries directly.
    const QString tool = QStandardPaths::findExecutable("update-desktop-database");
    // With no tool found, nothing runs and nothing is reported.
    if (tool.isEmpty())
        return;
    QProcess process;
    process.start(tool, {qs(folder)});
    // A tool that overruns the limit is killed and then waited for without a limit, so the
    // QProcess is not destroyed while its process still runs.
    if (!process.waitForFinished(refreshTimeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
    }
}

std::string DesktopIntegration::shortcutFolder(const std::string& folderName) {
    if (folderName == DesktopFolder)
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    if (folderName == StartMenuFolder)
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation).toStdString();
    // Any other folder name yields the empty string.
    return std::string();
}

std::string DesktopIntegration::shortcutEntry(const std::string& description,
                                              const std::string& targetPath) const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           entryValue(description) + "\nComment=" + entryValue(description) +
           "\nExec=" + execArgument(targetPath) +
           "\nPath=" + entryValue(folderOf(targetPath) + "/") + "\n" + iconLine();
}

bool DesktopIntegration::ShortcutPresent(const std::string& folderName,
                                         const std::string& fileName) const {
    const std::string folder = shortcutFolder(folderName);
    // isFile is checked, so a folder of that name does not count as a shortcut.
    return !folder.empty() && QFileInfo(qs(folder + "/" + fileName)).isFile();
}

void DesktopIntegration::CreateShortcut(const std::string& description,
                                        const std::string& targetPath,
                                        const std::string& folderName,
                                        const std::string& fileName) const {
    const std::string folder = shortcutFolder(folderName);
    if (folder.empty())
        return;
    const std::string path = folder + "/" + fileName;
    // The desktop starts only launchers on the Desktop that are marked executable.
    writeFile(path, shortcutEntry(description, targetPath),
              folderName == DesktopFolder ? SafeFileWriter::Mode::Executable
                                          : SafeFileWriter::Mode::Plain);
}

void DesktopIntegration::RemoveShortcut(const std::string& folderName,
                                        const std::string& fileName) const {
    if (ShortcutPresent(folderName, fileName))
        QFile::remove(qs(shortcutFolder(folderName) + "/" + fileName));
}

void DesktopIntegration::ShortcutChecked(const std::string& folderName, bool checked) const {
    // Makes the shortcut's presence match checked, and writes or deletes only when the two differ;
    // the program title names both the shortcut and its file.
    const bool present = ShortcutPresent(folderName, shortcutFileName());
    if (checked && !present)
        CreateShortcut(programTitle(), m_executable, folderName, shortcutFileName());
    else if (!checked && present)
        RemoveShortcut(folderName, shortcutFileName());
}

DesktopEntryError::DesktopEntryError(const std::string& path)
    : std::runtime_error("Failed to set data for '" + path + "'") {}

std::string DesktopIntegration::programTitle() {
    return ProductInfo::Title;
}

std::string DesktopIntegration::defaultVerbText() {
    return substituteArgument(CaptionTable::defaultText("MAIN", "OpenWith"), programTitle());
}

std::string DesktopIntegration::shortcutFileName() {
    // The file name is the program title plus ".desktop".
    return programTitle() + ".desktop";
}
