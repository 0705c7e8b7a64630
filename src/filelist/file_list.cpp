/*
 * Holds the input list's rows and serves them as a flat table model. AddToList is the only way in:
 * it trims the name, tests that the file exists, makes the path absolute and normalised, tests the
 * kind and refuses duplicates through m_paths. m_paths mirrors every row's full path, and
 * removeRowsWhere keeps it in step. The two selection counters change only in setSelectedSilently,
 * so they always match the flagged rows and the flagged "mp3" rows. Each change emits
 * actionsChanged so that InitActions is asked again, and selectionFlagsChanged when flags change
 * outside a view.
 */
#include "filelist/file_list.h"

#include "filelist/file_kinds.h"
#include "i18n/caption_table.h"
#include "util/path_text.h"
#include "util/program_paths.h"
#include "util/trim_blanks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

// The error_code overload returns false for a missing or unreadable path instead of throwing, and
// a folder also gives false.
bool isExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// stat follows links, so a link and its target have equal device and inode numbers and count as
// one file. Each call returns false if either stat fails.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat one {
    }, two{};
    return ::stat(a.c_str(), &one) == 0 && ::stat(b.c_str(), &two) == 0 &&
           one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// The path without "." and ".." steps and doubled slashes, so that one file is listed
// under one name. Where a ".." follows a link to another folder, the folder is taken as
// the file system resolves it.
std::string cleaned(const std::string& absolute) {
    // Example: "/a/b/../c.wav" becomes "/a/c.wav". It is kept when the text did not change or when
    // both names reach the same file.
    const std::string clean = std::filesystem::path(absolute).lexically_normal().string();
    if (clean == absolute || sameFile(clean, absolute))
        return clean;
    // Otherwise the folder part is resolved by the file system. If "/x/ln" links to "/y/z", then
    // "/x/ln/../c.wav" resolves to "/y" plus "/c.wav". If realpath fails, the path is kept as it
    // came.
    const auto slash = absolute.rfind('/');
    char folder[PATH_MAX];
    if (!::realpath(absolute.substr(0, slash).c_str(), folder))
        return absolute;
    // If the folder resolves to the root, its "/" is dropped so that "/" plus "/c.wav" does not
    // become "//c.wav". An empty folder also matches the empty Directory a root file gets.
    return (std::string(folder) == "/" ? "" : folder) + absolute.substr(slash);
}

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

FileList::FileList(QObject* parent)
    : QAbstractTableModel(parent), m_captions(defaultColumnCaptions()) {}

const std::array<std::string, 4>& FileList::defaultColumnCaptions() {
    static const std::array<std::string, 4> captions{
        CaptionTable::defaultText("INPUT_OUTPUT", "lvNo"),
        CaptionTable::defaultText("INPUT_OUTPUT", "lvType"),
        CaptionTable::defaultText("INPUT_OUTPUT", "lvFile"),
        CaptionTable::defaultText("INPUT_OUTPUT", "lvDir")};
    return captions;
}

void FileList::setColumnCaptions(const std::array<std::string, 4>& captions) {
    m_captions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// Without expansion a relative name would pass the existence test against the current
// folder but be listed under a folder it does not name.
std::string FileList::absoluteName(const std::string& name) {
    // name cannot be empty here because AddToList refuses an empty trimmed name first. If the
    // current folder cannot be read, the name stays relative.
    if (name.front() == '/')
        return name;
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    return error ? name : current + "/" + name;
}

bool FileList::AddToList(const std::string& name) {
    // The existence test runs on the trimmed name as given, so a relative name is tested against
    // the current folder before it is expanded.
    const std::string trimmedName = TrimBlanks(name);
    if (trimmedName.empty() || !isExistingFile(trimmedName))
        return false;
    const std::string path = cleaned(absoluteName(trimmedName));
    FileListEntry row;
    row.Kind = KindOf(path);
    if (!IsSupportedExt(row.Kind))
        return false;
    row.FileName = path.substr(path.rfind('/') + 1);
    row.Directory = folderOf(path);
    // Paths compare with their letter case: a.wav and A.WAV are two files here.
    if (!m_paths.insert(row.fullPath()).second)
        return false;
    // The count is taken before the push, so a list of 3 rows numbers its new row "4".
    const int position = count();
    row.Number = std::to_string(position + 1);
    // The flag is set before the rows are inserted, so the counters are already right when views
    // learn of the row. selectionFlagsChanged then lets the view select it too.
    setSelectedSilently(row, true);
    beginInsertRows(QModelIndex(), position, position);
    m_rows.push_back(std::move(row));
    endInsertRows();
    emit selectionFlagsChanged();
    emit actionsChanged();
    return true;
}

void FileList::RenumLvFiles() {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].Number = std::to_string(i + 1);
    if (!m_rows.empty())
        emit dataChanged(index(0, ColNumber), index(count() - 1, ColNumber));
}

