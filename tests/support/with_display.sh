#!/usr/bin/env bash
# Runs a command inside a private X display (Xvfb) with a window manager
# (openbox) and its own D-Bus session bus, then stops all three by PID.
# --top-panel N adds a panel across the top of the screen that reserves N
# pixels (tests/support/top_panel.py), as desktops' panels do.
#   with_display.sh [--top-panel N] <command> [args...]
set -uo pipefail

panel_height=""
if [[ ${1:-} == --top-panel ]]; then
  panel_height=$2
  shift 2
fi

source "$(dirname "$0")/private_session.sh"

# -displayfd picks a free display number and reports it once ready.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
  [[ -s "$workdir/display" ]] && break
  sleep 0.05
done
if [[ ! -s "$workdir/display" ]]; then
  echo "with_display: Xvfb did not start" >&2
  cat "$workdir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display")"

start_session_bus

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
# Accessibility daemons would outlive the test; nothing here needs them.
export NO_AT_BRIDGE=1
sleep 0.3

if [[ -n $panel_height ]]; then
  "$(dirname "$0")/top_panel.py" --height "$panel_height" >"$workdir/panel.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^ready' "$workdir/panel.log" && break
    sleep 0.05
  done
  if ! grep -q '^ready' "$workdir/panel.log"; then
    echo "with_display: the top panel did not start" >&2
    cat "$workdir/panel.log" >&2
    exit 1
  fi
fi

"$@"
