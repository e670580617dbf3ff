#!/usr/bin/env bash
# End to end on Wayland (GNOME's compositor, headless): the window state of
# the real program where it cannot know or choose its place. The size comes
# back after a close and a re-open and across restarts; a maximize by the
# compositor and a quit in full screen leave the normal size in the file; the
# saved position is never touched; an absolute WAYLAND_DISPLAY outside the
# runtime folder still reaches the page's sandbox; without a session bus a
# close quits. No client sees another's windows here, so the hosted
# stand-in reports its viewport (the window's content area) to the server.
#   wayland_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key> <mutter_keys.py>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6 keys=$7
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
log=$e2e_home/server.log
state_file=$XDG_CONFIG_HOME/to.zarn.desktop/.window-state.json
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" || exit 1

key_pipe=$e2e_home/keys key_log=$e2e_home/keys.log
"$keys" --fifo "$key_pipe" --lifetime 600 >"$key_log" 2>&1 &
track $!
wait_until 100 grep -q '^ready' "$key_log" || { echo "FAILED: no remote keyboard on mutter"; cat "$key_log"; exit 1; }
# press <chord>: typed on the seat's keyboard; mutter acts on its own keys
# and gives the rest to the focused window.
press() {
  local before
  before=$(grep -c '^sent ' "$key_log")
  echo "$1" >"$key_pipe"
  wait_until 50 bash -c "(( \$(grep -c '^sent ' '$key_log') > $before ))"
  sleep 0.3
}

# The viewport the page reported last, "<width>x<height>", and how many
# reports of any kind there are.
size_reports() { grep -E 'GET /report\?event=(loaded|size|shown)&' "$log"; }
last_size() { size_reports | tail -n1 | sed -E 's/.*width=([0-9]+)&height=([0-9]+).*/\1x\2/'; }
export log
export -f size_reports last_size
wait_for_size() { wait_until "${2:-300}" bash -c '[[ $(last_size) == "$1" ]]' _ "$1"; }
# A shown page does not mean the compositor has mapped the window and given
# it the keyboard yet; keys typed before that reach nobody. mark_unfocused
# is called while the window has no keyboard; wait_for_focus then waits for
# a report since then from a page that has it.
mark_unfocused() { focus_mark=$(wc -l <"$log"); }
wait_for_focus() { wait_until 300 bash -c 'tail -n "+$(($1 + 1))" "$log" | grep -q "focused=true"' _ "$focus_mark"; }
field() { python3 -c 'import json,sys; print(str(json.load(open(sys.argv[1]))["main"][sys.argv[2]]).lower())' "$state_file" "$1" 2>/dev/null; }
record() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["main"]; print(" ".join(str(r[k]).lower() for k in sys.argv[2:]))' "$state_file" "$@" 2>/dev/null; }
# The page process's GDK asks the desktop portal for settings on Wayland;
# this bare session has none, which a desktop always has.
no_warnings() {
  ! grep -v 'Failed to read portal settings' "$e2e_home/run$run.err" | grep -Eq 'CRITICAL|WARNING|invalid unclassed'
}
quit_program() {
  kill -TERM "$app"
  wait_for_exit "$app" 100
  check "run $run: SIGTERM ends the program with status 0 (got $exit_status)" test "$exit_status" = 0
  check "run $run: no warnings on standard error" no_warnings
  app=""
}

# A window last used at 900 x 600 at (500, 300) in an X11 session.
mkdir -p "$(dirname "$state_file")"
python3 -c 'import json,sys; sys.stdout.write(json.dumps({"main": {"width": 900, "height": 600, "x": 500, "y": 300,
  "prev_x": 50, "prev_y": 60, "maximized": False, "visible": True, "decorated": True, "fullscreen": False}}, indent=2))' \
  >"$state_file"
place="500 300 50 60"

# ---- Run 1: the saved size; close, re-open --------------------------------
mark_unfocused
launch_program
check "run 1: the page loaded" wait_for_report loaded 1
check "run 1: the window has its saved size ($(last_size))" wait_for_size 900x600
check "run 1: the window has the keyboard" wait_for_focus
inode=$(stat -c %i "$state_file")
press alt+F4
check "run 1: the close wrote the state file" wait_until 50 bash -c "[[ \$(stat -c %i '$state_file') != $inode ]]"
check "run 1: the program still runs after the close" kill -0 "$app"
timeout 10 "$program" >/dev/null 2>"$e2e_home/second.err"
second=$?
check "run 1: a second launch hands over and exits 0 (got $second)" test "$second" -eq 0
check "run 1: the window is shown again" wait_for_report shown 1
check "run 1: ... at 900 x 600 ($(last_size))" wait_for_size 900x600
quit_program
check "run 1: the file keeps 900 x 600 ($(record width height))" test "$(record width height)" = "900 600"
check "run 1: ... and the X11 session's position ($(record x y prev_x prev_y))" test "$(record x y prev_x prev_y)" = "$place"

