#!/bin/sh
# The file selector under real input, over a fixture tree on drive C: of the Wine prefix
# (names with blanks and accents, a hidden file, links, a deep path, a folder nobody may
# read). Eight runs of one dialog: open with several names (navigating, the unreadable
# folder's warning, a type chosen and one added by a typed wildcard, three entries picked
# by a click, a mask (key +) and Ctrl, one of them gone before OK: one question for it),
# open of typed names, open of one missing name, open of names that cannot be files (device
# names, dots only, a drive that does not exist) before a relative name with "..", save as
# over an existing name (after a typed drive letter), save as of names that cannot be made
# (also one too long) before a relative one, open of names that end in blanks and dots as
# the system opens them (a folder entered, a file taken without a question), and select
# directory with a folder made (F7) and renamed in place (second click, 750 ms). The paths
# the program prints must be exactly the ones expected, in normal form.
# Screenshots go to $QEL_SCREENSHOTS when it is set.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${QEL_WINEPREFIX:?needs its own Wine prefix}
shots=$QEL_SCREENSHOTS

fix=$(mktemp -d "$prefix/drive_c/qel-filesel.XXXXXX") || exit 1
out=$(mktemp -d "${TMPDIR:-/tmp}/qel-filesel-out.XXXXXX") || exit 1
trap 'chmod -R u+rwx "$fix" 2>/dev/null; rm -rf "$fix" "$out"' EXIT
base=$(basename "$fix")
win="C:\\$base"

mkdir -p "$fix/sub dir" "$fix/deep/a/b/c/d/e/f/g/h" "$fix/locked" "$fix/odd" "$fix/big"
for f in report.txt café.txt plain.md "with blanks.md" "naïve résumé.md" .hidden.txt \
         "sub dir/inner.txt" deep/a/b/c/d/e/f/g/h/leaf.txt locked/secret.txt big/file.txt; do
  echo "$f" > "$fix/$f"
done
ln -s deep/a/b "$fix/to deep"
ln -s plain.md "$fix/link.md"
chmod 000 "$fix/locked"

# Root reads every folder whatever its mode: the program runs without that privilege.
run=
[ "$(id -u)" = 0 ] && run="setpriv --bounding-set -dac_override,-dac_read_search"
$run "$here/tools/wine-run" "$child" "$win" "Z:$out" 2>"$out/stderr.txt" &
pid=$!

fail() {
  echo "FAIL: file selector input: $*"
  [ -f "$out/view.txt" ] && sed 's/^/  view: /' "$out/view.txt"
  [ -f "$out/results.txt" ] && sed 's/^/  result: /' "$out/results.txt"
  sed 's/^/  stderr: /' "$out/stderr.txt"
  kill "$pid" 2>/dev/null
  exit 1
}

# Waits until the program's view has a line equal to $1 (10 s at most).
wait_for() {
  for i in $(seq 1 100); do
    grep -qxF -- "$1" "$out/view.txt" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for '$1'"
    sleep 0.1
  done
  fail "no '$1'"
}

# Waits until the folder $1 exists (10 s at most).
wait_folder() {
  for i in $(seq 1 100); do
    [ -d "$1" ] && return 0
    sleep 0.1
  done
  fail "$2"
}

# The screen point of a control ("ok", "file") or of the entry named $2.
point() {
  if [ "$1" = entry ]; then
    awk -v n="$2" '$1 == "entry" { s = $0; sub(/^entry [0-9-]+ [0-9-]+ /, "", s); if(s == n) { print $2, $3; exit } }' "$out/view.txt"
  else
    awk -v k="$1" '$1 == k { print $2, $3; exit }' "$out/view.txt"
  fi
}

click() {
  p=$(point "$@")
  [ -n "$p" ] || fail "no $* on the screen"
  xdotool mousemove $p click 1
}

# Types a line into the focused field, over what it holds, and presses Enter; $2 is the
# delay between keys in ms (30 when not given).
typeline() {
  xdotool key ctrl+a
  xdotool type --delay "${2:-30}" -- "$1"
  xdotool key Return
}

shot() {
  [ -n "$shots" ] && import -window root "$shots/$1.png"
}

# Types $1 into the name field once it has the focus; the prompt that follows must say $2
# (its screenshot is $3, when given; $4 is the typing delay). Enter closes the prompt once it
# has the focus, and the name field gets it back.
refused() {
  wait_for "focus file"
  typeline "$1" "$4"
  wait_for "prompt $2"
  wait_for "focus prompt"
  [ -n "$3" ] && shot "$3"
  xdotool key Return
  wait_for "windows 1"
}

# Open, several names.
wait_for "run open"
wait_for "open 1"
wait_for "dir $win"
sleep 0.5
for n in report.txt café.txt "sub dir" deep locked "to deep"; do
  [ -n "$(point entry "$n")" ] || fail "$n is not listed"
