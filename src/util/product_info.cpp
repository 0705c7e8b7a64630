#include "util/product_info.h"

// The build names the version; set on this file alone, so that a new version recompiles
// nothing else.
#ifndef BREVLIN_VERSION_TEXT
#error "BREVLIN_VERSION_TEXT is set by src/util/CMakeLists.txt"
#endif

const char* const ProductInfo::Title = "Brevlin " BREVLIN_VERSION_TEXT;
