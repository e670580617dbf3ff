#!/usr/bin/env bash
# End to end: drops on the real binary. A second X client (zarn_drag_source)
# drags a file and a link, driven by xdotool, onto the hosted application's
# page: onto a part of the page with no drop handling, where the engine
# would load the dropped address in the window, and onto the page's own
# drop zone. The window stays on the hosted application throughout, the
# page hears the file drops through the event API with their paths, and its
# drop zone still gets what was dropped on it.
#   drops_e2e.sh <zarn-desktop-e2e> <https_server.py> <fixtures> <cert> <key> <port> <foreign port> <drag source>
set -uo pipefail
binary=$1 server=$2 fixtures=$3 cert=$4 key=$5 port=$6 foreign_port=$7 drag_source=$8
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
work=$e2e_home
log=$work/server.log
touch "$log"
logged() { grep -qF -- "$1" "$log"; }
site=$work/site
cp -r "$fixtures" "$site"
echo "<!doctype html><title>linked</title><p>a linked page" >"$site/linked.html"
# A navigation to a dropped link would show as this server's request.
start_hosted_servers "$server" "$site" "$cert" "$key" "$log" "$port" "$foreign_port" || exit 1

dropped="$work/reading list.opml"
echo '<opml version="2.0"/>' >"$dropped"
dropped_uri="file://$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$dropped")"
link="https://localhost:$foreign_port/linked.html"
encoded() { python3 -c 'import sys, urllib.parse; print(urllib.parse.urlencode({"v": sys.argv[1]})[2:])' "$1"; }

G_MESSAGES_DEBUG=zarn ZARN_TEST_OPENER_LOG=$work/opener.log "$binary" >"$work/app.log" 2>&1 &
app=$!

fail_now() {
  echo "FAILED: $1"
  echo "--- server log"; cat "$log"
  echo "--- program output"; grep -v '^$' "$work/app.log" | tail -n 60
  exit 1
}

wait_for_report ready || fail_now "the hosted page never listened for the drag-and-drop events"
document=$(last_report ready | sed -E 's/.*[?&]doc=([a-z0-9]+).*/\1/')
wait_for_window || fail_now "no visible window titled Zarn"
xdotool windowmove --sync "$window" 0 0 >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$window")"
zarn_x=$X zarn_y=$Y zarn_width=$WIDTH zarn_height=$HEIGHT
plain_x=$((zarn_x + zarn_width / 4)) zone_x=$((zarn_x + zarn_width * 3 / 4)) middle_y=$((zarn_y + zarn_height / 2))

# drag <name> <target x> <target y> <uri>...: starts a drag source window
# holding the addresses at the screen's right and drags from it to the
# target, step by step as a hand would.
drag() {
  local name=$1 to_x=$2 to_y=$3; shift 3
  local ready=$work/$name.out
  "$drag_source" "zarn-drag-$name" "$@" >"$ready" 2>&1 &
  local source_pid=$!
  track "$source_pid"
  wait_until 100 grep -q '^ready' "$ready" || fail_now "$name: the drag source never showed"
  local source_window
  source_window=$(xdotool search --onlyvisible --name "^zarn-drag-$name\$" | head -n1)
  xdotool windowmove --sync "$source_window" 1650 200 >/dev/null 2>&1
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$source_window")"
  local from_x=$((X + WIDTH / 2)) from_y=$((Y + HEIGHT / 2))
  xdotool mousemove --sync "$from_x" "$from_y"
  sleep 0.2
  xdotool mousedown 1
  local step
  for step in $(seq 1 20); do
    xdotool mousemove "$((from_x + (to_x - from_x) * step / 20))" "$((from_y + (to_y - from_y) * step / 20))"
    sleep 0.05
  done
  # A few small moves over the target, as a hand settles.
  for step in 1 2 3; do
    xdotool mousemove "$((to_x + step))" "$to_y"
    sleep 0.1
  done
  xdotool mouseup 1
  wait_until 50 grep -q '^drag-end' "$ready" || echo "note: $name: the drag source saw no end of its drag"
  end_tracked "$source_pid"
}

# still_on_the_page <case>: the page that answers is the first document.
still_on_the_page() {
  local before
  before=$(reports ping)
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool key p
  wait_for_report ping $((before + 1)) 50 || return 1
  last_report ping | grep -q "doc=$document&href=$(encoded "https://localhost:$port/")"
}

