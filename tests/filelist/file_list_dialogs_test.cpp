#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "filelist/file_list_dialogs.h"

#include "temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class FileListDialogsTest : public ::testing::Test {
protected:
    FileListDialogsTest() : m_intake(m_list), m_dialogs(m_intake, &m_window) {
        m_dialogs.setStartFolder(m_folder.path());
    }
    // Answers the next modal dialog: chooses the files, or cancels when there are none.
    static void answerNextDialog(const QStringList& files) {
        QTimer::singleShot(0, [files] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (files.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed into the name box as a user would, several names quoted.
            auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(nameBox, nullptr);
            nameBox->setText(files.size() == 1 ? files.front() : "\"" + files.join("\" \"") + "\"");
            static_cast<QDialog*>(dialog)->accept(); // validates like the OK button
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog refused " << files.join(", ").toStdString();
                dialog->reject();
            }
        });
    }
    static QString q(const std::string& text) { return QString::fromStdString(text); }
    // Runs a dialog command, which returns at once, and waits on the event loop until
    // the dialog has been answered and its choice handed on.
    static void runAnswered(FileListDialogs& dialogs, void (FileListDialogs::*command)(),
                            const QStringList& files) {
        QSignalSpy handled(&dialogs, &FileListDialogs::dialogHandled);
        answerNextDialog(files);
        (dialogs.*command)();
        ASSERT_TRUE(handled.wait(10000));
    }

    TempFolder m_folder;
    QWidget m_window;
    FileList m_list;
    FileIntake m_intake;
    FileListDialogs m_dialogs;
};

