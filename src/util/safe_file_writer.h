#pragma once

#include <string>
#include <system_error>

// Writes every file the program replaces (settings, presets, lists, scripts, desktop
// entries, the last run's log) so that a crash, a full disk or a failed write never
// leaves half a file: the content is written as an AtomicFile (a temporary file in the
// same folder, on the disk before it replaces a file, put in place by one rename). The old
// file's permissions and owner stay; a symbolic link is written through to its target and
// stays a link.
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
};
