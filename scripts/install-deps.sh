#!/usr/bin/env bash
# Installs what building, running and testing Zarn desktop needs on Debian 12,
# skipping apt entirely when everything is already there.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config ccache lld
  libgtk-3-dev libwebkit2gtk-4.1-dev libgdk-pixbuf-2.0-dev nlohmann-json3-dev libbrotli-dev
  libpcre2-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
  # the page process's sandbox: bubblewrap and the filtered session bus
  bubblewrap xdg-dbus-proxy
  # the American English dictionary that spell-checking uses (and its page test needs)
  hunspell-en-us
  # fuzzing (libFuzzer) and the sanitizer builds (clang's runtimes), the source format
  clang libclang-rt-14-dev clang-format
  # a display, a window manager and a session bus for running and testing
  xvfb xauth openbox dbus x11-utils xdotool wmctrl imagemagick
  # a headless Wayland desktop: GNOME's compositor, driven over its own bus;
  # the X11 test desktop's top panel (GTK from Python)
  mutter gir1.2-gtk-3.0
  # reading the loading screen back from screenshots
  tesseract-ocr
  # the local HTTPS server that stands in for the hosted app in tests
  python3 openssl
  # the stand-in settings portal and notification server on the tests'
  # session bus (GLib's D-Bus from Python)
  python3-gi
  # building the Debian package (dpkg-shlibdeps) and checking what it installs
  dpkg-dev desktop-file-utils appstream lintian libglib2.0-bin
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "error: run as root (apt-get) or install these packages first" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
