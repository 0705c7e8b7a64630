/*
 * Drives a shown FileListView over a FileList and a FileIntake to check the layout of its table,
 * the mirroring of the selection in both directions between view and list, swapping rows by
 * dragging, handing dropped local files to the intake, the report for an unreadable list file, and
 * bold drawing of MPEG-audio rows. The members are initialised in declaration order, and the
 * intake takes the list while the view takes both. The list must therefore be declared before the
 * intake, and the intake before the view.
 */
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "filelist/file_list_view.h"

#include "temp_folder.h"
#include "unprivileged_child.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class FileListViewTest : public ::testing::Test {
protected:
    FileListViewTest() : m_intake(m_list), m_view(m_list, m_intake) {
        m_view.resize(700, 400);
        m_view.show();
    }
    std::string make(const std::string& name) { return m_folder.write(name, "x"); }
    // The point is taken in the file-name column, so a drop there lands on that row.
    QPoint centreOfRow(int row) const {
        return m_view.visualRect(m_list.index(row, FileList::ColFileName)).center();
    }
    // viewSelection and listSelection return the same shape, so the two sides can be compared
    // directly.
    std::vector<bool> viewSelection() const {
        std::vector<bool> rows;
        for (int row = 0; row < m_list.count(); ++row)
            rows.push_back(m_view.selectionModel()->isRowSelected(row, QModelIndex()));
        return rows;
    }
    std::vector<bool> listSelection() const {
        std::vector<bool> rows;
        for (const auto& entry : m_list.entries())
            rows.push_back(entry.Selected);
        return rows;
    }

    TempFolder m_folder;
    FileList m_list;
    FileIntake m_intake;
    FileListView m_view;
};

