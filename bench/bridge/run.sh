#!/usr/bin/env bash
# Bridge round trips of the program beside the bare WebKitGTK floor.
#   bash bench/bridge/run.sh [rounds]      (default 7 rounds of each)
#   bash bench/bridge/run.sh events [rounds]
#       window-event delivery beside the round trip, 1,000 of each per run
# Builds both in build-bench/ (Release when the folder is new), then
# measures interleaved runs inside one private display session.
# Environment: ZARN_BENCH_BUILD_DIR overrides the build folder.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${ZARN_BENCH_BUILD_DIR:-$repo/build-bench}
extra=()
if [[ ${1:-} == events ]]; then
  extra=(--events --calls 1000 --warmup 200)
  shift
fi
rounds=${1:-7}

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target zarn_bench_bridge zarn_bench_bridge_floor -j2

echo "Measuring $rounds interleaved rounds (floor, bridge) ..." >&2
"$repo/tests/support/with_display.sh" python3 "$repo/bench/bridge/measure.py" \
  --floor "$build/bench/bridge/zarn_bench_bridge_floor" \
  --bridge "$build/bench/bridge/zarn_bench_bridge" \
  --server "$repo/tests/support/https_server.py" \
  --fixtures "$repo/bench/bridge/fixtures" \
  --rounds "$rounds" "${extra[@]}"
