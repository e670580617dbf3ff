#!/usr/bin/env bash
# A soak of the program: rounds of window events, reloads and navigations
# with awaited bridge calls, closes and re-opens, on the local HTTPS
# stand-in, with its memory, descriptors and threads sampled every round
# beside the bare WebKitGTK floor.
#   bash bench/soak/run.sh [rounds]     (default 20 rounds after a warm-up round)
# Builds the program and the floor, Release and with the bench markers on
# (as bench/hosted does), in build-bench/ (ZARN_BENCH_BUILD_DIR overrides
# it), then soaks inside one private display session. Writes every round to
# <build>/bench-soak.json.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${ZARN_BENCH_BUILD_DIR:-$repo/build-bench}
rounds=${1:-20}

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZARN_BENCH_MARKERS=ON >/dev/null
cmake --build "$build" --target zarn_bench_soak_floor zarn-desktop-bench-soak -j2
port=$(sed -n 's/^ZARN_BENCH_SOAK_PORT:STRING=//p' "$build/CMakeCache.txt")
cert=$(sed -n 's/^ZARN_E2E_CERT:INTERNAL=//p' "$build/CMakeCache.txt")
key=$(sed -n 's/^ZARN_E2E_KEY:INTERNAL=//p' "$build/CMakeCache.txt")

echo "Soaking the program for $rounds rounds after a warm-up round ..." >&2
"$repo/tests/support/with_display.sh" python3 "$repo/bench/soak/soak.py" \
  --program "$build/bench/soak/zarn-desktop-bench-soak" \
  --floor "$build/bench/soak/zarn_bench_soak_floor" \
  --server "$repo/tests/support/https_server.py" \
  --site "$repo/bench/soak/site" \
  --cert "$cert" --key "$key" --port "$port" \
  --rounds "$rounds" --json "$build/bench-soak.json"
