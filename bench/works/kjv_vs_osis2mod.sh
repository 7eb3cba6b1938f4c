#!/usr/bin/env bash
# Whole processes side by side: converting and compiling the KJV with its Englishman's and
# word-mapping works (convert_export, then compile_work compiling the three at once) against SWORD's
# osis2mod making its module from the same text, in alternating rounds under farm-bench (the
# median ratio of each pair). The exports (mod2imp for the converter, mod2osis for osis2mod) are
# made once beforehand and are in neither time.
#   bash bench/works/kjv_vs_osis2mod.sh [BUILD] [RUNS]
# BUILD is a build folder with the installation the set-up step makes (default build/shipped, the
# shipped-works fixture's, with LARKMOOR_ROOT build/shipped_root).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build/shipped}" && pwd)
runs=${2:-5}
export LARKMOOR_ROOT=${LARKMOOR_ROOT:-$(cd "$build/.." && pwd)/shipped_root}
command -v farm-bench >/dev/null || { echo "farm-bench is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mod2imp engKJV2006eb > "$work/kjv.imp"
mod2osis engKJV2006eb > "$work/kjv.osis.xml" 2>/dev/null
cat > "$work/ours.sh" <<SCRIPT
set -e
rm -rf "$work/out" && mkdir "$work/out"
"$build/bin/convert_export" --conf /usr/share/sword/mods.d/engKJV2006eb.conf --short-name KJV "$work/kjv.imp" "$work/out/KJV" >/dev/null
"$build/bin/compile_work" "$work/out/KJV" "$work/out/KJV_englishmans" "$work/out/KJV_mapping" >/dev/null 2>&1
SCRIPT
cat > "$work/sword.sh" <<SCRIPT
set -e
rm -rf "$work/mod" && mkdir "$work/mod"
osis2mod "$work/mod" "$work/kjv.osis.xml" -v KJV >/dev/null 2>&1
SCRIPT
farm-bench -n "$runs" --timeout 900 --vs "bash $work/sword.sh" -- bash "$work/ours.sh"
