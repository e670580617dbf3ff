# Sourced by the runners of private desktops and servers: a temporary
# folder `workdir` and a list `pids` of what was started, both gone when the
# runner exits, however it exits.
workdir=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$workdir"
}
trap cleanup EXIT

# start_session_bus: a D-Bus session bus of its own, exported to the command
# the runner starts, so nothing reaches the user's desktop session.
start_session_bus() {
  dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
    4>"$workdir/bus-address" 5>"$workdir/bus-pid" 2>/dev/null
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$workdir/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
  pids+=("$(head -n1 "$workdir/bus-pid")")
}
