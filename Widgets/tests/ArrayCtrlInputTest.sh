#!/bin/sh
# Real input to a table of 1,000 rows: a click, arrows, PageDown, End, Home, a double click,
# the pop-up over a clipped cell, the wheel, a click on the scroll bar, a header divider dragged
# and two sorting clicks on a header tab through xdotool, compared with the cursor moves and
# the final scroll position the program logs. Then the
# program's clipboard copy of a small table is read with xclip and its CSV export with
# Python's csv module. With QEL_SCREENSHOT set, a picture of the screen is left there.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-table.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

"$here/tools/wine-run" "$child" "Z:$dir" &
pid=$!
for i in $(seq 1 600); do
  [ -f "$dir/ready" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the program ended early"; exit 1; }
  sleep 0.1
done
[ -f "$dir/ready" ] || { echo "no window"; kill "$pid"; exit 1; }
. "$dir/geometry.sh"
row() { echo $((top + $1 * step + half)); }

xdotool mousemove "$x" "$(row 5)" click 1
xdotool key --delay 80 Down Down Down Next End Home
xdotool mousemove "$x" "$(row 3)" click --repeat 2 --delay 150 1
xdotool mousemove "$col1x" "$(row 4)" sleep 0.6 key F5   # over the clipped cell: the pop-up
xdotool mousemove "$col1x" "$(row 5)" sleep 0.6 key F5   # over a short one: none
xdotool click --repeat 3 --delay 80 5             # three lines a notch
xdotool mousemove "$barx" "$bary" click 1         # a page less a line
xdotool mousemove "$divx" "$hy" mousedown 1 sleep 0.2 mousemove_relative 20 0 sleep 0.2 \
  mousemove_relative 20 0 sleep 0.2 mouseup 1   # the first column 40 pixels wider
xdotool mousemove "$tabx" "$hy" click 1           # sorted by the first column: ascending (each
                                                  # sort drops the cursor, twice), 
sleep 2.3
xdotool click 1                                   # then descending
sleep 0.5
[ -n "$QEL_SCREENSHOT" ] && import -window root "$QEL_SCREENSHOT"
xdotool key Escape
for i in $(seq 1 300); do
  [ -f "$dir/calls.txt" ] && break
  sleep 0.1
done

# Wine hands the clipboard to X some time after the program set it, with its CR LF turned
# into LF.
want=$(printf 'Name\tCount\tFlag\na"b\t5\ttrue\nx;y\t\tfalse\n\t2.5\ttrue\ntwo\nlines\t-7\t')
clip=
for i in $(seq 1 100); do
  clip=$(xclip -o -selection clipboard 2>/dev/null)
  [ "$clip" = "$want" ] && break
  sleep 0.1
done
touch "$dir/done"
wait "$pid"
rc=$?
[ "$rc" = 0 ] || { echo "the program ended with $rc"; exit 1; }
if [ "$clip" != "$want" ]; then
  echo "clipboard:"; printf '%s' "$clip" | od -c | head -20
  exit 1
fi
python3 - "$dir/table.csv" <<'PY' || exit 1
import csv, sys
with open(sys.argv[1], newline='') as f:
    rows = list(csv.reader(f, delimiter=';'))
want = [['Name', 'Count', 'Flag'], ['a"b', '5', 'true'], ['x;y', '', 'false'],
        ['', '2.5', 'true'], ['two\r\nlines', '-7', '']]
if rows != want:
    print('csv read back as', rows)
    sys.exit(1)
PY

set -- $widths
expected="cursor:0 cursor:5 cursor:6 cursor:7 cursor:8 cursor:$((8 + page)) cursor:999 cursor:0 \
cursor:3 double:3 popup:1 popup:0 cursor:-1 cursor:-1 cursor:-1 cursor:-1 scroll:$((9 * line + vh - line)) first:999 \
widths:$(($1 + 40)) $(($2 - 40))"
actual=$(tr -d '\r\n' <"$dir/calls.txt")
if [ "$actual" != "$expected" ]; then
  echo "expected: $expected"
  echo "actual:   $actual"
  exit 1
fi
echo "table input as expected"
