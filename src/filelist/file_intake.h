#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

class FileList;

// Every road by which files reach the list: chosen files, list files (".lst", one path
// per line, each line ended by CR LF), dropped files and folders, and the pending-file
// queue fed by the command line and by second instances. Every road ends in
// FileList::AddToList, which alone decides admission.
class FileIntake : public QObject {
    Q_OBJECT
public:
    // Names that arrive within this time of the first one are added as one sorted batch.
    static constexpr std::chrono::milliseconds DefaultExplInterval{1500};
    // How deep a dropped folder is searched.
    static constexpr int FindFilesDepth = 20;

    // The timer tmExpl runs from creation on, so the command-line files queued during
    // start-up are added once it fires.
    explicit FileIntake(FileList& list,
                        std::chrono::milliseconds explInterval = DefaultExplInterval,
                        QObject* parent = nullptr);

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
    // Adds each line of a list file; raises std::runtime_error when it cannot be read.
    void loadListFile(const std::string& path);
    // Writes every row's full path; raises std::runtime_error when it cannot be written.
    void saveListFile(const std::string& path) const;
    // Files, folders and list files dropped on the window, handled in case-insensitive
    // name order. A folder is searched once per supported kind, in kind order; pending
    // events are processed after each search.
    void dropFiles(std::vector<std::string> names);

    // A list file larger than this is not read.
    static constexpr std::size_t MaxListFileSize = 256 * 1024 * 1024;
    // The lines of a list file; raises std::runtime_error when it cannot be read, is not
    // a regular file or is larger than MaxListFileSize.
    static std::vector<std::string> ReadListFile(const std::string& path);
    // Splits text into lines; CR LF, CR and LF each end a line.
    static std::vector<std::string> splitLines(const std::string& text);
    // The files matching mask (a wildcard such as "*.wav", letter case ignored) in folder
    // and its subfolders down to depth levels: grouped by folder in sorted path order,
    // and by name within a folder.
    static std::vector<std::string> FindFiles(const std::string& mask, const std::string& folder,
                                              int depth);
    // Sorts names without regard to letter case, with the locale's collation.
    static void sortWithoutCase(std::vector<std::string>& names);

    // What runs between the searches of a folder drop; processes pending events unless
    // replaced.
    void setEventPump(std::function<void()> pump) { m_eventPump = std::move(pump); }

signals:
    // tmExpl fired and the queued names went to the list.
    void pendingFilesAdded();

private:
    class FolderTree;
    void dropFolder(const std::string& folder);

    FileList& m_list;
    std::vector<std::string> m_pendingFiles;
    QTimer m_tmExpl;
    std::function<void()> m_eventPump;
};
