#!/bin/sh
# The text value-entry prompt and the prompt dialogs as a user meets them: ValueEntryPromptChild
# opens one prompt per run, xdotool types into it and xclip reads and fills the clipboard on
# the same display. Each run's result file holds the prompt's answer and the caller's text.
child=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-prompt.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
failed=0

start() { # form, initial text, window name
  rm -f "$dir/result.txt" "$dir/keys.txt" "$dir/message.txt" "$dir/link.txt"
  "$here/tools/wine-run" "$child" "Z:$dir" "$1" "$2" &
  pid=$!
  timeout 60 xdotool search --sync --onlyvisible --name "$3" >/dev/null || { echo "no window for $1"; kill "$pid"; exit 1; }
  sleep 0.5
}
# Waits until a second window (the error report) is shown over the prompt.
await_report() {
  for i in $(seq 1 100); do
    xdotool search --onlyvisible --name "ValueEntryPromptChild" >/dev/null 2>&1 && { sleep 0.5; return 0; }
    sleep 0.1
  done
  echo "no error report"; return 1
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
clip_in() { printf '%s' "$1" | xclip -selection clipboard -i; sleep 0.3; }
clip_out() { sleep 0.5; xclip -selection clipboard -o 2>/dev/null; }

# Typing, undo and redo, Shift selection, Home/End, copy and paste (a pasted line break ends
# the insertion), then OK through Enter.
start plain "http://a.test/" Trailscout
xdotool key End
xdotool type --delay 40 "path"
xdotool key ctrl+z            # the last typed character goes
xdotool key ctrl+z            # and comes back
xdotool key Home shift+Right shift+Right shift+Right shift+Right ctrl+c
check "copy of the Shift selection" "http" "$(clip_out)"
xdotool key End
clip_in "$(printf 'Q\nignored')"
xdotool key ctrl+v
xdotool key shift+Home shift+Right shift+Right ctrl+c   # Shift+Home keeps the cursor's end
check "copy of a selection towards the start" "tp://a.test/pathQ" "$(clip_out)"
xdotool key Return
finish "edited text returned on OK" "$(printf '1\nhttp://a.test/pathQ')"

# Escape and Cancel leave the caller's text.
start plain "http://a.test/" Trailscout
xdotool type --delay 40 "zzz"
xdotool key Escape
finish "Escape returns false" "$(printf '0\nhttp://a.test/')"
start plain "http://a.test/" Trailscout
xdotool type --delay 40 "zzz"
xdotool key Tab Tab space     # editor, OK, Cancel
finish "Cancel returns false" "$(printf '0\nhttp://a.test/')"

# The limited form: the counter shows before the first key; a too-long text on OK is reported
# and the dialog stays until the text fits.
start limited "http://a.tst" Trailscout
xdotool key Return
await_report || failed=1
xdotool key Return            # closes the report
sleep 0.5
xdotool key End BackSpace BackSpace
xdotool key Return
finish "too long text kept until it fits" "$(printf '1\nhttp://a.t')"
check "length counter" "$(printf 'Seed URL (12/10)\nSeed URL (11/10)\nSeed URL (10/10)')" \
  "$(cut -d'|' -f1 "$dir/keys.txt" | uniq)"

# Not null: an empty text is reported (Escape closes the report), then typing makes it valid.
start notnull "" Trailscout
xdotool key Return
await_report || failed=1
xdotool key Escape
sleep 0.5
xdotool type --delay 40 "a"
xdotool key Return
finish "empty text reported under not-null" "$(printf '1\na')"

# The int prompt: a number out of range is reported with the range and the dialog stays.
start int "11" Trailscout
xdotool key Return
await_report || failed=1
xdotool key Return
sleep 0.5
xdotool key End BackSpace BackSpace
xdotool type "7"
xdotool key Return
finish "int out of range kept until it fits" "$(printf '1\n7')"

# The prompt dialogs: letter keys press the access keys, Escape the Cancel role, Enter the OK
# role; a worker thread's prompt runs on the GUI thread.
start yesnocancel "" ValueEntryPromptChild
xdotool type "n"
finish "No by its letter" "0"
start yesnocancel "" ValueEntryPromptChild
xdotool key Escape
finish "Cancel by Escape" "-1"
start okcancel-worker "" ValueEntryPromptChild
xdotool key Return
finish "OK by Enter from a worker thread" "1"
start okcancel-worker "" ValueEntryPromptChild
xdotool key Escape
finish "Cancel by Escape from a worker thread" "0"

# The message is rich text: a click on its link calls the prompt's link action (never a
# browser), the second paragraph stands below the first, and the dialog stays open.
start link "" Trailscout
for i in $(seq 1 50); do [ -s "$dir/message.txt" ] && break; sleep 0.1; done
read -r ml mt mr mb < "$dir/message.txt"
check "message shows two lines" "yes" "$([ $((mb - mt)) -ge 20 ] && echo yes || echo no)"
xdotool mousemove $((ml + 6)) $((mt + 5)) click 1
sleep 0.5
check "link reaches the link action" "https://a.test/help" "$(cat "$dir/link.txt" 2>/dev/null)"
xdotool key Return
finish "link prompt answers OK" "1"

exit $failed
