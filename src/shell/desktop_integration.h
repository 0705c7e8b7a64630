#pragma once

#include <stdexcept>
#include <string>

class ErrorSink;

// The program's place on the user's desktop, all of it in the user's own folders:
// - the "Open with" entry: a hidden desktop entry in the user's applications folder that
//   offers the program for the supported audio types;
// - shortcuts: a desktop entry named after the program's title ("<title>.desktop") on
//   the Desktop (executable, so the
//   desktop starts it) and in the applications menu ("Start Menu").
class DesktopIntegration {
public:
    // The program's title with its version, "Open with" it, and the shortcut's file name.
    static std::string programTitle();
    static std::string defaultVerbText();
    static std::string shortcutFileName();
    static constexpr const char* AssociationFileName = "brevlin-OpenWithBVN.desktop";
    // The two folder names the shortcut operations take.
    static constexpr const char* DesktopFolder = "Desktop";
    static constexpr const char* StartMenuFolder = "Start Menu";
    // How long the desktop database refresh may take before it is given up.
    static int refreshTimeoutMs;

    explicit DesktopIntegration(std::string executablePath);

    // Writes the "Open with" entry, replacing an earlier one; an empty verb text gives
    // the built-in one. Raises DesktopEntryError when the entry cannot be written.
    void Associate(const std::string& verbText) const;
    // Removes the "Open with" entry. A removal that fails is reported to the error sink
    // (module "REG", function "REG_UnAssoc") and the result is false; the caller then
    // shows the error log. Nothing registered counts as success.
    bool Unassociate(ErrorSink& errors) const;

    // The folder behind "Desktop" or "Start Menu"; empty for any other name.
    static std::string shortcutFolder(const std::string& folderName);
    bool ShortcutPresent(const std::string& folderName, const std::string& fileName) const;
    // Failures are silent, as the check boxes that call these expect.
    void CreateShortcut(const std::string& description, const std::string& targetPath,
                        const std::string& folderName, const std::string& fileName) const;
    void RemoveShortcut(const std::string& folderName, const std::string& fileName) const;
    // A shortcut check box changed: create the shortcut when checked and missing, remove
    // it when unchecked and present, touch nothing otherwise.
    void ShortcutChecked(const std::string& folderName, bool checked) const;

    std::string associationFile() const;
    std::string associationEntry(const std::string& verbText) const;
    std::string shortcutEntry(const std::string& description, const std::string& targetPath) const;

    // A value of a desktop entry with its escapes ("\\", "\n", "\t", "\r").
    static std::string entryValue(const std::string& text);
    // A path as one quoted argument of a desktop entry's Exec line.
    static std::string execArgument(const std::string& path);

private:
    std::string iconLine() const;
    static void refreshDesktopDatabase(const std::string& folder);

    std::string m_executable;
};

class DesktopEntryError : public std::runtime_error {
public:
    explicit DesktopEntryError(const std::string& path);
};
