#!/usr/bin/env bash
# Hostile works: damaged copies of the installed shipped works, read through the engine. From a
# Bible (KJV.KSR), a commentary (Scofield.KSR), a lexicon (StrongsGreek.KSR) and an index
# (KJV.KIX), the script makes truncations, flipped bytes and zeroed 4 KB pages at positions drawn
# with a fixed seed, and for each damaged copy runs what a reader runs: engine_probe render over
# the whole work and a search (for an index, a search by the work's name in an installation of
# its own, where the engine finds the index beside the work). Each case must end in an error that
# names the damaged file, or in output equal to the undamaged work's: never other text with
# success. Then a foreign index (the commentary's beside the Bible) and a stale one (a work
# rebuilt with other text, its index not) are refused: the search answers as without an index.
#   bash data/works/tests/hostile_works_test.sh BUILD [CASES]
# CASES per work defaults to 6 of each kind of damage (VELDARO_HOSTILE_CASES overrides; the seed
# is VELDARO_HOSTILE_SEED, default 1032). Prints "N passed, M failed".
set -uo pipefail
build=$(cd "$1" && pwd)
cases=${VELDARO_HOSTILE_CASES:-${2:-6}}
seed=${VELDARO_HOSTILE_SEED:-1032}
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
install=$build/shipped
probe=$install/tests/engine_probe
shipped=$build/shipped_root/c/Larkmoor/Works
for f in "$probe" "$shipped/KJV.KSR" "$shipped/KJV.KIX" "$shipped/Scofield.KSR" "$shipped/Scofield.KIX" \
  "$shipped/StrongsGreek.KSR" "$shipped/Settings.KDR"; do
  [ -e "$f" ] || { echo "hostile_works_test: missing $f (run the shipped_works_setup test first)" >&2; exit 2; }
done
root=$(mktemp -d)
trap 'rm -rf "$root" "$install/works/HostileStale"' EXIT
export LARKMOOR_ROOT=$root
works=$root/c/Larkmoor/Works
mkdir -p "$works" "$root/damaged" "$root/out"
# The settings work and the study notes, without which the engine does not start.
cp "$shipped/Settings.KDR" "$shipped/Veldrin.KDR" "$shipped/KJV.KSR" "$works/"

passed=0
failed=0
check() {  # check NAME FILE EXPECTED_OUT STATUS OUT ERR: success with the expected output, or an error naming the file
  local name=$1 file=$2 expected=$3 status=$4 out=$5 err=$6
  if [ "$status" -eq 0 ] && cmp -s "$out" "$expected"; then
    passed=$((passed + 1))
  elif [ "$status" -ne 0 ] && [ "$status" -lt 128 ] && grep -qF "$(basename "$file")" "$err"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: status $status; $(head -c 300 "$err")" >&2
    [ "$status" -eq 0 ] && diff "$expected" "$out" | head -5 >&2
  fi
}
# A random position below the size.
position() { echo $(( (RANDOM * 32768 + RANDOM) % $1 )); }
# Makes the damaged copy: truncate, flip or zero, at a position.
damage() {  # damage KIND FILE POSITION
  case $1 in
    truncate) truncate -s "$3" "$2" ;;
    flip)
      local byte mask
      byte=$(od -An -tu1 -j "$3" -N1 "$2" | tr -d ' ')
      mask=$(( (RANDOM % 255) + 1 ))
      printf "\\$(printf '%03o' $((byte ^ mask)))" | dd of="$2" bs=1 seek="$3" conv=notrunc status=none ;;
    zero) dd if=/dev/zero of="$2" bs=4096 seek=$(($3 / 4096)) count=1 conv=notrunc status=none ;;
  esac
}

