#!/bin/sh
# Real input to the drop-down date and time fields through xdotool: a drop button opens the
# calendar under its field (above it near the bottom of the screen), a picked day is written
# back and the focus returns to the field, Escape and a click outside close it without a
# change; the time field's clock takes a dragged minute hand and an accepting click, and a day
# picked there keeps the time of day. With QEL_SCREENSHOTS set to a folder, pictures of the
# open pop-ups are left there.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-dropdate.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

"$here/tools/wine-run" "$child" "Z:$dir" &
pid=$!
fail() { echo "$1"; [ -f "$dir/state.sh" ] && cat "$dir/state.sh"; touch "$dir/quit"; sleep 1; kill "$pid" 2>/dev/null; wait "$pid"; exit 1; }
# Waits until the condition holds on the state the program writes.
until_state() {
  for i in $(seq 1 100); do
    if [ -f "$dir/state.sh" ]; then
      . "$dir/state.sh"
      eval "$1" && return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
expect() { until_state "$1" || fail "not: $1"; }
shot() { [ -n "$QEL_SCREENSHOTS" ] && import -window root "$QEL_SCREENSHOTS/$1.png"; }
# A click held as long as a hand holds it: a pick closes the pop-up on the press, and the release
# then reaches the window under the pointer.
click() { xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.15 mouseup 1; }

expect '[ "$focus" = date ]'
d0=$dateValue

# A day picked in the calendar under the field.
click "$dateDropx" "$dateDropy"
expect '[ "$dateOpen" = 1 ]'
[ "$datePlace" = below ] && [ "$dateLeft" = aligned ] || fail "date pop-up at $datePlace/$dateLeft"
sleep 0.3; shot date-open
click "$dateDayx" "$dateDayy"
expect '[ "$dateOpen" = 0 ] && [ "$focus" = date ]'
[ "$dateValue" = "03/17/2027" ] || fail "picked date: $dateValue (was $d0)"

# Escape, and a click outside, close it and change nothing.
click "$dateDropx" "$dateDropy"
expect '[ "$dateOpen" = 1 ]'
xdotool key Escape
expect '[ "$dateOpen" = 0 ] && [ "$focus" = date ]'
click "$dateDropx" "$dateDropy"
expect '[ "$dateOpen" = 1 ]'
click "$emptyx" "$emptyy"
expect '[ "$dateOpen" = 0 ]'
[ "$dateValue" = "03/17/2027" ] || fail "cancelled date: $dateValue"

# The clock: the minute hand dragged from 25 over 35 to 40, then the outer face accepts.
click "$timeDropx" "$timeDropy"
expect '[ "$timeOpen" = 1 ]'
[ "$timePlace" = below ] || fail "time pop-up at $timePlace"
sleep 0.3; shot time-open
xdotool mousemove "$minutex" "$minutey" sleep 0.2 mousedown 1 sleep 0.1 mousemove "$tick35x" "$tick35y" \
  sleep 0.1 mousemove "$tick40x" "$tick40y" sleep 0.1 mouseup 1
sleep 0.3; shot time-dragged
click "$outerx" "$outery"
expect '[ "$timeOpen" = 0 ] && [ "$focus" = time ]'
[ "$timeValue" = "03/10/2027 14:40:36" ] || fail "clock time: $timeValue"

# A day picked in the time field's calendar keeps the time of day.
click "$timeDropx" "$timeDropy"
expect '[ "$timeOpen" = 1 ]'
click "$timeDayx" "$timeDayy"
expect '[ "$timeOpen" = 0 ]'
[ "$timeValue" = "03/12/2027 14:40:36" ] || fail "picked day in a time field: $timeValue"

# Near the bottom of the screen the calendar opens above the field.
click "$lowDropx" "$lowDropy"
expect '[ "$lowOpen" = 1 ]'
[ "$lowPlace" = above ] || fail "low pop-up at $lowPlace"
sleep 0.3; shot low-open
xdotool key Escape
expect '[ "$lowOpen" = 0 ] && [ "$focus" = low ]'
[ "$lowValue" = "06/01/2027" ] || fail "low date: $lowValue"

touch "$dir/quit"
wait "$pid"
rc=$?
[ "$rc" = 0 ] || { echo "the program ended with $rc"; exit 1; }

# The date prompt: a day picked in its field's calendar, then Enter; and Escape.
prompt() {
  rm -f "$dir/state.sh" "$dir/prompt.txt"
  "$here/tools/wine-run" "$child" "Z:$dir" prompt &
  pid=$!
  expect '[ -n "$promptDropx" ]'
}
answer() {
  for i in $(seq 1 100); do
    [ -f "$dir/prompt.txt" ] && break
    sleep 0.1
  done
  shot prompt-answered
  [ -f "$dir/prompt.txt" ] || fail "the prompt did not answer"
  wait "$pid"
  [ "$(cat "$dir/prompt.txt" 2>/dev/null)" = "$1" ] || fail "prompt answered '$(cat "$dir/prompt.txt" 2>/dev/null)', not '$1'"
}
prompt
[ "$promptValue" = "03/10/2027" ] || fail "prompt shows $promptValue"
click "$promptDropx" "$promptDropy"
expect '[ "$promptOpen" = 1 ]'
sleep 0.3; shot prompt-open
click "$promptDayx" "$promptDayy"
expect '[ "$promptOpen" = 0 ] && [ "$promptValue" = "03/17/2027" ]'
# Without a window manager the keys go to the window under the pointer.
xdotool mousemove "$promptFieldx" "$promptFieldy" sleep 0.2 key Return
answer "1 03/17/2027"
prompt
xdotool mousemove "$promptFieldx" "$promptFieldy" sleep 0.2 key Escape
answer "0"
echo "drop-down date and time input as expected"
