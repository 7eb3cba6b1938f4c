#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all, or those whose name contains the filter.
#   bash scripts/bench.sh [name-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --bench
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDARO_BENCH=ON -DVELDARO_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
# The search benchmark's works: the shipped KJV and its Englishman's work as the test build's
# CTest fixture makes them (build/shipped_root), made first when they are missing.
shipped="$PWD/build/shipped_root/c/Larkmoor/Works"
if [ ! -s "$shipped/KJV.KSR" ] && [ -d build ]; then
  ctest --test-dir build -R '^shipped_works_setup$' >/dev/null || true
fi
[ -s "$shipped/KJV.KSR" ] && export VELDARO_KJV_WORKS="$shipped"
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
