# TagLib reads the tags of FLAC and Ogg Vorbis sources; found through its pkg-config file.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TagLib REQUIRED IMPORTED_TARGET taglib)
