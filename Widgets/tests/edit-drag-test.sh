#!/bin/sh
# Text dragged between the edit fields of two programs with real pointer motion (xdotool): a
# drag from another program copies by default, and moves with Shift held. A word selected by a
# double click in the first program is copied into the second; that copy then moves back to
# the first with Shift.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-edit-drag.XXXXXX") || exit 1
pids=
trap 'kill $pids 2>/dev/null; rm -rf "$dir"' EXIT
failed=0

start() { # title, x, y, text, selection
  "$here/tools/wine-run" "$child" "Z:$dir" "$@" &
  pids="$pids $!"
  for i in $(seq 1 600); do [ -f "$dir/$1.geo" ] && return 0; sleep 0.1; done
  echo "no window $1"; exit 1
}
check() { # name, expected, file
  for i in $(seq 1 50); do [ "$(cat "$dir/$3" 2>/dev/null)" = "$2" ] && break; sleep 0.1; done
  actual=$(cat "$dir/$3" 2>/dev/null)
  if [ "$actual" = "$2" ]; then echo "ok: $1"; else
    echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $actual"; failed=1; fi
}
# A press on the selection, a few small moves that start the drag, the way over (with the keys
# held that the fifth argument names), the release.
drag() { # from x y, to x y, keys
  xdotool mousemove "$1" "$2" mousedown 1 sleep 0.3 mousemove_relative 4 0 sleep 0.3 mousemove_relative 6 0 \
    sleep 0.3 ${5:+keydown $5} sleep 0.2 mousemove "$3" "$4" sleep 0.4 mousemove_relative 1 0 sleep 0.4 mouseup 1 \
    ${5:+keyup $5}
}
# A word selected by a double click, then dragged.
select_and_drag() {
  xdotool mousemove "$1" "$2" click 1 sleep 0.8 click --repeat 2 --delay 80 1 sleep 0.8
  drag "$@"
}

start Left 100 100 "red green" 4 9
start Right 100 300 "one two " 0 0
. "$dir/Left.geo"; lx=$sx; ly=$sy; lend=$ex
. "$dir/Right.geo"; rx=$ex; ry=$sy

select_and_drag "$lx" "$ly" "$rx" "$ry"
check "a word copied into another program" "one two green" Right.txt

select_and_drag "$((rx + 15))" "$ry" "$lend" "$ly" shift
check "moved back with Shift" "red greengreen" Left.txt
check "and gone from the other program" "one two " Right.txt

for y in 105 305; do xdotool mousemove 105 $y click 1 sleep 0.3 key Escape; done
wait
exit $failed
