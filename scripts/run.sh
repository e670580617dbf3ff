#!/usr/bin/env bash
# Installs what is missing, builds Zarn desktop and runs it. Without a
# display it runs under a private Xvfb with a window manager, saves a
# screenshot of the window, ends the program and says where the screenshot is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target zarn-desktop -j"$(nproc)"
binary="$build/desktop/zarn-desktop"

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$binary"
fi

screenshot="$build/screenshot.png"
"$root/tests/support/with_display.sh" bash -c '
  "$1" & app=$!
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^Zarn$" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 3  # let the page draw
  import -window root "$2"
  # SIGTERM is the way out that saves the window state; it exits 0.
  kill -TERM "$app"
  wait "$app"
' _ "$binary" "$screenshot"
echo "Zarn desktop ran under Xvfb; screenshot of its window: $screenshot"
