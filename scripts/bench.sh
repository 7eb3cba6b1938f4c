#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all, or those whose name contains the filter.
#   bash scripts/bench.sh [name-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --bench
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDARO_BENCH=ON -DVELDARO_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
# The search benchmark's Bible: Debian's KJV with its Strong's numbers, exported once per build
# folder when diatheke is installed.
kjv="$PWD/$build/kjv_strongs.txt"
if [ ! -s "$kjv" ] && command -v diatheke >/dev/null; then
  module=$(diatheke -b system -k modulelist 2>/dev/null | sed -n 's/^\([A-Za-z0-9]*KJV[A-Za-z0-9]*\) : .*/\1/p' | head -1)
  if [ -n "$module" ] && diatheke -b "$module" -o n -f plain -k "Gen 1:1-Rev 22:21" > "$kjv.tmp"; then
    mv "$kjv.tmp" "$kjv"
  fi
fi
[ -s "$kjv" ] && export VELDARO_KJV_EXPORT="$kjv"
# The navigation benchmark's installed KJV: the work the shipped-works test fixture made in build/
# (ctest -R shipped_works_setup), when it is there.
for work in "$PWD"/build/shipped_root/c/Larkmoor/Works/KJV.KSR "$PWD"/build/shipped_root/c/Larkmoor/Works/KJV.KDR; do
  if [ -s "$work" ]; then export VELDARO_KJV_WORK="$work"; break; fi
done
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  [ -n "${1:-}" ] && [[ "$(basename "$b")" != *"$1"* ]] && continue
  echo "== $(basename "$b")"
  LARKMOOR_ROOT=$(mktemp -d) VELDARO_SOURCE_DIR="$PWD" VELDARO_BUILD_DIR="$PWD/$build" "$b"
done
