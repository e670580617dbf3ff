#!/usr/bin/env bash
# Stands in for the desktop's opener in tests. Appends its argument vector to
# the file named by ZARN_TEST_OPENER_LOG: first the base name it was started
# under (so a link named "firefox" shows which program was chosen), then one
# argument per line, then a line "--". Bash writes a record line by line,
# so openers started at the same time take a lock on the log while they
# write; their records never mix.
set -u
log=${ZARN_TEST_OPENER_LOG:-}
if [[ -z "$log" ]]; then
  echo "recording_opener: ZARN_TEST_OPENER_LOG is not set" >&2
  exit 2
fi
record="${0##*/}"$'\n'
for arg in "$@"; do record+="$arg"$'\n'; done
record+=$'--\n'
{
  flock 9
  printf '%s' "$record" >&9
} 9>>"$log"
