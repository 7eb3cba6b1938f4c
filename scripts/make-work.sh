#!/usr/bin/env bash
# Makes one reference work from one installed SWORD module, or from a source file of the project:
#   bash scripts/make-work.sh [--notes-run-on | --encyclopedia] MODULE [SHORT_NAME]
#   bash scripts/make-work.sh [--dynamic | --template] --source FILE.KTX [SHORT_NAME]
# --notes-run-on: a commentary's verse notes each cover the verses up to the next note of their
# chapter (convert_export --notes-run-on), for a module that keys a passage's note at its first verse.
# --encyclopedia: a dictionary module whose entries become the topics of an encyclopedia
# (convert_export --kind encyclopedia).
# Steps, each printed with its time: export (mod2imp), the places of the verses of a module whose
# versification is not the King James one (build/bin/versification_map) and convert
# (build/bin/convert_export) into $build/works/SHORT_NAME/ (or a copy of the source file there,
# with the pictures and tunes it names, copied or made from their picture text: scripts/make-bitmap.sh),
# compile (build/bin/compile_work:
# the source, a Bible's text verse by verse, and the Englishman's and word-mapping works beside a
# Bible with Strong's numbers), then for each work made the engine's optimize, static build and
# presearch (build/tests/engine_probe build optimize,build,presearch, every work in one engine) on a
# copy in $build/works/SHORT_NAME/static/,
# and install of the static work (.KSR) with its presearch index (.KIX) into the first folder of
# the installation's Reference Work Path (scripts/install-work.sh: the pair in one step), where it
# replaces the dynamic work (.KDR) of an earlier install. With --dynamic (a work the engine writes
# to, such as the settings work) the dynamic work is installed as it is compiled, but only where
# none is installed or the installed one is still what an install from this build folder put
# there (its digest is noted in $build/works/SHORT_NAME/SHORT_NAME.installed); one that has
# changed since (the user's settings) is kept, and a line says so. A step whose inputs are
# unchanged is not done again.
# With --template (a work the program installs itself when it needs it, such as a font-size scheme
# template) the static work is installed into the installation's data folder (its Persistent Data
# Path, compile_work --data-folder) instead of the Reference Work Path, so that no start catalogues it.
# Exit status: 0 done; 1 a bad command line; 2 the module, SWORD's tools, the project's programs
# or the installation's settings missing; 3 a step failed (its message says which).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELDARO_BUILD_DIR:-build}
mods=${SWORD_MODS_D:-/usr/share/sword/mods.d}

fail() { echo "make-work.sh: $2" >&2; exit "$1"; }
usage="usage: bash scripts/make-work.sh [--notes-run-on | --encyclopedia] MODULE [SHORT_NAME] | [--dynamic | --template] --source FILE.KTX [SHORT_NAME]"
source_file=""
pictures=()
dynamic=""
template=""
convert_flags=()
if [ "${1:-}" = "--notes-run-on" ]; then
  convert_flags+=(--notes-run-on)
  shift
elif [ "${1:-}" = "--encyclopedia" ]; then
  convert_flags+=(--kind encyclopedia)
  shift
fi
if [ "${1:-}" = "--dynamic" ] || [ "${1:-}" = "--template" ]; then
  if [ "$1" = "--dynamic" ]; then dynamic=1; else template=1; fi
  shift
  [ "${1:-}" = "--source" ] || fail 1 "$usage"
