#!/usr/bin/env bash
# Installs what is missing, builds everything, makes the shipped data files, sets up an
# installation under $LARKMOOR_ROOT, prints what was installed where and starts the main program
# kavrel over it with the start-up macro data/kavrel/john316.mac (John 3:16 in the KJV): in a
# window when a display is there (DISPLAY or WAYLAND_DISPLAY), else offscreen, leaving
# build/kavrel-start.png and the message log, whose paths it prints.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
build=${VELDARO_BUILD_DIR:-build}
echo
echo "Programs:  $(cd "$build/bin" 2>/dev/null && ls | tr '\n' ' ')"
echo "Libraries: $(cd "$build/lib" && ls *.so | tr '\n' ' ')"
if [ -x "$build/bin/vldr_setup" ]; then
  "$build/bin/vldr_setup"
fi
echo
echo "Shipped works (into the Reference Work Path):"
bash scripts/make-shipped-works.sh
if [ -d "$build/data" ]; then
  echo "Data files: $(cd "$build/data" && ls -p | grep -v -e / -e '^CMake' -e '\.cmake$' | tr '\n' ' ')(in $build/data)"
fi
echo "Settings:  the configuration store $build/VAK.DAT, the registry ${LARKMOOR_ROOT:-\$HOME/.local/share/larkmoor}/registry.db"

# The main program over the installed works, with its start-up macro copied beside the build (its
# log, john316.LOG, is written beside it), in the classic arrangement: its document windows open
# inside the main window.
echo
cp data/kavrel/john316.mac "$build/john316.mac"
# The message log goes to its file (the ninth line, the automation calls, stays off).
[ -f "$build/bin/VLDRMO.CFG" ] || printf '1\n1\n1\n1\n1\n1\n1\n0\n0\n' >"$build/bin/VLDRMO.CFG"
root=${LARKMOOR_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/larkmoor}
program=$(cd "$build/bin" && pwd)/kavrel
bus=()
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then bus=(dbus-run-session --); fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting kavrel in a window (close it to end): $program @john316.mac /CLASSIC"
  (cd "$build" && "${bus[@]}" "$program" @john316.mac /CLASSIC)
else
  picture=$(cd "$build" && pwd)/kavrel-start.png
  rm -f "$picture"
  echo "No display: kavrel runs offscreen and leaves a picture of its main window."
  status=0
  (cd "$build" && QT_QPA_PLATFORM=offscreen VELDARO_SNAPSHOT="$picture" VELDARO_SNAPSHOT_EXIT=1 \
    "${bus[@]}" "$program" @john316.mac /CLASSIC) || status=$?
  echo "kavrel ended with status $status"
  echo "Picture:     $picture"
  echo "Message log: $root/windows/MESSAGES.LOG"
  echo "Macro log:   $(cd "$build" && pwd)/john316.LOG"
  exit $status
fi
