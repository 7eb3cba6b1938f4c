#!/usr/bin/env bash
# Whole-process search of the KJV side by side with SWORD's diatheke and its CLucene index (made
# by mkfastmod): a word, a phrase and a Strong's number, each as one process of engine_probe search
# over the KJV installed static with its .KIX (the installation of the test build's shipped-works
# fixture, build/shipped, made by ctest --test-dir build -R shipped_works_setup) and one of
# diatheke, alternating, ROUNDS times (3 by default). Prints seconds and peak memory (KB) of each.
#   bash scripts/search-vs-diatheke.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
probe=build/shipped/tests/engine_probe
[ -x "$probe" ] || { echo "no $probe: run ctest --test-dir build -R shipped_works_setup first" >&2; exit 2; }
export LARKMOOR_ROOT=$PWD/build/shipped_root
queries=("light|KJV|light"
         "phrase|KJV|\"only begotten\""
         "Strong's|KJVSTR|STRONGS(G26)|lemma:G0026")
measure() { /usr/bin/time -f "%e s %M KB" "$@" 2>&1 >/dev/null | tail -1; }
for ((round = 1; round <= rounds; round++)); do
  for entry in "${queries[@]}"; do
    IFS='|' read -r label work query lucene <<<"$entry"
    echo "$round $label engine_probe: $(measure "$probe" search "$work" "$query" --presearch)"
    echo "$round $label diatheke:     $(measure diatheke -b engKJV2006eb -s lucene -k "${lucene:-$query}")"
  done
done
