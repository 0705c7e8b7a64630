#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class FileList;
class FolderWalk;

// Every road by which files reach the list: chosen files, list files (".lst", one path
// per line, each line ended by CR LF), dropped files and folders, and the pending-file
// queue fed by the command line and by second instances. Every road ends in
// FileList::AddToList, which alone decides admission. A folder is searched in small steps
// on the event loop; what arrives meanwhile waits behind it, so names are added in the
// order they came. A conversion takes its rows when it starts: rows added during it are
// simply appended.
class FileIntake : public QObject {
    Q_OBJECT
public:
    // Names that arrive within this time of the first one are added as one sorted batch.
    static constexpr std::chrono::milliseconds DefaultExplInterval{1500};
    // How deep a dropped folder is searched.
    static constexpr int FindFilesDepth = 20;

    // Rows go to list; nothing runs before start().
    explicit FileIntake(FileList& list,
                        std::chrono::milliseconds explInterval = DefaultExplInterval,
                        QObject* parent = nullptr);
    ~FileIntake() override;

    // The start step: starts tmExpl, so the command-line files queued during start-up are
    // added once it fires.
    void start();

    // The pending-file queue.
    const std::vector<std::string>& PendingFiles() const { return m_pendingFiles; }
    void appendPending(const std::string& name);
    // The names handed over by a second instance, each queued whole (a line break is part
    // of a name), in their order; tmExpl is started.
    void receiveNames(const std::vector<std::string>& names);
    // Starts tmExpl; a running timer keeps its countdown.
    void startExpl();
    bool isExplActive() const { return m_tmExpl.isActive(); }
    int explRemainingTime() const { return m_tmExpl.remainingTime(); }
    // Adds the queued names, sorted without letter case, and empties the queue. A queued
    // folder is searched like a dropped one.
    void tmExplTimer();

    // Files chosen in the open dialog, in the dialog's order.
    void addFiles(const std::vector<std::string>& names);
    // Adds each line of a list file; raises std::runtime_error when it cannot be read
    // (and then adds nothing).
    void loadListFile(const std::string& path);
    // Writes every row's full path; raises std::runtime_error when it cannot be written.
    void saveListFile(const std::string& path) const;
    // Files, folders and list files dropped on the window, handled in case-insensitive
    // name order. A folder's files are added by kind, in kind order. A list file that
    // cannot be read raises std::runtime_error; the names before it are still added.
    void dropFiles(std::vector<std::string> names);
    // Whether names are still waiting behind a folder search; idle() tells when none is.
    bool busy() const { return m_walk || !m_queue.empty(); }

    // A list file larger than this is not read.
    static constexpr std::size_t MaxListFileSize = 256 * 1024 * 1024;
    // The lines of a list file; raises std::runtime_error when it cannot be read, is not
    // a regular file or is larger than MaxListFileSize.
    static std::vector<std::string> ReadListFile(const std::string& path);
    // Splits text into lines; CR LF, CR and LF each end a line.
    static std::vector<std::string> splitLines(const std::string& text);
    // Sorts names without regard to letter case, with the locale's collation.
    static void sortWithoutCase(std::vector<std::string>& names);

    // Folder entries read, or rows added, in one step of a folder search.
    static constexpr std::size_t EntriesPerStep = 512;

signals:
    // tmExpl fired and the queued names went to the list.
    void pendingFilesAdded();
    // The last folder search ended and every name waiting behind it was added.
    void idle();
    // Dropped files of kinds the list does not take were left out: how many, and their
    // kinds (extensions in lower case, each once, "" for a name without one).
    void filesLeftOut(int count, const QStringList& kinds);

private:
    // One thing to add, in arrival order.
    struct Item {
        enum class Kind { File, Folder, BatchEnd } kind;
        std::string name;
    };
    void enqueue(Item::Kind kind, const std::string& name = std::string());
    void enqueueDropped(const std::string& name);
    void reportLeftOut(const std::vector<std::string>& names);
    // Adds what waits, up to the next folder, whose search then starts.
    void drain();
    void searchStep();

    FileList& m_list;
    std::vector<std::string> m_pendingFiles;
    QTimer m_tmExpl;
    std::deque<Item> m_queue;
    std::unique_ptr<FolderWalk> m_walk; // the search that the queue waits for
    bool m_walkRead = false;            // its tree is read
    std::vector<std::string> m_found;   // its files, added step by step
    std::size_t m_foundAdded = 0;
    QTimer m_searchStep;
};
