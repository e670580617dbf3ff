#!/usr/bin/env bash
# End to end: the real binary with the local HTTPS stand-in as its hosted
# application, a stand-in notification server that clicks every
# notification, and a stand-in file manager, both on the session bus that
# tests/support/with_display.sh gives it. The user's download folder is
# named in user-dirs.dirs and already holds an articles.csv.
#
# The hosted page saves two exports of that name (three files then, the
# user's own unchanged), one with a non-ASCII name, one whose name climbs
# out of the folder, a download anchor's file and a blob; each is
# announced, and the click on the announcement reaches the file manager
# with the file. An export whose server drops the connection is announced
# as failed and leaves nothing. A frame of another origin, and that
# origin's page in the whole window, save nothing, and the refusals are
# logged. "Download Linked File" from the context menu saves a link. No
# partial file is left at any point after a download ends.
#   downloads_e2e.sh <zarn-desktop-e2e> <tests/support> <fixtures> <cert> <key> <port> <foreign port>
set -uo pipefail
binary=$1 support=$2 fixtures=$3 cert=$4 key=$5 port=$6 foreign_port=$7
source "$support/e2e_lib.sh"

begin_e2e
work=$e2e_home

log=$work/server.log
notes=$work/notifications.log
shown=$work/file-manager.log
touch "$log" "$notes" "$shown"
noted() { grep -qF -- "$1" "$notes"; }
said() { grep -qF -- "$1" "$work/app.log"; }

fail_now() {
  echo "FAILED: $1"
  echo "--- server log"; cat "$log"
  echo "--- notification server log"; cat "$notes"
  echo "--- file manager log"; cat "$shown"
  echo "--- download folder"; ls -la "$downloads"
  echo "--- program output"; cat "$work/app.log"
  exit 1
}

# The user's folders: downloads go to ~/Fetched, which holds a file of the
# name the first export suggests.
downloads=$HOME/Fetched
mkdir -p "$downloads" "$XDG_CONFIG_HOME"
echo 'XDG_DOWNLOAD_DIR="$HOME/Fetched"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
printf 'the user\x27s own articles\n' >"$downloads/articles.csv"
cp "$downloads/articles.csv" "$work/original.csv"

# What the download folder holds, one name a line, hidden files included.
folder_names() { ls -A "$downloads" | LC_ALL=C sort; }
# No partial download (ours, or one of the engine's own) anywhere in the home.
no_partial_files() { [[ -z $(find "$HOME" \( -name '*.part' -o -name '*.wkdownload' \) -print -quit) ]]; }

site=$work/site
cp -r "$fixtures" "$site"
echo "const foreignPort = $foreign_port;" >"$site/foreign.js"

start_bus_stand_in "$support/notification_server.py" "$work/notifier.out" --log "$notes" --click ||
  fail_now "the notification server did not start"
start_bus_stand_in "$support/file_manager.py" "$work/file-manager.out" --log "$shown" ||
  fail_now "the file manager did not start"
start_hosted_servers "$support/https_server.py" "$site" "$cert" "$key" "$log" "$port" "$foreign_port" || exit 1

G_MESSAGES_DEBUG=zarn "$binary" >"$work/app.log" 2>&1 &
app=$!
wait_for_report loaded || fail_now "the hosted page never loaded"
wait_for_report frame-loaded || fail_now "the foreign frame never loaded"
wait_for_window || fail_now "no visible window titled Zarn"

# saved <name>: the download of that name is in the folder and announced.
saved() { [[ -f "$downloads/$1" ]] && noted "summary=Downloaded $1 body=Saved in $downloads"; }

# Two exports of the same name beside the user's file. (Each is a
# navigation of the page until its answer turns it into a download, so a
# second one started at once would cancel the first, as in any browser.)
press_keys "$window" a
wait_until 200 saved "articles (1).csv" || fail_now "the first export was not saved"
press_keys "$window" a
wait_until 200 saved "articles (2).csv" || fail_now "the second export was not saved"
check "two exports beside an existing file give three files" \
  test "$(folder_names)" = "$(printf 'articles (1).csv\narticles (2).csv\narticles.csv')"
