#!/usr/bin/env bash
# End to end: the page's keys, the history keys and a Quit that asks, on
# the real program and engine, with a stand-in page that reports what it
# sees (fixtures/keys.js).
# - The five Edit keys (and Select All) reach the page first. Left to the
#   engine and the menu, each action runs once: one paste, one undo. Kept
#   by the page (preventDefault), none runs.
# - Ctrl+Q, Ctrl+W and F11 still work when the page keeps every key, and
#   the page never sees them.
# - F5 reloads unless the page keeps it; Shift+Ctrl+R is the page's.
# - Alt+Left, Alt+Right and the mouse's buttons 8 and 9 move through the
#   history; the loading screen is never in it.
# - Quit with an armed beforeunload: the program runs on and the engine's
#   leave/stay dialog shows; Stay keeps it running, Leave ends it with
#   status 0 and the window state written. SIGTERM does not ask.
#   keys_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
log=$e2e_home/server.log
state_file=$XDG_CONFIG_HOME/to.zarn.desktop/.window-state.json
# The debug log names every load, and Quit's question to the page.
export G_MESSAGES_DEBUG=zarn
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" || exit 1

# value_is <text>: the field's last reported text.
value_is() { [[ "$(last_report value)" == *"&text=$1 "* ]]; }
wait_for_value() { wait_until 50 value_is "$1"; }
# saw_key <key> <ctrl> <shift> <kept>: the page reported that keydown.
saw_key() { grep -q "event=key&page=[^&]*&key=$1&ctrl=$2&shift=$3&alt=false&kept=$4 " "$log"; }
# saw_keys <kept> <key>...: the page reported each as Ctrl+key (a capital
# letter: with Shift as well).
saw_keys() {
  local kept=$1 k; shift
  for k in "$@"; do
    if [[ $k == [A-Z] ]]; then saw_key "$k" true true "$kept" || return 1
    else saw_key "$k" true false "$kept" || return 1; fi
  done
}
keeping_keys() { [[ "$(last_report keeping)" == *"on=$1 "* ]]; }
not() { ! "$@"; }
# shown_on <path>: the last page shown, and how many times pages showed.
shown_on() { [[ "$(last_report shown)" == *"&page=$1&"* ]]; }
shown_count() { reports shown; }
# step_to <path> <description> <command...>: the command shows the page at
# <path>, one more page shown than before.
step_to() {
  local path=$1 what=$2 before
  shift 2
  before=$(shown_count)
  "$@"
  check "$what" wait_until 50 shown_anew_on "$path" "$before"
}
shown_anew_on() { (($(shown_count) > $2)) && shown_on "$1"; }
click_button() { xdotool mousemove --window "$window" 600 400 click "$1"; }
# Types into the focused window like a user, one key a time.
type_text() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool type --delay 60 "$1"
}
# A key, then time for the page's report and for any menu action.
press() {
  press_keys "$window" "$@"
  sleep 0.4
}
visible_zarn() { [[ -n $(xdotool search --onlyvisible --name '^Zarn$' 2>/dev/null) ]]; }
fullscreen() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
# What OCR reads in the window now.
window_text() {
  import -window "$window" "$e2e_home/window.png" 2>/dev/null &&
    tesseract "$e2e_home/window.png" - 2>/dev/null | tr '\n' ' '
}
shows_leave_dialog() { local text; text=$(window_text); [[ $text == *Leave* && $text == *Stay* ]]; }
state_parses() { python3 -c 'import json,sys; json.load(open(sys.argv[1]))["main"]' "$state_file" 2>/dev/null; }

# ---- Run 1: the Edit keys, left to the engine and the menu -------------------
start_program
check "run 1: the hosted page is shown" wait_for_report shown
type_text abc
check "typing reaches the field" wait_for_value abc
press ctrl+a
press ctrl+c
press End
press ctrl+v
check "Ctrl+V: one paste" wait_for_value abcabc
sleep 0.5
check "... and no second one ($(last_report value))" value_is abcabc
check "the page saw Ctrl+A, Ctrl+C and Ctrl+V first" saw_keys false a c v
press ctrl+z
check "Ctrl+Z: one undo, the paste only" wait_for_value abc
sleep 0.5
check "... not the typing as well ($(last_report value))" value_is abc
press ctrl+shift+z
check "Shift+Ctrl+Z: one redo" wait_for_value abcabc
check "the page saw Ctrl+Z and Shift+Ctrl+Z first" saw_keys false z Z
press ctrl+a
press ctrl+x
check "Ctrl+A, Ctrl+X: the text is cut" wait_for_value ""
press ctrl+v
check "Ctrl+V: the cut text comes back once" wait_for_value abcabc
check "the page saw Ctrl+X first" saw_keys false x

