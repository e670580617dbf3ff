#!/usr/bin/env bash
# End to end: starts the real binary on the display this script is given
# (see tests/support/with_display.sh), checks its window from outside the
# process and looks at a screenshot of the loading screen.
#   startup_e2e.sh <zarn-desktop binary> <screenshot path>
set -uo pipefail
binary=$1
screenshot=$2
failures=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

home=$(mktemp -d)
trap 'kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
  "$binary" >"$home/out.log" 2>&1 &
app=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Zarn$' 2>/dev/null | head -n1)
  [[ -n "$window" ]] && break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  echo "FAILED: no visible window titled Zarn appeared"; cat "$home/out.log"; exit 1
fi

info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
# The web view fills 1280 x 800; the window's own menu bar sits above it.
check "window is 1280 wide (got $width)" test "$width" -eq 1280
check "window is 800 high plus a menu bar (got $height)" test "$height" -ge 800 -a "$height" -le 860
check "window is viewable" grep -q "Map State: IsViewable" <<<"$info"
check "title is Zarn" test "$(xdotool getwindowname "$window")" = "Zarn"
check "window has the keyboard focus" test "$(xdotool getwindowfocus 2>/dev/null)" = "$window"
frame=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null)
check "window has a system frame ($frame)" grep -Eq '= [0-9]+, [0-9]+, [1-9][0-9]*, [0-9]+' <<<"$frame"
hints=$(xprop -id "$window" WM_NORMAL_HINTS 2>/dev/null)
check "window is resizable" bash -c '! grep -q "program specified maximum size: 1280 by" <<<"$1"' _ "$hints"
check "process is still running" kill -0 "$app"

# The loading screen: a white page with dark text and the mark in the
# middle. An error page or a blank view fails one of these. The entrance
# animations take about 1.5 s, longer on a loaded machine: poll.
measure() {
  import -window "$window" "$screenshot"
  read -r mean dark <<<"$(convert "$screenshot" -gravity center -crop 600x400+0+0 +repage -colorspace Gray \
    -format '%[fx:mean] ' -write info:- -threshold 30% -negate -format '%[fx:mean]' info:-)"
}
for _ in $(seq 30); do
  measure
  awk -v d="$dark" 'BEGIN { exit !(d > 0.004) }' && break
  sleep 0.5
done
check "page background is light (mean $mean)" awk -v m="$mean" 'BEGIN { exit !(m > 0.85) }'
check "page has dark text and mark (dark share $dark)" awk -v d="$dark" 'BEGIN { exit !(d > 0.004 && d < 0.2) }'

echo "screenshot: $screenshot"
if ((failures > 0)); then
  echo "program output:"; cat "$home/out.log"
  exit 1
fi
