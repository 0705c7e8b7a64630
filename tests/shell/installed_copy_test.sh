#!/bin/sh
# Installs the build into a temporary DESTDIR under the prefix /usr, checks the installed
# layout and metadata, and runs the installed program there without a display: "--help"
# and "--version", and real conversions that find the shipped files under share/brevlin,
# the decoder and the windows module under lib/brevlin, and write their settings under a
# temporary config home.
# Usage: installed_copy_test.sh BUILD_DIR APP_ID
set -eu
build=$1
app_id=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$stage/root cmake --install "$build" --prefix /usr >"$stage/install.log" ||
    { cat "$stage/install.log"; fail "install"; }
root=$stage/root/usr

for path in bin/brevlin lib/brevlin/libbrevlin-windows.so lib/brevlin/brevlin-decode \
    share/brevlin/lang/English.ini share/brevlin/lang/German.ini \
    share/brevlin/help/html/index.html share/brevlin/icons/brevlin.svg \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    share/man/man1/brevlin.1.gz share/doc/brevlin/copyright \
    share/icons/hicolor/scalable/apps/brevlin.svg; do
    [ -e "$root/$path" ] || fail "missing after install: $path"
done
[ -x "$root/bin/brevlin" ] && [ ! -L "$root/bin/brevlin" ] || fail "bin/brevlin is no program"
[ "$(ls "$root/bin")" = brevlin ] || fail "bin holds more than the program: $(ls "$root/bin")"
for size in 16 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/brevlin.png
    # The width and height of a PNG file are the 4-byte numbers at bytes 16 and 20.
    seen=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$seen" = "${size}x${size}" ] || fail "icon $size is $seen"
done
desktop=$root/share/applications/$app_id.desktop
grep -qx 'Exec="/usr/bin/brevlin" %F' "$desktop" || fail "desktop entry: $(grep Exec "$desktop")"
grep -qx 'MimeType=audio/x-wav;audio/x-aiff;audio/mpeg;audio/mp2;video/mpeg;audio/flac;audio/x-vorbis+ogg;audio/x-opus+ogg;audio/mp4;audio/x-m4b;audio/aac;audio/x-ms-wma;audio/x-wavpack;' "$desktop" ||
    fail "desktop entry: $(grep MimeType "$desktop")"

# The validators and groff, where they are installed (scripts/bootstrap installs them).
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >"$stage/as.log" 2>&1 ||
        { cat "$stage/as.log"; fail "appstreamcli validate"; }
fi
if command -v groff >/dev/null; then
    out=$(gzip -dc "$root/share/man/man1/brevlin.1.gz" | groff -ww -man -z 2>&1) && [ -z "$out" ] ||
        fail "groff warns about the manual page: $out"
fi

# The installed program, moved nowhere, run as a user without a display would run it.
work=$stage/work
config=$stage/config
mkdir -p "$work" "$stage/home"
before=$(cd "$stage/root" && find . | sort)
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u BREVLIN_INSTANCE_REPORT \
        HOME="$stage/home" XDG_CONFIG_HOME="$config" "$@"
}

# A German user's first start reads German.ini from share/brevlin/lang.
out=$(cd "$work" && LC_ALL=de_DE.UTF-8 run "$root/bin/brevlin" --help) || fail "--help: $?"
case $out in "Aufruf: brevlin"*) ;; *) fail "--help did not speak German: $out" ;; esac
case $out in *": $config/brevlin") ;; *) fail "--help names another settings folder: $out" ;; esac
out=$(cd "$work" && LC_ALL=C run env -u XDG_CONFIG_HOME "$root/bin/brevlin" --help) || fail "--help: $?"
case $out in *": $stage/home/.config/brevlin") ;; *) fail "--help without XDG_CONFIG_HOME: $out" ;; esac
out=$(cd "$work" && run "$root/bin/brevlin" --version) || fail "--version: $?"
[ "$(echo "$out" | head -n 1)" = "Brevlin 1.8" ] || fail "--version: $out"
echo "$out" | grep -q '^LAME .*3\.' || fail "--version names no LAME: $out"

# A real conversion with the real lame, and one through the installed decoder.
python3 - "$work/song.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(2)
    out.setsampwidth(2)
    out.setframerate(44100)
    tone = (int(8000 * math.sin(2 * math.pi * 440 * i / 44100)) for i in range(44100))
    out.writeframes(b"".join(struct.pack("<hh", s, s) for s in tone))
PY
(cd "$work" && run "$root/bin/brevlin" -b song.wav) || fail "brevlin -b song.wav: $?"
lame --quiet --decode "$work/song.mp3" "$work/check.wav" || fail "song.mp3 is no MP3"
if command -v ffmpeg >/dev/null; then
    ffmpeg -loglevel error -i "$work/song.wav" -c:a aac "$work/song.m4a" || fail "ffmpeg"
    (cd "$work" && run "$root/bin/brevlin" -b song.m4a song-m4a.mp3) || fail "brevlin -b song.m4a: $?"
    lame --quiet --decode "$work/song-m4a.mp3" "$work/check-m4a.wav" || fail "song-m4a.mp3 is no MP3"
fi
# With a window system (here Qt's offscreen one) the run loads its windows module from
# lib/brevlin: a module not found ends the run with status 1.
(cd "$work" && run env QT_QPA_PLATFORM=offscreen "$root/bin/brevlin" -b song.wav windows.mp3) ||
    fail "brevlin -b with windows: $?"
lame --quiet --decode "$work/windows.mp3" "$work/check-windows.wav" || fail "windows.mp3 is no MP3"
[ -d "$config/brevlin/presets" ] || fail "no presets folder in the config home"
after=$(cd "$stage/root" && find . | sort)
[ "$before" = "$after" ] || fail "the run wrote into the installed copy: $(echo "$after" | grep -vxF "$before")"
echo "installed copy: layout, metadata and runs checked"
