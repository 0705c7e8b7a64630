#!/bin/sh
# Packs the build as a Debian package with cpack into a temporary folder and checks the
# package's control fields and contents. Skipped (77) without dpkg-deb and dpkg-shlibdeps.
# Usage: debian_package_test.sh BUILD_DIR APP_ID
set -eu
build=$1
app_id=$2
command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || exit 77
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack"; }
set -- "$out"/brevlin_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no package: $(ls "$out")"
package=$1

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = brevlin ] || fail "Package: $(field Package)"
[ "$(field Section)" = sound ] || fail "Section: $(field Section)"
case "$(field Version)" in 1.8.*-1) ;; *) fail "Version: $(field Version)" ;; esac
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for library in lame libqt6core6 libqt6widgets6 libid3-3.8.3v5 libtag1v5 libavformat; do
    case ", $depends" in *", $library"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done
case "$(field Description)" in *"front end for the LAME MP3 encoder"*) ;; *) fail "Description" ;; esac

dpkg-deb -c "$package" | awk '{print $6}' >"$out/contents"
for path in ./usr/bin/brevlin ./usr/lib/brevlin/libbrevlin-windows.so ./usr/lib/brevlin/brevlin-decode \
    ./usr/share/brevlin/lang/English.ini ./usr/share/brevlin/help/html/index.html \
    "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml" \
    ./usr/share/icons/hicolor/48x48/apps/brevlin.png ./usr/share/icons/hicolor/scalable/apps/brevlin.svg \
    ./usr/share/man/man1/brevlin.1.gz ./usr/share/doc/brevlin/copyright \
    ./usr/share/doc/brevlin/changelog.Debian.gz; do
    grep -qxF "$path" "$out/contents" || fail "the package lacks $path"
done
# Everything under /usr, nothing of the build machine's folders.
if grep -v '^\./usr/\|^\./$' "$out/contents"; then
    fail "the package holds files outside /usr"
fi
echo "Debian package: control fields and contents checked"
