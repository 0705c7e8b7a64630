/*
 * Feeds names into the file list through one queue. Names sent from outside are gathered for a
 * short interval, sorted, and closed by a batch marker, while drops and list files are queued at
 * once. A file goes straight to the list. A folder halts the queue until a timer-driven walk has
 * read its tree and added its supported files in slices, after which the rest of the queue
 * follows.
 */
#include "filelist/file_intake.h"

#include "filelist/file_kinds.h"
#include "filelist/file_list.h"
#include "filelist/folder_walk.h"
#include "util/regular_file.h"
#include "util/safe_file_writer.h"
#include "util/text_rules.h"

#include <QCollator>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

bool isExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool isExistingFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

FileIntake::FileIntake(FileList& list, std::chrono::milliseconds explInterval, QObject* parent)
    : QObject(parent), m_list(list) {
    // The timer is single-shot, so the first name of a burst starts the interval and later names
    // join the same batch.
    m_tmExpl.setSingleShot(true);
    m_tmExpl.setInterval(explInterval);
    connect(&m_tmExpl, &QTimer::timeout, this, &FileIntake::tmExplTimer);
    // An interval of 0 makes the walk take one step per pass of the event loop, between other
    // events.
    m_searchStep.setInterval(0);
    connect(&m_searchStep, &QTimer::timeout, this, &FileIntake::searchStep);
}

FileIntake::~FileIntake() = default;

void FileIntake::start() {
    startExpl();
}

void FileIntake::appendPending(const std::string& name) {
    m_pendingFiles.push_back(name);
}

void FileIntake::receiveNames(const std::vector<std::string>& names) {
    for (const auto& name : names)
        appendPending(name);
    startExpl();
}

void FileIntake::startExpl() {
    // A running timer is not restarted, so a stream of names cannot keep putting the batch off.
    if (!m_tmExpl.isActive())
        m_tmExpl.start();
}

void FileIntake::tmExplTimer() {
    m_tmExpl.stop();
    std::vector<std::string> names;
    names.swap(m_pendingFiles);
    sortWithoutCase(names);
    for (const auto& name : names)
        enqueue(isExistingFolder(name) ? Item::Kind::Folder : Item::Kind::File, name);
    // The marker comes after the batch's items, so pendingFilesAdded is emitted only once every
    // file and folder before it has been added.
    enqueue(Item::Kind::BatchEnd);
    drain();
}

void FileIntake::addFiles(const std::vector<std::string>& names) {
    for (const auto& name : names)
        enqueue(Item::Kind::File, name);
    // Names added here and a list file's lines skip the timer and the sort, and keep their order.
    drain();
}

void FileIntake::loadListFile(const std::string& path) {
    addFiles(ReadListFile(path));
}

void FileIntake::enqueue(Item::Kind kind, const std::string& name) {
    m_queue.push_back(Item{kind, name});
}

void FileIntake::saveListFile(const std::string& path) const {
    // The list is written one full path per line, with CRLF line ends.
    if (SafeFileWriter::replace(path, joinLines(m_list.fullPaths(), "\r\n")))
        throw std::runtime_error("Cannot create file \"" + path + "\"");
}

void FileIntake::dropFiles(std::vector<std::string> names) {
    // Empty names are dropped before sorting, reporting and queuing.
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    sortWithoutCase(names);
    reportLeftOut(names);
    try {
        for (const auto& name : names)
            enqueueDropped(name);
    } catch (const std::runtime_error&) {
        // If queuing throws, as reading a list file may, the items already queued are still
        // drained before the error goes on.
        drain();
        throw;
    }
    drain();
}

void FileIntake::reportLeftOut(const std::vector<std::string>& names) {
    int count = 0;
    QStringList kinds;
    for (const std::string& name : names) {
        const std::string kind = KindOf(name);
        // Only existing files are counted, so list files, supported kinds, folders and missing
        // paths are not. Each kind is named once, in the order first seen.
        if (kind == "lst" || IsSupportedExt(kind) || !isExistingFile(name))
            continue;
        ++count;
        if (!kinds.contains(QString::fromStdString(kind)))
            kinds << QString::fromStdString(kind);
    }
    if (count > 0)
        emit filesLeftOut(count, kinds);
}

void FileIntake::enqueueDropped(const std::string& name) {
    // A list file's lines are queued as files in their own order, and a missing list file adds
    // nothing.
    if (KindOf(name) == "lst") {
        // A folder named like a list file is neither read nor searched.
        if (isExistingFile(name))
            for (const auto& line : ReadListFile(name))
                enqueue(Item::Kind::File, line);
    } else {
        enqueue(isExistingFolder(name) ? Item::Kind::Folder : Item::Kind::File, name);
    }
}

void FileIntake::drain() {
    // Stops at a folder: its walk holds the rest of the queue until searchStep drains it again.
    while (!m_queue.empty() && !m_walk) {
        const Item item = std::move(m_queue.front());
        m_queue.pop_front();
        switch (item.kind) {
        case Item::Kind::File:
            m_list.AddToList(item.name);
            break;
        case Item::Kind::BatchEnd:
            emit pendingFilesAdded();
            break;
        case Item::Kind::Folder:
            // m_found and m_foundAdded start over for each folder.
            m_walk = std::make_unique<FolderWalk>(item.name, FindFilesDepth);
            m_walkRead = false;
            m_found.clear();
            m_foundAdded = 0;
            m_searchStep.start();
            return;
        }
    }
}

// Reads a part of the tree, or once it is read adds a part of its files; what waits
// behind the folder follows when all are added.
void FileIntake::searchStep() {
    if (!m_walkRead) {
        // Each tick reads up to EntriesPerStep entries; a false result leaves the walk for the
        // next tick.
        if (!m_walk->step(EntriesPerStep))
            return;
        m_found = m_walk->files(SupportedExtensions());
        m_walkRead = true;
    }
    // Each tick adds up to EntriesPerStep found files: with a step of 10, 25 files are added as
    // 10, 10 and 5.
    const std::size_t end = std::min(m_found.size(), m_foundAdded + EntriesPerStep);
    for (; m_foundAdded < end; ++m_foundAdded)
        m_list.AddToList(m_found[m_foundAdded]);
    if (m_foundAdded < m_found.size())
        return;
    m_searchStep.stop();
    m_walk.reset();
    m_found.clear();
    // drain may start the next folder's walk and the timer again; idle is emitted only when busy()
    // is false afterwards.
    drain();
    if (!busy())
        emit idle();
}

std::vector<std::string> FileIntake::ReadListFile(const std::string& path) {
    return splitLines(RegularFile::readOrThrow(path, MaxListFileSize));
}

std::vector<std::string> FileIntake::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CRLF, a lone CR and a lone LF each end a line. A blank line stays as an empty name, and
        // a final line end adds none: "a\r\n\nb\n" gives "a", "", "b".
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

void FileIntake::sortWithoutCase(std::vector<std::string>& names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Case-folded first: the C locale's collation would otherwise compare code points.
    // Sort keys make each comparison cheap for long lists.
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys.emplace_back(
            collator.sortKey(
                QString::fromUtf8(names[i].data(), static_cast<qsizetype>(names[i].size()))
                    .toCaseFolded()),
            i);
    // stable_sort keeps names that fold equal, such as "a.mp3" and "A.mp3", in their given order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& left, const auto& right) {
        return left.first.compare(right.first) < 0;
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    // Each name is moved once into its sorted place, and the sorted list is then swapped in.
    for (const auto& key : keys)
        sorted.push_back(std::move(names[key.second]));
    names.swap(sorted);
}
