#!/bin/sh
# Real input to a window with a tool bar, a status bar and a progress run: the pointer rests
# on tool buttons (their tips show after about a second, the next one at once), buttons are
# clicked, the window is resized by the status bar's grip, 100 ms of work opens no progress
# window, and longer work opens one after 250 ms whose Cancel the worker sees; all through
# xdotool, compared with what the program logs. With QEL_SCREENSHOT set to a folder, pictures
# of the screen with a tip and with the progress window are left there.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-toolbar.XXXXXX") || exit 1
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
shot() { [ -n "$QEL_SCREENSHOT" ] && import -window root "$QEL_SCREENSHOT/$1.png"; }
await ready || { echo "no window"; kill "$pid"; exit 1; }
. "$dir/geo0.sh"

# Resting on the first button: no tip after 0.4 s, its tip after 1.5 s.
xdotool mousemove "$b0x" "$b0y" sleep 0.1 mousemove $((b0x + 1)) "$b0y" sleep 0.4
xdotool key F6
sleep 1.1
xdotool key F6
shot tip
# The next button shows its tip at once.
xdotool mousemove "$b1x" "$b1y" sleep 0.2
xdotool key F6
# A click closes the tip; the third button is a check that flips.
xdotool click 1 sleep 0.1
xdotool key F6
xdotool mousemove "$b2x" "$b2y" click 1 sleep 0.3 click 1 sleep 0.3
# The accelerator of the second button.
xdotool key ctrl+s sleep 0.2
# The grip: 40 pixels wider and 30 higher.
xdotool mousemove "$gx" "$gy" mousedown 1 mousemove $((gx + 20)) $((gy + 15)) mousemove $((gx + 40)) $((gy + 30)) \
  sleep 0.2 mouseup 1 sleep 0.3
xdotool key F5
await geo1.sh || { echo "no geometry after the resize"; kill "$pid"; exit 1; }
w0=$ww; h0=$wh
. "$dir/geo1.sh"
# Work of 100 ms, then work that goes on until Cancel is pressed.
xdotool key F7 sleep 0.3
xdotool key F8
await progress.sh || { echo "no progress window"; kill "$pid"; exit 1; }
. "$dir/progress.sh"
sleep 0.3
shot progress
xdotool mousemove "$cx" "$cy" click 1
sleep 0.5
xdotool key Escape
wait "$pid"
rc=$?
[ "$rc" = 0 ] || { echo "the program ended with $rc"; exit 1; }

[ $((ww - w0)) -ge 30 ] && [ $((wh - h0)) -ge 20 ] || { echo "the grip did not resize: $w0x$h0 to ${ww}x$wh"; exit 1; }
[ "$sb" = 0 ] || { echo "the status bar is not at the bottom: $sb"; exit 1; }
expected="tip:none tip:Open a file tip:Save the file (Ctrl+S) click:save tip:none check:on check:off \
click:save short:none progress:late worker:cancelled"
actual=$(tr -d '\r\n' <"$dir/calls.txt")
if [ "$actual" != "$expected" ]; then
  echo "expected: $expected"
  echo "actual:   $actual"
  exit 1
fi
echo "tool bar input as expected"
