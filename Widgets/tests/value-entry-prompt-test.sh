#!/bin/sh
# The text value-entry prompt and the prompt dialogs as a user meets them: ValueEntryPromptChild
# opens one prompt per run, xdotool types into it and xclip reads and fills the clipboard on
# the same display. Each run's result file holds the prompt's answer and the caller's text.
# Keys are sent only once the program shows the focus where they must go: a key that reaches
# the display before the window holds the focus is lost.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-prompt.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
failed=0

# Waits (30 s at most) until the program's state has $1 windows shown and the focus on ctrl
# $3 of the window captioned $2, and the display shows that window (under the pointer, where
# the keys go).
await() {
  for i in $(seq 1 300); do
    if [ -f "$dir/state.sh" ]; then
      . "$dir/state.sh"
      [ "$windows" = "$1" ] && [ "$active" = "$2" ] && [ "$focus" = "$3" ] &&
        [ -n "$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null)" ] && return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: $form: no focus on $3 in $2 ($1 windows)"
  [ -f "$dir/state.sh" ] && sed 's/^/  state: /' "$dir/state.sh"
  failed=1
  return 1
}
start() { # form, initial text, caption, ctrl with the focus, windows shown (1)
  rm -f "$dir/result.txt" "$dir/keys.txt" "$dir/message.txt" "$dir/link.txt" "$dir/state.sh"
  form=$1 windows= active= owner= focus= gui=
  "$here/tools/wine-run" "$child" "Z:$dir" "$1" "$2" &
  pid=$!
  await "${5:-1}" "$3" "$4"
}
finish() { # name, expected result; a child that does not end within a minute fails
  for i in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { echo "FAIL: $1: the program did not end"; kill "$pid"; failed=1; }
  wait "$pid"
  actual=$(cat "$dir/result.txt" 2>/dev/null)
  if [ "$actual" = "$2" ]; then echo "ok: $1"; else
    echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $actual"; failed=1; fi
}
check() { # name, expected, actual
  if [ "$3" = "$2" ]; then echo "ok: $1"; else
    echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; failed=1; fi
}
# Puts $1 on the X clipboard and waits (10 s at most) until the program reads it there.
clip_in() {
  printf '%s' "$1" | xclip -selection clipboard -i
  touch "$dir/clip.want"
  for i in $(seq 1 100); do [ "$(cat "$dir/clip.txt" 2>/dev/null)" = "$1" ] && break; sleep 0.1; done
  rm -f "$dir/clip.want"
}
# Checks that the X clipboard comes to hold $2 (10 s at most).
check_clip() { # name, expected
  for i in $(seq 1 100); do
    actual=$(xclip -selection clipboard -o 2>/dev/null)
    [ "$actual" = "$2" ] && break
    sleep 0.1
  done
  check "$1" "$2" "$actual"
}
# Checks that file $2 comes to hold $3 (10 s at most).
check_file() { # name, file, expected
  for i in $(seq 1 100); do [ "$(cat "$2" 2>/dev/null)" = "$3" ] && break; sleep 0.1; done
  check "$1" "$3" "$(cat "$2" 2>/dev/null)"
}

# Typing, undo and redo, Shift selection, Home/End, copy and paste (a pasted line break ends
# the insertion), then OK through Enter.
start plain "http://a.test/" Trailscout text
xdotool key End
xdotool type --delay 40 "path"
xdotool key ctrl+z            # the last typed character goes
xdotool key ctrl+z            # and comes back
xdotool key Home shift+Right shift+Right shift+Right shift+Right ctrl+c
check_clip "copy of the Shift selection" "http"
xdotool key End
clip_in "$(printf 'Q\nignored')"
xdotool key ctrl+v
xdotool key shift+Home shift+Right shift+Right ctrl+c   # Shift+Home keeps the cursor's end
check_clip "copy of a selection towards the start" "tp://a.test/pathQ"
xdotool key Return
finish "edited text returned on OK" "$(printf '1\nhttp://a.test/pathQ')"

