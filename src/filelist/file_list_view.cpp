/*
 * Shows the FileList as a table and keeps the view's selection in step with the rows' Selected
 * flags. A change made in the view goes to the list at once through selectionChanged. A change
 * made in the list arrives as selectionFlagsChanged or modelReset and is copied back once per pass
 * of the event loop. m_syncing stops each direction from echoing into the other. Drops from
 * outside go to FileIntake, while a drag inside the view swaps two rows.
 */
#include "filelist/file_list_view.h"

#include "filelist/file_intake.h"
#include "filelist/file_list.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>

namespace {

// Draws every cell of an MPEG audio row in bold, selected or not; colours stay.
class MpegAudioBoldDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Bold is set after the base class has filled in the option, so the rest of the font and the
    // colours come from the style.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(FileList::MpegAudioRole).toBool())
            option->font.setBold(true);
    }
};

// URLs that are not local files are left out without notice.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> names;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            names.push_back(url.toLocalFile().toStdString());
    return names;
}

} // namespace

FileListView::FileListView(FileList& list, FileIntake& intake, QWidget* parent)
    : QTableView(parent), m_list(list), m_intake(intake) {
    setObjectName("lvFiles");
    setModel(&list);
    setItemDelegate(new MpegAudioBoldDelegate(this));
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row heights of one text line plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(FileList::ColNumber, 40);
    setColumnWidth(FileList::ColKind, 40);
    setColumnWidth(FileList::ColFileName, 280);

    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit popupRequested(viewport()->mapToGlobal(pos)); });
    connect(&list, &FileList::selectionFlagsChanged, this, &FileListView::scheduleSelectionSync);
    connect(&list, &QAbstractItemModel::modelReset, this, &FileListView::scheduleSelectionSync);
    // Called directly, not queued, so that rows already in the list show as selected from the
    // start.
    syncSelectionFromList();
}

void FileListView::setEmptyHint(const QString& hint) {
    m_emptyHint = hint;
    viewport()->update();
}

void FileListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The hint is drawn only when the list is empty and a hint is set.
    if (model()->rowCount() > 0 || m_emptyHint.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // One line: a list narrower than the hint shows its start.
    const QRect area = viewport()->rect().adjusted(6, 0, -6, 0);
    painter.drawText(area, Qt::AlignCenter,
                     fontMetrics().elidedText(m_emptyHint, Qt::ElideRight, area.width()));
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    // Every drag is accepted here, and dropEvent decides what a drop does.
    event->acceptProposedAction();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void FileListView::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    lvFilesDragDrop(event->source(), event->mimeData(), event->position().toPoint());
}

void FileListView::lvFilesDragDrop(const QObject* source, const QMimeData* mimeData,
                                   const QPoint& pos) {
    // Files from outside the view are handed to the intake. A list file that cannot be read is
    // reported through intakeFailed.
    if (mimeData->hasUrls() && source != this) {
        try {
            m_intake.dropFiles(localFiles(mimeData));
        } catch (const std::exception& error) {
            emit intakeFailed(QString::fromUtf8(error.what()));
        }
        return;
    }
    // A drop from another source that carries no URLs is ignored.
    if (source != this)
        return;
    const auto& rows = m_list.entries();
    // Only the first selected row moves, and its content is swapped with the row under the cursor.
    // Example: rows 2 and 4 are selected and the drop lands on row 5. Positions 2 and 5 swap kind,
    // name and folder, and the flags stay where they are.
    const auto first = std::find_if(rows.begin(), rows.end(),
                                    [](const FileListEntry& row) { return row.Selected; });
    const QModelIndex target = indexAt(pos);
    // A drop below the last row finds no index and does nothing.
    if (first == rows.end() || !target.isValid())
        return;
    m_list.ReplaceLvItems(static_cast<int>(first - rows.begin()), target.row());
}

// The view's own selection changes go into the rows' flags at once.
void FileListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // While the view copies flags from the list, its changes must not be written back.
    if (m_syncing)
        return;
    m_syncing = true;
    // setRowsSelected emits actionsChanged but not selectionFlagsChanged, so this path does not
    // schedule another sync.
    for (const QItemSelectionRange& range : deselected)
        m_list.setRowsSelected(range.top(), range.bottom(), false);
    for (const QItemSelectionRange& range : selected)
        m_list.setRowsSelected(range.top(), range.bottom(), true);
    m_syncing = false;
}

// Many rows may be added in one go; the view catches up once, when control returns to
// the event loop.
void FileListView::scheduleSelectionSync() {
    // Several signals in one pass of the event loop lead to a single queued sync.
    if (m_syncing || m_syncScheduled)
        return;
    m_syncScheduled = true;
    QMetaObject::invokeMethod(this, &FileListView::syncSelectionFromList, Qt::QueuedConnection);
}

void FileListView::syncSelectionFromList() {
    // The flag is cleared first, so a change made during this sync can schedule a new one.
    m_syncScheduled = false;
    QItemSelection selection;
    const auto& rows = m_list.entries();
    const int last = static_cast<int>(FileList::ColumnCount) - 1;
    // Runs of selected rows become single ranges across all columns. Example: flags T T F T give
    // rows 0 to 1 and row 3.
    for (std::size_t begin = 0; begin < rows.size();) {
        if (!rows[begin].Selected) {
            ++begin;
            continue;
        }
        std::size_t end = begin;
        while (end + 1 < rows.size() && rows[end + 1].Selected)
            ++end;
        selection.select(model()->index(static_cast<int>(begin), 0),
                         model()->index(static_cast<int>(end), last));
        begin = end + 1;
    }
    m_syncing = true;
    // ClearAndSelect replaces the view's whole selection. With m_syncing set, selectionChanged
    // does not copy it back into the rows.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}
