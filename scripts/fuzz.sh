#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (Debian's packaged clang and its runtime, which
# scripts/deps.sh --fuzz installs) and runs each for a bounded time (default 60 s) from seeds that
# its seed maker writes from real works and sources (scripts/fuzz-works.sh makes the works).
#   bash scripts/fuzz.sh [seconds] [name-filter]
# VELDARO_JOBS sets how many build jobs run at once, VELDARO_FUZZ_JOBS how many targets fuzz at
# once (default 1). Each target's output goes to build-fuzz/fuzz-logs/NAME.log, what it finds to
# build-fuzz/fuzz-findings/; one line per target sums up its run: runs, edges (cov), features
# (ft), corpus size and findings. Exit status 0 when every target ran clean.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
filter=${2:-}
bash scripts/deps.sh --fuzz
build=build-fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DVELDARO_FUZZ=ON -DVELDARO_SANITIZE=ON -DVELDARO_TESTS=OFF
cmake --build "$build" -j"${VELDARO_JOBS:-$(nproc)}"
bash scripts/fuzz-works.sh "$build"

mkdir -p "$build/fuzz-logs" "$build/fuzz-findings"
# fuzz NAME: seeds the target, runs it and prints its summary line; fails when it found anything
# or could not start.
fuzz() {
  local name=$1 target=$build/fuzz/$1 log=$build/fuzz-logs/$1.log
  local corpus=$build/corpus/$name seeds=$build/seeds/$name
  if [ ! -f "$build/fuzz-seeds/$name.seeds" ]; then
    echo "$name: no seed maker" | tee "$log"
    return 1
  fi
  rm -rf "$seeds"
  mkdir -p "$corpus" "$seeds"
  if ! ASAN_OPTIONS=detect_leaks=0 "$build/fuzz-seeds/$(cat "$build/fuzz-seeds/$name.seeds")" "$seeds" "$name" \
      "$build/seed-works" >"$log" 2>&1; then
    echo "$name: the seed maker failed (see $log)"
    return 1
  fi
  # The run's files (works, databases, the engine's settings) go to a folder of its own, on the
  # memory file system when there is one: the targets write and sync files at every input.
  local status=0 root
  root=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
  LARKMOOR_ROOT=$root TMPDIR=$root "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=60 \
    -artifact_prefix="$build/fuzz-findings/$name-" "$corpus" "$seeds" >>"$log" 2>&1 || status=$?
  rm -rf "$root"
  # libFuzzer's last status line: "#RUNS DONE cov: EDGES ft: FEATURES corp: INPUTS/SIZE ...".
  local done findings
  done=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  findings=$(find "$build/fuzz-findings" -name "$name-*" -newer "$seeds" | wc -l)
  field() { sed -nE "s/.*$1 ([^ ]+).*/\1/p" <<<"$done"; }
  echo "$name: $(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$done") runs, cov $(field cov:), ft $(field ft:)," \
    "corpus $(field corp:), findings $findings, exit $status"
  [ "$status" -eq 0 ] && [ "$findings" -eq 0 ] && [ -n "$done" ]
}

names=()
for f in "$build"/fuzz/*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  [ -n "$filter" ] && [[ "$name" != *"$filter"* ]] && continue
  names+=("$name")
done
[ ${#names[@]} -gt 0 ] || { echo "fuzz.sh: no target matches '$filter'" >&2; exit 1; }
status=0
jobs_at_once=${VELDARO_FUZZ_JOBS:-1}
running=0
for name in "${names[@]}"; do
  echo "== $name ($seconds s)"
  fuzz "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs_at_once" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
