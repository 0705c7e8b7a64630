#pragma once

#include <QTableView>

class FileIntake;
class FileList;

// The list control lvFiles: a read-only report of the file list with grid lines and
// whole-row, multiple selection. MPEG audio rows are drawn bold. Dragging a row onto
// another swaps the two rows; local files dropped from outside go to the file intake.
// The selection is kept in the list's rows; this view mirrors it both ways.
class FileListView : public QTableView {
    Q_OBJECT
public:
    FileListView(FileList& list, FileIntake& intake, QWidget* parent = nullptr);

    // A drop at pos (viewport coordinates). Local files dragged from elsewhere go to the
    // intake; a row dragged inside this list is swapped with the row under pos.
    void lvFilesDragDrop(const QObject* source, const QMimeData* data, const QPoint& pos);
    // The one line painted in the middle of the empty list, saying how to fill it.
    void setEmptyHint(const QString& hint);
    const QString& emptyHint() const { return m_emptyHint; }

signals:
    // A dropped list file could not be read; the text says which.
    void intakeFailed(const QString& message);
    // The popup menu popLvFiles is requested at this global position.
    void popupRequested(const QPoint& globalPos);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void scheduleSelectionSync();
    void syncSelectionFromList();

    FileList& m_list;
    FileIntake& m_intake;
    QString m_emptyHint;
    bool m_syncing = false;
    bool m_syncScheduled = false;
};