# The works and what a reader runs over each.
declare -A ranges=([KJV]="Gen 1:1-Rev 22:21" [Scofield]="Gen 1:1-Rev 22:21" [StrongsGreek]="G1-G5624")
declare -A queries=([KJV]='"in the beginning"' [Scofield]='"the Lord"' [StrongsGreek]='love')
RANDOM=$seed
for work in KJV Scofield StrongsGreek; do
  "$probe" render "$shipped/$work.KSR" "${ranges[$work]}" --plain >"$root/$work.render" 2>"$root/err" ||
    { echo "hostile_works_test: $work does not render: $(cat "$root/err")" >&2; exit 2; }
  "$probe" search "$shipped/$work.KSR" "${queries[$work]}" >"$root/$work.search" 2>"$root/err" ||
    { echo "hostile_works_test: $work cannot be searched: $(cat "$root/err")" >&2; exit 2; }
  size=$(stat -c %s "$shipped/$work.KSR")
  for kind in truncate flip zero; do
    for ((i = 0; i < cases; ++i)); do
      at=$(position "$size")
      copy=$root/damaged/$work.KSR
      cp "$shipped/$work.KSR" "$copy"
      damage "$kind" "$copy" "$at"
      "$probe" render "$copy" "${ranges[$work]}" --plain >"$root/out/render" 2>"$root/out/err"
      check "$work $kind at $at (render)" "$copy" "$root/$work.render" $? "$root/out/render" "$root/out/err"
      "$probe" search "$copy" "${queries[$work]}" >"$root/out/search" 2>"$root/out/err"
      check "$work $kind at $at (search)" "$copy" "$root/$work.search" $? "$root/out/search" "$root/out/err"
    done
  done
done

# The index: the KJV found by its name, with its damaged index beside it. Undamaged, the search
# uses the index; damaged, it answers the same or names the index.
search_kjv() { "$probe" search KJV '"in the beginning"' >"$root/out/search" 2>"$root/out/err"; }
storage() { "$probe" list 2>/dev/null | awk -F'\t' -v name="$1" '$2 == name { print $6 }'; }
cp "$shipped/KJV.KIX" "$works/"
search_kjv || { echo "hostile_works_test: the KJV cannot be searched with its index" >&2; exit 2; }
cp "$root/out/search" "$root/KJV.indexed"
[ "$(storage KJV)" = "static with index" ] || { echo "hostile_works_test: the KJV's index is not used" >&2; exit 2; }
size=$(stat -c %s "$shipped/KJV.KIX")
for kind in truncate flip zero; do
  for ((i = 0; i < cases; ++i)); do
    at=$(position "$size")
    cp "$shipped/KJV.KIX" "$works/KJV.KIX"
    damage "$kind" "$works/KJV.KIX" "$at"
    search_kjv
    check "KJV.KIX $kind at $at" "$works/KJV.KIX" "$root/KJV.indexed" $? "$root/out/search" "$root/out/err"
  done
done

# A foreign index: the commentary's beside the Bible is not used (the work is listed with its index
# refused), and the search answers as without an index.
cp "$shipped/Scofield.KIX" "$works/KJV.KIX"
search_kjv
check "a foreign index" "$works/KJV.KIX" "$root/KJV.indexed" $? "$root/out/search" "$root/out/err"
used=$(storage KJV)
if [ "$used" = "static, index refused" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL a foreign index: listed as '$used'" >&2; fi
rm -f "$works/KJV.KIX"

# A stale index: a small commentary made and installed by make-work.sh, then made again from
# other text; the index of the first make put back beside the second work is not used.
notes() {  # notes TEXT: a commentary source of two notes
  printf '#SET_FULL_NAME: Hostile Stale Notes\n#SET_SHORT_NAME: HostileStale\n'
  printf '#VERSE_COMMENTARY: Genesis 1:3\nLet there be light: %s\n' "$1"
  printf '#VERSE_COMMENTARY: John 1:5\nThe light shineth in darkness.\n'
}
stale_make() {  # stale_make TEXT: makes and installs the commentary
  notes "$1" >"$root/HostileStale.KTX"
  (cd "$source_dir" && VELDARO_BUILD_DIR=$install bash scripts/make-work.sh --source "$root/HostileStale.KTX" HostileStale) \
    >"$root/out/make" 2>&1 || { echo "hostile_works_test: make-work.sh failed: $(cat "$root/out/make")" >&2; exit 2; }
}
stale_search() { "$probe" search HostileStale light >"$root/out/search" 2>"$root/out/err"; }
stale_make "the first light of the first day."
cp "$works/HostileStale.KIX" "$root/HostileStale.first.KIX"
# The text changes under the same name; the work's own index answers, and so does the scan.
stale_make "light over the deep, the first day, light again."
stale_search
cp "$root/out/search" "$root/stale.expected"
[ "$(storage HostileStale)" = "static with index" ] || { echo "hostile_works_test: the rebuilt notes have no index" >&2; exit 2; }
cp "$root/HostileStale.first.KIX" "$works/HostileStale.KIX"
stale_search
check "a stale index" "$works/HostileStale.KIX" "$root/stale.expected" $? "$root/out/search" "$root/out/err"
used=$(storage HostileStale)
if [ "$used" = "static, index refused" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL a stale index: listed as '$used'" >&2; fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
