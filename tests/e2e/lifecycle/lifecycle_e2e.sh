#!/usr/bin/env bash
# End to end: the window's life across runs, with the real program on a
# local HTTPS stand-in for the hosted application. It reaches the hosted
# application and Back stays there; a moved and resized window is closed
# (hidden, state saved, still running), brought back by a second launch,
# quit with Ctrl+Q, and comes back where it was; F11 toggles full screen
# and Ctrl+F is left to the page; cookies and local storage
# survive Quit, SIGTERM and close-then-SIGTERM; a corrupt state file is
# ignored and replaced; a maximized window comes back maximized.
#   lifecycle_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
log=$e2e_home/server.log
state_file=$XDG_CONFIG_HOME/to.zarn.desktop/.window-state.json
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" || exit 1

geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
state_says() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["main"]; sys.exit(0 if str(r[sys.argv[2]]).lower()==sys.argv[3] else 1)' "$state_file" "$1" "$2" 2>/dev/null; }
state_parses() { python3 -c 'import json,sys; json.load(open(sys.argv[1]))["main"]' "$state_file" 2>/dev/null; }
no_warnings() { ! grep -Eq 'CRITICAL|WARNING|invalid unclassed' "$e2e_home/run$run.err"; }

# ---- Run 1: first start, move, resize, close, re-open, quit ----------------
start_program
check "run 1: the hosted application loaded" wait_for_report loaded 1
check "run 1: Back stays on the hosted application" wait_for_report after-back 1
check "run 1: ... at its address ($(last_report after-back))" \
  grep -q "after-back&href=https%3A%2F%2Flocalhost%3A$port%2F " <<<"$(last_report after-back)"
xdotool windowmove --sync "$window" 211 143
xdotool windowsize --sync "$window" 1000 640
sleep 0.5
moved=$(geometry "$window")
echo "moved and resized to: $moved"

wmctrl -i -c "$window"
check "run 1: closing hides the window" wait_until 50 bash -c '[[ -z $(xdotool search --onlyvisible --name "^Zarn$") ]]'
check "run 1: the program still runs after the close" kill -0 "$app"
check "run 1: the close wrote the state file, visible true" wait_until 30 state_says visible true

timeout 10 "$program" >/dev/null 2>"$e2e_home/second.err"
second=$?
check "run 1: a second launch hands over and exits 0 (got $second)" test "$second" -eq 0
check "run 1: the second launch brought the window back" wait_for_window
check "run 1: ... with the keyboard focus" wait_until 30 bash -c "[[ \$(xdotool getwindowfocus) == $window ]]"
now=$(geometry "$window")
check "run 1: ... at the same place and size ($now)" test "$now" = "$moved"
check "run 1: ... with the page it had, not loaded again" test "$(grep -c 'GET / ' "$log")" -eq 1

cp "$state_file" "$e2e_home/state-after-close.json"
press_keys "$window" ctrl+q
wait_for_exit "$app" 100
cp "$state_file" "$e2e_home/state-after-quit.json"
check "run 1: Ctrl+Q ends the program with status 0 (got $exit_status)" test "$exit_status" = 0
check "run 1: the state file says visible true" state_says visible true
check "run 1: no warnings on standard error" no_warnings
app=""

# ---- Run 2: the window comes back; SIGTERM right after the page stored -----
start_program
sleep 0.5  # the restored geometry reaches the server in the first frames
now=$(geometry "$window")
check "run 2: the window comes back at the same place and size ($now)" test "$now" = "$moved"
check "run 2: the page loaded" wait_for_report stored 2
check "run 2: the cookie and local storage from run 1 are there ($(last_report loaded))" \
  grep -q "cookie=1&storage=1&" <<<"$(last_report loaded)"
kill -TERM "$app"
wait_for_exit "$app" 100
check "run 2: SIGTERM ends the program with status 0 (got $exit_status)" test "$exit_status" = 0
check "run 2: the state file parses after SIGTERM" state_parses
check "run 2: no warnings on standard error" no_warnings
app=""

# ---- Run 3: what run 2 stored just before SIGTERM; Ctrl+W, then SIGTERM ---
start_program
check "run 3: the page loaded" wait_for_report stored 3
check "run 3: run 2's values survived SIGTERM ($(last_report loaded))" \
  grep -q "cookie=2&storage=2&" <<<"$(last_report loaded)"
press_keys "$window" ctrl+w
check "run 3: Ctrl+W hides the window" wait_until 50 bash -c '[[ -z $(xdotool search --onlyvisible --name "^Zarn$") ]]'
check "run 3: the program still runs" kill -0 "$app"
kill -TERM "$app"
wait_for_exit "$app" 100
check "run 3: SIGTERM with the window hidden exits 0 (got $exit_status)" test "$exit_status" = 0
check "run 3: the state file says visible false" state_says visible false
app=""

# ---- Run 4: close-then-SIGTERM lost nothing; a hidden record still shows ---
start_program
check "run 4: the window is shown although the record says hidden" test -n "$window"
check "run 4: the page loaded" wait_for_report stored 4
check "run 4: run 3's values survived ($(last_report loaded))" grep -q "cookie=3&storage=3&" <<<"$(last_report loaded)"
fullscreen() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
press_keys "$window" ctrl+f
sleep 0.5
check "run 4: Ctrl+F is left to the page: no full screen" bash -c '! xprop -id "$1" _NET_WM_STATE | grep -q FULLSCREEN' _ "$window"
press_keys "$window" F11
check "run 4: F11 enters full screen" wait_until 30 fullscreen
press_keys "$window" F11
check "run 4: F11 again leaves it" wait_until 30 bash -c '! xprop -id "$1" _NET_WM_STATE | grep -q FULLSCREEN' _ "$window"
press_keys "$window" ctrl+super+f
check "run 4: Ctrl+Super+F enters full screen" wait_until 30 fullscreen
press_keys "$window" ctrl+q
wait_for_exit "$app" 100
app=""

# ---- Run 5: a corrupt state file is ignored and replaced -------------------
printf '{"main": {"width": 10, "height": ' >"$state_file"
start_program
read -r _ _ width height <<<"$(geometry "$window")"
check "run 5: a corrupt file is ignored: the window has its defined width (got $width)" test "$width" -eq 1280
press_keys "$window" ctrl+q
wait_for_exit "$app" 100
check "run 5: Quit exits 0 (got $exit_status)" test "$exit_status" = 0
check "run 5: the corrupt file was replaced by a valid one" state_parses
app=""

# ---- Runs 6 and 7: a maximized window comes back maximized ---------------
maximized() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
start_program
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
check "run 6: the window maximizes" wait_until 30 maximized
press_keys "$window" ctrl+q
wait_for_exit "$app" 100
check "run 6: the state file says maximized" state_says maximized true
app=""
start_program
check "run 7: the window comes back maximized" wait_until 30 maximized
read -r _ _ width height <<<"$(geometry "$window")"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
check "run 7: un-maximized, it has its size from before ($width x $height before)" \
  wait_until 30 bash -c '[[ $(xwininfo -id "$1" | awk "/Width:/ {print \$2}") == 1280 ]]' _ "$window"
press_keys "$window" ctrl+q
wait_for_exit "$app" 100
app=""

if ((failures > 0)); then
  for f in "$e2e_home"/run*.err; do echo "--- $f"; cat "$f"; done
  echo "--- server log"; cat "$log"
  for f in "$e2e_home"/state-*.json "$state_file"; do echo "--- $f"; cat "$f"; echo; done
  exit 1
fi
echo "all lifecycle checks passed"
