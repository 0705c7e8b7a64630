#pragma once

#include <string>

// An output is written under a temporary name in its own folder and put in place with
// one rename once it is complete, so no kill, crash, failure or abort leaves half a file
// under the real name or costs the file being replaced. A symbolic link at the real name
// is replaced, never followed.
class PartialOutput {
public:
    // A new empty file beside output, under a name no other file has, that only this
    // process made; it gets the mode of the file it is to replace. When the folder does
    // not exist or takes no new file, the name is returned all the same and whoever
    // writes it meets the folder's reason.
    static std::string reserve(const std::string& output);
    // Puts partial in place of output with one rename; on failure the system's reason.
    // When a file is replaced, partial's data is on the disk before the rename.
    static bool putInPlace(const std::string& partial, const std::string& output,
                           std::string& reason);
    // Removes a partial output that will not be completed.
    static void discard(const std::string& partial);
    // Whether something (a file, a folder, a link, dangling or not) has this name.
    static bool nameTaken(const std::string& path);
};
