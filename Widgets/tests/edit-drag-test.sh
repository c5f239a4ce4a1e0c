#!/bin/sh
# Text dragged between edit fields with real pointer motion (xdotool): a drag from another
# program copies by default, and moves with Shift held. A word selected by a double click in
# the first program is copied into the second; that copy then moves back to the first with
# Shift. In a third program, digits dragged from a number field into the field below it move
# there, and the number field, which reformats its text when it loses the focus, loses exactly
# the dragged digits. Every step waits for the state the programs write, never for a time.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-edit-drag.XXXXXX") || exit 1
pids=
trap 'xdotool keyup shift 2>/dev/null; kill $pids 2>/dev/null; rm -rf "$dir"' EXIT
failed=0

start() { # title, x, y, text, selection [, kind]
  "$here/tools/wine-run" "$child" "Z:$dir" "$@" &
  pids="$pids $!"
  for i in $(seq 1 600); do [ -f "$dir/$1.geo" ] && [ -f "$dir/$1.state" ] && return 0; sleep 0.1; done
  echo "no window $1"; exit 1
}
# Waits (30 s at most) until the condition holds on the state that program $1 writes.
until_state() {
  for i in $(seq 1 300); do
    if [ -f "$dir/$1.state" ]; then
      . "$dir/$1.state"
      eval "$2" && return 0
    fi
    sleep 0.1
  done
  return 1
}
check() { # name, program, condition
  if until_state "$2" "$3"; then echo "ok: $1"; else
    echo "FAIL: $1"; echo "  expected: $3"; echo "  state of $2:"; sed 's/^/    /' "$dir/$2.state"; failed=1; fi
}
expect() { # program, condition: a step that the next ones build on
  until_state "$1" "$2" || { echo "FAIL: $1 never showed: $2"; sed 's/^/    /' "$dir/$1.state"; exit 1; }
}
# A press on the selection of program $1 (later than the double-click time after the last
# click, by the events' own clock, so that it is no further click of a series) and small moves
# until that program runs the drag, the way over (with the keys held that the sixth argument
# names), the release. The keys stay held: the drop reads them when the source program takes
# the release, which may come late.
drag() { # program, from x y, to x y, keys
  xdotool sleep 0.8 mousemove "$2" "$3" mousedown 1 mousemove_relative 4 0 mousemove_relative 6 0
  expect "$1" '[ "$drag" = 1 ]'
  xdotool ${6:+keydown $6} mousemove "$4" "$5" sleep 0.2 mousemove_relative 1 0 sleep 0.2 mouseup 1
}
# The word under the point selected by a double click in program $1.
select_word() { # program, x y, the selection expected
  xdotool mousemove "$2" "$3" click 1
  expect "$1" '[ "$focus" = 1 ]'
  # Apart from the first click by more than the double-click time of the events' own clock,
  # so that the three clicks are no triple click.
  xdotool sleep 0.8 click --repeat 2 --delay 80 1
  expect "$1" "[ \"\$sel\" = '$4' ]"
}

start Left 100 100 "red green" 4 9
start Right 100 300 "one two " 0 0
. "$dir/Left.geo"; lx=$sx; ly=$sy; lend=$ex
. "$dir/Right.geo"; rx=$ex; ry=$sy

select_word Left "$lx" "$ly" "4 9"
drag Left "$lx" "$ly" "$rx" "$ry"
check "a word copied into another program" Right '[ "$text" = "one two green" ]'

select_word Right "$((rx + 15))" "$ry" "8 13"
drag Right "$((rx + 15))" "$ry" "$lend" "$ly" shift
check "moved back with Shift" Left '[ "$text" = "red greengreen" ]'
xdotool keyup shift
check "and gone from the other program" Right '[ "$text" = "one two " ] && [ "$drag" = 0 ]'

# Within one program the drag moves. The number field loses the focus to the field it drops
# into while its drag still runs; it must not reformat its text then (0042 would become 42,
# and the removal of the two dragged characters would take the 42).
start Number 100 500 "0042" 0 2 int
. "$dir/Number.geo"
xdotool mousemove "$sx" "$sy" click 1
expect Number '[ "$focus" = 1 ]'
xdotool key Home shift+Right shift+Right
expect Number '[ "$sel" = "0 2" ]'
drag Number "$sx" "$sy" "$ox" "$oy"
check "digits moved out of a reformatting field" Number '[ "$other" = x00 ] && [ "$text" = 42 ] && [ "$drag" = 0 ]'

for y in 105 305 505; do xdotool mousemove 105 $y click 1 sleep 0.3 key Escape; done
wait
exit $failed
