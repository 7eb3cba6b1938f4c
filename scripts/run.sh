#!/usr/bin/env bash
# Installs what is missing, builds everything, makes the shipped data files, sets up an
# installation under $LARKMOOR_ROOT and prints what was installed where.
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
