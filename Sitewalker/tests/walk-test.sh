#!/bin/sh
# The walker end to end, as its user meets it, on the test's own X server: nginx serves a
# generated site on loopback over http and https (a test root through SSL_CERT_FILE), with
# gzip and chunked bodies, redirects, 404s, a refused port and a slow page. xdotool cancels
# the seed prompt once (the program ends with 0 and opens no window), then types the seed
# and presses Enter; when the walk is exhausted the tables must equal those of walkcheck.py's
# own breadth-first walk. A click shows a path, double clicks copy a URL to the clipboard
# and hand it to the browser (the prefix's recorder) while the window keeps the keyboard
# (Down moves the selection after the first, Alt+F4 closes the window after the second), and
# the log holds no cookie value and was rotated at its size limit. walk-test.sh EXE SCREENSHOT.
exe=$(realpath "$1")
shot=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
dir=$(mktemp -d "${TMPDIR:-/tmp}/qel-walk.XXXXXX") || exit 1
nginx=
pid=
quiet=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$quiet" ] && kill "$quiet" 2>/dev/null
  [ -n "$nginx" ] && kill "$nginx" 2>/dev/null && wait "$nginx" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Four free loopback ports: http, https, one where nothing listens and one whose server
# accepts and never answers.
set -- $(python3 -c '
import socket
s = [socket.socket() for _ in range(4)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
http=$1 https=$2 refused=$3 silent=$4
base=http://127.0.0.1:$http
seed=$base/

cd "$dir" || exit 1
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca.key -out ca.pem \
  -subj /CN=walker-test-root -days 2 -addext basicConstraints=critical,CA:TRUE \
  -addext keyUsage=critical,keyCertSign >/dev/null 2>&1 &&
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout leaf.key -out leaf.csr \
  -subj /CN=127.0.0.1 >/dev/null 2>&1 &&
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >leaf.ext &&
openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out leaf.pem -days 2 \
  -extfile leaf.ext >/dev/null 2>&1 || fail "no certificates"
python3 "$here/../site/makesite.py" site/html 150 "$base" "https://127.0.0.1:$https" \
  --refused "http://127.0.0.1:$refused" --slow || fail "no site"
"$here/../site/serve" site "$http" "$https" "$dir/leaf.pem" "$dir/leaf.key" cookie >nginx.log 2>&1 &
nginx=$!
for i in $(seq 1 100); do
  ss -Htln "sport = :$https" | grep -q . && break
  sleep 0.1
done

cp "$exe" Sitewalker.exe
winedir=$(winepath -w "$dir" 2>/dev/null)
printf 'Sitewalker_Seed=http://127.0.0.1:%s/\r\nSitewalker_TableDump=%s\\tables.txt\r\nSitewalker_LogSizeLimit=100000\r\n' \
  "$refused" "$winedir" >q.ini
export SSL_CERT_FILE="$winedir\\ca.pem"
recorder=${QEL_CACHE:-/var/cache/qel}/wine/drive_c/qel/opened-urls.txt

start() {
  "$tools/wine-run" "$dir/Sitewalker.exe" &
  pid=$!
  # A search ends at an X error when a window it looks at vanishes meanwhile (Wine makes and
  # drops windows while it starts): search again until the prompt shows or a minute passes.
  prompt=
  for i in $(seq 1 120); do
    prompt=$(xdotool search --onlyvisible --name '^Trailscout$' 2>/dev/null | head -n 1)
    [ -n "$prompt" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  [ -n "$prompt" ] || fail "no seed prompt"
  xdotool windowactivate --sync "$prompt" >/dev/null 2>&1 || xdotool windowfocus --sync "$prompt"
  sleep 0.5
}
finish() { # waits for the program's end; its exit code must be 0
  for i in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "still running after $1"
  wait "$pid"
  rc=$?
  pid=
  [ "$rc" = 0 ] || fail "exit code $rc after $1"
}
dumped() { # waits until the tables were written with a change count other than $1
  for i in $(seq 1 ${2:-100}); do
    c=$(sed -n 's/^changes\t//p' tables.txt 2>/dev/null)
    [ -n "$c" ] && [ "$c" != "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "ended while walking"
    sleep 0.1
  done
  fail "${3:-no table dump}"
}
field() { sed -n "s/^$1\t//p" tables.txt; }

# Cancelled: code 0, no window, nothing fetched.
start
xdotool key Escape
finish "cancel"
[ -f tables.txt ] && fail "the walk ran after cancel"
[ -z "$(xdotool search --name '^Sitewalker$' 2>/dev/null)" ] || fail "window opened after cancel"

# The walk.
start
xdotool key End
for i in $(seq 1 40); do xdotool key BackSpace; done
xdotool type --delay 20 "$seed"
xdotool key Return
dumped "" 3000
python3 "$here/walkcheck.py" tables.txt "$seed" "$dir/ca.pem" || fail "tables differ from the walk"
import -window root "$shot" 2>/dev/null

# Wine keeps unmapped X windows of the same name, and one found may be gone by the time it is
# asked: take a visible one whose geometry can be read.
window= geometry=
for i in $(seq 1 50); do
  window=$(xdotool search --onlyvisible --name 'URLs found$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) && break
  window=
  sleep 0.2
done
[ -n "$window" ] || fail "no walker window"
eval "$geometry"
# Places in the window scale with it (the layout zoom); 34 pixels below a table's top is
# in its first or second row.
row_x=$((X + WIDTH * 420 / 680))
finished_y=$((Y + HEIGHT * 4 / 508 + 34))
path_y=$((Y + HEIGHT * 332 / 508 + 34))

# A click on a finished row shows its path.
c=$(field changes)
xdotool mousemove "$row_x" "$finished_y" click 1
dumped "$c"
python3 - tables.txt <<'PY' || fail "path"
import sys
rows, urls, path, cursor = [], {}, [], None
for line in open(sys.argv[1], encoding="utf-8").read().split("\n"):
    t = line.split("\t")
    if t[0] == "finished": rows.append((t[1], int(t[3])))
    elif t[0] == "url": urls[int(t[1])] = (t[2], int(t[3]))
    elif t[0] == "path": path.append(t[1])
    elif t[0] == "cursor": cursor = int(t[1])
assert cursor is not None and cursor >= 0, "no cursor"
n, chain = rows[cursor][1], []
while True:
    chain.insert(0, urls[n][0])
    if n == 0: break
    n = urls[n][1]
assert path == chain, (path, chain)
PY
cursor=$(field cursor | cut -f1)
selected=$(grep '^finished' tables.txt | sed -n "$((cursor + 1))p" | cut -f2)

# Double clicks: the URL goes to the clipboard and to the browser.
recorded() { tr -d "\r" <"$recorder" 2>/dev/null | grep -cxF "$1"; }
opened() { # waits until the recorder has the URL more than $2 times
  for i in $(seq 1 100); do
    [ "$(recorded "$1")" -gt "${2:-0}" ] && return 0
    sleep 0.1
  done
  return 1
}
clear_clipboard() { printf none | xclip -selection clipboard; }
before=$(recorded "$selected")
clear_clipboard
xdotool mousemove "$row_x" "$finished_y" click --repeat 2 --delay 80 1
sleep 1
[ "$(xclip -o -selection clipboard 2>/dev/null)" = "$selected" ] || fail "clipboard: $(xclip -o -selection clipboard) instead of $selected"
opened "$selected" "$before" || fail "$selected not opened"
# The keyboard is still the window's: Down selects the next finished row.
c=$(field changes)
xdotool key Down
dumped "$c" 100 "Down after the double click changed nothing"
[ "$(field cursor | cut -f1)" = $((cursor + 1)) ] || fail "Down after the double click: cursor $(field cursor)"
# The same place in path is the same row: the seed, or the row after it.
[ "$(field path | head -n 1)" = "$seed" ] || fail "the path does not start with the seed"
expected=$(field path | sed -n "$((cursor + 1))p")
[ -n "$expected" ] || fail "no path row $cursor"
before=$(recorded "$expected")
clear_clipboard
xdotool mousemove "$row_x" "$path_y" click --repeat 2 --delay 80 1
sleep 1
[ "$(xclip -o -selection clipboard 2>/dev/null)" = "$expected" ] || fail "clipboard after the path: $(xclip -o -selection clipboard) instead of $expected"
opened "$expected" "$before" || fail "$expected not opened"

# Closing the window ends the program: Alt+F4 reaches it after the double click.
xdotool key alt+F4
finish "Alt+F4 after the double click"

# The log: rotated at its limit, no cookie value in either copy.
[ -f Sitewalker.log ] && [ -f Sitewalker.log.1 ] || fail "the log was not rotated"
for f in Sitewalker.log Sitewalker.log.1; do
  [ "$(stat -c %s "$f")" -le 101000 ] || fail "$f is larger than its limit"
  grep -q cookievalue "$f" && fail "$f holds a cookie value"
done
grep -q '<redacted>' Sitewalker.log Sitewalker.log.1 || fail "no redacted cookie in the log"
# Closing the window while 60 requests wait on a server that never answers ends the
# program within seconds, not at the requests' time-out.
python3 -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(128)
held = []
while True:
    held.append(s.accept()[0])' "$silent" &
quiet=$!
for i in $(seq 1 80); do printf '<a href="http://127.0.0.1:%s/s%d">s</a>\n' "$silent" "$i"; done >site/html/silent.html
start
xdotool key End
for i in $(seq 1 40); do xdotool key BackSpace; done
xdotool type --delay 20 "$base/silent.html"
xdotool key Return
waiting=0
for i in $(seq 1 300); do
  waiting=$(ss -Htn state established "( sport = :$silent )" | wc -l)
  [ "$waiting" -ge 60 ] && break
  sleep 0.1
done
[ "$waiting" -ge 60 ] || fail "only $waiting requests wait on the silent server"
window=
for i in $(seq 1 50); do
  window=$(xdotool search --onlyvisible --name 'URLs found$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no walker window over the silent server"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
sleep 0.5
closed=$(date +%s%N)
xdotool key alt+F4
for i in $(seq 1 400); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
ms=$((($(date +%s%N) - closed) / 1000000))
kill -0 "$pid" 2>/dev/null && fail "still running ${ms} ms after Alt+F4 with 60 requests waiting"
wait "$pid"
rc=$?
pid=
[ "$rc" = 0 ] || fail "exit code $rc after Alt+F4 with 60 requests waiting"
[ "$ms" -le 10000 ] || fail "ended only ${ms} ms after Alt+F4 with 60 requests waiting"
left=$(ss -Htn state established "( sport = :$silent )" | wc -l)
[ "$left" = 0 ] || fail "$left connections stay after the program ended"
echo "closed with 60 requests waiting: the program ended ${ms} ms after Alt+F4"
echo "walk, path, clipboard, browser and log as expected"