# ---- The page keeps every key ------------------------------------------------
press F2
check "the page keeps every key now" wait_for_report keeping
values_before=$(reports value)
for k in ctrl+a ctrl+x ctrl+v ctrl+z ctrl+shift+z ctrl+c; do press "$k"; done
press BackSpace
check "kept: the page saw each key, marked kept" saw_keys true a x v z Z c
check "kept: no menu action ran, the field never changed ($(last_report value))" \
  test "$(reports value)" -eq "$values_before"
shown_before=$(shown_count)
press F5
sleep 1
check "kept: F5 reached the page" saw_key F5 false false true
check "kept: ... and did not reload" test "$(shown_count)" -eq "$shown_before"
press F11
check "kept: F11 still enters full screen" wait_until 30 fullscreen
press F11
check "kept: F11 again leaves it" wait_until 30 not fullscreen
press ctrl+w
check "kept: Ctrl+W still hides the window" wait_until 50 not visible_zarn
check "kept: ... and the program runs on" kill -0 "$app"
timeout 10 "$program" >/dev/null 2>&1
check "kept: a second launch brings the window back" wait_for_window
check "kept: the page never saw F11, Ctrl+W or Ctrl+Q" not grep -qE 'event=key&[^ ]*key=(F11|w|q)&' "$log"
press F2
check "the page leaves the keys again" wait_until 30 keeping_keys false
shown_before=$(shown_count)
press F5
check "F5 left by the page reloads it" wait_for_report shown $((shown_before + 1))
shown_before=$(shown_count)
press ctrl+shift+r
sleep 1
check "Shift+Ctrl+R reaches the page" saw_keys false R
check "... and is left to it: no reload" test "$(shown_count)" -eq "$shown_before"
press F2
check "the reloaded page keeps every key" wait_until 30 keeping_keys true
press ctrl+q
wait_for_exit "$app" 100
check "kept: Ctrl+Q still quits, status 0 (got $exit_status)" test "$exit_status" = 0
check "kept: the state file is written" state_parses
app=""

# ---- Run 2: back and forward -------------------------------------------------
: >"$log"
start_program
check "run 2: the first page is shown" wait_for_report shown
step_to %2Fsecond.html "F4: the second page" press F4
step_to %2F "Alt+Left: back to the first page" press alt+Left
step_to %2Fsecond.html "Alt+Right: forward to the second" press alt+Right
step_to %2F "button 8: back to the first" click_button 8
step_to %2Fsecond.html "button 9: forward to the second" click_button 9
step_to %2F "Alt+Left: the first page again" press alt+Left
shown_before=$(shown_count)
press alt+Left
click_button 8
sleep 1
check "back from the first page goes nowhere" test "$(shown_count)" -eq "$shown_before"
check "... the loading screen was loaded once, and never from the history" \
  test "$(grep -c 'load committed: zarn://localhost/index.html' "$out")" -eq 1
press x
check "... and the first page still has the keys" wait_until 30 grep -q 'event=key&page=%2F&key=x&' "$log"
check "the page saw no Alt+arrow" not grep -q 'key=Arrow' "$log"
stop_program

# ---- Run 3: Quit asks when the page asks ---------------------------------------
: >"$log"
start_program
check "run 3: the page is shown" wait_for_report shown
type_text draft
check "a comment is being written" wait_for_value draft
press F3
check "the page arms beforeunload" wait_for_report armed
press ctrl+q
check "Ctrl+Q: the engine's leave/stay dialog shows" wait_until 50 shows_leave_dialog
import -window root "$e2e_home/leave-dialog.png"
check "... and the program runs on" kill -0 "$app"
press Escape
check "Stay: the dialog goes" wait_until 50 not shows_leave_dialog
sleep 1
check "Stay: the program runs on" kill -0 "$app"
check "Stay: the page's answer was stay" grep -q "the page's answer: stay" "$out"
check "Stay: the page keeps its text" value_is draft
press ctrl+q
check "Ctrl+Q again: the dialog again" wait_until 50 shows_leave_dialog
press Return
wait_for_exit "$app" 100
check "Leave: the program ends with status 0 (got $exit_status)" test "$exit_status" = 0
check "Leave: the state file is written" state_parses
app=""

# ---- Run 4: SIGTERM does not ask -------------------------------------------------
: >"$log"
rm -f "$state_file"
start_program
check "run 4: the page is shown" wait_for_report shown
type_text draft
check "run 4: a comment is being written" wait_for_value draft
press F3
check "run 4: the page arms beforeunload" wait_for_report armed
kill -TERM "$app"
wait_for_exit "$app" 30
check "SIGTERM with beforeunload armed exits 0 at once (got $exit_status)" test "$exit_status" = 0
check "SIGTERM: the state file is written" state_parses
app=""

if ((failures > 0)); then
  for f in "$e2e_home"/run*.err; do echo "--- $f"; cat "$f"; done
  for f in "$e2e_home"/run*.out; do echo "--- $f"; grep -v '^$' "$f" | tail -n 40; done
  echo "--- server log"; cat "$log"
  exit 1
fi
echo "all keys checks passed"
