#!/usr/bin/env bash
# End to end: how the real program's window looks on the desktop. Every
# window carries the program's icon (the main window and the About dialog,
# whose logo is the same mark); in full screen the menu bar steps aside and
# the page has the whole screen, and it comes back on leaving, for the
# menu's toggle (F11) and for a page's element full screen alike.
#   looks_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
log=$e2e_home/server.log
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" || exit 1
start_program
check "the page loaded" wait_for_report size 1 300

# The page's latest report: its viewport height, the screen's, and 1 while
# an element is in full screen.
page_value() { last_report size | sed -E "s/.*[?&]$1=([0-9]+).*/\1/"; }
# page_fills <height> <element>: the page reported that viewport height
# with the element full screen (1) or not (0).
page_fills() { [[ "$(page_value height)" == "$1" && "$(page_value element)" == "$2" ]]; }
full_screen() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
client_height() { xwininfo -id "$window" | awk '/Height:/ {print $2}'; }

# ---- The icon ---------------------------------------------------------------
# The property holds the icon's width and height, then its pixels; xprop
# is told to print just the first two numbers.
icon_size() { xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0x$1\n' _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON=//p'; }
check "the main window carries a 128x128 icon (got $(icon_size "$window"))" test "$(icon_size "$window")" = 128x128

# ---- The menu bar and the page's height --------------------------------------
screen=$(page_value screen)
check "the page is 800 high under the menu bar ($(last_report size))" page_fills 800 0
bar=$(($(client_height) - 800))
check "the menu bar takes some height (got $bar)" test "$bar" -gt 0
echo "note: the menu bar is $bar logical pixels high"

press_keys "$window" F11
check "F11: full screen" wait_until 50 full_screen
check "F11: the page has the whole screen, $screen high" wait_until 50 page_fills "$screen" 0
press_keys "$window" F11
check "F11 again: full screen left" wait_until 50 bash -c "! xprop -id $window _NET_WM_STATE | grep -q FULLSCREEN"
check "F11 again: the menu bar is back above the page" wait_until 50 page_fills 800 0
check "F11 again: the window has its height from before" test "$(client_height)" -eq $((800 + bar))

# A click is a user's gesture: the page's button asks for element full screen.
xdotool mousemove --window "$window" 400 400 click 1
check "element: full screen" wait_until 50 full_screen
check "element: the page has the whole screen" wait_until 50 page_fills "$screen" 1
press_keys "$window" Escape
check "element: Escape leaves full screen" wait_until 50 bash -c "! xprop -id $window _NET_WM_STATE | grep -q FULLSCREEN"
check "element: the menu bar is back above the page" wait_until 50 page_fills 800 0

# ---- The About dialog --------------------------------------------------------
# F10 opens the first menu (the application's), whose first item is About.
press_keys "$window" F10
sleep 0.5
xdotool key Down Return
about=""
about_window() { about=$(xdotool search --onlyvisible --name '^About Zarn$' 2>/dev/null | head -n1); [[ -n $about ]]; }
check "About opens its dialog" wait_until 50 about_window
check "the About dialog carries the 128x128 icon too" test "$(icon_size "$about")" = 128x128
# The mark is mostly one dark grey (#111111) that GTK's light dialog draws
# nowhere else; the broken-image placeholder has none of it.
shot=$e2e_home/about.png
mark_pixels() {
  import -window "$about" "$shot" 2>/dev/null || return 1
  mark=$(convert "$shot" -format %c histogram:info:- | awk 'index($0, " #111111 ") { sub(":", "", $1); n = $1 } END { print n + 0 }')
  ((mark > 5000))
}
check "the About dialog shows the mark as its logo" wait_until 30 mark_pixels
echo "note: the About dialog has ${mark:-0} pixels of the mark's grey"
xdotool key --window "$about" Escape
stop_program

if ((failures > 0)); then
  for file in "$e2e_home"/run*.err "$log"; do
    echo "--- $file"; grep -v '^$' "$file" | tail -n 40
  done
  exit 1
fi