# ---- Run 2: maximized by the compositor, then quit -------------------------
mark_unfocused
launch_program
check "run 2: the page loaded" wait_for_report loaded 2
check "run 2: at 900 x 600" wait_for_size 900x600
check "run 2: the window has the keyboard" wait_for_focus
press super+Up
# GTK's first maximized frame still has room for its shadows (52 pixels
# more each way); the settled one is the monitor's width.
check "run 2: Super+Up maximizes ($(last_size))" wait_until 300 bash -c '[[ $(last_size) == 1920x* ]]'
maximized_size=$(last_size)
quit_program
check "run 2: the file says maximized" test "$(field maximized)" = true
check "run 2: ... and keeps the normal size ($(record width height))" test "$(record width height)" = "900 600"
check "run 2: ... and the position ($(record x y prev_x prev_y))" test "$(record x y prev_x prev_y)" = "$place"

# ---- Run 3: back maximized; restored; full screen, then quit ---------------
mark_unfocused
launch_program
check "run 3: the page loaded" wait_for_report loaded 3
check "run 3: the window comes back maximized ($maximized_size)" wait_for_size "$maximized_size"
check "run 3: the window has the keyboard" wait_for_focus
press super+Down
check "run 3: Super+Down gives it its normal size ($(last_size))" wait_for_size 900x600
press F11
check "run 3: F11 fills the screen ($(last_size))" wait_for_size 1920x1080
quit_program
check "run 3: the file says full screen, not maximized" test "$(record fullscreen maximized)" = "true false"
check "run 3: ... and keeps the normal size ($(record width height))" test "$(record width height)" = "900 600"

# ---- Run 4: back in full screen; left; maximized, closed, re-opened; resized
mark_unfocused
launch_program
check "run 4: the page loaded" wait_for_report loaded 4
check "run 4: the window comes back in full screen" wait_for_size 1920x1080
check "run 4: the window has the keyboard" wait_for_focus
press F11
check "run 4: leaving full screen gives the normal size ($(last_size))" wait_for_size 900x600
press super+Up
check "run 4: maximized" wait_for_size "$maximized_size"
before_close=$(wc -l <"$log")
press alt+F4
check "run 4: the closed window lost the keyboard" \
  wait_until 50 bash -c "tail -n +$((before_close + 1)) '$log' | grep -q 'GET /report?event=blur&'"
mark_unfocused
timeout 10 "$program" >/dev/null 2>&1
check "run 4: re-opened maximized" wait_until 100 bash -c "(( \$(grep -c 'GET /report?event=shown&' '$log') >= 2 ))"
check "run 4: the re-opened window has the keyboard" wait_for_focus
press super+Down
check "run 4: restored, it has its normal size ($(last_size))" wait_for_size 900x600
# Mutter's keyboard resize (Alt+F8, arrows, Return), as a user drags an edge.
for chord in alt+F8 Right Right Right Right Down Down Return; do press "$chord"; done
sleep 1  # the page reports a size once it has held for 150 ms
resized=$(last_size)
check "run 4: resized by the user ($resized)" test "$resized" != 900x600
quit_program
check "run 4: the file has the user's size ($(record width height maximized fullscreen), page $resized)" \
  test "$(record width height maximized fullscreen)" = "${resized/x/ } false false"
check "run 4: ... and the position ($(record x y prev_x prev_y))" test "$(record x y prev_x prev_y)" = "$place"

# ---- Run 5: an absolute WAYLAND_DISPLAY outside the runtime folder --------
other_runtime=$(mktemp -d)
chmod 700 "$other_runtime"
WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY XDG_RUNTIME_DIR=$other_runtime launch_program
check "run 5: with WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY the page loads" wait_for_report loaded 5
check "run 5: the program runs" kill -0 "$app"
quit_program
check "run 5: no display error on standard error" bash -c '! grep -qi "display" "$1"' _ "$err"
rm -rf "$other_runtime"

# ---- Run 6: no session bus: a close quits ----------------------------------
mark_unfocused
DBUS_SESSION_BUS_ADDRESS=unix:path=$e2e_home/no-bus launch_program
check "run 6: the page loaded" wait_for_report loaded 6
check "run 6: the window has the keyboard" wait_for_focus
press alt+F4
wait_for_exit "$app" 100
check "run 6: without a session bus a close ends the program with status 0 (got $exit_status)" test "$exit_status" = 0
app=""
check "run 6: ... saying why, once" test "$(grep -c 'could not register as the single instance\|Could not register as the single instance' "$err")" -eq 1
check "run 6: the file says visible true" test "$(field visible)" = true

if ((failures > 0)); then
  for f in "$e2e_home"/run*.err "$key_log"; do echo "--- $f"; cat "$f"; done
  echo "--- server log"; cat "$log"
  echo "--- $state_file"; cat "$state_file"; echo
  exit 1
fi
echo "all Wayland lifecycle checks passed"
