#!/usr/bin/env bash
# The CTest fixture shipped_works: an installation of its own in BUILD/shipped (the programs the
# set-up step runs, their libraries and the data files, so that its settings store
# BUILD/shipped/VAK.DAT is not shared with other tests), into which scripts/make-shipped-works.sh
# makes and installs every shipped work (LARKMOOR_ROOT is set by the test), the settings work
# made anew. What the installation leaves in the works folder beside the works (an engine cache
# among it) is kept as it stood at the end of the set-up in BUILD/shipped/left_by_install, since the
# tests that share the installation afterwards leave their own files in the folder.
#   bash data/works/tests/shipped_fixture.sh BUILD
set -euo pipefail
build=$(cd "$1" && pwd)
install=$build/shipped
mkdir -p "$install/bin" "$install/tests" "$install/lib" "$install/data"
for program in bin/compile_work bin/convert_export bin/convert_dictd bin/vldr_setup tests/engine_probe; do
  cp -p "$build/$program" "$install/$program"
done
# The display's probe reads the same works (built with the tests, when the app is built).
if [ -x "$build/tests/display_probe" ]; then cp -p "$build/tests/display_probe" "$install/tests/display_probe"; fi
# So does the probe of the main program's engine start.
if [ -x "$build/tests/bridge_probe" ]; then cp -p "$build/tests/bridge_probe" "$install/tests/bridge_probe"; fi
# And the dump of the catalogue the main program builds.
if [ -x "$build/tests/catalogue_dump" ]; then cp -p "$build/tests/catalogue_dump" "$install/tests/catalogue_dump"; fi
# And the probe of the texts the catalogue's entries render through the display.
if [ -x "$build/tests/work_text_probe" ]; then cp -p "$build/tests/work_text_probe" "$install/tests/work_text_probe"; fi
# And the probe that puts the automation object on the session bus over these works.
if [ -x "$build/tests/script_probe" ]; then cp -p "$build/tests/script_probe" "$install/tests/script_probe"; fi
cp -p "$build"/lib/*.so "$install/lib/"
cp -p "$build/data/kavrel.dat" "$build/data/book_names.txt" "$install/data/"
# The installation is the tests' own: its settings and study-notes works, which make-work.sh keeps
# once the engine has written to them, are installed anew from their sources each run.
"$install/bin/vldr_setup" >/dev/null
works=$("$install/bin/compile_work" --works-folder)
rm -f "$works/Settings.KDR" "$works/Veldrin.KDR"
VELDARO_BUILD_DIR=$install bash "$(dirname "$0")/../../../scripts/make-shipped-works.sh"
# The guided-help work holds only the set-up helper's pages; it is left out of this installation,
# whose catalogue the tests read as the readers' works alone, and kept aside in BUILD/shipped/guide
# for the run tests' copies of the whole installation run.sh makes (kavrel_shipped_run).
rm -rf "$install/guide"
mkdir -p "$install/guide"
mv "$works/Guidewell.KSR" "$works/Guidewell.KIX" "$install/guide/" 2>/dev/null || true
# So are the sample maps, photos, timeline and hymnal: the tests of those kinds install fixtures of
# their own.
for sample in HolyLandMaps HolyLandPhotos BibleTimeline SampleHymnal; do
  mv "$works/$sample.KSR" "$works/$sample.KIX" "$install/guide/" 2>/dev/null || true
done
rm -rf "$install/left_by_install"
mkdir -p "$install/left_by_install"
for left in "$works"/cache.dat*; do [ -e "$left" ] && cp -p "$left" "$install/left_by_install/"; done
exit 0
