#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit,
# conformance, page-script tests in the real engine, end-to-end tests of the
# real binary under Xvfb, then the fuzz targets under ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" --timeout 900

CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DZARN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build-fuzz" -j"$jobs"
ctest --test-dir "$root/build-fuzz" --output-on-failure -L fuzz -j"$jobs"
