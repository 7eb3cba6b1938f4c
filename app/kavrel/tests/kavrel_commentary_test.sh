#!/bin/bash
# kavrel over an installation of the test's own (the KJV, Scofield's notes and the fixed works of
# the shipped works, on a session bus of its own) with a start-up macro that opens the Commentary
# window on Scofield at John 3:16: the run ends normally, leaves its picture in the build folder
# (tests/pane_output/kavrel_commentary_john_316.png), and the message log shows the verse tab's
# place reaching the chapter and book tabs through the program's dispatcher and the document
# window captioned with the commentary's full name.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX
printf '@ The Commentary window on Scofield at John 3:16 @\nOPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "John 3:16"\n' \
  > "$dir/run/scofield.mac"
kavrel_register "$dir" "$build"
picture=$build/tests/pane_output/kavrel_commentary_john_316.png
rm -f "$picture"
cd "$dir/run"
QT_QPA_PLATFORM=offscreen VELDARO_SNAPSHOT=$picture VELDARO_SNAPSHOT_EXIT=1 \
  timeout 120 dbus-run-session -- "$dir/bin/kavrel" @scofield.mac /CLASSIC >"$dir/out.txt" 2>&1 || {
  echo "kavrel ended with $?"; cat "$dir/out.txt"; exit 1; }
log=$dir/root/windows/MESSAGES.LOG
fail=0
grep -q '^Start-up macro ended' "$log" || { echo "the start-up macro did not end"; fail=1; }
for pane in "Commentary Chapter Pane" "Commentary Book Pane"; do
  grep -q "Script_Dispatcher execution for $pane" "$log" || { echo "no dispatch reached the $pane"; fail=1; }
done
grep -q 'Document window [0-9]* caption "Scofield Reference Notes, 1917 Edition"' "$log" ||
  { echo "the Commentary window is not captioned with the commentary's name"; fail=1; }
[ -s "$picture" ] || { echo "no picture at $picture"; fail=1; }
if [ "$fail" != 0 ]; then grep -a -v '^CN_USER\|^ *CN_USER' "$log" | tail -40; exit 1; fi
echo "picture $picture"