TEST_F(FileListViewTest, ReportLayout) {
    EXPECT_EQ(m_view.objectName(), "lvFiles");
    EXPECT_TRUE(m_view.showGrid());
    EXPECT_EQ(m_view.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(m_view.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(m_view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(m_view.isSortingEnabled());
    EXPECT_FALSE(m_view.horizontalHeader()->sectionsClickable());
    EXPECT_EQ(m_view.columnWidth(FileList::ColNumber), 40);
    EXPECT_EQ(m_view.columnWidth(FileList::ColKind), 40);
    EXPECT_EQ(m_view.columnWidth(FileList::ColFileName), 280);
    EXPECT_TRUE(m_view.horizontalHeader()->stretchLastSection());
}

TEST_F(FileListViewTest, SelectionIsMirroredBothWays) {
    for (const char* name : {"1.wav", "2.wav", "3.wav"})
        m_list.AddToList(make(name));
    // processEvents lets the view pick up list changes before its selection model is read. The
    // check after selecting in the view comes without it, so mirroring from view to list takes
    // effect at once.
    QApplication::processEvents();
    EXPECT_EQ(viewSelection(), (std::vector<bool>{true, true, true}));

    m_view.selectionModel()->select(m_list.index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    EXPECT_EQ(listSelection(), (std::vector<bool>{false, true, false}));

    m_list.invertSelection();
    QApplication::processEvents();
    EXPECT_EQ(viewSelection(), (std::vector<bool>{true, false, true}));

    m_list.removeSelected();
    QApplication::processEvents();
    EXPECT_EQ(m_list.count(), 1);
    // After the invert, the old second row was the only unselected one. It alone survives
    // removeSelected and stays unselected.
    EXPECT_EQ(viewSelection(), (std::vector<bool>{false}));
}

TEST_F(FileListViewTest, DraggingARowOntoAnotherSwapsThem) {
    for (int i = 1; i <= 6; ++i)
        m_list.AddToList(make(std::to_string(i) + ".wav"));
    m_list.setRowsSelected(0, 5, false);
    m_list.setSelected(1, true);
    QApplication::processEvents();
    QMimeData rowDrag;
    // The empty mime data comes from the view itself, which marks a drag within the list. The
    // selected second row is dropped onto the fifth, and the two swap places.
    m_view.lvFilesDragDrop(&m_view, &rowDrag, centreOfRow(4));
    const char* expected[] = {"1.wav", "5.wav", "3.wav", "4.wav", "2.wav", "6.wav"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(m_list.entry(row).FileName, expected[row]);
        EXPECT_EQ(m_list.entry(row).Number, std::to_string(row + 1));
    }

    // Below the last row, from another source, or without a selected row: nothing.
    m_view.lvFilesDragDrop(&m_view, &rowDrag, QPoint(10, m_view.viewport()->height() - 2));
    QObject stranger;
    // A source other than the view must be ignored.
    m_view.lvFilesDragDrop(&stranger, &rowDrag, centreOfRow(0));
    m_list.setRowsSelected(0, 5, false);
    // With no row selected, a drop does nothing either.
    m_view.lvFilesDragDrop(&m_view, &rowDrag, centreOfRow(0));
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(m_list.entry(row).FileName, expected[row]);
}

TEST_F(FileListViewTest, DroppedLocalFilesGoToTheIntake) {
    const std::string b = make("b.wav");
    const std::string a = make("a.mp3");
    QMimeData shellDrop;
    shellDrop.setUrls({QUrl::fromLocalFile(QString::fromStdString(b)),
                       QUrl::fromLocalFile(QString::fromStdString(a)),
                       QUrl("https://example.org/x.wav")});
    // A null source marks a drop from outside. The web URL is skipped, and the rows come out as
    // a.mp3 then b.wav, although b.wav was dropped first.
    m_view.lvFilesDragDrop(nullptr, &shellDrop, QPoint());
    ASSERT_EQ(m_list.count(), 2);
    EXPECT_EQ(m_list.entry(0).FileName, "a.mp3");
    EXPECT_EQ(m_list.entry(1).FileName, "b.wav");
}

TEST_F(FileListViewTest, UnreadableDroppedListFileIsReported) {
    QMimeData shellDrop;
    const std::string listFile = m_folder.write("l.lst", "");
    ::chmod(listFile.c_str(), 0);
    shellDrop.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_folder.file("l.lst")))});
    ::chmod(m_folder.path().c_str(), 0755);
    // Root reads every file: the drop happens in a child that is not root.
    const std::string reported = RunUnprivileged([this, &shellDrop] {
        QString message;
        QObject::connect(&m_view, &FileListView::intakeFailed,
                         [&message](const QString& text) { message = text; });
        m_view.lvFilesDragDrop(nullptr, &shellDrop, QPoint());
        return message.toStdString();
    });
    // The message names the full path in double quotes.
    EXPECT_NE(reported.find("\"" + listFile + "\" cannot be read"), std::string::npos) << reported;
    EXPECT_EQ(m_list.count(), 0);
}

// Counts the dark pixels of one cell as drawn.
int inkInCell(FileListView& view, const QModelIndex& index) {
    // Grabs the viewport as drawn and shrinks the cell by 2 pixels on each side so that grid lines
    // are not counted. It then counts the pixels whose gray value is below 128.
    const QImage image = view.viewport()->grab().toImage();
    const QRect cell = view.visualRect(index).adjusted(2, 2, -2, -2);
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

TEST_F(FileListViewTest, MpegAudioRowsAreDrawnBold) {
    m_list.AddToList(make("a.wav"));
    m_list.AddToList(make("b.mpg"));
    m_list.AddToList(make("c.mp3"));
    m_list.setSelected(2, false);
    // All rows are left unselected, so no selection highlight adds ink to any cell.
    m_list.setRowsSelected(0, 1, false);
    QApplication::processEvents();
    // The folder column holds the same text in every row.
    const int normal = inkInCell(m_view, m_list.index(0, FileList::ColDirectory));
    const int boldMpg = inkInCell(m_view, m_list.index(1, FileList::ColDirectory));
    const int boldMp3 = inkInCell(m_view, m_list.index(2, FileList::ColDirectory));
    ASSERT_GT(normal, 0);
    // Bold text puts down more dark pixels than normal text. The mpg row and the mp3 row must both
    // be bold and draw the same amount.
    EXPECT_GT(boldMpg, normal);
    EXPECT_EQ(boldMpg, boldMp3);
}

} // namespace
