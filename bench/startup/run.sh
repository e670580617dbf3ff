#!/usr/bin/env bash
# Start-up and memory of the program beside the bare WebKitGTK floor.
#   bash bench/startup/run.sh [runs]              (default 15 runs of each)
#   bash bench/startup/run.sh --attribute [runs]  (where the difference goes)
#   bash bench/startup/run.sh --sandbox [runs]    (what the page sandbox costs)
# Builds both, Release and with the start-up markers on, in build-bench/,
# then measures interleaved pairs inside one private display session.
# Environment: ZARN_BENCH_BUILD_DIR overrides the build folder.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${ZARN_BENCH_BUILD_DIR:-$repo/build-bench}
mode=pairs
if [[ ${1:-} == --attribute || ${1:-} == --sandbox ]]; then
  mode=${1#--}
  shift
fi
runs=${1:-15}

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZARN_BENCH_MARKERS=ON >/dev/null
cmake --build "$build" --target zarn_bench_floor zarn_bench_floor_page zarn-desktop -j2

if [[ $mode == attribute ]]; then
  echo "Attributing the difference over $runs interleaved rounds ..." >&2
  exec "$repo/tests/support/with_display.sh" python3 "$repo/bench/startup/attribute.py" \
    --build "$build" --pages "$repo/src" --runs "$runs"
fi
if [[ $mode == sandbox ]]; then
  echo "Measuring $runs interleaved rounds (floor, sandboxed, unsandboxed) ..." >&2
  exec "$repo/tests/support/with_display.sh" python3 "$repo/bench/startup/sandbox.py" \
    --floor "$build/bench/startup/zarn_bench_floor" --program "$build/desktop/zarn-desktop" --runs "$runs"
fi

echo "Measuring $runs interleaved pairs (floor, program) ..." >&2
"$repo/tests/support/with_display.sh" python3 "$repo/bench/startup/measure.py" \
  --floor "$build/bench/startup/zarn_bench_floor" \
  --program "$build/desktop/zarn-desktop" \
  --runs "$runs" \
  --json "$build/bench-startup-runs.json"