check "the user's own articles.csv is byte-identical" cmp -s "$downloads/articles.csv" "$work/original.csv"
check "each export holds what the server sent, whole" \
  bash -c '[[ $(grep -c "^[0-9]*,articles.csv," "$1") == 2000 && $(grep -c "^[0-9]*,articles.csv," "$2") == 2000 ]]' \
  _ "$downloads/articles (1).csv" "$downloads/articles (2).csv"
check "the two exports are the server's two different answers" \
  bash -c '! cmp -s "$1" "$2"' _ "$downloads/articles (1).csv" "$downloads/articles (2).csv"
check "no partial file is left after the exports" no_partial_files
check "a click on the announcement shows the file in the file manager" \
  wait_until 100 grep -qF "ShowItems file://$downloads/articles%20(1).csv startup=" "$shown"

press_keys "$window" u
check "an export with a non-ASCII name keeps it" wait_until 200 saved "Überblick März.csv"
press_keys "$window" e
# The engine gives the name the CSV type's extension.
check "a name that climbs out of the folder and hides itself is made plain" wait_until 200 saved "bashrc.csv"
check "nothing is written outside the folder" test ! -e "$HOME/.bashrc" -a ! -e "$work/.bashrc"
press_keys "$window" d
check "a download anchor saves under its download name" wait_until 200 saved "saved notes.txt"
check "the anchor's file is the server's file" cmp -s "$downloads/saved notes.txt" "$site/notes.txt"
press_keys "$window" b
check "a blob the page made is saved" wait_until 200 saved "blob-export.json"
check "the blob holds what the page put in it" test "$(cat "$downloads/blob-export.json")" = '{"articles":[1,2,3]}'

# The user saves a link from the context menu: its first two items are
# "Open Link in Browser" and "Download Linked File".
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 38 / 100)) click 3
sleep 1
xdotool key Down Down Return
check "Download Linked File saves the link's file" wait_until 200 saved "chosen.csv"

# An export whose server drops the connection half-way.
before=$(folder_names)
press_keys "$window" x
check "a failed export is announced as failed" \
  wait_until 200 noted "summary=Download failed: broken.csv body="
check "the failed export leaves nothing behind" test "$(folder_names)" = "$before"
check "no partial file is left after the failure" no_partial_files
check "the server did send the failed export's headers" grep -qF "GET /export/broken.csv?drop=1" "$log"

# The other origin's frame tries to save an export and a blob.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)) click 1
wait_for_report frame-clicked || fail_now "the foreign frame was not clicked"
check "the foreign frame's export is refused and logged" \
  wait_until 200 said "download refused: https://localhost:$foreign_port/export/foreign.csv asked by https://localhost:$foreign_port/frame.html"
check "the foreign frame's blob is refused and logged" \
  wait_until 100 said "download refused: blob:https://localhost:$foreign_port/"

# The other origin's page in the whole window tries the same. (The keys go
# to the hosted page once it has the focus back.)
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 18 / 100)) click 1
press_keys "$window" f
wait_for_report frame-loaded 2 || fail_now "the other origin's page never loaded in the window"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
wait_for_report frame-clicked 2 || fail_now "the other origin's page was not clicked"
check "the other origin's page's downloads are refused too" \
  wait_until 200 bash -c '(( $(grep -c "download refused: " "$1") >= 4 ))' _ "$work/app.log"

kill -TERM "$app"
wait_for_exit "$app" 300
check "SIGTERM ends the program with status 0 (got $exit_status)" test "$exit_status" = 0
check "nothing of the other origin was saved" \
  test "$(folder_names)" = "$(printf 'articles (1).csv\narticles (2).csv\narticles.csv\nbashrc.csv\nblob-export.json\nchosen.csv\nsaved notes.txt\nÜberblick März.csv' | LC_ALL=C sort)"
check "nothing of the other origin was announced" bash -c '! grep -qi "foreign" "$1"' _ "$notes"
check "no partial file is left at the end" no_partial_files

echo "--- notification server log"; cat "$notes"
echo "--- file manager log"; cat "$shown"
if ((failures > 0)); then
  echo "--- server log"; cat "$log"
  echo "--- program output"; cat "$work/app.log"
  exit 1
fi
