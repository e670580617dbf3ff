#!/usr/bin/env bash
# Click-to-opener latency of the program beside the bare WebKitGTK floor.
#   bash bench/links/run.sh [rounds] [clicks]   (default 3 rounds of 50 clicks each)
# Builds both in build-bench/ (Release when the folder is new), then
# measures interleaved runs inside one private display session.
# Environment: ZARN_BENCH_BUILD_DIR overrides the build folder.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${ZARN_BENCH_BUILD_DIR:-$repo/build-bench}
rounds=${1:-3}
clicks=${2:-50}

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target zarn_bench_links zarn_bench_links_floor zarn_bench_links_opener -j2
port=$(sed -n 's/^ZARN_BENCH_LINKS_PORT:STRING=//p' "$build/CMakeCache.txt")

echo "Measuring $rounds interleaved rounds of $clicks clicks (floor, program) ..." >&2
"$repo/tests/support/with_display.sh" python3 "$repo/bench/links/measure.py" \
  --program "$build/bench/links/zarn_bench_links" \
  --floor "$build/bench/links/zarn_bench_links_floor" \
  --opener "$build/bench/links/opener/zarn_bench_links_opener" \
  --server "$repo/tests/support/https_server.py" \
  --fixtures "$repo/bench/links/fixtures" \
  --cert "$build/e2e/e2e-cert.pem" --key "$build/e2e/e2e-key.pem" \
  --port "$port" --rounds "$rounds" --clicks "$clicks"
