#pragma once

#include "filelist/file_list_entry.h"
#include "filelist/list_action_state.h"

#include <QAbstractTableModel>
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

// The input file list: its rows, the admission rules, numbering, selection and the
// commands the list's state enables. It is also the item model the list view shows
// (four visible columns; the result code is a plain field of the row, never shown).
// Selection lives in the rows, so the job runner and the commands need no view.
class FileList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColNumber, ColKind, ColFileName, ColDirectory, ColumnCount };
    // Data role that tells whether a row holds MPEG audio (drawn bold).
    static constexpr int MpegAudioRole = Qt::UserRole + 1;

    explicit FileList(QObject* parent = nullptr);

    // Admits one file: trimmed, existing (not a folder), of a supported kind and not yet
    // listed. A relative name is taken against the current folder. The new row is
    // selected. Returns whether the file was added; a refusal is silent.
    bool AddToList(const std::string& name);
    void RenumLvFiles();
    // The number of selected rows of kind "mp3".
    int MP3Count() const { return m_selectedMp3Count; }
    // Swaps kind, name and folder of the rows at a and b; result codes and selection
    // stay with the positions. Positions outside the list are ignored.
    void ReplaceLvItems(int a, int b);

    void selectAll();
    void invertSelection();
    void removeSelected();
    // Removes the rows whose result code is "0" (after a run).
    void removeSucceeded();
    void setSelected(int row, bool selected) { setRowsSelected(row, row, selected); }
    // Sets the flag of the rows first..last (clipped to the list).
    void setRowsSelected(int first, int last, bool selected);
    void setResultCode(int row, const std::string& code);

    int count() const { return static_cast<int>(m_rows.size()); }
    int selectedCount() const { return m_selectedCount; }
    const FileListEntry& entry(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    const std::vector<FileListEntry>& entries() const { return m_rows; }
    std::vector<std::string> fullPaths() const;

    // The enabled state of the list commands. While a conversion runs the runner walks
    // the rows by position, so removing rows is not offered then.
    ListActionState InitActions(bool converting = false) const;

    static const std::array<std::string, 4>& defaultColumnCaptions();
    void setColumnCaptions(const std::array<std::string, 4>& captions);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // One column caption, as the language files set them.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The selection flags changed other than through a view's own selection.
    void selectionFlagsChanged();
    // Rows or selection changed: the list commands must be recomputed.
    void actionsChanged();

private:
    void setSelectedSilently(FileListEntry& row, bool selected);
    void removeRowsWhere(bool (*predicate)(const FileListEntry&));
    static std::string absoluteName(const std::string& trimmed);

    std::vector<FileListEntry> m_rows;
    std::unordered_set<std::string> m_paths; // full paths of all rows, for the duplicate test
    std::array<std::string, 4> m_captions;
    int m_selectedCount = 0;
    int m_selectedMp3Count = 0;
};
