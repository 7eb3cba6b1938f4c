#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 60 s), its
# corpus first filled by its seed maker when it has one.
#   bash scripts/fuzz.sh [seconds] [name-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
filter=${2:-}
bash scripts/deps.sh --fuzz
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DVELDARO_FUZZ=ON -DVELDARO_SANITIZE=ON -DVELDARO_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
status=0
for f in "$build"/fuzz/*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  [ -n "$filter" ] && [[ "$name" != *"$filter"* ]] && continue
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # Seed files made from readable sources, when the target has a seed maker.
  if [ -f "$build/fuzz-seeds/$name.seeds" ]; then
    "$build/fuzz-seeds/$(cat "$build/fuzz-seeds/$name.seeds")" "$corpus" data
  fi
  echo "== $name ($seconds s)"
  LARKMOOR_ROOT=$(mktemp -d) "$f" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" || status=1
done
exit $status
