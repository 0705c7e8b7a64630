#pragma once

#include "util/file_descriptor.h"

#include <string>
#include <system_error>

// A file written under a temporary name and put in place of its real name by one rename,
// so that a crash, a kill, a full disk or a failed write never leaves half a file under the
// real name nor costs the file being replaced. Every file the program replaces goes through
// this class, and so through one rule:
// - A temporary name is ".brevlin-", a label and eight random letters or digits, beside
//   the real name (or a private folder of that name, for a writer outside this process),
//   created exclusively so that nothing else can be opened or followed under it.
// - A new file gets 0666 less the umask; a file that replaces a regular file takes its
//   mode.
// - The data reaches the disk just before the rename only when the rename replaces a file
//   kept on the disk; a new name has nothing to lose and is left to the system's
//   write-back.
// - A failed or abandoned write removes its temporary file.
class AtomicFile {
public:
    // What a symbolic link at the real name means: the file it leads to is written and the
    // link stays, or the link itself is replaced.
    enum class Links { Follow, Replace };
    // What the rename replaces: a file kept on the disk, or a temporary file of the
    // program's own (an output not yet in place), which has nothing to lose. A durable file
    // (the program's settings, presets and logs) is forced to the disk, new or replaced, and
    // so is its folder's entry after the rename.
    enum class Replacing { KeptFile, TemporaryFile, DurableFile };

    // Starts writing the file at path: a new, empty temporary file beside the file the
    // write ends up in, open for writing. Its failure is in error().
    static AtomicFile create(const std::string& path, Links links);
    ~AtomicFile();
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile& operator=(AtomicFile&&) = delete;

    // No error, or why the temporary file could not be made.
    std::error_code error() const { return m_error; }
    // The temporary file's descriptor while it is open, else -1.
    int descriptor() const { return m_fd.get(); }
    // The temporary file; empty once it is in place or discarded.
    const std::string& temporaryPath() const { return m_temporary; }
    // The name the file is put in place at (with links followed when asked).
    const std::string& target() const { return m_target; }

    // Writes all size bytes of data at the temporary file's end; no error, or the
    // system's reason.
    std::error_code write(const void* data, std::size_t size);
    std::error_code write(const std::string& content) {
        return write(content.data(), content.size());
    }
    // Closes the temporary file (others may go on writing it by name); a close that reports
    // a failed write is that write's failure.
    std::error_code close();
    // Puts the temporary file in place, closing it first when it is open. On failure the
    // temporary file is removed and the system's reason returned.
    std::error_code commit(Replacing replacing = Replacing::KeptFile);
    // Removes the temporary file, if any.
    void discard();

    // Puts a finished temporary file in place of target by the same rule as commit(),
    // for a file written elsewhere; on failure the temporary file stays.
    static std::error_code putInPlace(const std::string& temporary, const std::string& target,
                                      Replacing replacing = Replacing::KeptFile);
    // Makes a new private folder (mode 0700) under a temporary name with label beside
    // path; its name, or "" with errno saying why.
    static std::string makePrivateFolder(const std::string& path, const std::string& label);
    // Gives the open file fd the mode of the regular file at replaced (not followed when it
    // is a link), if there is one; no error, or the system's reason.
    static std::error_code keepMode(int fd, const std::string& replaced);
    // Whether something (a file, a folder, a link, dangling or not) has this name.
    static bool nameTaken(const std::string& path);
    // The file a write of path ends up in: path with its symbolic links followed (a link
    // to a missing file gives the missing file's path).
    static std::string finalTarget(const std::string& path);

    // How every temporary name begins.
    static constexpr const char* NamePrefix = ".brevlin-";

private:
    AtomicFile(std::string target, std::error_code error);

    std::string m_target;
    std::string m_temporary;
    FileDescriptor m_fd;
    std::error_code m_error;
};
