#!/usr/bin/env bash
# Makes the real works that the fuzz targets' seeds are taken from, with the programs of a build,
# into BUILD/seed-works (scripts/fuzz.sh runs it before the targets; it does the work again only
# when the build's programs are newer than what it made):
#   sources/  the compiler sources: the project's fixed works, the compiler's test sources, the
#             sources of kinds the modules lack (engine/store/fuzz/seed_sources), and
#             slices of Debian's SWORD modules (slices/*.imp, a few chapters or entries of each)
#             converted by convert_export: Genesis 1, Psalm 117 and John 3 of the KJV with its
#             Strong's numbers (and so its Englishman's and word-mapping works), the first
#             entries of both Strong's lexicons, the Scofield notes on Genesis 1 and John 3 and
#             the Treasury of David on Psalm 117
#   works/    each source that compiles (compile_work) as BASE.KDR, and made static
#             (make_text_work static) as BASE.KSR with its presearch index BASE.KIX
#   root/     the installation the programs ran in (LARKMOOR_ROOT); its works folder holds the
#             engine's cache.dat of the static works
#   bash scripts/fuzz-works.sh BUILD
# A source that does not compile is kept as a source only (some test sources are made to fail).
# Exit status 0, or 2 when the build's programs or SWORD's tools are missing or nothing compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: bash scripts/fuzz-works.sh BUILD}" && pwd)
out=$build/seed-works
mods=${SWORD_MODS_D:-/usr/share/sword/mods.d}
programs=("$build/bin/compile_work" "$build/bin/convert_export" "$build/bin/vldr_setup"
          "$build/tests/make_text_work")
for p in "${programs[@]}"; do
  [ -x "$p" ] || { echo "fuzz-works.sh: $p is not built" >&2; exit 2; }
done
command -v mod2imp >/dev/null || { echo "fuzz-works.sh: SWORD's mod2imp is missing (bash scripts/deps.sh)" >&2; exit 2; }
if [ -f "$out/done" ] && [ -z "$(find "${programs[@]}" "$build/lib" "$0" engine/store/fuzz/seed_sources \
      data/works/fixed engine/kvcomp/tests/fixtures -newer "$out/done" -print -quit)" ]; then
  exit 0
fi
rm -rf "$out"
mkdir -p "$out/sources" "$out/slices" "$out/works" "$out/root"
export LARKMOOR_ROOT=$out/root
# The programs are built with the sanitizers; a leak report would only stop the seed works.
export ASAN_OPTIONS=detect_leaks=0
"$build/bin/vldr_setup" >/dev/null

# slice MODULE SHORT KEY-PATTERN: the module's entries whose keys match, with its headings,
# converted into sources/SHORT.KTX (and what the converter writes beside it).
slice() {
  local module=$1 short=$2 pattern=$3 conf=""
  for f in "$mods"/*.conf; do
    if head -n 5 "$f" | grep -qix "\[$module\]"; then conf=$f; break; fi
  done
  [ -n "$conf" ] || { echo "fuzz-works.sh: the SWORD module $module is not installed" >&2; exit 2; }
  mod2imp "$module" | awk -v pattern="^($pattern)" '
    /^\$\$\$/ { key = substr($0, 4); keep = (key ~ /^\[/ || key ~ pattern) }
    keep' >"$out/slices/$short.imp"
  "$build/bin/convert_export" --conf "$conf" --short-name "$short" "$out/slices/$short.imp" \
    "$out/sources/$short" >"$out/slices/$short.report"
}
slice engKJV2006eb KJV '(Genesis|Psalms|John) 0:0$|Genesis 1:|Psalms 117:|John 3:'
slice StrongsGreek StrongsGreek '000[0-2][0-9]$|05485$'
slice StrongsHebrew StrongsHebrew '000[0-2][0-9]$|07225$|07725$'
slice Scofield Scofield '(Genesis|John) 0:0$|Genesis 1:|John 3:'
slice TDavid TDavid 'Psalms 0:0$|Psalms 117:'
cp data/works/fixed/*.KTX engine/kvcomp/tests/fixtures/optimize/*.KTX engine/store/fuzz/seed_sources/*.KTX \
  "$out/sources/"
for f in engine/kvcomp/tests/fixtures/source/*.KTX; do cp "$f" "$out/sources/test_$(basename "$f")"; done
cp -r engine/kvcomp/tests/fixtures/source/parts "$out/sources/parts"
# The pictures the fixed works name beside them, made from their picture text.
for f in data/works/fixed/*.pixels; do bash scripts/make-bitmap.sh "$f" "$out/sources/$(basename "$f" .pixels).bmp"; done

made=0
for source in "$out"/sources/*.KTX; do
  base=$(basename "$source" .KTX)
  if ! "$build/bin/compile_work" "$out/sources/$base" >"$out/works/$base.log" 2>&1; then
    continue
  fi
  mv "$out/sources/$base.KDR" "$out/works/$base.KDR"
  # make_text_work optimizes its work in place: the static work is made from a copy.
  mkdir -p "$out/static"
  cp "$out/works/$base.KDR" "$out/static/$base.KDR"
  if "$build/tests/make_text_work" "$out/static/$base.KDR" static >>"$out/works/$base.log" 2>&1; then
    mv "$out/static/$base.KSR" "$out/static/$base.KIX" "$out/works/"
  fi
  rm -rf "$out/static"
  made=$((made + 1))
done
[ "$made" -gt 0 ] || { echo "fuzz-works.sh: no seed work compiled (logs in $out/works)" >&2; exit 2; }
touch "$out/done"
echo "fuzz-works.sh: $made seed works in $out/works"
