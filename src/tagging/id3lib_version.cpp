#include "tagging/id3lib_version.h"

#include <id3/globals.h>

std::string Id3libVersion::text() {
    // The numbers are variables of the shared library, so they name the copy in use, not
    // the headers the program was built with.
    return "id3lib " + std::to_string(ID3LIB_MAJOR_VERSION) + "." +
           std::to_string(ID3LIB_MINOR_VERSION) + "." + std::to_string(ID3LIB_PATCH_VERSION);
}
