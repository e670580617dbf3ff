#!/usr/bin/env bash
# End to end: starts the real binary on the display this script is given
# (see tests/support/with_display.sh), checks its window from outside the
# process and looks at a screenshot of the hosted application it went to.
#   startup_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key> <screenshot path>
set -uo pipefail
binary=$1 server=$2 root=$3 port=$4 cert=$5 key=$6 screenshot=$7
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
home=$e2e_home
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$home/server.log" || exit 1
private_file="$home/private-notes.txt"
echo "not for pages" >"$private_file"
mkdir -p "$XDG_CONFIG_HOME"
"$binary" >"$home/out.log" 2>&1 &
app=$!

if ! wait_for_window; then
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

# The window shows the hosted application: a light page with dark text.
# An error page or a blank view fails one of these. Poll: a loaded machine
# is slow.
measure() {
  import -window "$window" "$screenshot"
  read -r mean dark <<<"$(convert "$screenshot" -gravity northwest -crop 600x300+0+30 +repage -colorspace Gray \
    -format '%[fx:mean] ' -write info:- -threshold 30% -negate -format '%[fx:mean]' info:-)"
}
for _ in $(seq 30); do
  measure
  awk -v d="$dark" 'BEGIN { exit !(d > 0.01) }' && break
  sleep 0.5
done
check "page background is light (mean $mean)" awk -v m="$mean" 'BEGIN { exit !(m > 0.8) }'
check "page has dark text (dark share $dark)" awk -v d="$dark" 'BEGIN { exit !(d > 0.01 && d < 0.3) }'
check "the page came from the hosted stand-in" grep -q "GET / " "$home/server.log"

# The page process runs in the sandbox: a mount namespace of its own, whose
# file system holds only the program's own data folders of the user's home,
# not the user's files.
web=$(engine_process "$app" WebKitWebProces)
check "the page process runs (pid ${web:-none})" test -n "$web"
check "the page process has a mount namespace of its own" \
  test "$(readlink "/proc/$web/ns/mnt")" != "$(readlink "/proc/$app/ns/mnt")"
check "the page process cannot see a file in the user's home" \
  bash -c '[[ -d "/proc/$2/root/usr" && -f "$1" && ! -e "/proc/$2/root$1" ]]' _ "$private_file" "$web"
check "nor the program's settings folder" \
  bash -c '[[ -d "$1" && ! -e "/proc/$2/root$1" ]]' _ "$XDG_CONFIG_HOME" "$web"

# A logout's SIGTERM ends the program with status 0 (in a sanitizer build,
# a leak or other finding at exit changes it).
kill -TERM "$app"
wait_for_exit "$app" 300
check "SIGTERM ends the program with status 0 (got $exit_status)" test "$exit_status" = 0

echo "screenshot: $screenshot"
if ((failures > 0)); then
  echo "program output:"; cat "$home/out.log"
  exit 1
fi
