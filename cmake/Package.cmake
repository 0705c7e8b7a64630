# The Debian package: "cmake --build <build> --target package" installs the build under
# /usr into a staging folder and packs it as <build>/brevlin_<version>-1_<arch>.deb.
# dpkg-shlibdeps finds the libraries it needs; the encoder it runs is named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevlin)
set(CPACK_PACKAGE_VENDOR "The Brevlin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop front end for the LAME MP3 encoder")
# The long description, one line of the control file per line here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Brevlin collects audio files in a list, lets you pick the settings of the"
  "LAME encoder and converts the files: it runs lame once per file, shows its"
  "progress, can abort, logs failures and tags the new MP3 files with ID3v2"
  "and ID3v1 tags."
  "."
  "WAV, AIFF, FLAC, Ogg Vorbis, Opus, M4A, AAC, WMA and WavPack files are"
  "encoded to MP3, with the tags and front cover of the sources that have"
  "their own; MP3, MP2 and MPG files are decoded to WAV. A batch mode converts"
  "one file from a script or a terminal, without a window system.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Brevlin developers <maintainers@brevlin.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/brevlin/brevlin")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "lame")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
