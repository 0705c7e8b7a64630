#pragma once

#include "tagging/tag_rec.h"

#include <optional>
#include <string>
#include <vector>

// The tags a conversion reads from its sources and writes into its new files. The window
// composes them with its tag page, the batch run carries a source's own tags.
class TagStore {
public:
    // What a new file's tag is made from.
    struct Request {
        std::string file;            // the file written (the partial output)
        std::string placeholderPath; // the name the title placeholder takes
        int fileNo = 0;              // the file's place in the run
        int fileCount = 0;
        bool encoderInfoOnly = false; // a re-encoded copy gets only the encoder's note
        TTagRec sourceTags;           // what the source brought (empty for none)
    };
    virtual ~TagStore() = default;
    // The tags of a source; none when they cannot be read. repaired lists the fields that
    // were not valid UTF-8.
    virtual std::optional<TTagRec> read(const std::string& input,
                                        std::vector<std::string>* repaired) = 0;
    // Whether the output of this source gets a tag, now that its tags are known.
    virtual bool wantsTag(const std::string& input, const TTagRec& sourceTags) const = 0;
    // Writes the tag; false when it could not be written.
    virtual bool write(const Request& request) = 0;
};
