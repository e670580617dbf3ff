#!/usr/bin/env bash
# End to end on X11 with a panel across the top of the screen: a window
# placed, maximized (below the panel) and quit keeps its place from before
# maximizing through restarts while maximized, since the frame the window
# manager gives the restored window is the restore's doing, not a move of
# the user's; un-maximized, the window goes back there.
#   panel_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
log=$e2e_home/server.log
state_file=$XDG_CONFIG_HOME/to.zarn.desktop/.window-state.json
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" || exit 1

record() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["main"]; print(" ".join(str(r[k]).lower() for k in sys.argv[2:]))' "$state_file" "$@" 2>/dev/null; }
maximized() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
quit_program() {
  press_keys "$window" ctrl+q
  wait_for_exit "$app" 100
  check "run $run: Ctrl+Q ends the program with status 0 (got $exit_status)" test "$exit_status" = 0
  app=""
}

# ---- Run 1: last left at (300, 200); maximized below the panel, quit -------
mkdir -p "$(dirname "$state_file")"
python3 -c 'import json,sys; sys.stdout.write(json.dumps({"main": {"width": 1000, "height": 640, "x": 300, "y": 200,
  "prev_x": 0, "prev_y": 0, "maximized": False, "visible": True, "decorated": True, "fullscreen": False}}, indent=2))' \
  >"$state_file"
start_program
check "run 1: the page loaded" wait_for_report loaded 1
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
check "run 1: the window maximizes" wait_until 30 maximized
sleep 0.5
quit_program
read -r placed_x placed_y <<<"$(record prev_x prev_y)"
echo "place before maximizing: $placed_x, $placed_y; maximized frame: $(record x y)"
check "run 1: the file says maximized" test "$(record maximized)" = true
check "run 1: the maximized frame is below the panel ($(record x y))" test "$(record y)" -ge 40
# Openbox reports a maximize in steps, the first a pixel off the old place
# (or at the screen's corner): only the place before the first counts.
check "run 1: the place before maximizing is where it was ($placed_x, $placed_y)" \
  test "$placed_x $placed_y" = "300 200"

# ---- Runs 2 and 3: started maximized and quit ------------------------------
for _ in 2 3; do
  start_program
  check "run $run: the window comes back maximized" wait_until 30 maximized
  check "run $run: the page loaded" wait_for_report loaded "$run"
  sleep 1  # the window manager's answers to the restore come in by now
  quit_program
  check "run $run: the place before maximizing survives ($(record prev_x prev_y))" \
    test "$(record prev_x prev_y)" = "$placed_x $placed_y"
done

# ---- Run 4: un-maximized, the window goes back to the user's place --------
start_program
check "run 4: the window comes back maximized" wait_until 30 maximized
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
check "run 4: un-maximized" wait_until 30 bash -c '! xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_HORZ' _ "$window"
sleep 0.5
quit_program
check "run 4: it went back to the place before maximizing ($(record x y))" \
  test "$(record x y)" = "$placed_x $placed_y"

if ((failures > 0)); then
  for f in "$e2e_home"/run*.err; do echo "--- $f"; cat "$f"; done
  echo "--- $state_file"; cat "$state_file"; echo
  exit 1
fi
echo "all top panel checks passed"
