#!/usr/bin/env bash
# Whole processes side by side: converting and compiling the KJV with its Englishman's and
# word-mapping works (convert_export, then compile_work compiling the three at once) against SWORD's
# osis2mod making its module from the same text, in alternating rounds (alternate_rounds.sh; quote
# the median ratio). The exports (mod2imp for the converter, mod2osis for osis2mod) are made once
# beforehand and are in neither time.
#   bash bench/works/kjv_vs_osis2mod.sh [BUILD] [ROUNDS]
#   bash bench/works/kjv_vs_osis2mod.sh --prepare DIR [BUILD]
# BUILD is a build folder with the installation the set-up step makes (default build/shipped, the
# shipped-works fixture's, with LARKMOOR_ROOT build/shipped_root); ROUNDS defaults to 5.
# --prepare writes the two rounds as DIR/ours.sh and DIR/sword.sh (with the exports in DIR) and
# stops, for timing them with another tool (hyperfine, /usr/bin/time).
set -euo pipefail
cd "$(dirname "$0")/../.."
prepare=""
if [ "${1:-}" = "--prepare" ]; then
  prepare=$(mkdir -p "$2" && cd "$2" && pwd)
  shift 2
fi
build=$(cd "${1:-build/shipped}" && pwd)
rounds=${2:-5}
export LARKMOOR_ROOT=${LARKMOOR_ROOT:-$(cd "$build/.." && pwd)/shipped_root}
for tool in mod2imp mod2osis osis2mod; do
  command -v "$tool" >/dev/null || { echo "SWORD's $tool is not installed (bash scripts/deps.sh)" >&2; exit 2; }
done
work=${prepare:-$(mktemp -d)}
[ -n "$prepare" ] || trap 'rm -rf "$work"' EXIT
mod2imp engKJV2006eb > "$work/kjv.imp"
mod2osis engKJV2006eb > "$work/kjv.osis.xml" 2>/dev/null
cat > "$work/ours.sh" <<SCRIPT
set -e
export LARKMOOR_ROOT="$LARKMOOR_ROOT"
rm -rf "$work/out" && mkdir "$work/out"
"$build/bin/convert_export" --conf /usr/share/sword/mods.d/engKJV2006eb.conf --short-name KJV "$work/kjv.imp" "$work/out/KJV" >/dev/null
"$build/bin/compile_work" "$work/out/KJV" "$work/out/KJV_englishmans" "$work/out/KJV_mapping" >/dev/null 2>&1
SCRIPT
cat > "$work/sword.sh" <<SCRIPT
set -e
rm -rf "$work/mod" && mkdir "$work/mod"
osis2mod "$work/mod" "$work/kjv.osis.xml" -v KJV >/dev/null 2>&1
SCRIPT
if [ -n "$prepare" ]; then
  echo "ours: bash $work/ours.sh"
  echo "sword: bash $work/sword.sh"
  exit 0
fi
. bench/works/alternate_rounds.sh
echo "KJV: convert_export then compile_work (ours) against osis2mod (theirs)"
alternate_rounds "$rounds" "$work/ours.sh" "$work/sword.sh"
