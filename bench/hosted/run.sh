#!/usr/bin/env bash
# Exec to the hosted application's `load`: the program (loading screen, then
# the redirect) beside a bare WebKitGTK program that opens the hosted address
# directly, both on one local HTTPS stand-in that answers every request after
# a fixed delay, as a server far away would.
#   bash bench/hosted/run.sh [runs] [delay ms]     (default 15 runs, 100 ms)
# Builds both, Release and with the bench markers on, in build-bench/
# (ZARN_BENCH_BUILD_DIR overrides it), then measures interleaved pairs inside
# one private display session.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${ZARN_BENCH_BUILD_DIR:-$repo/build-bench}
runs=${1:-15}
delay=${2:-100}

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZARN_BENCH_MARKERS=ON >/dev/null
cmake --build "$build" --target zarn_bench_floor_hosted zarn-desktop-bench-hosted -j2
port=$(sed -n 's/^ZARN_BENCH_HOSTED_PORT:STRING=//p' "$build/CMakeCache.txt")
cert=$(sed -n 's/^ZARN_E2E_CERT:INTERNAL=//p' "$build/CMakeCache.txt")
key=$(sed -n 's/^ZARN_E2E_KEY:INTERNAL=//p' "$build/CMakeCache.txt")

echo "Measuring $runs interleaved pairs (floor, program), the stand-in answering after $delay ms ..." >&2
"$repo/tests/support/with_display.sh" bash -c '
  source "$1/tests/support/e2e_lib.sh"
  log=$(mktemp)
  start_hosted_server "$1/tests/support/https_server.py" "$1/bench/hosted/site" "$3" "$4" "$5" "$log" "$6" || exit 1
  trap "kill $server_pid; rm -f $log" EXIT
  python3 "$1/bench/startup/measure.py" \
    --floor "$2/bench/hosted/zarn_bench_floor_hosted" \
    --program "$2/bench/hosted/zarn-desktop-bench-hosted" \
    --runs "$7" \
    --marker "^zarn-bench: loaded ([0-9]+) https://localhost:$3/\$" \
    --event "hosted load" --target "at most 1.20x" --memory-target "no growth (17 Dec: +19.3 MiB)" --settle 2 \
    --json "$2/bench-hosted-runs.json"
' _ "$repo" "$build" "$port" "$cert" "$key" "$delay" "$runs"
