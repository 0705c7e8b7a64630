#pragma once

#include "engine/conversion_file.h"

#include <cstddef>
#include <vector>

// Which files of a run meet: the same output, the same input, or one file's output is
// another's input, after resolving folders and links (and hard links among files that
// exist). Files that meet never run at the same time; the later one waits for the
// earlier, so a run with several encoders writes exactly what a run with one writes.
class FileConflicts {
public:
    // For each file, the earlier files it waits for.
    static std::vector<std::vector<std::size_t>>
    earlierMeetings(const std::vector<ConversionFile>& files);
};
