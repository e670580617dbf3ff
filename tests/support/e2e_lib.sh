# Shared steps of the end-to-end tests, sourced by their scripts. They run
# inside tests/support/with_display.sh (a private display, a window manager
# and a session bus) and drive the real program from outside the process.

failures=0
# check <description> <command...>: one line per check, counted.
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# wait_until <tries of 0.1 s> <command...>: true once the command is.
wait_until() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A fresh home with its own XDG folders, exported for the program.
use_fresh_home() {
  e2e_home=$(mktemp -d)
  export HOME=$e2e_home XDG_CONFIG_HOME=$e2e_home/.config XDG_DATA_HOME=$e2e_home/.local/share \
         XDG_CACHE_HOME=$e2e_home/.cache
}

# The processes a test starts end with it, whichever way it ends: the
# program while `app` holds its pid, and every pid in e2e_pids.
app=""
e2e_pids=()
# track <pid>: the process ends when the test does.
track() { e2e_pids+=("$1"); }
# end_tracked <pid>: ends the process now and stops tracking it, so the exit
# never signals a pid the system has handed out again.
end_tracked() {
  local pid kept=()
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  for pid in "${e2e_pids[@]}"; do [[ $pid == "$1" ]] || kept+=("$pid"); done
  e2e_pids=("${kept[@]}")
}

# begin_e2e: a fresh home, and a trap that on exit ends the test's processes,
# runs the test's own `more_cleanup` if it defines one, and removes the home.
begin_e2e() {
  use_fresh_home
  trap end_e2e EXIT
}
end_e2e() {
  local pid
  [[ -n "$app" ]] && kill "$app" 2>/dev/null
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  if declare -F more_cleanup >/dev/null; then more_cleanup; fi
  rm -rf "$e2e_home"
}

# start_hosted_server <server.py> <root> <port> <cert> <key> <log> [delay ms]
# Starts the HTTPS stand-in for the hosted application, tracked; sets server_pid.
start_hosted_server() {
  local script=$1 root=$2 port=$3 cert=$4 key=$5 log=$6 delay=${7:-0}
  local ready
  ready=$(mktemp)
  python3 "$script" --root "$root" --cert "$cert" --key "$key" --port "$port" --lifetime 600 \
    --log "$log" --delay-ms "$delay" >"$ready" 2>&1 &
  server_pid=$!
  track "$server_pid"
  if ! wait_until 100 grep -q '^port ' "$ready"; then
    echo "the hosted stand-in did not start on port $port:"; cat "$ready"
    return 1
  fi
}
# start_hosted_servers <server.py> <root> <cert> <key> <log> <port>...: the
# same site on each port, so a test has the hosted origin and other ones.
start_hosted_servers() {
  local script=$1 root=$2 cert=$3 key=$4 log=$5 port; shift 5
  for port in "$@"; do
    start_hosted_server "$script" "$root" "$port" "$cert" "$key" "$log" || return 1
  done
}
# start_bus_stand_in <script.py> <out file> [args...]: starts a stand-in
# service on the test's session bus (the system's python3 has the GObject
# bindings), tracked; fails unless it says "ready" within 10 s.
start_bus_stand_in() {
  local script=$1 out=$2; shift 2
  /usr/bin/python3 "$script" "$@" >"$out" 2>&1 &
  track $!
  wait_until 100 grep -q '^ready' "$out"
}
# stop_hosted_server: ends the stand-in start_hosted_server started last.
stop_hosted_server() {
  end_tracked "$server_pid"
  server_pid=""
}

# launch_program: run n of "$program" in the background, its output in the
# home's run<n>.out and run<n>.err (also named by `out` and `err`); sets app.
# start_program does the same and sets `window`, or fails the test when no
# window comes (X11 only: on Wayland no client can see another's windows).
run=0
launch_program() {
  run=$((run + 1))
  out=$e2e_home/run$run.out err=$e2e_home/run$run.err
  "$program" >"$out" 2>"$err" &
  app=$!
}
start_program() {
  launch_program
  wait_for_window || { echo "FAILED: run $run: no window"; cat "$err"; exit 1; }
}
# stop_program: SIGTERM, then SIGKILL if the program has not ended in 10 s.
stop_program() {
  kill "$app" 2>/dev/null
  wait_for_exit "$app" 100 || kill -9 "$app" 2>/dev/null
  app=""
}

# What the hosted page reported to the stand-in, from its log ($log):
# reports <event> counts them, last_report <event> is the latest line, and
# wait_for_report <event> [count=1] [tries of 0.1 s=300] waits for count of them.
reports() { grep -c "GET /report?event=$1[&? ]" "$log" 2>/dev/null; }
last_report() { grep "GET /report?event=$1[&? ]" "$log" | tail -n1; }
wait_for_report() {
  wait_until "${3:-300}" bash -c "(( \$(grep -c 'GET /report?event=$1[&? ]' '$log' 2>/dev/null) >= ${2:-1} ))"
}

# The visible top-level window titled Zarn, if any.
zarn_window() { xdotool search --onlyvisible --name '^Zarn$' 2>/dev/null | head -n1; }

# wait_for_window: sets `window`, or fails after 20 s.
wait_for_window() {
  window=""
  for _ in $(seq 200); do
    window=$(zarn_window)
    [[ -n "$window" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Sends keys to the window the way a user types them: focused, real events.
press_keys() {
  local target=$1; shift
  xdotool windowactivate --sync "$target" >/dev/null 2>&1
  xdotool key --clearmodifiers "$@"
}

# wait_for_exit <pid> <tries of 0.1 s>: sets exit_status; fails on a timeout.
wait_for_exit() {
  local pid=$1 tries=$2
  if ! wait_until "$tries" bash -c "! kill -0 $pid 2>/dev/null"; then
    exit_status=timeout
    return 1
  fi
  wait "$pid"
  exit_status=$?
}

# engine_process <program pid> <command name>: the program's engine process
# of that name (WebKitWebProces, WebKitNetworkPr; the kernel keeps 15
# characters), at any depth: the page process runs inside bubblewrap, two
# levels below the program.
engine_process() {
  local parent=$1 name=$2 child found
  for child in $(pgrep -P "$parent"); do
    if [[ $(cat "/proc/$child/comm" 2>/dev/null) == "$name" ]]; then
      echo "$child"; return 0
    fi
    found=$(engine_process "$child" "$name") && { echo "$found"; return 0; }
  done
  return 1
}
