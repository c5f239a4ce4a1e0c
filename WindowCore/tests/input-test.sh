#!/bin/sh
# Real input through the X server: starts InputChild (a window with child ctrls), clicks and
# types into it with xdotool, moves the pointer over a ctrl and out of the window, and
# compares the virtual calls the program saw. The program announces each window that waits
# for input (and the pointer's leave) with a file; a missing announcement within a minute
# fails the test.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-input.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

"$here/tools/wine-run" "$child" "Z:$dir" &
pid=$!

await() {
  for i in $(seq 1 600); do
    [ -f "$dir/$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
click_at() { xdotool mousemove "$1" "$2" click "${3:-1}"; }

# The main window's client area starts at (100, 100) of the screen.
await ready1 || { echo "no main window"; kill "$pid"; exit 1; }
click_at 170 250                                    # other: one click
xdotool mousemove 170 135 click --repeat 3 --delay 120 1   # button: a triple click
xdotool mousemove 120 195 mousedown 1 mousemove_relative 10 0 mouseup 1   # edit: a drag
xdotool type --delay 50 ab                          # edit holds the focus
xdotool key Tab                                     # on to other
sleep 1                                             # the clicks' timers have ended
xdotool mousemove 400 135                           # hover: the pointer enters
sleep 0.3
xdotool mousemove 700 700                           # and leaves the window
await left || { echo "no pointer leave"; kill "$pid"; exit 1; }
xdotool mousemove 300 300 key Escape
# The dialog's client area starts at (150, 150): OK at (20, 20), Cancel at (120, 20).
await ready2 || { echo "no first dialog"; kill "$pid"; exit 1; }
click_at 210 185                                    # OK
await ready3 || { echo "no second dialog"; kill "$pid"; exit 1; }
xdotool mousemove 300 200 key alt+F4                # closed from the system menu's key
wait "$pid"
rc=$?
[ "$rc" = 0 ] || { echo "InputChild ended with $rc"; exit 1; }

expected="edit:FocusGained other:LeftPress other:LeftRelease \
button:LeftPress button:LeftRelease button:LeftDouble+ button:LeftRelease button:LeftTriple+ button:LeftRelease \
edit:LeftPress edit:LeftDrag edit:LeftRelease \
edit:Char(a) edit:Char(b) other:FocusGained hover:Enter hover:Leave window:Escape \
ok:FocusGained ok:LeftPress ok:LeftRelease modal:1 \
ok:FocusGained modal:2"
actual=$(tr -d '\r\n' <"$dir/calls.txt")
if [ "$actual" != "$expected" ]; then
  echo "expected: $expected"
  echo "actual:   $actual"
  exit 1
fi
echo "input calls as expected"
