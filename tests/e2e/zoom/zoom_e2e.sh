#!/usr/bin/env bash
# End to end: the reader's zoom on the real program and engine.
# - Ctrl+plus twice zooms the hosted page to 125% (its viewport narrows in
#   CSS pixels) and the level is written; the page sees neither key.
# - Ctrl with the wheel zooms one step per notch; the page sees no wheel.
# - The next run gives the web view the level before its first page loads,
#   and the hosted page's script finds it already applied.
# - Ctrl+0 goes back to 100%.
# - A corrupt zoom-state file: the program starts at 100% and leaves the
#   file alone until the level changes.
#   zoom_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
log=$e2e_home/server.log
zoom_file=$XDG_CONFIG_HOME/to.zarn.desktop/.zoom-state.json

# The debug log names every zoom level given to the view and every load.
export G_MESSAGES_DEBUG=zarn
# Each run's reports start from an empty stand-in log.
start_run() {
  : >"$log"
  start_program
}
# The viewport width in CSS pixels of the last report of <event>.
width_of() { last_report "$1" | sed -n 's/.*[?&]width=\([0-9]*\).*/\1/p'; }
# zoomed_by <event> <level>: that report's width is the 100% width divided
# by the level, give or take a pixel of rounding.
zoomed_by() {
  local width
  width=$(width_of "$1")
  [[ -n "$width" ]] && python3 -c "import sys; sys.exit(abs($width * $2 - $full_width) > 2 * $2)"
}
wait_for_resize_to() { wait_until 100 zoomed_by resize "$1"; }
file_says() { [[ "$(tr -d ' \n' <"$zoom_file" 2>/dev/null)" == "{\"main\":$1}" ]]; }
# Ctrl with the wheel turned <button> (4: away from the user, 5: towards)
# over the middle of the window.
ctrl_wheel() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool mousemove --window "$window" 400 300 keydown ctrl click "$1" keyup ctrl
}

start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" || exit 1

# ---- First run: keys and wheel ----------------------------------------------
start_run
check "run 1: the hosted page loaded" wait_for_report first
full_width=$(width_of first)
check "run 1: ... at 100% ($(last_report first))" test -n "$full_width"
check "run 1: no zoom-state file yet" test ! -e "$zoom_file"

press_keys "$window" ctrl+plus
press_keys "$window" ctrl+plus
check "keys: the page is at 125%" wait_for_resize_to 1.25
check "keys: the level is written" wait_until 50 file_says 1.25
# A key the program leaves alone reaches the page; the zoom keys did not.
press_keys "$window" ctrl+b
check "keys: other keys still reach the page" wait_for_report key
check "keys: the page saw no zoom key ($(grep 'event=key' "$log" | tr '\n' ' '))" \
  test "$(grep 'event=key' "$log" | grep -vc 'key=b&')" -eq 0

ctrl_wheel 4
check "wheel: one notch away zooms in one step, to 150%" wait_for_resize_to 1.5
ctrl_wheel 5
ctrl_wheel 5
check "wheel: two notches back, to 110%" wait_for_resize_to 1.1
ctrl_wheel 4
check "wheel: ... and one away again, to 125%" wait_for_resize_to 1.25
check "wheel: the page saw no Ctrl+wheel" test "$(reports ctrl-wheel)" -eq 0
check "wheel: the level is written" wait_until 50 file_says 1.25
stop_program

# ---- Second run: the level kept, before the first page ----------------------
start_run
check "run 2: the hosted page loaded" wait_for_report first
check "run 2: its script found it at 125% already ($(last_report first))" zoomed_by first 1.25
first_zoom=$(grep -n 'zoom level 1.25' "$out" | head -n1 | cut -d: -f1)
first_load=$(grep -n 'load committed' "$out" | head -n1 | cut -d: -f1)
check "run 2: the view had the level before the loading screen committed (lines $first_zoom, $first_load)" \
  test -n "$first_zoom" -a -n "$first_load" -a "${first_zoom:-0}" -lt "${first_load:-0}"
press_keys "$window" ctrl+0
check "reset: Ctrl+0 brings back 100%" wait_for_resize_to 1
check "reset: the level is written" wait_until 50 file_says 1.0
stop_program

# ---- A corrupt file -----------------------------------------------------------
printf '{"main": 1.25' >"$zoom_file"
start_run
check "corrupt: the hosted page loaded" wait_for_report first
check "corrupt: ... at 100% ($(last_report first))" zoomed_by first 1
check "corrupt: the program gave the view no level" bash -c "! grep -q 'zoom level' '$out'"
check "corrupt: the file is left alone" test "$(cat "$zoom_file")" = '{"main": 1.25'
press_keys "$window" ctrl+minus
check "corrupt: Ctrl+minus zooms out to 90%" wait_for_resize_to 0.9
check "corrupt: the next change replaces the file" wait_until 50 file_says 0.9
stop_program
check "the program ended cleanly (status $exit_status)" test "$exit_status" = 0

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
