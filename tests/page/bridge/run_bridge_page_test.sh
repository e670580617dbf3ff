#!/usr/bin/env bash
# Starts the two HTTPS servers the bridge page test needs, runs the test,
# then stops the servers by PID. A fresh self-signed certificate for
# "localhost" is made in a temporary folder on every run.
#   run_bridge_page_test.sh <https_server.py> <fixtures> <app port> <frame port> <test> [test args...]
set -uo pipefail

server=$1 fixtures=$2 app_port=$3 frame_port=$4 test=$5
shift 5

source "$(dirname "$0")/../../support/private_session.sh"

if ! openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
    -subj /CN=localhost -addext subjectAltName=DNS:localhost \
    -keyout "$workdir/key.pem" -out "$workdir/cert.pem" 2>"$workdir/openssl.log"; then
  cat "$workdir/openssl.log" >&2
  exit 1
fi

# Starts one server and waits until it reports its port.
start_server() {
  local name=$1 port=$2
  python3 "$server" --root "$fixtures" --cert "$workdir/cert.pem" --key "$workdir/key.pem" \
    --port "$port" --lifetime 900 --log "$workdir/$name.log" >"$workdir/$name.port" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^port ' "$workdir/$name.port" && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  echo "the $name server did not start on port $port:" >&2
  cat "$workdir/$name.port" >&2
  return 1
}

start_server app "$app_port" || exit 1
start_server frame "$frame_port" || exit 1

"$test" --cert "$workdir/cert.pem" "$@"
status=$?
if [[ $status -ne 0 ]]; then
  echo "--- app server log" >&2; cat "$workdir/app.log" >&2
  echo "--- frame server log" >&2; cat "$workdir/frame.log" >&2
fi
exit $status
