#!/usr/bin/env bash
# Makes and installs every work the system ships, each through scripts/make-work.sh, into the
# installation's Reference Work Path: the Settings work and the empty study-notes work from the
# project's sources (both dynamic: the engine writes the settings into the one and the user's notes
# into the other, and an installed one that has changed since it was installed is kept), then the King James Version (with its
# Englishman's and word-mapping works), Strong's Greek and Hebrew lexicons, the Scofield notes and
# the Treasury of David (whose note on a psalm, keyed at its first verse, covers the psalm) from
# Debian's SWORD modules, each static with its presearch index; last the font-size scheme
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
  "engKJV2006eb|KJV"
  "StrongsGreek|StrongsGreek"
  "StrongsHebrew|StrongsHebrew"
  "Scofield|Scofield"
  "--notes-run-on TDavid|TDavid"
  "--template --source $build/works/schemes/Small.KTX|Small"
  "--template --source $build/works/schemes/Large.KTX|Large"
)
# The installation's settings (the data folder and the Reference Work Path) the programs read.
"$build/bin/vldr_setup" >/dev/null
start=$SECONDS
bash scripts/make-scheme-templates.sh "$build/works/schemes"
for entry in "${works[@]}"; do
  read -r -a source <<<"${entry%|*}"
  name=${entry#*|}
  echo "$name:"
  bash scripts/make-work.sh "${source[@]}" "$name"
done
echo "Works made in $((SECONDS - start))s; installed:"
"$build/tests/engine_probe" list
# The engine runs above leave a cache that no clean end of the main program vouches for.
bash scripts/drop-install-cache.sh "$("$build/bin/compile_work" --works-folder)"
