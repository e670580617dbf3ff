#!/usr/bin/env bash
# Without a display the program cannot start: one line on standard error and
# exit status 101, nothing else.
#   no_display_e2e.sh <zarn-desktop binary>
set -uo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" "$1" >"$home/out" 2>"$home/err"
status=$?
echo "exit status: $status"; echo "stderr:"; cat "$home/err"
[[ $status -eq 101 ]] || { echo "FAILED: expected exit status 101"; exit 1; }
[[ $(wc -l <"$home/err") -eq 1 ]] || { echo "FAILED: expected exactly one line on standard error"; exit 1; }
[[ ! -s "$home/out" ]] || { echo "FAILED: standard output should be empty"; exit 1; }
echo "ok"