fi
if [ "${1:-}" = "--source" ]; then
  shift
  [ $# -ge 1 ] && [ $# -le 2 ] || fail 1 "$usage"
  source_file=$1
  [ -f "$source_file" ] || fail 2 "no source file $source_file"
  module=$(basename "$source_file" .KTX)
else
  [ $# -ge 1 ] && [ $# -le 2 ] || fail 1 "$usage"
  module=$1
fi
short=${2:-$module}
case "$short" in
  *[!A-Za-z0-9_-]* | "") fail 1 "the short name '$short' may hold only letters, digits, '_' and '-'" ;;
esac

if [ -z "$source_file" ]; then
  command -v mod2imp >/dev/null || fail 2 "SWORD's mod2imp is not installed (bash scripts/deps.sh installs it)"
  [ -x "$build/bin/convert_export" ] || fail 2 "$build/bin/convert_export is not built (bash scripts/build.sh)"
  # The module's configuration: the file whose section, in its first five lines, names the module
  # (in any case); from it the module's name as SWORD spells it, its data folder and its
  # versification, in one reading.
  conf="" data="" versification=""
  confs=("$mods"/*.conf)
  if [ -f "${confs[0]}" ]; then
    { IFS= read -r conf; IFS= read -r section; IFS= read -r data; IFS= read -r versification; } < <(
      awk -v want="[$module]" '
        function report() { print file; print section; print data; print versification; done = 1; exit }
        FNR == 1 { if (found) report(); found = 0; data = ""; versification = ""; file = FILENAME }
        FNR <= 5 && tolower($0) == tolower(want) { found = 1; section = $0 }
        found && data == "" && /^DataPath=/ { data = substr($0, 10); sub(/^\.\//, "", data) }
        found && versification == "" && /^Versification=/ { versification = substr($0, 15); gsub(/[\r ]/, "", versification) }
        END { if (found && !done) report() }
      ' "${confs[@]}") || true
  fi
  [ -n "$conf" ] || fail 2 "the SWORD module $module is not installed (no configuration in $mods)"
  module=${section#[}
  module=${module%]}  # as SWORD spells it
  data_dir=${mods%/*}/$data
fi
compiler=$build/bin/compile_work
[ -x "$compiler" ] || fail 2 "$compiler is not built (bash scripts/build.sh)"
probe=$build/tests/engine_probe
[ -n "$dynamic" ] || [ -x "$probe" ] || fail 2 "$probe is not built (bash scripts/build.sh)"

out=$build/works/$short
mkdir -p "$out"
step() {  # step NAME WHAT COMMAND...: runs the command and prints the step's time
  local name=$1 what=$2 start=$SECONDS
  shift 2
  if ! "$@"; then fail 3 "$name of $what failed"; fi
  printf '  %-8s %s (%ds)\n' "$name" "$what" $((SECONDS - start))
}
# Up to date: the target exists and nothing it is made from (a file, or anything in a folder) is
# newer.
fresh() {
  local target=$1 input
  shift
  [ -s "$target" ] || return 1
  for input in "$@"; do
    if [ -d "$input" ]; then
      [ -z "$(find "$input" -newer "$target" -print -quit 2>/dev/null)" ] || return 1
    elif [ "$input" -nt "$target" ]; then
      return 1
    fi
  done
}

if [ -n "$source_file" ]; then
  if fresh "$out/$short.KTX" "$source_file"; then
    printf '  %-8s %s (up to date)\n' source "$short"
  else
    step source "$short" cp "$source_file" "$out/$short.KTX"
  fi
  # The pictures and tunes the source names by file (#SET_BITMAP: NAME, FILE and
  # #DEFINE_SONG: NAME, FILE), which the compiler reads beside the source: each is copied from beside the source file, or made there from its picture
  # text, the file name with ".pixels" for its extension (scripts/make-bitmap.sh). A file the
  # source folder has in neither form, or one named with a folder, is left to the compiler, which
  # reports what it cannot find.
  source_dir=$(dirname "$source_file")
  while IFS= read -r picture; do
    case "$picture" in "" | */* | *\\* | .*) continue ;; esac
    if [ -f "$source_dir/$picture" ]; then
      made_from=("$source_dir/$picture")
      make=(cp "$source_dir/$picture" "$out/$picture")
    elif [ -f "$source_dir/${picture%.*}.pixels" ]; then
      made_from=("$source_dir/${picture%.*}.pixels" scripts/make-bitmap.sh)
      make=(bash scripts/make-bitmap.sh "$source_dir/${picture%.*}.pixels" "$out/$picture")
    else
      continue
    fi
    pictures+=("$out/$picture")
    kind=picture
    case "${picture,,}" in *.mid | *.midi) kind=tune ;; esac
    if fresh "$out/$picture" "${made_from[@]}"; then
      printf '  %-8s %s (up to date)\n' "$kind" "$short $picture"
    else
      step "$kind" "$short $picture" "${make[@]}"
    fi
  done < <(awk '
    { sub(/\r$/, "") }
    (toupper(substr($0, 1, 12)) == "#SET_BITMAP:" || toupper(substr($0, 1, 13)) == "#DEFINE_SONG:") && index($0, ",") {
      file = substr($0, index($0, ",") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", file)
      print file
    }' "$source_file")
else
  export_file=$out/$module.imp
  if fresh "$export_file" "$conf" "$data_dir"; then
    printf '  %-8s %s (up to date)\n' export "$short"
  else
    step export "$short" sh -c 'mod2imp "$1" > "$2.new" && mv "$2.new" "$2" || { rm -f "$2.new"; exit 1; }' sh \
      "$module" "$export_file"
  fi
  # A module in another versification than the King James one is converted with the places of its
  # verses in the canon's, written from SWORD's tables by versification_map (built where Debian's
  # libsword-dev is installed).
  places=()
  if [ -n "$versification" ] && [ "$versification" != KJV ]; then
    mapper=$build/bin/versification_map
    [ -x "$mapper" ] || fail 2 "the module's versification $versification needs $mapper (built when libsword-dev is installed: bash scripts/deps.sh, then bash scripts/build.sh)"
    places_file=$out/$versification.versification
    if fresh "$places_file" "$mapper"; then
      printf '  %-8s %s (up to date)\n' places "$short"
    else
      step places "$short" sh -c '"$1" "$2" > "$3.new" && mv "$3.new" "$3" || { rm -f "$3.new"; exit 1; }' sh \
        "$mapper" "$versification" "$places_file"
    fi
    places=(--versification "$places_file")
  fi
  # The conversion's options, kept in a file of their own that changes only when they do, so that
  # a work is converted again when its options change.
  options_file=$out/$short.convert-options
  options_text=$(printf '%s\n' "${convert_flags[@]}" "${places[@]}")
  if [ ! -f "$options_file" ]; then
    # A work converted before its options were kept was converted with none.
    printf '%s\n' "$options_text" > "$options_file"
    [ ${#convert_flags[@]} -gt 0 ] || touch -d @0 "$options_file"
  elif [ "$(cat "$options_file")" != "$options_text" ]; then
    printf '%s\n' "$options_text" > "$options_file"
  fi
  if fresh "$out/$short.KTX" "$export_file" "$build/bin/convert_export" "$options_file" "${places[@]:1}"; then
    printf '  %-8s %s (up to date)\n' convert "$short"
  else
    step convert "$short" sh -c 'c=$1 conf=$2 name=$3 in=$4 base=$5; shift 5
      "$c" --conf "$conf" --short-name "$name" "$@" "$in" "$base" > "$base.report"' sh \
      "$build/bin/convert_export" "$conf" "$short" "$export_file" "$out/$short" "${convert_flags[@]}" "${places[@]}"
  fi
fi

if [ -n "$template" ]; then
  works=$("$compiler" --data-folder) || fail 2 "the installation's settings cannot be read (run $build/bin/vldr_setup)"
else
  works=$("$compiler" --works-folder) || fail 2 "the installation's settings cannot be read (run $build/bin/vldr_setup)"
fi
# The works of this source: the work itself and, beside a Bible with Strong's numbers, its
# Englishman's and word-mapping works.
bases=("$short")
for extra in englishmans mapping; do
  if [ -f "$out/${short}_$extra.KTX" ]; then bases+=("${short}_$extra"); fi
done
# The works to compile are compiled at once (compile_work runs each in a process of its own and
# puts them in place only when all compiled).
stale_bases=()
for base in "${bases[@]}"; do
  inputs=("$out/$base.KTX" "$compiler")
  if [ -f "$out/$base.verses" ]; then inputs+=("$out/$base.verses"); fi
  if [ "$base" = "$short" ]; then inputs+=("${pictures[@]}"); fi
  if fresh "$out/$base.KDR" "${inputs[@]}"; then
    printf '  %-8s %s (up to date)\n' compile "$base"
  else
    stale_bases+=("$base")
  fi
done
if [ ${#stale_bases[@]} -gt 0 ]; then
  step compile "${stale_bases[*]}" "$compiler" "${stale_bases[@]/#/$out/}"
  # What the converter says of the compiler's warnings (the verses a module gives no Strong's
  # numbers in, which the Englishman's and word-mapping works skip).
  if [ -f "$out/$short.report" ]; then
    sed -n 's/^  note: /  note     /p' "$out/$short.report"
  fi
fi
# The static work and its index: optimize, build and presearch by the engine, on a copy of the
# compiled work (optimize rewrites its work in place and keeps the original as .OLD), for every
# work to make in one engine. A failed step leaves no static work behind, so the next run does
# the steps again.
static=$out/static
if [ -z "$dynamic" ]; then
  mkdir -p "$static"
  stale_bases=()
  for base in "${bases[@]}"; do
    if fresh "$static/$base.KIX" "$out/$base.KDR" "$probe" "$build/lib/libkavrel.so"; then
      printf '  %-8s %s (up to date)\n' static "$base"
    else
      stale_bases+=("$base")
    fi
  done
  if [ ${#stale_bases[@]} -gt 0 ]; then
    for base in "${stale_bases[@]}"; do
      rm -f "$static/$base".*
      cp "$out/$base.KDR" "$static/$base.KDR"
    done
    # The engine's messages only when it fails.
    engine_steps() {
      local log
      if ! log=$("$probe" build optimize,build,presearch "${stale_bases[@]/#/$static/}" 2>&1); then
        printf '%s\n' "$log" >&2
        for base in "${stale_bases[@]}"; do rm -f "$static/$base".*; done
        return 1
      fi
    }
    step static "${stale_bases[*]}" engine_steps
    for base in "${stale_bases[@]}"; do
      [ -s "$static/$base.KSR" ] && [ -s "$static/$base.KIX" ] || { rm -f "$static/$base".*; fail 3 "the static work $base was not made"; }
    done
  fi
fi
mkdir -p "$works"
works_real=$(cd "$works" && pwd -P)
# A dynamic work is the engine's to write to once installed (the settings work holds the user's
# settings and the styles the engine defined in it): it is installed where none is, or over one
# that is still byte for byte what an install from this build folder put there; one that has
# changed since is kept. The digests of what was installed are kept beside the compiled work, in
# $out/BASE.installed: one line per install, the SHA-256 digest, a blank, the installed file.
digest() { sha256sum <"$1" | cut -d' ' -f1; }
installed_from_here() {  # installed_from_here BASE: the installed dynamic work is one of ours
  local ledger=$out/$1.installed
  [ -f "$ledger" ] && grep -qxF "$(digest "$works/$1.KDR") $works_real/$1.KDR" "$ledger"
}
for base in "${bases[@]}"; do
  if [ -n "$dynamic" ]; then
    files=("$out/$base.KDR")
    stale=("$works/$base.KSR" "$works/$base.KIX")
  else
    files=("$static/$base.KIX" "$static/$base.KSR")
    stale=("$works/$base.KDR")
  fi
  current=1
  for f in "${files[@]}"; do cmp -s "$f" "$works/${f##*/}" || current=""; done
  if [ -n "$current" ]; then
    printf '  %-8s %s (up to date)\n' install "$base"
  elif [ -n "$dynamic" ] && [ -e "$works/$base.KDR" ] && ! installed_from_here "$base"; then
    printf '  %-8s %s (kept the installed %s: it is not what an install from this build folder put there)\n' install "$base" \
      "$works/$base.KDR"
  else
    if [ -n "$dynamic" ]; then
      # Noted before the install: a kill between the two leaves an untouched work noted.
      line="$(digest "$out/$base.KDR") $works_real/$base.KDR"
      grep -qxF "$line" "$out/$base.installed" 2>/dev/null || echo "$line" >>"$out/$base.installed"
    fi
    # The files are put in place as one step, under the works folder's lock (install-work.sh):
    # every engine start sees them all old or all new.
    step install "$base" bash scripts/install-work.sh "$works" "${files[@]}"
  fi
  # What an earlier install left of the other kind would be a second copy of the work.
  for f in "${stale[@]}"; do
    if [ -e "$f" ]; then rm -f "$f" && sync "$works"; fi
  done
done
