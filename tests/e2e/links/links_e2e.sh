#!/usr/bin/env bash
# End to end: the real binary, built with the local HTTPS stand-in as its
# hosted application and the recording opener, on the display this script is
# given (see tests/support/with_display.sh). Real clicks on external anchors
# of every kind reach the opener once each with the exact address, the
# window stays on the hosted application, Ctrl+R reloads it, and a page of
# another origin is refused by the permission table. New-window requests
# reach the opener only from the hosted page's top frame and only with an
# address the open pattern admits: a frame of another origin inside the
# page, a page of another origin and a refused address open nothing.
#   links_e2e.sh <zarn-desktop-e2e> <https_server.py> <fixtures> <cert> <key> <port> <foreign port>
set -uo pipefail
binary=$1 server=$2 fixtures=$3 cert=$4 key=$5 port=$6 foreign_port=$7
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
work=$e2e_home

log=$work/server.log
openers=$work/opener.log
touch "$log" "$openers"

logged() { grep -qF -- "$1" "$log"; }
count_logged() { grep -cF -- "$1" "$log"; }
records() { grep -cx -- "--" "$openers"; }
records_at_least() { (( $(records) >= $1 )); }
times_opened() { grep -cxF -- "$1" "$openers"; }
last_opened() { tail -n 2 "$openers" | head -n 1; }

# Both servers serve the same pages, which learn the two ports from ports.js.
site=$work/site
cp -r "$fixtures" "$site"
echo "const appPort = $port, foreignPort = $foreign_port;" >"$site/ports.js"

start_hosted_servers "$server" "$site" "$cert" "$key" "$log" "$port" "$foreign_port" || exit 1

G_MESSAGES_DEBUG=zarn ZARN_TEST_OPENER_LOG=$openers "$binary" >"$work/app.log" 2>&1 &
app=$!

fail_now() {
  echo "FAILED: $1"
  echo "--- server log"; cat "$log"
  echo "--- opener log"; cat "$openers"
  echo "--- program output"; cat "$work/app.log"
  exit 1
}

# The set-up hook sends the window from the loading screen to the hosted
# application; the page reports once the external-link script is in it.
wait_until 300 logged "event=ready" || fail_now "the hosted application never reported the page script installed"
for command in execute spawn stdin_write kill; do
  check "hosted page: $command is refused by the permission table" \
    logged "name=$command&answer=rejected%3ACommand+plugin%3Ashell%7C$command+not+allowed+by+ACL"
done
check "hosted page: an address outside the open pattern is refused by the service" \
  logged "name=open-refused&answer=rejected%3AScoped+command+argument+at+position+0+was+found%2C+but+failed+regex+validation+%5E%28%28mailto%3A%5Cw%2B%29%7C%28tel%3A%5Cw%2B%29%7C%28https%3F%3A%2F%2F%5Cw%2B%29%29.%2B"
window=$(xdotool search --onlyvisible --name '^Zarn$' 2>/dev/null | head -n1)
[[ -n "$window" ]] || fail_now "no visible window titled Zarn"

click_middle_of_window() {  # click_middle_of_window <button>
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2 + 20)) click "$1"
}

# One case: wait until the page shows it, click, and wait for the opener.
expected=0
run_case() {  # run_case <case> <button> <address the opener must receive>
  local name=$1 button=$2 address=$3
  wait_until 100 logged "case=$name" || fail_now "the page never showed the case $name"
  click_middle_of_window "$button"
  expected=$((expected + 1))
  if wait_until 100 records_at_least "$expected"; then
    check "$name: the opener received $address" test "$(last_opened)" = "$address"
  else
    check "$name: the opener was started for $address" false
    expected=$(records)
  fi
}

# A case whose request must open nothing: the program says it dropped the
# request, and by the next case's click no opener has started for it.
dropped() { grep -qF -- "new-window request dropped: $1 asked by $2" "$work/app.log"; }
run_dropped_case() {  # run_dropped_case <case> <address asked for> <who asked>
  local name=$1 address=$2 asker=$3
  wait_until 100 logged "case=$name" || fail_now "the page never showed the case $name"
  click_middle_of_window 1
  check "$name: the request for $address was dropped" wait_until 100 dropped "$address" "$asker"
  sleep 0.5
  check "$name: nothing was opened" test "$(records)" -eq "$expected"
}

