#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
set -euo pipefail
# SWORD's library (libsword-dev) is never used by the product: the converter's versification_map
# reads its versification tables while a module is converted (the World English Bible,
# sword-text-web, is the tests' Bible of another versification), and bench_refs_lists times its
# reference parser. The automation tests run each on a session bus of its own (dbus-run-session,
# of the package dbus-daemon). The window tests run the real kavrel on a virtual X server (xvfb),
# driven with xdotool, pictured with ImageMagick's import, under other keyboard layouts
# (setxkbmap), the clipboard read with xclip. kavrel plays its optional start-up video and
# sound with Qt Multimedia, and renders songs' MIDI tunes with FluidSynth and a General MIDI
# sound font. Nave's Topical Bible and the GCIDE dictionary are converted into shipped works.
packages=(cmake ninja-build g++ ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev zlib1g-dev libjpeg-dev libpng-dev wamerican qt6-base-dev fonts-dejavu-core
          libicu-dev locales diatheke libsword-utils sword-text-kjv sword-dict-strongs-greek sword-dict-strongs-hebrew
          sword-comm-scofield sword-comm-tdavid libsword-dev sword-text-web dbus-daemon poppler-utils
          xvfb xdotool imagemagick x11-xkb-utils xclip
          qt6-multimedia-dev libfluidsynth-dev timgm6mb-soundfont sword-dict-naves dict-gcide)
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
