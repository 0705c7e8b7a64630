#pragma once

#include "util/atomic_file.h"

#include <optional>
#include <string>

// A working copy of an encoded file, for writing its tags without ever putting the file
// itself at risk. id3lib rewrites a file through a temporary file of its own and reports
// nothing when that fails (a full disk leaves a cut or empty file, a long name no copy at
// all). So the tags go into this copy, which has a short name in the file's own folder;
// only when the copy holds exactly the file's audio bytes, with the tags id3lib says it
// wrote, does it replace the file in one rename (it is an AtomicFile). Otherwise the file
// stays as it was.
// The copy is not forced to the disk: the files tagged are new outputs under a temporary
// name, and putting them in place is where a replaced file is protected from power loss.
class TaggedCopy {
public:
    // Copies the file at path (a link is followed to its file). Empty when the file is not
    // a writable regular file or the copy cannot be made completely.
    static std::optional<TaggedCopy> create(const std::string& path);
    ~TaggedCopy();
    TaggedCopy(TaggedCopy&& other) noexcept;
    TaggedCopy(const TaggedCopy&) = delete;
    TaggedCopy& operator=(const TaggedCopy&) = delete;
    TaggedCopy& operator=(TaggedCopy&&) = delete;

    // The copy to hand to id3lib.
    const std::string& path() const { return m_copy.temporaryPath(); }

    // Puts the copy in place of the file when its audio bytes equal the file's and it
    // carries an ID3v2 and an ID3v1 tag exactly where expected. Returns false, leaving the
    // file untouched and the copy removed, otherwise.
    bool replaceOriginal(bool expectV2, bool expectV1);

private:
    explicit TaggedCopy(AtomicFile copy);

    AtomicFile m_copy;
};
