#!/bin/sh
# What only a real desktop shows, on a virtual X server with the openbox window manager
# (which has no notification area):
#  - the overwrite question opens above the progress window and is the active window;
#  - "Minimize to tray" without a tray minimizes, and a plain second start brings the
#    window back.
# Usage: scripts/with-xvfb new_user_desktop_test.sh <brevlin executable>. Ends with 77
# (skipped) when xdotool or xprop is missing.
set -u
program=$1
for tool in xdotool xprop python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
first=""
cleanup() {
    [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*"
    exit 1
}

# Polls a condition for up to 30 s.
until_true() {
    for _ in $(seq 300); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export BREVLIN_INSTANCE_REPORT=1 BREVLIN_HANDOFF_WAIT_MS=0 ASAN_OPTIONS=detect_leaks=0
mkdir "$work/program"
cp "$program" "$work/program/brevlin"
cp "$(dirname "$program")/libbrevlin-windows.so" "$work/program/"
python3 -c "
import wave
w = wave.open('$work/a.wav', 'wb'); w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
w.writeframes(bytes(4 * 44100)); w.close()"
echo old > "$work/a.mp3"

"$work/program/brevlin" "$work/a.wav" >"$work/first.log" 2>&1 &
first=$!
until_true 'grep -q "^listed ." "$work/first.log"' || fail "the file did not reach the list"
main=$(xdotool search --sync --onlyvisible --name '^Brevlin 1.8$' | head -1)
xdotool windowactivate --sync "$main"
xdotool key --window "$main" F9

# The question: active, and on top of the progress window.
question_active() {
    active=$(xdotool getactivewindow 2>/dev/null) || return 1
    [ "$active" != "$main" ] && [ "$(xdotool getwindowname "$active")" = "Brevlin 1.8" ]
}
until_true question_active || fail "the overwrite question is not the active window"
top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //')
[ $((top)) -eq "$active" ] || fail "the question is not the topmost window"
xdotool key --window "$active" Escape
until_true '! xdotool search --onlyvisible --name "^Brevlin 1.8\$" | grep -qx "$active"' ||
    fail "No did not close the question"
[ "$(cat "$work/a.mp3")" = old ] || fail "the existing output was replaced"

# No tray here: the command minimizes, and a plain second start restores the window.
xdotool windowactivate --sync "$main"
xdotool key ctrl+m # typed into the focused window, as a user does
until_true 'xprop -id "$main" WM_STATE | grep -q "state: Iconic"' ||
    fail "Minimize to tray without a tray did not minimize the window"
"$work/program/brevlin" >"$work/second.log" 2>&1 || fail "the second start failed"
until_true 'xprop -id "$main" WM_STATE | grep -q "state: Normal"' ||
    { cat "$work/first.log" "$work/second.log"; xprop -id "$main" WM_STATE _NET_WM_STATE; fail "a plain second start did not bring the window back"; }
echo "passed"