done
[ -z "$(point entry .hidden.txt)" ] || fail "the hidden file is listed"
[ -z "$(point entry plain.md)" ] || fail "the type's pattern lets plain.md through"
shot open-start
typeline "sub dir"
wait_for "dir $win\\sub dir"
wait_for "filetext "
typeline ".."
wait_for "dir $win"
typeline "locked"
wait_for "windows 2"
sleep 0.3
shot open-unreadable
xdotool key Return
wait_for "windows 1"
wait_for "dir $win"
typeline "*.md"
sleep 0.5
[ -n "$(point entry "with blanks.md")" ] || fail "the typed pattern chose no type"
[ -z "$(point entry report.txt)" ] || fail "report.txt is still listed under *.md"
typeline "*.m?"
sleep 0.5
click entry "naïve résumé.md"
sleep 0.3
xdotool key plus             # a mask adds to the selection
wait_for "windows 2"
sleep 0.3
typeline "p*"
wait_for "windows 1"
xdotool keydown ctrl
click entry "with blanks.md"
xdotool keyup ctrl
wait_for 'filetext "naïve résumé.md" plain.md "with blanks.md"'
shot open-chosen
rm "$fix/plain.md"
click file
sleep 0.3
xdotool key Return
wait_for "windows 2"
sleep 0.3
shot open-missing
xdotool key Return

# Open, several names typed: quoted where they hold a blank; one without extension takes
# the type's.
wait_for "run typed"
wait_for "open 1"
sleep 0.5
typeline '"with blanks.md" report'

# Open, one name that does not exist: the question, then the name.
wait_for "run single"
wait_for "open 1"
sleep 0.5
typeline "$win\\deep\\a\\b\\c\\d\\e\\f\\g\\h\\"
wait_for "dir $win\\deep\\a\\b\\c\\d\\e\\f\\g\\h"
[ -n "$(point entry leaf.txt)" ] || fail "leaf.txt is not listed in the deep folder"
typeline "absent"
wait_for "windows 2"
sleep 0.3
shot single-missing
xdotool key Return

# Open from the folder odd: device names and a name on a drive that does not exist are
# refused with the selector's own message and the dialog stays; a relative name with ".."
# is returned, and its folder shown, in normal form.
wait_for "run refused"
wait_for "open 1"
wait_for "dir $win\\odd"
wait_for "focus file"
typeline "*.*"                # All files: the names below get no extension
wait_for "filetext "
refused CON "$win\\odd\\CON is not a valid file name." refused-device
refused nul "$win\\odd\\nul is not a valid file name."
refused 'CONIN$' "$win\\odd\\CONIN\$ is not a valid file name."
refused "..." "$win\\odd\\... is not a valid file name." refused-dots
refused "x:y.txt" "x:\\ does not exist." refused-drive
wait_for "focus file"
typeline "*.txt"              # the first type again, for the runs below
wait_for "filetext "
wait_for "focus file"
typeline "..\\big\\file.txt"

# Save as: through the folder link and back, then a name without extension that exists.
wait_for "run save"
wait_for "open 1"
wait_for "dir $win\\big"       # the folder of the name chosen before, in normal form
sleep 0.5
typeline "c:"
wait_for "dir C:\\"
typeline "$win\\"
wait_for "dir $win"
typeline "to deep"
wait_for "dir $win\\to deep"
[ -n "$(point entry c)" ] || fail "the folder link does not show its folder"
typeline ".."
wait_for "dir $win"
typeline "report"
wait_for "windows 2"
sleep 0.3
shot save-overwrite
xdotool key Return

# Save as: a device name (with the type's extension), a drive that does not exist and a
# folder that does not exist are refused; a relative name with ".." is returned in normal
# form.
wait_for "run saveother"
wait_for "open 1"
refused CON "$win\\CON.txt is not a valid file name."
refused "x:y.txt" "x:\\ does not exist."
refused "nowhere\\new.txt" "$win\\nowhere does not exist."
long=$(printf 'n%.0s' $(seq 1 252))   # with the type's extension: one over 255
refused "$long" "$win\\$long.txt is not a valid file name." refused-long 5
wait_for "focus file"
typeline "sub dir\\..\\fresh.txt"

# Open: a folder name with a final dot enters the folder; a file name with a final blank
# is the file, taken without a question.
wait_for "run trailing"
wait_for "open 1"
wait_for "dir $win"
wait_for "focus file"
typeline "sub dir."
wait_for "dir $win\\sub dir"
wait_for "focus file"
typeline "..\\report.txt "

# Select directory: a new folder, renamed in place, chosen.
wait_for "run dir"
wait_for "open 1"
sleep 0.5
xdotool key F7
wait_for "windows 2"
sleep 0.3
shot dir-new
xdotool type --delay 30 "new folder"
xdotool key Return
wait_folder "$fix/new folder" "no folder made"
wait_for "cursor new folder"
shot dir-made
wait_for "cursor new folder"
click entry deep
sleep 0.9
click entry "new folder"
sleep 0.9
click entry "new folder"
sleep 1.2
shot dir-rename
typeline "renamed dir"
wait_folder "$fix/renamed dir" "the folder was not renamed"
wait_for "cursor renamed dir"
shot dir-chosen
click ok

wait_for "run done"
for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"

expected="open:$win\\naïve résumé.md|$win\\plain.md|$win\\with blanks.md
typed:$win\\with blanks.md|$win\\report.txt
single:$win\\deep\\a\\b\\c\\d\\e\\f\\g\\h\\absent.txt
refused:$win\\big\\file.txt
save:$win\\report.txt
saveother:$win\\fresh.txt
trailing:$win\\report.txt
dir:$win\\renamed dir"
actual=$(cat "$out/results.txt" 2>/dev/null)
if [ "$actual" = "$expected" ]; then echo "ok: file selector input"; exit 0; fi
echo "FAIL: file selector input"
echo "  expected: $expected"
echo "  actual:   $actual"
exit 1
