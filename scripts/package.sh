#!/usr/bin/env bash
# Builds the Debian package of the program from a release build (no test
# settings can be baked in) and prints the path of the .deb.
#   package.sh [build folder]    (default: build/package)
# Only the program is built, through ccache where it is installed
# (cmake/ZarnCompilerCache.cmake). A release build puts every function in a
# section of its own so the link can drop unused ones
# (cmake/ZarnSectionGc.cmake); its objects therefore differ from the test
# build's, and the cache keeps both. CPack strips the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}

"$root/scripts/install-deps.sh"

# CPack installs before packing; without the "all" dependency that install
# takes the program as built here instead of building every test first.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_RELEASE=ON \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" --target zarn-desktop -j"$(nproc)"
rm -f "$build"/zarn-desktop_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/zarn-desktop_*.deb
