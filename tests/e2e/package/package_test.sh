#!/usr/bin/env bash
# The Debian package from build to removal: builds it from a release tree,
# checks its fields and files, installs it with dpkg, validates the desktop
# entry and the AppStream data it installed, starts the installed program and
# sees its window carry the class the desktop entry names, closes it and
# launches the desktop entry again to see the same window come back, then
# removes the package and checks that none of its files is left.
#   package_test.sh <source folder> <package build folder>
set -uo pipefail
root=$1 build=$2
package=zarn-desktop
id=to.zarn.desktop
source "$root/tests/support/e2e_lib.sh"

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIPPED: installing the package with dpkg needs root; run the tests as root"
  exit 77
fi

installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; }
remove_package() { installed && dpkg --purge "$package" >/dev/null; }
# The exit also removes the package.
more_cleanup() { remove_package; }
begin_e2e
# A run that died before its clean-up must not decide this one.
remove_package

# ---- The package -----------------------------------------------------------
deb=$("$root/scripts/package.sh" "$build" | tail -n1)
if [[ ! -f "$deb" ]]; then
  echo "FAILED: scripts/package.sh made no package"
  exit 1
fi
echo "package: $deb"
field() { dpkg-deb -f "$deb" "$1"; }
check "the package is named $package" test "$(field Package)" = "$package"
check "its version is Debian's form of 1.0.0-beta.0" test "$(field Version)" = "1.0.0~beta.0"
check "its dependencies come from the program's libraries ($(field Depends))" \
  bash -c "grep -q 'libwebkit2gtk-4.1-0' <<<'$(field Depends)' && grep -q 'libgtk-3-0' <<<'$(field Depends)'"
check "it recommends xdg-utils, the desktop's opener ($(field Recommends))" \
  bash -c "grep -qw 'xdg-utils' <<<'$(field Recommends)'"
check "it has a description" test -n "$(field Description)"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | sort)
expected=$(sort <<EXPECTED
/usr/bin/zarn-desktop
/usr/share/applications/$id.desktop
/usr/share/icons/hicolor/128x128/apps/$id.png
/usr/share/icons/hicolor/256x256/apps/$id.png
/usr/share/icons/hicolor/scalable/apps/$id.svg
/usr/share/metainfo/$id.metainfo.xml
EXPECTED
)
check "it holds the program, the desktop entry, the icons and the AppStream data" test "$files" = "$expected"
[[ "$files" == "$expected" ]] || diff <(echo "$expected") <(echo "$files")

echo "lintian says (not a failure; see the README):"
lintian --tag-display-limit 0 "$deb" 2>&1 | sed 's/^/  /'

# ---- Installed -------------------------------------------------------------
check "dpkg installs it" bash -c "dpkg -i '$deb' >'$e2e_home/dpkg.log' 2>&1 || { cat '$e2e_home/dpkg.log'; false; }"
if ! installed; then
  echo "FAILED: the package is not installed; nothing more to check"
  exit 1
fi
entry=/usr/share/applications/$id.desktop
check "desktop-file-validate accepts the installed desktop entry" desktop-file-validate "$entry"
check "appstreamcli accepts the installed AppStream data" \
  appstreamcli validate --no-net --pedantic "/usr/share/metainfo/$id.metainfo.xml"
check "the program is on the PATH from the package" test "$(command -v zarn-desktop)" = /usr/bin/zarn-desktop

installed_window() { xdotool search --onlyvisible --class "^${id//./\\.}\$" 2>/dev/null | head -n1; }
wait_for_installed_window() {
  window=""
  for _ in $(seq 200); do
    window=$(installed_window)
    [[ -n "$window" ]] && return 0
    sleep 0.1
  done
  return 1
}

zarn-desktop >"$e2e_home/first.out" 2>"$e2e_home/first.err" &
app=$!
if ! wait_for_installed_window; then
  echo "FAILED: the installed program showed no window"; cat "$e2e_home/first.err"
  exit 1
fi
echo "ok: the installed program shows its window"
first_window=$window
wm_class=$(xprop -id "$window" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
check "the window's class ($wm_class) is the desktop entry's StartupWMClass ($startup_class), its instance Zarn" \
  test "$wm_class" = "WM_CLASS(STRING) = \"Zarn\", \"$startup_class\""
check "... which is the desktop entry's name" test "$startup_class.desktop" = "$(basename "$entry")"
check "... and the D-Bus name the program owns" \
  grep -q true <<<"$(gdbus call --session --dest org.freedesktop.DBus --object-path / \
                     --method org.freedesktop.DBus.NameHasOwner "$startup_class")"

wmctrl -i -c "$window"
check "closing hides the window" wait_until 50 bash -c '[[ -z $(xdotool search --onlyvisible --class "^to\.zarn\.desktop$" 2>/dev/null) ]]'
check "the program still runs after the close" kill -0 "$app"
check "launching the desktop entry again succeeds" timeout 10 gio launch "$entry"
check "the launch brought the first window back" wait_for_installed_window
check "... the same window ($window) of the same process" \
  bash -c "[[ '$window' == '$first_window' ]] && kill -0 $app"

kill -TERM "$app"
wait_for_exit "$app" 100
check "the installed program ends on SIGTERM with status 0 (got $exit_status)" test "$exit_status" = 0
app=""

# ---- Removed ---------------------------------------------------------------
check "dpkg removes it" dpkg --purge "$package"
left=$(for file in $expected; do [[ -e "$file" ]] && echo "$file"; done)
check "no file of the package is left${left:+ (left: $left)}" test -z "$left"

(( failures == 0 )) || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
