#include "util/product_info.h"

// The build names the version; set on this file alone, so that a new version recompiles
// nothing else.
#ifndef BREVLIN_VERSION_TEXT
#error "BREVLIN_VERSION_TEXT is set by src/util/CMakeLists.txt"
#endif

#define BREVLIN_NAME "Brevlin"

const char* const ProductInfo::Name = BREVLIN_NAME;
const char* const ProductInfo::Version = BREVLIN_VERSION_TEXT;
const char* const ProductInfo::Title = BREVLIN_NAME " " BREVLIN_VERSION_TEXT;