run_case plain 1 "https://example.com/plain"
run_case child 1 "https://example.com/child"
run_case mailto 1 "mailto:editor@example.com"
run_case capital-scheme 1 "https://example.com/Caps"
run_case middle 2 "https://example.com/middle"
run_case blank-external 1 "https://example.com/blank"
run_case blank-relative 1 "https://localhost:$port/article/7"
run_case blank-scheme-relative 1 "https://localhost:$port/scheme-relative"
run_case window-open 1 "https://example.com/popup"
run_dropped_case tel-fallback "tel:+4930123" "the top frame of https://localhost:$port/"
run_dropped_case tel-capitals "tel:+999" "the top frame of https://localhost:$port/"
run_dropped_case iframe-open "https://example.com/iframe-open" \
  "a subframe of https://localhost:$foreign_port/frame.html#open"
run_dropped_case iframe-target "https://example.com/iframe-target" \
  "a subframe of https://localhost:$foreign_port/frame.html#target"
# A target="_blank" anchor in that frame: the link-opening service's own
# page script takes the click there and asks the bridge, which refuses a
# frame inside the page; nothing is opened either way.
wait_until 100 logged "case=iframe-blank" || fail_now "the page never showed the case iframe-blank"
click_middle_of_window 1
wait_until 100 logged "case=blank-form" || fail_now "the page never moved on from iframe-blank"
sleep 0.5
check "iframe-blank: nothing was opened" test "$(records)" -eq "$expected"
run_case blank-form 1 "https://example.com/form?q=1"
run_case last 1 "https://example.com/last"

# Once each: by now a second start for any earlier click would have come.
wait_until 100 logged "case=end" || fail_now "the page never reached its end"
for address in https://example.com/plain https://example.com/child mailto:editor@example.com \
    https://example.com/Caps https://example.com/middle https://example.com/blank \
    "https://localhost:$port/article/7" "https://localhost:$port/scheme-relative" https://example.com/popup \
    "https://example.com/form?q=1" https://example.com/last; do
  check "opened once: $address" test "$(times_opened "$address")" -eq 1
done
for address in "tel:+4930123" "tel:+999" "TEL:+999" https://example.com/iframe-open https://example.com/iframe-target \
    https://example.com/iframe-blank; do
  check "never opened: $address" test "$(times_opened "$address")" -eq 0
done
check "every record is the recording opener with one address" \
  test "$(grep -cx recording_opener.sh "$openers")" -eq "$(records)"
check "the window is still on the hosted application (one page load)" test "$(count_logged '"GET / ')" -eq 1
check "no click navigated the window" bash -c '! grep -Eq "GET /(article|scheme-relative)" "$1"' _ "$log"
check "the program still runs" kill -0 "$app"

# Ctrl+R reloads the hosted application, which gets the page script again.
xdotool windowactivate --sync "$window" key ctrl+r
check "Ctrl+R loaded the page again" wait_until 100 bash -c '(( $(grep -cF "\"GET / " "$1") == 2 ))' _ "$log"
check "the reloaded page has the page script" wait_until 100 bash -c '(( $(grep -cF "event=ready" "$1") == 2 ))' _ "$log"

# A page of another origin: the permission table refuses the link-opening
# command before its pattern is tested.
before=$(records)
xdotool windowactivate --sync "$window" key f
wait_until 200 logged "event=foreign&" || fail_now "the foreign page never reported"
line=$(grep -F "event=foreign&" "$log" | head -n1)
refusal="rejected%3ACommand+plugin%3Ashell%7Copen+not+allowed+by+ACL"
check "foreign page: an admissible address is refused by the permission table" grep -qF "admitted=$refusal" <<<"$line"
check "foreign page: a pattern-refused address gets the same refusal" grep -qF "refused=$refusal" <<<"$line"
check "foreign page: nothing was opened for its direct calls" test "$(records)" -eq "$before"
# A click there is refused the same way; the page script then falls back to
# window.open, whose new-window request the program drops: a page of
# another origin opens nothing that way either.
expected=$before
run_dropped_case foreign-click "https://example.com/foreign-click" \
  "the top frame of https://localhost:$foreign_port/foreign.html"
run_dropped_case foreign-after "https://example.com/foreign-after" \
  "the top frame of https://localhost:$foreign_port/foreign.html"
check "foreign page: nothing was opened" test "$(records)" -eq "$before"

# A logout's SIGTERM ends the program with status 0 (in a sanitizer build,
# a leak or other finding at exit changes it).
kill -TERM "$app"
wait_for_exit "$app" 300
check "SIGTERM ends the program with status 0 (got $exit_status)" test "$exit_status" = 0

echo "--- opener log"; cat "$openers"
if ((failures > 0)); then
  echo "--- server log"; cat "$log"
  echo "--- program output"; cat "$work/app.log"
  exit 1
fi
