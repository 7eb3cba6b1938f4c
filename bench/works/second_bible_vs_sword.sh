#!/usr/bin/env bash
# A Bible through the whole pipeline side by side with SWORD's own tools, as whole processes in
# alternating rounds (alternate_rounds.sh): scripts/make-work.sh from the installed module to the
# installed static works with their indexes (export, the places of another versification,
# convert, compile, then optimize, static build and presearch, install) against mod2osis piped
# into osis2mod, which makes a module of the same module (its versification, compression and
# block size), followed by mkfastmod, which indexes that module. Each of our rounds starts from an
# empty build folder and works folder, each of SWORD's from no module.
#   bash bench/works/second_bible_vs_sword.sh [BUILD] [MODULE] [ROUNDS]
#   bash bench/works/second_bible_vs_sword.sh --prepare DIR [BUILD] [MODULE]
# BUILD is a build folder (default build) whose programs, libraries and data are copied into an
# installation of the script's own; MODULE an installed SWORD Bible (default engWEB2015eb, the
# World English Bible of Debian's sword-text-web, versification NRSVA); ROUNDS defaults to 3.
# --prepare writes the two rounds as DIR/ours.sh and DIR/sword.sh (with the installation and
# SWORD's folder in DIR) and stops, for timing them with another tool.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
prepare=""
if [ "${1:-}" = "--prepare" ]; then
  prepare=$(mkdir -p "$2" && cd "$2" && pwd)
  shift 2
fi
build=$(cd "${1:-build}" && pwd)
module=${2:-engWEB2015eb}
rounds=${3:-3}
mods=/usr/share/sword/mods.d
for tool in mod2imp mod2osis osis2mod mkfastmod; do
  command -v "$tool" >/dev/null || { echo "SWORD's $tool is not installed (bash scripts/deps.sh)" >&2; exit 2; }
done
conf=$(grep -lix "\[$module\]" "$mods"/*.conf | head -n 1) || true
[ -n "$conf" ] || { echo "the SWORD module $module is not installed" >&2; exit 2; }
setting() { sed -n "s/^$1=//p" "$conf" | head -n 1 | tr -d '\r '; }
versification=$(setting Versification)
case "$(setting BlockType)" in VERSE) block=2 ;; CHAPTER) block=3 ;; *) block=4 ;; esac
compress=()
[ "$(setting CompressType)" = ZIP ] && compress=(-z)

work=${prepare:-$(mktemp -d)}
[ -n "$prepare" ] || trap 'rm -rf "$work"' EXIT
# Our installation: the programs the pipeline runs, their libraries and data, its own settings.
inst=$work/inst root=$work/root sword=$work/sword
mkdir -p "$inst/bin" "$inst/tests" "$inst/lib" "$inst/data" "$root" "$sword/mods.d"
for program in bin/compile_work bin/convert_export bin/vldr_setup bin/versification_map tests/engine_probe; do
  [ -x "$build/$program" ] || { echo "no $build/$program (bash scripts/build.sh)" >&2; exit 2; }
  cp -p "$build/$program" "$inst/$program"
done
cp -p "$build"/lib/*.so "$inst/lib/"
cp -p "$build/data/kavrel.dat" "$build/data/book_names.txt" "$inst/data/"
LARKMOOR_ROOT=$root "$inst/bin/vldr_setup" >/dev/null
# SWORD's module of its own, and its configuration in a library of its own (mkfastmod finds it
# there when run from that folder).
data=modules/texts/ztext/made
sed -e "s/^\[.*\]/[made]/" -e "s#^DataPath=.*#DataPath=./$data/#" "$conf" > "$sword/mods.d/made.conf"

cat > "$work/ours.sh" <<SCRIPT
set -e
# An empty works folder, as the set-up step leaves it (the engine makes its settings work there).
rm -rf "$inst/works" "$root/c/Larkmoor/Works" && mkdir -p "$root/c/Larkmoor/Works"
cd "$repo"
LARKMOOR_ROOT="$root" VELDARO_BUILD_DIR="$inst" bash scripts/make-work.sh "$module" Second
SCRIPT
cat > "$work/sword.sh" <<SCRIPT
set -eo pipefail
rm -rf "$sword/$data" && mkdir -p "$sword/$data"
# Out of the library's folder, so that mod2osis finds the installed module.
cd /
mod2osis "$module" 2>/dev/null | osis2mod "$sword/$data" - ${compress[*]} -b $block -v "$versification" >/dev/null 2>&1
cd "$sword"
mkfastmod made >/dev/null 2>&1
SCRIPT
if [ -n "$prepare" ]; then
  echo "ours: bash $work/ours.sh"
  echo "sword: bash $work/sword.sh"
  exit 0
fi
. bench/works/alternate_rounds.sh
echo "$module: make-work.sh (ours) against mod2osis | osis2mod, then mkfastmod (theirs)"
alternate_rounds "$rounds" "$work/ours.sh" "$work/sword.sh"
