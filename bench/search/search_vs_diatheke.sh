#!/usr/bin/env bash
# Whole-process search side by side with SWORD's diatheke over its CLucene index (made by
# mkfastmod), in alternating rounds (bench/works/alternate_rounds.sh; quote the median ratio): a
# common word, a phrase and a Strong's number, each round running engine_probe search over the
# KJV installed static with its .KIX, then diatheke, REPEAT times each (10 by default, so that
# the shell that runs them is a small part of each figure). The installation is the test build's
# shipped-works fixture (build/shipped, made by ctest --test-dir build -R shipped_works_setup).
# Each query is run once beforehand and its count of hits printed (diatheke counts verses, engine_probe
# every hit, a verse naming the word twice twice). PROBE names another engine_probe to time (a
# copy of the fixture's tests/ and lib/ folders with its VAK.DAT beside them, made from another
# build, so that two builds are timed over the same works); SHIPPED_ROOT names another copy of
# the fixture's installation folder (build/shipped_root), for timing while the tests use it.
#   [PROBE=.../tests/engine_probe] [SHIPPED_ROOT=DIR] bash bench/search/search_vs_diatheke.sh [ROUNDS] [REPEAT]
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-5}
repeat=${2:-10}
probe=${PROBE:-$PWD/build/shipped/tests/engine_probe}
[ -x "$probe" ] || { echo "no $probe: run ctest --test-dir build -R shipped_works_setup first" >&2; exit 2; }
command -v diatheke >/dev/null || { echo "SWORD's diatheke is not installed (bash scripts/deps.sh)" >&2; exit 2; }
export LARKMOOR_ROOT=${SHIPPED_ROOT:-$PWD/build/shipped_root}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. bench/works/alternate_rounds.sh
queries=("light|KJV|light|light"
         "phrase|KJV|\"only begotten\"|\"only begotten\""
         "Strong's|KJVSTR|STRONGS(G26)|lemma:G0026")
for entry in "${queries[@]}"; do
  IFS='|' read -r label work query lucene <<<"$entry"
  ours=$("$probe" search "$work" "$query" --presearch | tail -n 1)
  theirs=$(diatheke -b engKJV2006eb -s lucene -k "$lucene" | grep -o -- '-- [0-9]* matches total' || true)
  echo "$label: engine_probe search $work '$query' --presearch ($ours) against diatheke -b engKJV2006eb -s lucene -k '$lucene' (${theirs#-- })"
  printf 'for ((i = 0; i < %d; ++i)); do %q search %q %q --presearch >/dev/null; done\n' \
    "$repeat" "$probe" "$work" "$query" > "$tmp/ours.sh"
  printf 'for ((i = 0; i < %d; ++i)); do diatheke -b engKJV2006eb -s lucene -k %q >/dev/null; done\n' \
    "$repeat" "$lucene" > "$tmp/theirs.sh"
  alternate_rounds "$rounds" "$tmp/ours.sh" "$tmp/theirs.sh"
done
