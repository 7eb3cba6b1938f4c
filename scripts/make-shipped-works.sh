#!/usr/bin/env bash
# Makes and installs every work the system ships, each through scripts/make-work.sh, into the
# installation's Reference Work Path: the Settings work and the empty study-notes work from the
# project's sources (both dynamic: the engine writes the settings into the one and the user's notes
# into the other, and an installed one that has changed since it was installed is kept) and the
# guided-help work "Larkmoor Guidewell Help" (the set-up helper's pages), then the King James Version (with its
# Englishman's and word-mapping works), Strong's Greek and Hebrew lexicons, the Scofield notes and
# the Treasury of David (whose note on a psalm, keyed at its first verse, covers the psalm) from
# Debian's SWORD modules, Nave's Topical Bible as an encyclopedia (its topics keyed by name), and a
# dictionary of the words of the King James Version from Debian's GCIDE dictd database
# (convert_dictd, after the King James Version, whose verse file gives the words), each static
# with its presearch index; then samples of the kinds no public-domain module gives, made by the
# project's scripts: "Holy Land Sample Maps", "Holy Land Sample Photos", "Bible Sample Timeline"
# and "Sample Hymnal" (three public-domain hymns with their tunes); last the font-size scheme
# templates "Small" and "Large", made from the study-notes work's default style set by
# scripts/make-scheme-templates.sh and installed static into the installation's data folder. Works
# whose sources are unchanged are reused. Prints each step with its time, then the installed works;
# last removes the reference-work cache those engine runs left (scripts/drop-install-cache.sh).
# Exit status: 0, or the status of the first make-work.sh that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELDARO_BUILD_DIR:-build}

# Source (a module or --source FILE) and the work's file name.
works=(
  "--dynamic --source data/works/fixed/Settings.KTX|Settings"
  "--dynamic --source data/works/fixed/Veldrin.KTX|Veldrin"
  "--source data/works/fixed/Guidewell.KTX|Guidewell"
  "engKJV2006eb|KJV"
  "StrongsGreek|StrongsGreek"
  "StrongsHebrew|StrongsHebrew"
  "Scofield|Scofield"
  "--notes-run-on TDavid|TDavid"
  "--encyclopedia Nave|Nave"
  "dictd|GCIDE"
  "--source $build/works/samples/maps/HolyLandMaps.KTX|HolyLandMaps"
  "--source $build/works/samples/maps/HolyLandPhotos.KTX|HolyLandPhotos"
  "--source $build/works/samples/timelines/BibleTimeline.KTX|BibleTimeline"
  "--source $build/works/samples/hymnal/SampleHymnal.KTX|SampleHymnal"
  "--template --source $build/works/schemes/Small.KTX|Small"
  "--template --source $build/works/schemes/Large.KTX|Large"
)
# The installation's settings (the data folder and the Reference Work Path) the programs read.
"$build/bin/vldr_setup" >/dev/null
start=$SECONDS
bash scripts/make-scheme-templates.sh "$build/works/schemes"
# The sample maps, photos, timeline and hymnal, drawn and written by scripts when their scripts
# changed (drawn anew, their pictures would make the works anew at every run).
samples=$build/works/samples
if ! [ "$samples/made" -nt scripts/make-map-fixtures.sh ] || ! [ "$samples/made" -nt scripts/make-timeline-fixtures.sh ] ||
  ! [ "$samples/made" -nt scripts/make-hymnal-source.sh ]; then
  rm -rf "$samples"
  bash scripts/make-map-fixtures.sh "$samples/maps" >/dev/null
  bash scripts/make-timeline-fixtures.sh "$samples/timelines" >/dev/null
  bash scripts/make-hymnal-source.sh "$samples/hymnal"
  touch "$samples/made"
fi
# The dictionary's source, made from the dictd database when it or its inputs changed.
dictd_index=${DICTD_INDEX:-/usr/share/dictd/gcide.index}
dictd_data=${DICTD_DATA:-/usr/share/dictd/gcide.dict.dz}
dictd_source() {
  local out=$build/works/dictd source=$build/works/dictd/GCIDE.KTX verses=$build/works/KJV/KJV.verses
  mkdir -p "$out"
  [ -f "$dictd_index" ] && [ -f "$dictd_data" ] ||
    { echo "make-shipped-works.sh: the dictd database $dictd_index is not installed (bash scripts/deps.sh)" >&2; exit 2; }
  if [ "$source" -nt "$dictd_index" ] && [ "$source" -nt "$dictd_data" ] && [ "$source" -nt "$verses" ] &&
    [ "$source" -nt "$build/bin/convert_dictd" ]; then
    printf '  %-8s %s (up to date)\n' dictd GCIDE
    return
  fi
  local start=$SECONDS
  gzip -dc "$dictd_data" > "$out/data.part" && mv "$out/data.part" "$out/gcide.dict"
  "$build/bin/convert_dictd" --short-name GCIDE \
    --source "Debian's dict-gcide package (GNU's Collaborative International Dictionary of English, based on Webster's Revised Unabridged Dictionary of 1913)" \
    --licence "GNU General Public License, version 2 or later" \
    "$dictd_index" "$out/gcide.dict" "$verses" "$out/GCIDE" > "$out/GCIDE.report"
  rm -f "$out/gcide.dict"
  printf '  %-8s %s (%ds)\n' dictd GCIDE $((SECONDS - start))
}
for entry in "${works[@]}"; do
  read -r -a source <<<"${entry%|*}"
  name=${entry#*|}
  echo "$name:"
  if [ "${source[0]}" = dictd ]; then
    dictd_source
    source=(--source "$build/works/dictd/GCIDE.KTX")
  fi
  bash scripts/make-work.sh "${source[@]}" "$name"
done
echo "Works made in $((SECONDS - start))s; installed:"
"$build/tests/engine_probe" list
# The engine runs above leave a cache that no clean end of the main program vouches for.
bash scripts/drop-install-cache.sh "$("$build/bin/compile_work" --works-folder)"
