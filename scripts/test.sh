#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit,
# conformance, page-script tests in the real engine, end-to-end tests of the
# real binary under Xvfb; then all of them again in a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, the unit tests that run
# threads of our own under ThreadSanitizer, and the fuzz targets under ASan
# and UBSan.
#
#   scripts/test.sh           everything, as CI runs it
#   scripts/test.sh --quick   the normal build and its tests only: no
#                             sanitizer builds, no fuzzing
#
# Each step prints how long it took; the builds compile through ccache
# (cmake/ZarnCompilerCache.cmake), so a second run reuses the objects.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

started=$SECONDS
step_started=$SECONDS
# Prints how long the step that just ended took, and the time so far.
step_done() {
  echo "== $1: $((SECONDS - step_started)) s (total $((SECONDS - started)) s)"
  step_started=$SECONDS
}

"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
step_done "dependencies and format"

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$jobs"
step_done "build"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" --timeout 900
step_done "tests"
if $quick; then
  exit 0
fi

# Every label of the normal build but `package`, which that build's run has
# checked already (the package comes from a release tree of its own; see
# tests/e2e/package). A finding, or a leak in our code, fails the test;
# tests/sanitizers says what is suppressed in the engine and why.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_SANITIZE=address,undefined
cmake --build "$root/build-asan" -j"$jobs"
step_done "sanitizer build"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" --timeout 900
step_done "sanitizer tests"

# The threads of our own (description construction, the services' task
# runner) in the unit tests that run them, on the fake platform; see
# CMakeLists.txt for why the engine tests are not run under ThreadSanitizer.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_SANITIZE=thread
cmake --build "$root/build-tsan" -j"$jobs" --target zarn_thread_tests
ctest --test-dir "$root/build-tsan" --output-on-failure -L threads -j"$jobs" --timeout 900
step_done "thread sanitizer build and tests"

CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DZARN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build-fuzz" -j"$jobs"
ctest --test-dir "$root/build-fuzz" --output-on-failure -L fuzz -j"$jobs"
step_done "fuzzing"