# 1. A file onto the part of the page that handles no drops.
drag file-plain "$plain_x" "$middle_y" "$dropped_uri"
check "file on the page: the page heard the drag enter with the file's path" \
  wait_until 50 logged "event=drag-enter&doc=$document&paths=$(encoded "$dropped")&"
check "file on the page: the page heard the drag move over it" wait_until 50 logged "event=drag-over&doc=$document"
check "file on the page: the page heard the drop with the file's path" \
  wait_until 50 logged "event=drag-drop&doc=$document&paths=$(encoded "$dropped")&"
check "file on the page: the drop's position is in the page's left half" \
  bash -c "grep -F 'event=drag-drop&' '$log' | tail -n1 | grep -Eq 'x=([0-9]+)(\.[0-9]+)?&' && \
    (( \$(grep -F 'event=drag-drop&' '$log' | tail -n1 | sed -E 's/.*&x=([0-9]+).*/\1/') < $zarn_width / 2 ))"
check "file on the page: no drag-leave after the drop" bash -c "! grep -qF 'event=drag-leave&' '$log'"
check "file on the page: the window is still on the hosted application" still_on_the_page
check "file on the page: the window never loaded a file: address" \
  bash -c "! grep -qF 'load committed: file:' '$work/app.log'"

# 2. A link onto the same part: nothing for the event API (no files), and
# the window does not go to the link.
drops_before=$(reports drag-drop)
drag link-plain "$plain_x" "$middle_y" "$link"
sleep 1
check "link on the page: the window is still on the hosted application" still_on_the_page
check "link on the page: the linked page was never requested" bash -c "! grep -qF 'GET /linked.html' '$log'"
check "link on the page: the engine's load of the link was ignored" \
  grep -qF "drop: the load of the dropped address was ignored: $link" "$work/app.log"
check "link on the page: the event API reported no file drop" test "$(reports drag-drop)" -eq "$drops_before"

# 3. Text that reads as an address, onto the same part: nothing happens.
drag text-plain "$plain_x" "$middle_y" --text "$link?from=text"
sleep 1
check "text on the page: the window is still on the hosted application" still_on_the_page
check "text on the page: the address in the text was never requested" \
  bash -c "! grep -qF 'GET /linked.html' '$log'"

# 4. The page's own drop zone still gets a link and text, and a file.
drag link-zone "$zone_x" "$middle_y" "$link"
check "link on the drop zone: the page's drop handler got the link" \
  wait_until 50 logged "event=dom-drop&doc=$document&uris=$(encoded "$link")"
drag text-zone "$zone_x" "$middle_y" --text "a dropped line"
check "text on the drop zone: the page's drop handler got the text" \
  wait_until 50 logged "event=dom-drop&doc=$document&uris=&text=$(encoded "a dropped line")&"
# The engine gives a page's drop listener nothing of a file from the
# desktop, neither its name nor its address: files reach the page only
# through the event API, which only the page's top frame can listen to.
drag file-zone "$zone_x" "$middle_y" "$dropped_uri"
check "file on the drop zone: the page's drop handler ran and learnt nothing of the file" \
  wait_until 50 logged "event=dom-drop&doc=$document&uris=&text=&files= "
check "file on the drop zone: the event API reported that drop too" \
  wait_until 50 test "$(reports drag-drop)" -eq $((drops_before + 1))
check "after every drop the window is still on the hosted application" still_on_the_page
check "one page load in all" test "$(grep -cF '"GET / ' "$log")" -eq 1
check "nothing reached the opener" test ! -s "$work/opener.log"

# ZARN_E2E_KEEP=<file.png> keeps a screenshot of the screen after the drops.
if [[ -n "${ZARN_E2E_KEEP:-}" ]]; then import -window root "$ZARN_E2E_KEEP" 2>/dev/null; fi

kill -TERM "$app"
wait_for_exit "$app" 300
check "SIGTERM ends the program with status 0 (got $exit_status)" test "$exit_status" = 0

echo "--- what the program did with the drops"; grep -F 'drop: ' "$work/app.log"
if ((failures > 0)); then
  echo "--- server log"; cat "$log"
  echo "--- program output"; grep -v '^$' "$work/app.log" | tail -n 80
  exit 1
fi
