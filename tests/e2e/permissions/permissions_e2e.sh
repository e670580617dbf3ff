#!/usr/bin/env bash
# End to end: the real binary with the local HTTPS stand-in as its hosted
# application and a stand-in notification server on the session bus that
# tests/support/with_display.sh gives it. The hosted page's position and
# camera requests are denied; its notification request is granted and its
# notification reaches the server with the application's name, and a click
# there reaches the page; a frame of another origin inside it is denied
# notifications and nothing of it reaches the server.
#   permissions_e2e.sh <zarn-desktop-e2e> <tests/support> <fixtures> <cert> <key> <port> <foreign port>
set -uo pipefail
binary=$1 support=$2 fixtures=$3 cert=$4 key=$5 port=$6 foreign_port=$7
source "$support/e2e_lib.sh"

begin_e2e
work=$e2e_home

log=$work/server.log
notes=$work/notifications.log
touch "$log" "$notes"
logged() { grep -qF -- "$1" "$log"; }
noted() { grep -qF -- "$1" "$notes"; }
said() { grep -qF -- "$1" "$work/app.log"; }

fail_now() {
  echo "FAILED: $1"
  echo "--- server log"; cat "$log"
  echo "--- notification server log"; cat "$notes"
  echo "--- program output"; cat "$work/app.log"
  exit 1
}

# Both servers serve the same pages; the hosted page learns the other port
# from foreign.js.
site=$work/site
cp -r "$fixtures" "$site"
echo "const foreignPort = $foreign_port;" >"$site/foreign.js"

start_bus_stand_in "$support/notification_server.py" "$work/notifier.out" --log "$notes" --click ||
  fail_now "the notification server did not start"
start_hosted_servers "$support/https_server.py" "$site" "$cert" "$key" "$log" "$port" "$foreign_port" || exit 1

G_MESSAGES_DEBUG=zarn "$binary" >"$work/app.log" 2>&1 &
app=$!

hosted="https://localhost:$port"
wait_until 300 logged "event=geolocation" || fail_now "the hosted page never asked for the position"
wait_until 100 logged "event=camera" || fail_now "the hosted page never asked for the camera"
wait_until 100 logged "event=frame-loaded" || fail_now "the foreign frame never loaded"
check "before asking, the hosted page may show notifications" logged "event=loaded&notification=granted"
check "before asking, the foreign frame may not" bash -c '! grep -qF "event=frame-loaded&notification=granted" "$1"' _ "$log"
check "the hosted page's position request is denied (PERMISSION_DENIED)" logged "event=geolocation&answer=error%3A1"
# Xvfb has no camera: the engine asks whether the page may use one and
# then refuses for want of a device; the question's answer is the program's.
check "the hosted page's camera request is refused" logged "event=camera&answer=rejected%3A"
check "the camera question is answered denied" said "permission query: camera/microphone (camera) from $hosted: denied"
check "the position request is logged with its origin and answer" \
  said "permission request: geolocation from $hosted: denied"

window=$(zarn_window)
[[ -n "$window" ]] || wait_for_window || fail_now "no visible window titled Zarn"
click_at() {  # click_at <fraction of the height, in quarters>
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * $1 / 4)) click 1
}

# The hosted page asks for notifications with a click and shows one.
click_at 1
wait_until 100 logged "event=notification-permission" || fail_now "the hosted page got no notification answer"
check "the hosted page's notification request is granted" logged "event=notification-permission&permission=granted"
check "its notification reaches the desktop's server under the application's name" \
  wait_until 100 noted "notify app=Zarn icon=to.zarn.desktop entry=to.zarn.desktop summary=Hosted title body=Hosted body"
check "a click on the notification reaches the page" wait_until 100 logged "event=notification-clicked"

# The foreign frame asks the same way and tries to show one anyway. (The
# engine refuses a frame of another origin before the program is asked.)
click_at 3
wait_until 100 logged "event=frame-notification-permission" || fail_now "the foreign frame got no notification answer"
check "the foreign frame's notification request is denied" \
  logged "event=frame-notification-permission&permission=denied&top=false"
click_at 1
check "a later notification of the hosted page arrives" \
  wait_until 100 bash -c '(( $(grep -c "summary=Hosted title" "$1") == 2 ))' _ "$notes"

# The other origin's page in the whole window asks the program, and is denied.
press_keys "$window" f
wait_until 200 bash -c '(( $(grep -c "event=frame-loaded" "$1") == 2 ))' _ "$log" ||
  fail_now "the other origin's page never loaded in the window"
click_at 2
wait_until 100 logged "top=true" || fail_now "the other origin's page got no notification answer"
check "the other origin's page's notification request is denied" \
  logged "event=frame-notification-permission&permission=denied&top=true"
check "the denied request is logged" \
  said "permission request: notifications from an origin the engine does not name: denied"

kill -TERM "$app"
wait_for_exit "$app" 300
check "SIGTERM ends the program with status 0 (got $exit_status)" test "$exit_status" = 0
# Whatever the program sent, it has sent by the time it has ended.
check "nothing of the other origin reached the server" bash -c '! grep -qF "Foreign" "$1"' _ "$notes"
check "exactly the hosted page's two notifications reached the server" test "$(grep -c '^notify ' "$notes")" -eq 2

echo "--- notification server log"; cat "$notes"
if ((failures > 0)); then
  echo "--- server log"; cat "$log"
  echo "--- program output"; cat "$work/app.log"
  exit 1
fi
