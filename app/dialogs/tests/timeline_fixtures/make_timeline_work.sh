#!/usr/bin/env bash
# Makes the sample timeline work into a folder:
#   bash make_timeline_work.sh BUILD_DIR OUT_DIR
# scripts/make-timeline-fixtures.sh draws the pictures and writes the source into OUT_DIR; the
# project's compiler (over an installation of its own in OUT_DIR/compile_root) makes
# BibleTimeline.KDR, BibleTimelineDown.KDR and BibleTimelineHeader.KDR of them. spots.txt stays
# beside them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
out=$2
bash "$here/../../../../scripts/make-timeline-fixtures.sh" "$out"
source "$here/../../../../scripts/own-programs.sh"
own_compiler "$out/compile_root" "$build"
(cd "$out" && "$compile_work" "$out/BibleTimeline" && "$compile_work" "$out/BibleTimelineDown" &&
  "$compile_work" "$out/BibleTimelineHeader")
rm -rf "$out/compile_root"
