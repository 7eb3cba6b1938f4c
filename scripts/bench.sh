#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all, or those whose name contains the filter.
#   bash scripts/bench.sh [name-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --bench
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDARO_BENCH=ON -DVELDARO_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  [ -n "${1:-}" ] && [[ "$(basename "$b")" != *"$1"* ]] && continue
  echo "== $(basename "$b")"
  LARKMOOR_ROOT=$(mktemp -d) VELDARO_SOURCE_DIR="$PWD" VELDARO_BUILD_DIR="$PWD/$build" "$b"
done
