#!/usr/bin/env bash
# Short engine commands as whole processes side by side with SWORD's diatheke, where the cost of
# starting a process is most of the figure: the list of installed works, John 3 rendered as plain
# text and an indexed phrase search, each over the King James Version. Each round runs our
# command REPEAT times, then diatheke's REPEAT times (the order alternates, so that a drifting
# machine slows both alike), and takes the CPU time (user + system, from /usr/bin/time) of one
# run of each; it prints every round and the medians, with the ratio ours / theirs.
#   [PROBE=.../tests/engine_probe] [SHIPPED_ROOT=DIR] bash bench/startup/engine_vs_diatheke.sh [ROUNDS] [REPEAT]
# The installation is the test build's shipped-works fixture (build/shipped and
# build/shipped_root, made by ctest --test-dir build -R shipped_works_setup); PROBE and
# SHIPPED_ROOT name copies of them (as bench/search/search_vs_diatheke.sh takes them). diatheke
# needs the module engKJV2006eb (sword-text-kjv) with its CLucene index (mkfastmod engKJV2006eb,
# in a SWORD_PATH of your own when /usr/share/sword is not yours to write). A SWORD_PATH of your
# own needs the installation's locales.d beside its mods.d (a link will do): without it diatheke
# reads no locale files and costs several times less than as installed; for the list it needs
# every module of the installation too (copies of its mods.d and links to its modules), so that
# both sides list the same works. The first line says which library diatheke reads and whether it
# has its locales.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-11}
repeat=${2:-10}
probe=${PROBE:-$PWD/build/shipped/tests/engine_probe}
[ -x "$probe" ] || { echo "no $probe: run ctest --test-dir build -R shipped_works_setup first" >&2; exit 2; }
command -v diatheke >/dev/null || { echo "SWORD's diatheke is not installed" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (Debian: time)" >&2; exit 2; }
export LARKMOOR_ROOT=${SHIPPED_ROOT:-$PWD/build/shipped_root}
works=$LARKMOOR_ROOT/c/Larkmoor/Works
[ -f "$works/KJV.KSR" ] || { echo "no $works/KJV.KSR: run the shipped-works fixture first" >&2; exit 2; }
library=${SWORD_PATH:-/usr/share/sword}
echo "diatheke reads $library, locales.d $([ -d "$library/locales.d" ] && echo present || echo absent)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# CPU seconds of one run of the command: REPEAT runs under one /usr/bin/time, divided.
cpu_of() {
  local script=$1
  /usr/bin/time -f '%U %S' -o "$tmp/time" bash "$script" >/dev/null 2>&1 || { echo "$script failed" >&2; exit 3; }
  awk -v n="$repeat" '{ printf "%.4f", ($1 + $2) / n }' "$tmp/time"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.4f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Writes a script that runs the command (its words as given) REPEAT times.
repeated() {
  local file=$1
  shift
  printf 'for ((i = 0; i < %d; ++i)); do %s >/dev/null 2>&1; done\n' "$repeat" "$(printf '%q ' "$@")" >"$file"
}

tasks=(list render search)
for task in "${tasks[@]}"; do
  case $task in
    list)
      repeated "$tmp/ours.sh" "$probe" list
      repeated "$tmp/theirs.sh" diatheke -b system -k modulelist ;;
    render)
      repeated "$tmp/ours.sh" "$probe" render "$works/KJV.KSR" "John 3" --plain
      repeated "$tmp/theirs.sh" diatheke -b engKJV2006eb -f plain -k "John 3" ;;
    search)
      repeated "$tmp/ours.sh" "$probe" search KJV '"only begotten"' --presearch
      repeated "$tmp/theirs.sh" diatheke -b engKJV2006eb -s lucene -k '"only begotten"' ;;
  esac
  echo "$task: $(sed 's/.*do \(.*\) >.*/\1/' "$tmp/ours.sh") against $(sed 's/.*do \(.*\) >.*/\1/' "$tmp/theirs.sh")"
  printf '%-6s %10s %10s %8s\n' round ours_cpu theirs_cpu ratio
  as=() bs=() ratios=()
  for ((round = 1; round <= rounds; round++)); do
    if ((round % 2)); then a=$(cpu_of "$tmp/ours.sh"); b=$(cpu_of "$tmp/theirs.sh")
    else b=$(cpu_of "$tmp/theirs.sh"); a=$(cpu_of "$tmp/ours.sh"); fi
    as+=("$a") bs+=("$b") ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')")
    printf '%-6s %10s %10s %8s\n' "$round" "$a" "$b" "${ratios[-1]}"
  done
  printf '%-6s %10s %10s %8s\n' median "$(median "${as[@]}")" "$(median "${bs[@]}")" "$(median "${ratios[@]}")"
done
