#!/bin/sh
# Real input to a file list: a second click on the current entry opens the rename editor
# after 750 ms with the name selected up to its extension; typing and Enter rename it;
# Escape in the editor keeps the name; a second click with Ctrl held opens nothing; letters
# jump to entries. Compared with what the program logs. With QEL_SCREENSHOT set, a picture
# of the list with the editor open is left there.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-filelist.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

"$here/tools/wine-run" "$child" "Z:$dir" &
pid=$!
for i in $(seq 1 600); do
  [ -f "$dir/geo.sh" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "no window"; exit 1; }
  sleep 0.1
done
[ -f "$dir/geo.sh" ] || { echo "no window"; kill "$pid"; exit 1; }
. "$dir/geo.sh"
sleep 0.5

# notes.txt: click, a pause (no double click), click again; the editor opens after 750 ms.
xdotool mousemove "$x2" "$y2" click 1
sleep 0.8
xdotool click 1
sleep 0.3
xdotool key F6                 # not yet open
sleep 0.9
xdotool key F6                 # open now
[ -n "$QEL_SCREENSHOT" ] && import -window root -crop 400x240+90+90 "$QEL_SCREENSHOT"
xdotool type --delay 40 "memo"  # replaces "notes", keeps ".txt"
xdotool key Return
sleep 0.3
xdotool key F6
# budget.2026.ods: the editor opens and Escape leaves the name alone.
xdotool mousemove "$x3" "$y3" click 1
sleep 0.8
xdotool click 1
sleep 1.2
xdotool key Escape
sleep 0.3
xdotool key F6
# A second click with Ctrl held opens no editor.
xdotool mousemove "$x4" "$y4" click 1
sleep 0.8
xdotool keydown ctrl click 1 keyup ctrl
sleep 1.2
xdotool key F6
# Letters: p goes to the next entry starting with P, then round to the first one.
xdotool key p
xdotool key F6
xdotool key p
xdotool key F6
xdotool key Escape
for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"

expected="current:notes.txt current:notes.txt/editing rename:notes.txt->memo.txt current:notes.txt current:budget.2026.ods current:picture.png current:program.exe current:Projects"
actual=$(cat "$dir/calls.txt" 2>/dev/null)
if [ "$actual" = "$expected" ]; then echo "ok: file list input"; exit 0; fi
echo "FAIL: file list input"
echo "  expected: $expected"
echo "  actual:   $actual"
exit 1
