#!/bin/bash
# kavrel over an installation of the test's own (the KJV, Nave's Topical Bible and the GCIDE
# dictionary, on a session bus of its own), driven by start-up macros, each run leaving its picture
# in tests/panes and checked on the message log:
#   1. the KJV at John 3:16, then Nave's at "FAITH": the encyclopedia pane shows the topic;
#   2. the KJV, then GCIDE at "Covenant": the dictionary pane shows the word.
# Neither run logs an unimplemented script.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Nave.KSR Nave.KIX GCIDE.KSR GCIDE.KIX
kavrel_register "$dir" "$build"
log=$dir/root/windows/MESSAGES.LOG
mkdir -p "$build/tests/panes"
fail=0

run() {
  local name=$1 macro=$2
  printf '%b' "$macro" > "$dir/run/works.mac"
  rm -f "$log"
  picture=$build/tests/panes/kavrel_$name.png
  rm -f "$picture"
  (cd "$dir/run" && QT_QPA_PLATFORM=offscreen VELDARO_SNAPSHOT=$picture VELDARO_SNAPSHOT_EXIT=1 \
    timeout 120 dbus-run-session -- "$dir/bin/kavrel" @works.mac >"$dir/out.txt" 2>&1) ||
    { echo "$name: kavrel ended with $?"; cat "$dir/out.txt"; exit 1; }
  grep -q '^Start-up macro ended' "$log" || { echo "$name: the start-up macro did not end"; fail=1; }
  ! grep -a -q 'Unimplemented' "$log" || { echo "$name: an unimplemented script was logged"; fail=1; }
  [ -s "$picture" ] || { echo "$name: no picture at $picture"; fail=1; }
}
expect() {
  grep -a -q -- "$2" "$log" || { echo "$1: the log has no line like: $2"; fail=1; }
}

bible='OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"\n'
run naves_faith "${bible}OPEN \"DICTIONARIES AND ENCYCLOPEDIAS\", \"Nave\", DK_ENCYCLOPEDIA, \"FAITH\"\n"
expect naves_faith 'Encyclopedia Pane caption "FAITH": Nave at FAITH'
run gcide_covenant "${bible}OPEN \"WORD STUDIES\", \"GCIDE\", DK_DICTIONARY, \"Covenant\"\n"
expect gcide_covenant 'Dictionary Pane caption "Covenant": GCIDE at Covenant'
if [ "$fail" != 0 ]; then
  grep -a -v '^CN_USER\|^ *CN_USER' "$log" | cut -c1-300 | tail -40
  exit 1
fi
echo "2 passed, 0 failed"