# Escape and Cancel leave the caller's text.
start plain "http://a.test/" Trailscout text
xdotool type --delay 40 "zzz"
xdotool key Escape
finish "Escape returns false" "$(printf '0\nhttp://a.test/')"
start plain "http://a.test/" Trailscout text
xdotool type --delay 40 "zzz"
xdotool key Tab Tab space     # editor, OK, Cancel
finish "Cancel returns false" "$(printf '0\nhttp://a.test/')"

# The limited form: the counter shows before the first key; a too-long text on OK is reported
# and the dialog stays until the text fits.
start limited "http://a.tst" Trailscout text
xdotool key Return
await 2 ValueEntryPromptChild ctrl
xdotool key Return            # closes the report
await 1 Trailscout text
xdotool key End BackSpace BackSpace
xdotool key Return
finish "too long text kept until it fits" "$(printf '1\nhttp://a.t')"
check "length counter" "$(printf 'Seed URL (12/10)\nSeed URL (11/10)\nSeed URL (10/10)')" \
  "$(cut -d'|' -f1 "$dir/keys.txt" | uniq)"

# Not null: an empty text is reported (Escape closes the report), then typing makes it valid.
start notnull "" Trailscout text
xdotool key Return
await 2 ValueEntryPromptChild ctrl
xdotool key Escape
await 1 Trailscout text
xdotool type --delay 40 "a"
xdotool key Return
finish "empty text reported under not-null" "$(printf '1\na')"

# The int prompt: a number out of range is reported with the range and the dialog stays.
start int "11" Trailscout number
xdotool key Return
await 2 ValueEntryPromptChild ctrl
xdotool key Return
await 1 Trailscout number
xdotool key End BackSpace BackSpace
xdotool type "7"
xdotool key Return
finish "int out of range kept until it fits" "$(printf '1\n7')"

# The prompt dialogs: letter keys press the access keys, Escape the Cancel role, Enter the OK
# role; a worker thread's prompt runs on the GUI thread, and so do its value-entry prompts.
start yesnocancel "" ValueEntryPromptChild ctrl
xdotool type "n"
finish "No by its letter" "0"
start yesnocancel "" ValueEntryPromptChild ctrl
xdotool key Escape
finish "Cancel by Escape" "-1"
# The program's window "Crawl" is open and active while the worker asks: the prompt is the GUI
# thread's window, over the program's window.
start okcancel-worker "" ValueEntryPromptChild ctrl 2
check "a worker thread's prompt is the GUI thread's window over the program's" "1 Crawl" "$gui $owner"
xdotool key Return
finish "OK by Enter from a worker thread" "1"
start okcancel-worker "" ValueEntryPromptChild ctrl 2
xdotool key Escape
finish "Cancel by Escape from a worker thread" "0"
start plain-worker "http://a.test/" Trailscout text 2
check "a worker thread's text prompt is the GUI thread's window over the program's" "1 Crawl" "$gui $owner"
xdotool key End
xdotool type --delay 40 "seed"
xdotool key Return
finish "text entered in a worker thread's prompt" "$(printf '1\nhttp://a.test/seed')"
start int-worker "3" Trailscout number 2
check "a worker thread's number prompt is the GUI thread's window over the program's" "1 Crawl" "$gui $owner"
xdotool key End BackSpace
xdotool type "9"
xdotool key Return
finish "number entered in a worker thread's prompt" "$(printf '1\n9')"

# The message is rich text: a click on its link calls the prompt's link action (never a
# browser), the second paragraph stands below the first, and the dialog stays open.
start link "" Trailscout ctrl
for i in $(seq 1 50); do [ -s "$dir/message.txt" ] && break; sleep 0.1; done
read -r ml mt mr mb < "$dir/message.txt"
check "message shows two lines" "yes" "$([ $((mb - mt)) -ge 20 ] && echo yes || echo no)"
xdotool mousemove $((ml + 6)) $((mt + 5)) click 1
check_file "link reaches the link action" "$dir/link.txt" "https://a.test/help"
await 1 Trailscout ctrl
xdotool key Return
finish "link prompt answers OK" "1"

exit $failed
