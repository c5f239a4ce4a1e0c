#!/bin/sh
# Real input to a window's menu bar and a context menu through xdotool: a click opens File,
# hovering over Recent opens it after about 400 ms (not after a short pass), Alt and F10 enter
# the bar, the arrows move and switch menus, Escape leaves step by step, access keys and
# accelerators run their items, a right click opens the context menu. The program writes its
# state (open menus, focus, chosen commands, item positions) all the time; each step waits for
# the state it should lead to. With QEL_SCREENSHOT_DIR set, pictures of the open menus are
# left there.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-menu.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

"$here/tools/wine-run" "$child" "Z:$dir" &
pid=$!
fail() {
  echo "$1"
  [ -f "$dir/state.sh" ] && cat "$dir/state.sh"
  kill "$pid" 2>/dev/null
  exit 1
}
# Waits until the state shows the open menus, the focus and the end of the log given.
expect() {
  for i in $(seq 1 100); do
    if [ -f "$dir/state.sh" ]; then
      . "$dir/state.sh"
      case "$log" in *"$3") logok=1 ;; *) logok= ;; esac
      [ "$open" = "$1" ] && [ "$focus" = "$2" ] && [ -n "$logok" ] && return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.05
  done
  fail "expected open='$1' focus='$2' log ending '$3', step $step"
}
shot() {
  [ -n "$QEL_SCREENSHOT_DIR" ] && import -window root "$QEL_SCREENSHOT_DIR/menu-$1.png"
}
step=ready; expect "" edit ""

# The mouse: File opens on a click; Recent opens after resting on it, and its item runs.
step=click; xdotool mousemove "$t0x" "$t0y" click 1; expect "File" menu ""
shot file
step=pass; xdotool mousemove "$m1_3x" "$m1_3y" sleep 0.15 mousemove "$m1_4x" "$m1_4y"
sleep 0.5; expect "File" Exit ""
step=hover; xdotool mousemove "$m1_3x" "$m1_3y"; sleep 0.2
. "$dir/state.sh"; [ "$open" = "File" ] || fail "Recent opened before 400 ms"
expect "File Recent" menu ""
shot recent
step=choose; xdotool mousemove "$m2_1x" "$m2_1y" sleep 0.1 click 1; expect "" edit "second"

# The keyboard, with the pointer out of the way.
xdotool mousemove $((padx + 180)) $((pady + 100))   # over the window: X sends it the keys
# Alt alone enters the bar; the arrows open, move and switch; Escape backs out step by step.
step=alt; xdotool key alt; expect "" File "second"
step=down; xdotool key Down; expect "File" menu "second"
step=down2; xdotool key Down Down; expect "File" Open "second"
step=right; xdotool key Right; expect "Edit" menu "second"
step=down3; xdotool key Down Down; expect "Edit" Paste "second"   # Undo is disabled
shot edit
step=left; xdotool key Left; expect "File" menu "second"
step=escape; xdotool key Escape; expect "" File "second"
step=escape2; xdotool key Escape; expect "" edit "second"
# Alt with a click between its press and release does nothing.
step=alt-click; xdotool keydown alt click 1 keyup alt; sleep 0.3; expect "" edit "second"
# F10 does the same; F10 again leaves and gives the focus back.
step=f10; xdotool key F10; expect "" File "second"
step=f10right; xdotool key Right Right; expect "" Help "second"
step=f10off; xdotool key F10; expect "" edit "second"
# Access keys: Alt+E opens Edit, a plain letter chooses in it; accelerators work while closed.
step=access; xdotool key alt+e; expect "Edit" menu "second"
step=letter; xdotool key c; expect "" edit "second copy"
step=accel; xdotool key ctrl+n; expect "" edit "second copy new"
step=accel2; xdotool key F3; expect "" edit "second copy new paste"
# Enter opens a sub-menu and runs an item.
step=recent; xdotool key alt+f alt+r; expect "File Recent" menu "paste"
step=first; xdotool key Down Return; expect "" edit "paste first"

# A right click opens the context menu at the pointer; a click chooses from it.
step=right-click; xdotool mousemove "$padx" "$pady" click 3; expect "Popup" menu "first"
shot popup
step=green; xdotool mousemove "$m1_1x" "$m1_1y" sleep 0.1 click 1; expect "" edit "first green"
step=escape-popup; xdotool mousemove "$padx" "$pady" click 3; expect "Popup" menu "green"
xdotool key Escape; expect "" edit "green"

xdotool key F12
wait "$pid"
rc=$?
[ "$rc" = 0 ] || fail "the program ended with $rc"
echo "menu input as expected: $(cat "$dir/done" | tr -d '\r\n')"
