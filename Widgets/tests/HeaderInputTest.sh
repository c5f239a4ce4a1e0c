#!/bin/sh
# Real input to a table's header and to a display pop-up: a divider dragged, a tab dragged to
# the front, two clicks on a header tab (sorting up, then down, with the arrow), and the
# pointer resting on a clipped item, through xdotool; compared with what the program logs.
# With QEL_SCREENSHOT set, a picture of the screen with the pop-up open is left there.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-header.XXXXXX") || exit 1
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
geometry() { # asks for the positions now and reads them
  xdotool key F5
  await "geo$1.sh" || { echo "no geometry $1"; kill "$pid"; exit 1; }
  . "$dir/geo$1.sh"
}
await ready || { echo "no window"; kill "$pid"; exit 1; }
. "$dir/geo0.sh"
w0=$((d0 - hx + 50))

# The divider after the first tab, 50 pixels to the right.
xdotool mousemove "$d0" "$hy" mousedown 1 mousemove $((d0 + 20)) "$hy" mousemove $((d0 + 50)) "$hy" mouseup 1
xdotool key F6
geometry 1
# The third tab to the front.
xdotool mousemove "$c2" "$hy" mousedown 1 mousemove $((c2 - 20)) "$hy" mousemove $((hx + 30)) "$hy" \
  mousemove $((hx + 5)) "$hy" mouseup 1
xdotool key F6
geometry 2
# The Name tab, now second, twice (apart, so that the second is no double click).
xdotool mousemove "$c1" "$hy" click 1
xdotool key F6
sleep 1
xdotool mousemove "$c1" "$hy" click 1
xdotool key F6
# The clipped item: the pop-up opens while the pointer rests on it, and closes once it leaves.
xdotool mousemove "$px" "$py" sleep 0.3 mousemove $((px + 1)) "$py" sleep 0.5
xdotool key F7
[ -n "$QEL_SCREENSHOT" ] && import -window root "$QEL_SCREENSHOT"
xdotool mousemove $((px + 200)) "$py" sleep 0.5
xdotool key F7 Escape
wait "$pid"
rc=$?
[ "$rc" = 0 ] || { echo "the program ended with $rc"; exit 1; }

# Widths past the first depend on the view's width; the first is 50 pixels wider.
expected="rows:pear,apple,fig,kiwi tabs:0/$w0,1,2 \
rows:pear,apple,fig,kiwi tabs:2,0/$w0,1 \
rows:apple,fig,kiwi,pear tabs:2,0/$w0/down,1 \
rows:pear,kiwi,fig,apple tabs:2,0/$w0/up,1 \
popup:open popup:closed"
actual=$(tr -d '\r\n' <"$dir/calls.txt" | sed -E 's#(tabs:|,)([12])/[0-9]+#\1\2#g')
if [ "$actual" != "$expected" ]; then
  echo "expected: $expected"
  echo "actual:   $actual"
  exit 1
fi
echo "header input as expected"
