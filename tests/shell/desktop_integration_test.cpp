#include "engine/error_sink.h"
#include "shell/desktop_integration.h"
#include "shell/desktop_integration_actions.h"
#include "temp_folder.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// An ErrorSink that keeps every reported error and counts how often the log would be shown, so
// tests can check what was reported apart from what was shown.
struct RecordedErrors : ErrorSink {
    struct Entry {
        std::string message, module, function;
    };
    std::vector<Entry> entries;
    int shown = 0;
    void AddError(const std::string& message, const std::string& module,
                  const std::string& function) override {
        entries.push_back({message, module, function});
    }
    // The returned callable captures this, so the RecordedErrors must outlive any
    // DesktopIntegrationActions given it.
    std::function<void()> show() {
        return [this] { ++shown; };
    }
};

namespace fs = std::filesystem;

// Every test runs against a fresh home folder, with a stand-in for the desktop database
// tool on PATH that notes each folder it was asked to refresh.
class DesktopIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only variables that are set get saved; TearDown unsets the others rather than setting
        // them empty.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "PATH"})
            if (const char* value = std::getenv(name))
                m_saved[name] = value;
        fs::create_directories(home);
        fs::create_directories(m_temp.file("bin"));
        // The script appends all its arguments as one line per call, so after one refresh of the
        // applications folder the log reads that path plus a newline.
        const std::string tool =
            m_temp.write("bin/update-desktop-database", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" +
                                                            m_temp.file("refreshed") + "'\n");
        // The owner needs the execute bit for the script to run when found through PATH.
        fs::permissions(tool, fs::perms::owner_all);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        ::setenv("PATH", (m_temp.file("bin") + ":" + m_saved["PATH"]).c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "PATH"}) {
            if (m_saved.count(name))
                ::setenv(name, m_saved[name].c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    std::string refreshed() const { return TempFolder::read(m_temp.file("refreshed")); }

    TempFolder m_temp;
    std::map<std::string, std::string> m_saved;

public:
    // These initialisers depend on m_temp being declared above them, since members are built in
    // declaration order.
    const std::string home = m_temp.file("home");
    const std::string applications = home + "/.local/share/applications";
    const std::string desktop = home + "/Desktop";
    // The space in this path makes every Exec line depend on quoting.
    const std::string executable = "/opt/My Apps/brevlin";
    const DesktopIntegration integration{executable};
};

// The exact entry Associate must write for the fixture's executable; NoDisplay=true keeps it out
// of application menus while it still offers the MIME types.
const std::string OpenWithEntry =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Open with Brevlin 1.8\n"
    "Exec=\"/opt/My Apps/brevlin\" %f\n"
    "MimeType=audio/x-wav;audio/x-aiff;audio/mpeg;audio/mp2;video/mpeg;audio/flac;"
    "audio/x-vorbis+ogg;audio/x-opus+ogg;audio/mp4;audio/x-m4b;audio/aac;audio/x-ms-wma;"
    "audio/x-wavpack;\n"
    "NoDisplay=true\n";

// Path is the executable's folder with a trailing slash, and Name and Comment both carry the
// shortcut caption.
const std::string ShortcutEntry = "[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Brevlin 1.8\n"
                                  "Comment=Brevlin 1.8\n"
                                  "Exec=\"/opt/My Apps/brevlin\"\n"
                                  "Path=/opt/My Apps/\n";

bool executableByOwner(const std::string& path) {
    return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

} // namespace

// The entry is rewritten in full on every call, so hand edits and an empty caption both end up
// with the same text as the first write.
TEST_F(DesktopIntegrationTest, AssociateWritesTheOpenWithEntryAndRewritesItTheSame) {
    const std::string file = applications + "/brevlin-OpenWithBVN.desktop";
    EXPECT_EQ(integration.associationFile(), file);
    integration.Associate("Open with Brevlin 1.8");
    EXPECT_EQ(TempFolder::read(file), OpenWithEntry);
    EXPECT_EQ(refreshed(), applications + "\n");

    m_temp.write("home/.local/share/applications/brevlin-OpenWithBVN.desktop", "changed by hand");
    integration.Associate("Open with Brevlin 1.8");
    EXPECT_EQ(TempFolder::read(file), OpenWithEntry);
    // Without a caption loaded the built-in text names the entry.
    integration.Associate("");
    EXPECT_EQ(TempFolder::read(file), OpenWithEntry);
    integration.Associate("Öffnen mit Brevlin 1.8");
    EXPECT_NE(TempFolder::read(file).find("\nName=Öffnen mit Brevlin 1.8\n"), std::string::npos);
}

// A regular file where the applications folder belongs makes the entry impossible to write, and
// the error must quote the full entry path.
TEST_F(DesktopIntegrationTest, AssociateFailureNamesTheEntryFile) {
    fs::create_directories(home + "/.local/share");
    m_temp.write("home/.local/share/applications", "a file where the folder should be");
    try {
        integration.Associate("Open with Brevlin 1.8");
        FAIL() << "no error raised";
    } catch (const DesktopEntryError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Failed to set data for '" + applications + "/brevlin-OpenWithBVN.desktop'");
    }
}

// Removing an entry that does not exist counts as success, both before the first Associate and
// after a removal.
TEST_F(DesktopIntegrationTest, UnassociateRemovesTheEntryAndSucceedsWhenNothingIsThere) {
    RecordedErrors errors;
    EXPECT_TRUE(integration.Unassociate(errors));
    integration.Associate("Open with Brevlin 1.8");
    EXPECT_TRUE(integration.Unassociate(errors));
    EXPECT_FALSE(fs::exists(integration.associationFile()));
    EXPECT_TRUE(integration.Unassociate(errors));
    // Through the commands: success, nothing shown, and the program ends.
    const DesktopIntegrationActions actions(integration, errors, errors.show(),
                                            [] { return std::string(); });
    QSignalSpy ending(&actions, &DesktopIntegrationActions::endProgramAtOnce);
    EXPECT_TRUE(actions.actUnAssocExecute());
    EXPECT_EQ(ending.count(), 0);
    // Only the delete-keys command ends the program, and only when it succeeds.
    EXPECT_TRUE(actions.actDeleteRegKeysExecute());
    EXPECT_EQ(ending.count(), 1);
    EXPECT_TRUE(errors.entries.empty());
    EXPECT_EQ(errors.shown, 0);
}

// The direct call reports into the sink but leaves showing the log to the command layer.
TEST_F(DesktopIntegrationTest, AFailedRemovalIsReportedAndShown) {
    // A folder in the entry's place cannot be removed as a file.
    fs::create_directories(integration.associationFile() + "/inside");
    RecordedErrors errors;
    EXPECT_FALSE(integration.Unassociate(errors));
    ASSERT_EQ(errors.entries.size(), 1u);
    EXPECT_EQ(errors.entries[0].message,
              "Cannot delete registry key: " + integration.associationFile() +
                  "\nYou need to run the program as an administrator.\n\n");
    EXPECT_EQ(errors.entries[0].module, "REG");
    EXPECT_EQ(errors.entries[0].function, "REG_UnAssoc");
    // Showing the log is the command's part.
    EXPECT_EQ(errors.shown, 0);

    const DesktopIntegrationActions actions(integration, errors, errors.show(),
                                            [] { return std::string(); });
    EXPECT_FALSE(actions.actUnAssocExecute());
    EXPECT_EQ(errors.shown, 1);
    QSignalSpy ending(&actions, &DesktopIntegrationActions::endProgramAtOnce);
    // Each failing command adds one more entry, one from actUnAssocExecute and one from
    // actDeleteRegKeysExecute, making three with the direct call. It also shows the log once each,
    // and no end signal is sent until the folder is gone and removal succeeds.
    EXPECT_FALSE(actions.actDeleteRegKeysExecute());
    EXPECT_EQ(errors.entries.size(), 3u);
    EXPECT_EQ(errors.shown, 2);
    EXPECT_EQ(ending.count(), 0);
    fs::remove_all(integration.associationFile());
    EXPECT_TRUE(actions.actDeleteRegKeysExecute());
    EXPECT_EQ(ending.count(), 1);
}

// The path is quoted for the Exec field. Dollar signs, backticks and double quotes get a
// backslash, and that backslash is doubled again for the entry's string escaping. A backslash
// becomes four, a percent sign becomes %%, and a newline becomes the two characters \n.
TEST_F(DesktopIntegrationTest, ExecArgumentsAndValuesAreEscaped) {
    struct Case {
        std::string path, argument;
    };
    const Case cases[] = {
        {"/usr/lib/brevlin/brevlin", "\"/usr/lib/brevlin/brevlin\""},
        {"/opt/a b/$HOME/`x`/\"q\"/100%", "\"/opt/a b/\\\\$HOME/\\\\`x\\\\`/\\\\\"q\\\\\"/100%%\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/new\nline", "\"/opt/new\\nline\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopIntegration::execArgument(c.path), c.argument) << c.path;
}

// Shortcuts are named after the caption and go to the desktop folder and the applications folder,
// and the desktop copy must be executable.
TEST_F(DesktopIntegrationTest, ShortcutsFollowTheCheckBoxes) {
    const std::string onDesktop = desktop + "/Brevlin 1.8.desktop";
    const std::string inMenu = applications + "/Brevlin 1.8.desktop";
    integration.ShortcutChecked("Desktop", true);
    integration.ShortcutChecked("Start Menu", true);
    EXPECT_EQ(TempFolder::read(onDesktop), ShortcutEntry);
    EXPECT_EQ(TempFolder::read(inMenu), ShortcutEntry);
    EXPECT_TRUE(executableByOwner(onDesktop));
    EXPECT_TRUE(integration.ShortcutPresent("Desktop", "Brevlin 1.8.desktop"));

    // Checking again leaves an existing shortcut as it is.
    m_temp.write("home/Desktop/Brevlin 1.8.desktop", "kept");
    integration.ShortcutChecked("Desktop", true);
    EXPECT_EQ(TempFolder::read(onDesktop), "kept");

    integration.ShortcutChecked("Desktop", false);
    integration.ShortcutChecked("Start Menu", false);
    EXPECT_FALSE(fs::exists(onDesktop));
    EXPECT_FALSE(fs::exists(inMenu));
    // Unchecking a shortcut that is already gone must not throw.
    integration.ShortcutChecked("Desktop", false);

    // An unknown folder name maps to an empty folder, and creating a shortcut there must pass
    // without an exception.
    EXPECT_FALSE(integration.ShortcutPresent("Programs", "Brevlin 1.8.desktop"));
    integration.CreateShortcut("Brevlin 1.8", executable, "Programs", "Brevlin 1.8.desktop");
    EXPECT_EQ(DesktopIntegration::shortcutFolder("Programs"), "");
}

// XDG_DESKTOP_DIR in user-dirs.dirs is expanded against the HOME set in SetUp, so the shortcut
// lands in Schreibtisch and no Desktop folder is created.
TEST_F(DesktopIntegrationTest, TheDesktopFolderComesFromTheUserDirectories) {
    fs::create_directories(home + "/.config");
    fs::create_directories(home + "/Schreibtisch");
    m_temp.write("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    integration.ShortcutChecked("Desktop", true);
    EXPECT_TRUE(fs::exists(home + "/Schreibtisch/Brevlin 1.8.desktop"));
    EXPECT_FALSE(fs::exists(desktop));
}

// Binding a box only reads whether the shortcut file exists. Writing or removing happens only when
// the box's state is changed afterwards.
TEST_F(DesktopIntegrationTest, CheckBoxesFollowFilesMadeOrDeletedByHand) {
    RecordedErrors errors;
    const DesktopIntegrationActions actions(integration, errors, errors.show(),
                                            [] { return std::string(); });
    fs::create_directories(desktop);
    m_temp.write("home/Desktop/Brevlin 1.8.desktop", "made by hand");
    {
        QCheckBox desktopBox, menuBox;
        actions.bindShortcutBox(&desktopBox, "Desktop");
        actions.bindShortcutBox(&menuBox, "Start Menu");
        EXPECT_TRUE(desktopBox.isChecked());
        EXPECT_FALSE(menuBox.isChecked());
        // Showing the state created and removed nothing.
        EXPECT_EQ(TempFolder::read(desktop + "/Brevlin 1.8.desktop"), "made by hand");
        EXPECT_FALSE(fs::exists(applications + "/Brevlin 1.8.desktop"));

        menuBox.setChecked(true);
        EXPECT_EQ(TempFolder::read(applications + "/Brevlin 1.8.desktop"), ShortcutEntry);
    }
    fs::remove(desktop + "/Brevlin 1.8.desktop");
    // New boxes bound after the hand deletion pick up the current files: the desktop one
    // unchecked, the menu one still checked.
    QCheckBox desktopBox, menuBox;
    actions.bindShortcutBox(&desktopBox, "Desktop");
    actions.bindShortcutBox(&menuBox, "Start Menu");
    EXPECT_FALSE(desktopBox.isChecked());
    EXPECT_TRUE(menuBox.isChecked());
    // "Default settings..." unchecks both boxes, which removes both shortcuts.
    menuBox.setChecked(false);
    EXPECT_FALSE(fs::exists(applications + "/Brevlin 1.8.desktop"));
}

// The caption callable is called when the command runs, so a caption changed later is what the
// entry gets.
TEST_F(DesktopIntegrationTest, TheOpenWithCommandsUseTheCurrentCaption) {
    RecordedErrors errors;
    std::string caption = "Ouvrir avec Brevlin 1.8";
    const DesktopIntegrationActions actions(integration, errors, errors.show(),
                                            [&caption] { return caption; });
    actions.actSetAssocExecute();
    EXPECT_NE(
        TempFolder::read(integration.associationFile()).find("\nName=Ouvrir avec Brevlin 1.8\n"),
        std::string::npos);
    EXPECT_TRUE(actions.actUnAssocExecute());
    EXPECT_FALSE(fs::exists(integration.associationFile()));
}

// With icons/brevlin.svg beside the program, both the association entry and the shortcut entry
// carry an Icon line with that absolute path.
TEST_F(DesktopIntegrationTest, EntriesShowTheShippedIconWhenItIsBesideTheProgram) {
    const std::string program = m_temp.file("prog");
    fs::create_directories(program + "/icons");
    m_temp.write("prog/icons/brevlin.svg", "<svg/>");
    const DesktopIntegration installed(program + "/brevlin");
    const std::string iconLine = "\nIcon=" + program + "/icons/brevlin.svg\n";
    EXPECT_NE(installed.associationEntry("x").find(iconLine), std::string::npos);
    EXPECT_NE(installed.shortcutEntry("Brevlin 1.8", program + "/brevlin").find(iconLine),
              std::string::npos);
}
