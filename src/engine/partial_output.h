#pragma once

#include <string>

// An output is written under a temporary name and put in place with one rename once it is
// complete, so no kill, crash, failure or abort leaves half a file under the real name or
// costs the file being replaced. A symbolic link at the real name is replaced, never
// followed.
//
// The temporary file lies in a private folder (mode 0700) that this process makes in the
// output's folder, so the rename stays on one file system. Output folders may be shared:
// anyone who may write there could swap a temporary file, or the private folder's name,
// for a link between its creation and the encoder's opening it, and so make the encoder
// write into any file of the user's. So the private folder is held open, and the name
// handed out reaches it through that open descriptor ("/proc/<pid>/fd/<n>/<name>"), which
// no renaming in the shared folder can redirect; the encoder, a child of this process,
// reaches it through the same name. The descriptor is closed when the output is put in
// place or discarded.
class PartialOutput {
public:
    // A new empty file for output, its real name, in a new private folder beside it; it
    // gets the mode of the file it is to replace. When the folder does not exist or takes
    // no new file, a name in the output's folder is returned all the same, and whoever
    // writes it meets the folder's reason.
    static std::string reserve(const std::string& output);
    // Puts partial in place of output with one rename; on failure the system's reason.
    // When a file is replaced, partial's data is on the disk before the rename. The
    // private folder goes either way.
    static bool putInPlace(const std::string& partial, const std::string& output,
                           std::string& reason);
    // Removes a partial output that will not be completed, with its private folder.
    static void discard(const std::string& partial);
    // Whether something (a file, a folder, a link, dangling or not) has this name.
    static bool nameTaken(const std::string& path);
    // Removes the private folders in folder that a program run left behind when it was
    // killed: those of this user whose process has ended.
    static void removeLeftovers(const std::string& folder);
    // The prefix of a private folder's name.
    static constexpr const char* FolderPrefix = ".brevlin-part-";
};