// Any index outside 0..count()-1 makes the call do nothing.
void FileList::ReplaceLvItems(int a, int b) {
    if (a < 0 || b < 0 || a >= count() || b >= count())
        return;
    FileListEntry& rowA = m_rows[static_cast<std::size_t>(a)];
    FileListEntry& rowB = m_rows[static_cast<std::size_t>(b)];
    const bool selectedA = rowA.Selected;
    const bool selectedB = rowB.Selected;
    // Clearing both flags takes each row out of the counters under its old kind, and setting them
    // again counts it under its new kind. Example: A is a selected mp3 and B an unselected wav.
    // Clearing A lowers the mp3 count by one. After the swap A holds the wav and stays selected,
    // so the mp3 count stays one lower.
    setSelectedSilently(rowA, false);
    setSelectedSilently(rowB, false);
    std::swap(rowA.Kind, rowB.Kind);
    std::swap(rowA.FileName, rowB.FileName);
    std::swap(rowA.Directory, rowB.Directory);
    // The flags stay with the positions; re-applying them keeps the mp3 count right.
    setSelectedSilently(rowA, selectedA);
    setSelectedSilently(rowB, selectedB);
    emit dataChanged(index(a, 0), index(a, ColumnCount - 1));
    emit dataChanged(index(b, 0), index(b, ColumnCount - 1));
    RenumLvFiles();
    emit actionsChanged();
}

// The early return keeps a row from being counted twice. Kind is compared exactly with "mp3",
// which works because KindOf lower-cases it.
void FileList::setSelectedSilently(FileListEntry& row, bool selected) {
    if (row.Selected == selected)
        return;
    row.Selected = selected;
    const int step = selected ? 1 : -1;
    m_selectedCount += step;
    if (row.Kind == "mp3")
        m_selectedMp3Count += step;
}

// Example: with 5 rows, first -3 and last 10 clip to 0..4. An empty list gives last -1 and
// returns. Only actionsChanged is emitted, because the caller is the view's own selection.
void FileList::setRowsSelected(int first, int last, bool selected) {
    first = std::max(first, 0);
    last = std::min(last, count() - 1);
    if (first > last)
        return;
    for (int row = first; row <= last; ++row)
        setSelectedSilently(m_rows[static_cast<std::size_t>(row)], selected);
    emit actionsChanged();
}

void FileList::selectAll() {
    for (auto& row : m_rows)
        setSelectedSilently(row, true);
    emit selectionFlagsChanged();
    emit actionsChanged();
}

// Each row's flag is flipped on its own, so the counters follow row by row.
void FileList::invertSelection() {
    for (auto& row : m_rows)
        setSelectedSilently(row, !row.Selected);
    emit selectionFlagsChanged();
    emit actionsChanged();
}

void FileList::removeSelected() {
    removeRowsWhere([](const FileListEntry& row) { return row.Selected; });
}

// The code is compared as text, so only a result exactly equal to "0" is removed.
void FileList::removeSucceeded() {
    removeRowsWhere([](const FileListEntry& row) { return row.ResultCode == "0"; });
}

// One pass over the rows, so removing many scattered rows stays linear.
void FileList::removeRowsWhere(bool (*predicate)(const FileListEntry&)) {
    beginResetModel();
    std::vector<FileListEntry> kept;
    kept.reserve(m_rows.size());
    for (auto& row : m_rows) {
        if (!predicate(row)) {
            kept.push_back(std::move(row));
            continue;
        }
        // Clearing the flag takes the row out of the counters, and erasing its path lets the same
        // file be added again later.
        setSelectedSilently(row, false);
        m_paths.erase(row.fullPath());
    }
    m_rows.swap(kept);
    // Rows are renumbered inside the reset, so views never see stale numbers.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].Number = std::to_string(i + 1);
    endResetModel();
    emit selectionFlagsChanged();
    emit actionsChanged();
}

// An out-of-range row is ignored. No dataChanged is emitted because the code is not shown in any
// column.
void FileList::setResultCode(int row, const std::string& code) {
    if (row >= 0 && row < count())
        m_rows[static_cast<std::size_t>(row)].ResultCode = code;
}

std::vector<std::string> FileList::fullPaths() const {
    std::vector<std::string> paths;
    paths.reserve(m_rows.size());
    for (const auto& row : m_rows)
        paths.push_back(row.fullPath());
    return paths;
}

// Only removal depends on converting. Encoding and saving a batch stay enabled while rows are
// selected.
ListActionState FileList::InitActions(bool converting) const {
    ListActionState state;
    state.actSelectAll = count() > 0;
    state.actInvertSelection = state.actSelectAll;
    state.actSaveFileList = count() > 0;
    state.actRemoveSelected = m_selectedCount > 0 && !converting;
    state.actSaveBat = m_selectedCount > 0;
    state.actEncode = m_selectedCount > 0;
    state.actReencode = m_selectedMp3Count > 0;
    return state;
}

// A valid parent has no children, which keeps the model flat.
int FileList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int FileList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    const FileListEntry& row = entry(index.row());
    // This role is answered for any column, so the delegate can make every cell of the row bold.
    if (role == MpegAudioRole)
        return IsMpegAudioExt(row.Kind);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case ColNumber:
        return toQString(row.Number);
    case ColKind:
        return toQString(row.Kind);
    case ColFileName:
        return toQString(row.FileName);
    case ColDirectory:
        return toQString(row.Directory);
    default:
        return QVariant();
    }
}

QVariant FileList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QVariant();
    return toQString(m_captions[static_cast<std::size_t>(section)]);
}

// The caption is stored for the Edit and Display roles. Other roles, vertical headers and sections
// out of range are refused.
bool FileList::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                             int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        section < 0 || section >= ColumnCount)
        return false;
    m_captions[static_cast<std::size_t>(section)] = value.toString().toStdString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags FileList::flags(const QModelIndex& index) const {
    // An invalid index stands for the empty area, which accepts drops, so files can be dropped
    // below the last row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}