TEST_F(FileListDialogsTest, DialogsStartWithTheirModesFiltersAndFolders) {
    EXPECT_EQ(m_dialogs.dlgOpen()->objectName(), "dlgOpen");
    EXPECT_EQ(m_dialogs.dlgOpen()->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(m_dialogs.dlgOpen()->nameFilters(),
              QStringList{"All supported files (*.wav *.pcm *.aif *.aiff *.raw *.mp3 *.mp2 *.mp1 "
                          "*.flac *.ogg *.opus *.m4a *.m4b *.aac *.wma *.wv)"});
    EXPECT_EQ(m_dialogs.dlgOpenFL()->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(m_dialogs.dlgOpenFL()->directory().absolutePath(), q(m_folder.path()));
    EXPECT_EQ(m_dialogs.dlgSaveFL()->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(m_dialogs.dlgSaveFL()->defaultSuffix(), "lst");
    EXPECT_TRUE(m_dialogs.dlgSaveFL()->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(m_dialogs.dlgSaveFL()->directory().absolutePath(), q(m_folder.path()));
}

TEST_F(FileListDialogsTest, ChosenFilesAndListFilesReachTheList) {
    m_folder.write("a.wav", "x");
    m_folder.write("b.mp3", "x");
    runAnswered(m_dialogs, &FileListDialogs::actAddFilesExecute, {});
    EXPECT_EQ(m_list.count(), 0);

    m_dialogs.dlgOpen()->setDirectory(q(m_folder.path()));
    runAnswered(m_dialogs, &FileListDialogs::actAddFilesExecute, {"b.mp3", "a.wav"});
    ASSERT_EQ(m_list.count(), 2);

    runAnswered(m_dialogs, &FileListDialogs::actSaveFileListExecute, {q(m_folder.file("saved"))});
    EXPECT_EQ(TempFolder::read(m_folder.file("saved.lst")),
              m_list.entry(0).fullPath() + "\r\n" + m_list.entry(1).fullPath() + "\r\n");

    FileList other;
    FileIntake intake(other);
    FileListDialogs dialogs(intake, &m_window);
    runAnswered(dialogs, &FileListDialogs::actLoadFileListExecute, {q(m_folder.file("saved.lst"))});
    EXPECT_EQ(other.fullPaths(), m_list.fullPaths());
}

// Every dialog opens in the home folder first and then where it was used last.
TEST_F(FileListDialogsTest, DialogsStartAtHomeAndThenWhereTheyWereLastUsed) {
    FileList list;
    FileIntake intake(list);
    FileListDialogs fresh(intake, &m_window);
    for (QFileDialog* dialog :
         {fresh.dlgOpen(), fresh.dlgOpenFolder(), fresh.dlgOpenFL(), fresh.dlgSaveFL()})
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::homePath())
            << dialog->objectName().toStdString();
    const std::string sub = m_folder.file("sub");
    std::filesystem::create_directories(sub);
    m_folder.write("sub/c.wav", "x");
    runAnswered(fresh, &FileListDialogs::actAddFilesExecute, {q(sub + "/c.wav")});
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(fresh.dlgOpen()->directory().absolutePath(), q(sub));
    EXPECT_EQ(fresh.dlgOpenFL()->directory().absolutePath(), QDir::homePath());
}

// "Add folder..." adds a folder's files as a drop of that folder does.
TEST_F(FileListDialogsTest, AddFolderAddsTheFolderLikeADrop) {
    const std::string top = m_folder.file("top");
    std::filesystem::create_directories(top + "/deep");
    m_folder.write("top/y.mp3", "x");
    m_folder.write("top/x.wav", "x");
    m_folder.write("top/deep/z.wav", "x");
    m_folder.write("top/notes.txt", "x");
    EXPECT_EQ(m_dialogs.dlgOpenFolder()->fileMode(), QFileDialog::Directory);
    answerNextDialog({q(top)});
    QSignalSpy searched(&m_intake, &FileIntake::idle);
    m_dialogs.actAddFolderExecute();
    ASSERT_TRUE(searched.wait(60000)); // the folder is searched in steps on the event loop
    EXPECT_EQ(m_list.fullPaths(),
              (std::vector<std::string>{top + "/x.wav", top + "/deep/z.wav", top + "/y.mp3"}));
}

// A folder typed with its trailing "/" and Enter: the name box's completion list, filled
// once the dialog's file system model has read the typed folder (which may be after the
// dialog closed), never stays on screen. Only a window system that moves the focus on its
// own time showed it, so the test also runs in the desktop variant of these tests.
TEST_F(FileListDialogsTest, AddFolderTypedWithItsSlashLeavesNoCompletionList) {
    const std::string top = m_folder.file("top");
    for (const char* sub : {"/one", "/two", "/three"})
        std::filesystem::create_directories(top + sub);
    m_folder.write("top/x.wav", "x");
    QFileDialog* dialog = m_dialogs.dlgOpenFolder();
    bool topRead = false;
    for (auto* model : dialog->findChildren<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                         [&topRead, top](const QString& path) {
                             topRead = topRead || QDir(path) == QDir(q(top));
                         });
    m_window.show();
    QTimer::singleShot(0, [top] {
        QWidget* shown = QApplication::activeModalWidget();
        auto* nameBox = shown->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nameBox, nullptr);
        nameBox->setFocus();
        // Typed at once, as a paste is: Enter comes before the folder has been read.
        nameBox->setText(q(top) + "/");
        QTest::keyClick(nameBox, Qt::Key_Return);
        // A completion list already open takes the first Enter for itself.
        if (shown->isVisible())
            QTest::keyClick(nameBox, Qt::Key_Return);
    });
    QSignalSpy searched(&m_intake, &FileIntake::idle);
    m_dialogs.actAddFolderExecute();
    ASSERT_TRUE(searched.wait(60000)); // the folder is searched in steps on the event loop
    EXPECT_EQ(m_list.fullPaths(), std::vector<std::string>{top + "/x.wav"});
    // The dialog's model reads the typed folder now at the latest, as it does when the
    // reading outlasts the dialog.
    for (auto* model : dialog->findChildren<QFileSystemModel*>()) {
        const QModelIndex folder = model->index(q(top));
        if (model->canFetchMore(folder))
            model->fetchMore(folder);
    }
    ASSERT_TRUE(QTest::qWaitFor([&topRead] { return topRead; }));
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->windowType() == Qt::Popup)
            << window->metaObject()->className();
}

} // namespace
