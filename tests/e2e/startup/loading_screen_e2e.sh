#!/usr/bin/env bash
# End to end: the real program shows its loading screen until the hosted
# application has drawn, and then leaves no trace of it in the history.
# - The hosted address accepts connections and never answers: the loading
#   screen stays, read back by OCR, its spinner still turning; in a light
#   and in a dark desktop colour scheme (the stand-in settings portal), and
#   in dark no screenshot from the window's first is light.
# - The hosted address answers: the loading screen came first, then the
#   hosted application, whose history holds one entry, and Back stays there.
#   loading_screen_e2e.sh <program> <https_server.py> <site root> <port> <cert> <key> <settings_portal.py> <shots dir>
set -uo pipefail
program=$1 server=$2 root=$3 port=$4 cert=$5 key=$6 portal_script=$7 shots=$8
source "$(dirname "$0")/../../support/e2e_lib.sh"

begin_e2e
export G_MESSAGES_DEBUG=zarn
log=$e2e_home/server.log
mkdir -p "$shots"
rm -f "$shots"/*.png

# shoot <name>: the window's page area (below the menu bar) as $shots/<name>.png.
shoot() {
  import -window "$window" "$shots/$1.full.png" 2>/dev/null &&
    convert "$shots/$1.full.png" -gravity south -crop 1280x800+0+0 +repage "$shots/$1.png" &&
    rm -f "$shots/$1.full.png"
}
mean_of() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
# read_text <png> <dark>: what OCR reads in the middle of the page, taken as
# one column of text (tesseract's automatic layout sometimes finds no text
# at all in the wide margins); light text on a dark page is inverted first,
# and every pixel that is not near the background counts as ink, so text
# still fading in (a starved machine stops the entrance midway) reads too.
read_text() {
  local negate=()
  [[ $2 == dark ]] && negate=(-negate)
  convert "$1" -gravity center -crop 700x350+0+0 +repage -resize 200% -colorspace Gray "${negate[@]}" -threshold 85% \
    "$e2e_home/ocr.png" && tesseract "$e2e_home/ocr.png" - --psm 4 2>/dev/null | tr '\n' ' '
}
# The three texts of the loading screen, as OCR gives them back. The thin
# hyphen of "distraction-free" at this size is sometimes read as a blank.
shows_loading_screen() {
  grep -q "Zarn" <<<"$1" && grep -Eq "distraction[- ]?free news reader" <<<"$1" && grep -qi "loading" <<<"$1"
}

# ---- The hosted address never answers -----------------------------------------
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" 3600000 || exit 1
for scheme in light dark; do
  portal=""
  if [[ $scheme == dark ]]; then
    echo 1 >"$e2e_home/color-scheme"
    "$portal_script" --control "$e2e_home/color-scheme" --lifetime 300 >"$e2e_home/portal.out" 2>&1 &
    portal=$!
    track "$portal"
    wait_until 100 grep -q '^ready' "$e2e_home/portal.out" || { echo "FAILED: no stand-in portal"; exit 1; }
  fi
  start_program
  # From the window's first screenshot until the loading screen reads whole
  # (its entrance takes 1.4 s; a loaded machine takes longer).
  text="" frames=0 lightest=0 darkest=1 deadline=$((SECONDS + 60))
  for frame in $(seq 200); do
    ((SECONDS < deadline)) || break
    if ! kill -0 "$app" 2>/dev/null; then
      echo "FAILED: $scheme: the program ended"; cat "$err"; exit 1
    fi
    shoot "$scheme-$frame" || { sleep 0.2; continue; }
    frames=$frame
    mean=$(mean_of "$shots/$scheme-$frame.png")
    lightest=$(awk -v a="$lightest" -v b="$mean" 'BEGIN { print (b > a ? b : a) }')
    darkest=$(awk -v a="$darkest" -v b="$mean" 'BEGIN { print (b < a ? b : a) }')
    text=$(read_text "$shots/$scheme-$frame.png" "$scheme")
    shows_loading_screen "$text" && break
    sleep 0.5
  done
  check "$scheme: the loading screen reads whole while the server keeps silent (OCR: $text)" \
    shows_loading_screen "$text"
  shows_loading_screen "$text" || grep -E "load |first page" "$out"
  if [[ $scheme == dark ]]; then
    check "dark: no screenshot of $frames was light (lightest mean $lightest)" \
      awk -v m="$lightest" 'BEGIN { exit !(m < 0.2) }'
  else
    check "light: the page is light (darkest mean $darkest)" awk -v m="$darkest" 'BEGIN { exit !(m > 0.85) }'
  fi
  # Still there, and alive, well after the entrance: the spinner turns.
  sleep 2
  shoot "$scheme-later-1" && sleep 0.3 && shoot "$scheme-later-2"
  text=$(read_text "$shots/$scheme-later-1.png" "$scheme")
  check "$scheme: two seconds on, the loading screen is still there (OCR: $text)" shows_loading_screen "$text"
  changed=$(compare -metric AE "$shots/$scheme-later-1.png" "$shots/$scheme-later-2.png" null: 2>&1)
  check "$scheme: ... and its spinner turns ($changed pixels changed in 0.3 s)" test "${changed%% *}" -gt 0
  check "$scheme: the loading screen was the page committed" grep -q "load committed: zarn://localhost/index.html" "$out"
  check "$scheme: the redirect went out once it had drawn" grep -q "first page drawn" "$out"
  check "$scheme: the program is still running" kill -0 "$app"
  stop_program
  [[ -n $portal ]] && end_tracked "$portal"
done
stop_hosted_server

# ---- The hosted address answers ------------------------------------------------
: >"$log"
start_hosted_server "$server" "$root" "$port" "$cert" "$key" "$log" 200 || exit 1
start_program
check "the hosted application loaded" wait_for_report loaded 1
check "... after the loading screen had committed and drawn" \
  bash -c 'grep -n "load committed: \|first page drawn" "$1" | head -n2 | paste -sd" " |
           grep -q "load committed: zarn://localhost/index.html.*first page drawn"' _ "$out"
check "... with one history entry ($(last_report loaded))" grep -q "history=1 " <<<"$(last_report loaded)"
check "Back stays on the hosted application" wait_for_report after-back 1
check "... at its address ($(last_report after-back))" \
  grep -q "after-back&href=https%3A%2F%2Flocalhost%3A$port%2F " <<<"$(last_report after-back)"
stop_program

echo "$failures check(s) failed"
exit $((failures > 0))
