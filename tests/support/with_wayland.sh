#!/usr/bin/env bash
# Runs a command on a private headless Wayland desktop: GNOME's compositor
# (mutter, Wayland only, one virtual 1920x1080 monitor) with its own D-Bus
# session bus, then stops both by PID. The command gets WAYLAND_DISPLAY (a
# socket in a private XDG_RUNTIME_DIR), GDK_BACKEND=wayland and no DISPLAY.
# Mutter's remote-desktop interface on that bus lets a test type keys like
# a user (tests/support/mutter_keys.py); the keys mutter binds itself work
# as on a desktop (Super+Up maximizes, Super+Down restores, Alt+F4 closes).
#   with_wayland.sh <command> [args...]
set -uo pipefail

source "$(dirname "$0")/private_session.sh"

export XDG_RUNTIME_DIR=$workdir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY

start_session_bus

# Its settings in memory and its home here, so nothing of the user's
# desktop is read or changed; no Xwayland, so nothing falls back to X11.
HOME=$workdir GSETTINGS_BACKEND=memory \
  mutter --headless --wayland --no-x11 --virtual-monitor 1920x1080 --wayland-display=wayland-zarn \
  >"$workdir/mutter.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -S $XDG_RUNTIME_DIR/wayland-zarn ]] && break
  sleep 0.1
done
if [[ ! -S $XDG_RUNTIME_DIR/wayland-zarn ]]; then
  echo "with_wayland: mutter did not start" >&2
  cat "$workdir/mutter.log" >&2
  exit 1
fi
export WAYLAND_DISPLAY=wayland-zarn GDK_BACKEND=wayland
# Accessibility daemons would outlive the test; nothing here needs them.
export NO_AT_BRIDGE=1

"$@"
