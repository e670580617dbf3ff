#!/usr/bin/env bash
# End to end: the real program follows the desktop's colour scheme from the
# settings portal on the session bus (a stand-in portal here, see
# tests/support/settings_portal.py), at start and live, and the hosted page's
# `prefers-color-scheme` with it; the window's theme and its theme-changed
# event agree. Without a portal nothing changes.
#   appearance_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/e2e_lib.sh"

begin_e2e
log=$e2e_home/server.log
control=$e2e_home/color-scheme
portal=""

export G_MESSAGES_DEBUG=zarn
# Each run's reports start from an empty stand-in log.
start_run() {
  : >"$log"
  start_program
}
# start_portal <scheme> [--without-read-one]
start_portal() {
  echo "$1" >"$control"
  portal_out=$e2e_home/portal$run.out
  "$here/../../support/settings_portal.py" --control "$control" --lifetime 300 "${@:2}" >"$portal_out" 2>&1 &
  portal=$!
  track "$portal"
  wait_until 100 grep -q '^ready' "$portal_out" || { echo "FAILED: the stand-in portal did not start"; cat "$portal_out"; exit 1; }
}
stop_portal() {
  end_tracked "$portal"
  portal=""
}
# switch_portal <scheme>: the user switches; the portal signals the change.
switch_portal() {
  echo "$1" >"$control"
  kill -USR1 "$portal"
}

# What the page reported last: "true" or "false" for the colour scheme,
# "light" or "dark" for the window's theme.
last_value() { grep "GET /report?event=$1&" "$log" 2>/dev/null | tail -n1 | sed -E "s/.*[?&]$2=([a-z]+).*/\1/"; }
page_dark_is() { [[ "$(last_value scheme dark)" == "$1" ]]; }
theme_is() { [[ "$(last_value theme theme)" == "$1" ]]; }
theme_changes() { grep -c "GET /report?event=theme&theme=[a-z]*&when=change" "$log" 2>/dev/null; }
# theme_changes_are <n>: n changes announced since the start's were counted.
theme_changes_are() { [[ "$(theme_changes)" == "$((start_changes + $1))" ]]; }
logged() { grep -q "$1" "$out"; }

# Bounds, not timings: a change usually reaches the page within a second,
# but a loaded machine gets five.
change_bound=50

start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" || exit 1

# ---- A portal that prefers dark at start, then switches both ways ------------
start_portal 1
start_run
check "start: the page loaded" wait_until 200 grep -q "GET /report?event=scheme&" "$log"
check "start: the page prefers dark" wait_until "$change_bound" page_dark_is true
check "start: the window's theme is dark" wait_until "$change_bound" theme_is dark
check "start: the portal was read with ReadOne" grep -q "call ReadOne org.freedesktop.appearance color-scheme" "$portal_out"
check "start: the read was logged" logged "colour scheme: read (<uint32 1>,): prefer dark"

# A portal slower than the first page would have announced one change.
start_changes=$(theme_changes)
switch_portal 2
check "to light: the page follows" wait_until "$change_bound" page_dark_is false
check "to light: the window announced its light theme" wait_until "$change_bound" theme_is light
check "to light: ... once" wait_until "$change_bound" theme_changes_are 1
check "to light: the change was logged" logged "colour scheme: changed to .* prefer light"

switch_portal 1
check "to dark: the page follows" wait_until "$change_bound" page_dark_is true
check "to dark: the window announced its dark theme" wait_until "$change_bound" theme_is dark
check "to dark: ... once" wait_until "$change_bound" theme_changes_are 2

# No preference gives the toolkit's own choice back: light under Xvfb.
switch_portal 0
check "no preference: the page is back to the toolkit's light" wait_until "$change_bound" page_dark_is false
check "no preference: the window announced its light theme, once" wait_until "$change_bound" theme_changes_are 3
check "no preference: ... light" theme_is light
check "the page loaded once" test "$(grep -c 'GET / ' "$log")" -eq 1
stop_program
stop_portal

# ---- A portal from before ReadOne: the older Read ----------------------------
start_portal 1 --without-read-one
start_run
check "older portal: the page prefers dark" wait_until 200 page_dark_is true
check "older portal: asked with Read" grep -q "call Read org.freedesktop.appearance color-scheme" "$portal_out"
check "older portal: the fallback was logged" logged "the portal has no ReadOne"
stop_program
stop_portal

# ---- No portal on the bus: nothing changes -----------------------------------
start_run
check "no portal: the page loaded" wait_until 200 grep -q "GET /report?event=scheme&" "$log"
check "no portal: the read failed quietly" wait_until "$change_bound" logged "colour scheme: no portal setting"
check "no portal: the page keeps the toolkit's light" page_dark_is false
check "no portal: the window's theme is light" wait_until "$change_bound" theme_is light
check "no portal: the setting was never touched" bash -c "! grep -q 'gtk-application-prefer-dark-theme set' '$out'"
stop_program

# ---- The mark on the program's own pages in dark mode ------------------------
# The offline page shows the loading screen's mark and stays, so a
# screenshot can find it: in dark mode the mark's tile is the only pure
# black in the window (about a thousand pixels) and its three dots the only
# pure white; in light mode only the dots are black.
stop_hosted_server
shot=$e2e_home/mark.png
pixels_of() { convert "$shot" -format %c histogram:info:- | awk -v c=" #$1 " 'index($0, c) { sub(":", "", $1); n = $1 } END { print n + 0 }'; }
mark_is_dark() {
  import -window "$window" "$shot" 2>/dev/null || return 1
  black=$(pixels_of 000000) white=$(pixels_of FFFFFF)
  ((black > 500 && white < 200))
}
mark_is_light() {
  import -window "$window" "$shot" 2>/dev/null || return 1
  black=$(pixels_of 000000)
  ((black < 200))
}
start_portal 1
start_run
check "mark: the offline page shows" wait_until 200 logged "load committed: zarn://localhost/offline.html"
check "mark: dark tile, light dots in dark mode" wait_until "$change_bound" mark_is_dark
echo "note: dark mode: $black pure black, $white pure white pixels"
switch_portal 2
check "mark: back to its light tile in light mode" wait_until "$change_bound" mark_is_light
echo "note: light mode: $black pure black pixels"
stop_program
stop_portal

if ((failures > 0)); then
  for file in "$e2e_home"/run*.out "$e2e_home"/run*.err "$e2e_home"/portal*.out "$log"; do
    echo "--- $file"; grep -v '^$' "$file" | tail -n 40
  done
  exit 1
fi
