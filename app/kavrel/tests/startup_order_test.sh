#!/usr/bin/env bash
# The start's functions are linked first: in kavrel and in the libraries a start loads the functions of
# app/kavrel/startup_functions.txt stand in the first code section, .text.startup_order, before
# the rest of the code, and the list still names the functions of this build.
#   startup_order_test.sh BUILD SOURCE
set -uo pipefail
build=$1 source=$2
list=$source/app/kavrel/startup_functions.txt
fail=0
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
grep -v '^#' "$list" | LC_ALL=C sort -u >"$listed"
total=$(wc -l <"$listed")
[ "$total" -gt 0 ] || { echo "FAIL: $list names no function"; exit 1; }

found_anywhere=0
for object in "$build/bin/kavrel" "$build"/lib/lib{kavrel,foundation,kvutil,vplatform,vplatformui,kvdb,kvx,vak32,kvpdm}.so; do
  name=$(basename "$object")
  # The ordered section comes before .text, and both are there.
  sections=$(readelf -S -W "$object" | awk '$2 ~ /^\.text/ { print $2 }' | tr '\n' ' ')
  case "$sections" in
    ".text.startup_order .text "*) ;;
    *) echo "FAIL: $name: the code sections are '$sections', not .text.startup_order then .text"; fail=1; continue ;;
  esac
  read -r start size < <(readelf -S -W "$object" | awk '$2 == ".text.startup_order" { print $4, $6 }')
  start=$((16#$start)) size=$((16#$size))
  # The listed functions that the object defines lie inside the ordered section.
  read -r defined outside thunks_outside < <(nm -t d --defined-only "$object" | awk -v s="$start" -v e="$((start + size))" '
    FNR == NR { want[$1] = 1; next }
    ($2 == "t" || $2 == "T" || $2 == "W" || $2 == "w") && ($3 in want) && !($3 in seen) {
      seen[$3] = 1; n++; a = $1 + 0
      if (a < s || a >= e) {
        out++; if (out <= 5) print "outside: " $3 > "/dev/stderr"
        if ($3 ~ /^_ZT[hv]/) thunks++
      }
    }
    END { print n + 0, out + 0, thunks + 0 }' "$listed" -)
  echo "$name: $defined listed functions defined, $outside outside .text.startup_order"
  [ "$defined" -gt 0 ] || { echo "FAIL: $name defines none of the listed functions"; fail=1; }
  # A listed thunk brings the section of the function it adjusts "this" for, where the compiler
  # puts the thunk too.
  [ "$thunks_outside" -eq 0 ] || { echo "FAIL: $name has $thunks_outside listed thunks outside .text.startup_order"; fail=1; }
  # A thunk or a clone goes with the function it stands for, which the list may lack: at most one
  # in fifty stands elsewhere.
  [ $((outside * 50)) -le "$defined" ] || { echo "FAIL: $name has $outside listed functions outside .text.startup_order"; fail=1; }
  found_anywhere=$((found_anywhere + defined))
done
# A list whose names have mostly gone no longer orders the start: run scripts/startup-functions.sh.
if [ $((found_anywhere * 100)) -lt $((total * 80)) ]; then
  echo "FAIL: only $found_anywhere of the $total listed functions are still defined: the list is old (scripts/startup-functions.sh)"
  fail=1
fi
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
