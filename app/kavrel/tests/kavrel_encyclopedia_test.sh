#!/bin/bash
# kavrel over an installation of the test's own (the KJV, Nave's Topical Bible and the GCIDE
# dictionary, on a session bus of its own), driven by start-up macros, each run leaving its picture
# in tests/panes and checked on the message log:
#   1. the KJV at John 3:16, then Nave's at "FAITH": the encyclopedia pane shows the topic;
#   2. the KJV, then GCIDE (filed with the word studies, which the tabbed arrangement puts among
#      the Greek/Hebrew study tools) at "Covenant": the dictionary pane shows the word;
#   3. GCIDE at "John 3:16", a Bible reference given as the word: the macro reports the key it
#      cannot find and goes on; the dictionary pane opens on the reference, which is searched in the
#      dictionary (no article of GCIDE cites it), and the macro ends.
# No run logs an unimplemented script.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Nave.KSR Nave.KIX GCIDE.KSR GCIDE.KIX
kavrel_register "$dir" "$build"
log=$dir/root/windows/MESSAGES.LOG
mkdir -p "$build/tests/panes"
fail=0

# One run (kavrel_macro_run, tabbed) of the macro's lines; its picture is tests/panes/kavrel_NAME.png.
arrangement=""
run() {
  picture=$build/tests/panes/kavrel_$1.png
  kavrel_checked_run "$picture" "$1" 'Unimplemented' "$(printf '%b' "$2")"
}
expect_like() {
  grep -a -q -- "$2" "$log" || { echo "$1: the log has no line like: $2"; fail=1; }
}

bible='OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"\n'
run naves_faith "${bible}OPEN \"DICTIONARIES AND ENCYCLOPEDIAS\", \"Nave\", DK_ENCYCLOPEDIA, \"FAITH\"\n"
expect_like naves_faith 'Encyclopedia Pane caption "FAITH": Nave at FAITH'
run gcide_covenant "${bible}OPEN \"GREEK/HEBREW STUDY TOOLS\", \"GCIDE\", DK_DICTIONARY, \"Covenant\"\n"
expect_like gcide_covenant 'Dictionary Pane caption "Covenant": GCIDE at Covenant'
run gcide_reference "${bible}OPEN \"GREEK/HEBREW STUDY TOOLS\", \"GCIDE\", DK_DICTIONARY, \"John 3:16\"\n"
expect_like gcide_reference 'Start-up macro: Invalid key: John 3:16'
expect_like gcide_reference 'Dictionary Pane caption "John 3:16": GCIDE at John 3:16'
expect_like gcide_reference 'Dictionary Pane search: No articles in .* for John 3:16'
if [ "$fail" != 0 ]; then
  grep -a -v '^CN_USER\|^ *CN_USER' "$log" | cut -c1-300 | tail -40
  exit 1
fi
echo "3 passed, 0 failed"
