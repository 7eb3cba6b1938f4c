#!/usr/bin/env bash
# Makes one reference work from one installed SWORD module:
#   bash scripts/make-work.sh MODULE [SHORT_NAME]
# Steps, each printed with its time: export (mod2imp), convert (build/bin/convert_export) into
# $build/works/SHORT_NAME/, then compile, optimize, build, index and install into the Reference
# Work Path. A step whose inputs are unchanged is not done again.
# Exit status: 0 done; 1 a bad command line; 2 the module, SWORD's tools or the converter missing;
# 3 a step failed (its message says which); 4 a step that the system does not have yet.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELDARO_BUILD_DIR:-build}
mods=${SWORD_MODS_D:-/usr/share/sword/mods.d}

fail() { echo "make-work.sh: $2" >&2; exit "$1"; }
[ $# -ge 1 ] && [ $# -le 2 ] || fail 1 "usage: bash scripts/make-work.sh MODULE [SHORT_NAME]"
module=$1
short=${2:-$1}
case "$short" in
  *[!A-Za-z0-9_-]* | "") fail 1 "the short name '$short' may hold only letters, digits, '_' and '-'" ;;
esac

command -v mod2imp >/dev/null || fail 2 "SWORD's mod2imp is not installed (bash scripts/deps.sh installs it)"
[ -x "$build/bin/convert_export" ] || fail 2 "$build/bin/convert_export is not built (bash scripts/build.sh)"
# The module's configuration: the file whose section names the module (in any case).
conf=""
for f in "$mods"/*.conf; do
  [ -f "$f" ] || continue
  if head -n 5 "$f" | grep -qix "\[$module\]"; then conf=$f; break; fi
done
[ -n "$conf" ] || fail 2 "the SWORD module $module is not installed (no configuration in $mods)"
module=$(head -n 5 "$conf" | grep -ix "\[$module\]" | tr -d '[]')  # as SWORD spells it
data=$(sed -n 's/^DataPath=\.\/\{0,1\}//p' "$conf" | head -n 1)
data_dir=$(dirname "$mods")/$data

out=$build/works/$short
mkdir -p "$out"
step() {  # step NAME COMMAND...: runs the command and prints the step's time
  local name=$1 start=$SECONDS
  shift
  if ! "$@"; then fail 3 "$name of $module failed"; fi
  printf '  %-8s %s (%ds)\n' "$name" "$short" $((SECONDS - start))
}
# Up to date: the target exists and nothing it is made from is newer.
fresh() {
  local target=$1
  shift
  [ -s "$target" ] || return 1
  [ -z "$(find "$@" -newer "$target" -print -quit 2>/dev/null)" ]
}

export_file=$out/$module.imp
if fresh "$export_file" "$conf" "$data_dir"; then
  printf '  %-8s %s (up to date)\n' export "$short"
else
  step export sh -c 'mod2imp "$1" > "$2.new" && mv "$2.new" "$2" || { rm -f "$2.new"; exit 1; }' sh \
    "$module" "$export_file"
fi

if fresh "$out/$short.KTX" "$export_file" "$build/bin/convert_export"; then
  printf '  %-8s %s (up to date)\n' convert "$short"
else
  step convert sh -c '"$1" --conf "$2" --short-name "$3" "$4" "$5" > "$5.report"' sh \
    "$build/bin/convert_export" "$conf" "$short" "$export_file" "$out/$short"
fi

fail 4 "$short: the source is in $out ($short.KTX, report in $short.report); compiling it into a work is not built yet"
