# id3lib ships no CMake package: find its C header and library by hand.
find_path(ID3LIB_INCLUDE_DIR id3.h REQUIRED)
find_library(ID3LIB_LIBRARY NAMES id3 REQUIRED)
add_library(Id3lib::id3 UNKNOWN IMPORTED)
set_target_properties(Id3lib::id3 PROPERTIES
  IMPORTED_LOCATION "${ID3LIB_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${ID3LIB_INCLUDE_DIR}")
