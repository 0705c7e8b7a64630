#pragma once

#include <string>
#include <system_error>

// Writes every file the program replaces (settings, presets, lists, scripts, desktop
// entries, the last run's log) so that a crash, a full disk or a failed write never
// leaves half a file: the new content goes to a temporary file in the same folder, is
// flushed to the disk and then takes the old file's place with one rename. The old
// file's permissions stay; a symbolic link is written through to its target and stays a
// link.
class SafeFileWriter {
public:
    enum class Mode {
        Plain,      // a new file gets the usual permissions (0666 less the umask)
        Executable, // the owner may also execute the file, whether new or replaced
    };

    // Replaces the file at path with content; no error, or the system's reason.
    static std::error_code replace(const std::string& path, const std::string& content,
                                   Mode mode = Mode::Plain);
    // Appends content to the file at path, creating it when missing; no error, or the
    // system's reason. Appends are not atomic: a log grows in place.
    static std::error_code append(const std::string& path, const std::string& content);

    // The file a write of path ends up in: path with its symbolic links followed (a link
    // to a missing file gives the missing file's path).
    static std::string finalTarget(const std::string& path);
};
