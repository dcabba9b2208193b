#!/usr/bin/env bash
# Installs every Debian 12 package the program, its tests and its tools need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-base-dev-tools libgl-dev   # Widgets, PrintSupport, Test, offscreen plugin
  qt6-charts-dev libqt6opengl6-dev            # the pace chart (Charts' CMake package needs OpenGL's)
  qt6-svg-dev                                 # the math questions' pictures, drawn crisp at every zoom
  poppler-utils                               # pdftotext and pdfimages read the printed PDFs in tests
  libqt6sql6-sqlite sqlite3                   # the history of attempts, and a look inside it
  fonts-liberation                            # metric-compatible stand-ins for the Windows fonts
  xvfb xauth xdotool imagemagick              # running and looking at the real program headless
  pkgconf libxcb1-dev                         # bench/firstwindow: the start-up benchmark's timer
  faketime                                    # the end-to-end run with the clock sped up
  at-spi2-core python3-pyatspi dbus-x11       # the end-to-end screen-reader check
  clang libclang-rt-14-dev                    # libFuzzer and the sanitizer runtimes
  desktop-file-utils appstream dpkg-dev file  # checking the desktop entry, metainfo and the .deb
  wordnet wordnet-base                        # the lexical database the antonym check of the banks reads
  hunspell hunspell-en-us                     # the banks' spelling check, American English
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
