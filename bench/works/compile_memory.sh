#!/usr/bin/env bash
# compile_work's peak memory (resident set, /usr/bin/time -v) and time on a large commentary
# against the size of its source: the Treasury of David's notes, converted from Debian's
# sword-comm-tdavid, keyed again and again over the verses of the Bible until the source is
# SIZE_MB megabytes (default 284), compiled ROUNDS times (default 3).
#   bash bench/works/compile_memory.sh [BUILD] [SIZE_MB] [ROUNDS]
# BUILD is a build folder whose bin/ holds convert_export and compile_work and whose installation
# the compile starts from (default build, with LARKMOOR_ROOT as set, or a fresh one made by
# vldr_setup in a temporary folder); COMPILE_WORK names another compile_work to time (beside
# BUILD's libraries).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
size_mb=${2:-284}
rounds=${3:-3}
compiler=${COMPILE_WORK:-$build/bin/compile_work}
work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
if [ -z "${LARKMOOR_ROOT:-}" ]; then
  export LARKMOOR_ROOT=$work/root
  "$build/bin/vldr_setup" >/dev/null
fi
mod2imp TDavid > "$work/tdavid.imp"
"$build/bin/convert_export" --conf /usr/share/sword/mods.d/tdavid.conf "$work/tdavid.imp" "$work/TDavid" >/dev/null
# The notes (the text of each verse-range key) keyed over the Bible's verses in order.
awk -v limit=$((size_mb * 1000000)) '
  FNR == NR {
    if ($0 ~ /^#BEGIN_VERSE_COMMENTARY: /) { n++; next }
    if ($0 ~ /^#/) { if (n) stop = 1; next }
    if (n && !stop) note[n] = note[n] $0 "\n"
    next
  }
  FNR == 1 {
    print "#SET_SHORT_NAME: Large"; print "#SET_FULL_NAME: A large commentary"
    size = 0; i = 0
  }
  {
    split($0, f, "|")
    if (f[1] !~ /^[0-9]+$/) next
    chapters = split(f[4], verses, " ")
    for (c = 1; c <= chapters && size < limit; c++)
      for (v = 1; v <= verses[c] && size < limit; v++) {
        key = "#BEGIN_VERSE_COMMENTARY: " f[2] " " c ":" v "\n"
        text = note[i % n + 1]; i++
        printf "%s%s", key, text
        size += length(key) + length(text)
      }
  }' "$work/TDavid.KTX" data/canon/kjv_versification.txt > "$work/Large.KTX"
source_bytes=$(stat -c %s "$work/Large.KTX")
echo "source: $source_bytes bytes ($(grep -c '^#BEGIN_VERSE_COMMENTARY' "$work/Large.KTX") notes)"
for round in $(seq "$rounds"); do
  rm -f "$work/Large.KDR"
  /usr/bin/time -v "$compiler" "$work/Large" > /dev/null 2> "$work/time.txt" ||
    { cat "$work/time.txt" >&2; exit 1; }
  peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  awk -v r="$round" -v kb="$peak_kb" -v s="$source_bytes" -v t="$elapsed" -v w="$(stat -c %s "$work/Large.KDR")" \
    'BEGIN { printf "round %d: peak %.0f MB, %.2f times the source; %s; work %.0f MB\n", r, kb / 1024, kb * 1024 / s, t, w / 1048576 }'
done
