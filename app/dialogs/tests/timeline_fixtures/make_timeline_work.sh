#!/usr/bin/env bash
# Makes the sample timeline work into a folder:
#   bash make_timeline_work.sh BUILD_DIR OUT_DIR
# scripts/make-timeline-fixtures.sh draws the pictures and writes the source into OUT_DIR; the
# project's compiler (over an installation of its own in OUT_DIR/compile_root) makes
# BibleTimeline.KDR, BibleTimelineDown.KDR and BibleTimelineHeader.KDR of them, and of the two
# verses below a small Bible (TimelineBible.KDR) that names some of the events and not others.
# spots.txt stays beside them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
out=$2
bash "$here/../../../../scripts/make-timeline-fixtures.sh" "$out"
printf '%s\n' "#SET_FULL_NAME: Timeline Fixture Bible" "#SET_SHORT_NAME: TLB" "#SET_LANGUAGE: English" \
  "#DEFINE_INSTALL_INFORMATION: Bible" "WINDOW_TYPE: BIBLE" "MENU_ITEM_TEXT: Timeline Fixture &Bible" >"$out/TimelineBible.KTX"
printf '%s\n' '$$$1Sam 9:17' 'And when Samuel saw Saul, the LORD said unto him, Behold the man whom I spake to thee of!' \
  '$$$Luke 23:33' 'And when they were come to the place, which is called Calvary, there they crucified him.' \
  >"$out/TimelineBible.verses"
source "$here/../../../../scripts/own-programs.sh"
own_compiler "$out/compile_root" "$build"
(cd "$out" && "$compile_work" "$out/BibleTimeline" && "$compile_work" "$out/BibleTimelineDown" &&
  "$compile_work" "$out/BibleTimelineHeader" && "$compile_work" "$out/TimelineBible")
rm -rf "$out/compile_root"
