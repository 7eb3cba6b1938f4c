#!/bin/bash
# The paragraph style dialog's tab stops, based-on types, new types and Copy and Paste in the real
# kavrel over an installation of the test's own (the KJV open at John 3:16): the start-up macro
# opens the dialog, whose test hook types positions into the field and clicks the buttons, the
# lists' entries and the types with the mouse and keys, and the message log tells what the
# dialog then shows. Pictures land in tests/dialogs (paragraph_*.png):
#   tabs     on "Normal": Default Tabs gives 31 stops from 5 to 155; Clear Tabs; 5, 10, 15 and
#            12 set in order, 10 again only selects its entry; removing the first selects the new
#            first; "Normal" refused as its own based-on type; New "Fixture Type" based on
#            "Normal"; "Normal" refused as based on "Fixture Type" (a circle); pasting "Fixture
#            Type" (based on "Normal") into "Normal" refused; "Normal" pasted into "Fixture
#            Type" copies its stops; OK commits;
#   again    the next start lists "Fixture Type" with the pasted stops and "Normal" with its own.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
kavrel_register "$dir" "$build"
pictures=$build/tests/dialogs
mkdir -p "$pictures"
log=$dir/root/windows/MESSAGES.LOG
fail=0

run() {
  local name=$1 answer=$2
  rm -f "$dir/pictures/Paragraph_Dialog.png"
  mkdir -p "$dir/pictures"
  VELDARO_DIALOG_PICTURES=$dir/pictures VELDARO_PARAGRAPH_DIALOG=$answer \
    kavrel_macro_run "$pictures/paragraph_${name}_window.png" "$name" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
    "EXECUTE /MAIN SCRIPT_PC"
  cp "$dir/pictures/Paragraph_Dialog.png" "$pictures/paragraph_${name}_dialog.png" 2>/dev/null || true
  kavrel_expect_picture "$pictures/paragraph_${name}_dialog.png"
}

all=$(seq -s, 5 5 155)
run tabs "OK+tabs"
expect tabs "Default Tabs; Paragraph Style - Normal, 31 tab stops: $all; selected none, origin Margin, units Percentages, Clear Tabs enabled"
expect tabs "Clear Tabs; Paragraph Style - Normal, 0 tab stops: ; selected none, origin , units , Clear Tabs disabled"
expect tabs "Set 15; Paragraph Style - Normal, 3 tab stops: 5,10,15; selected 15, origin Margin, units Percentages, Clear Tabs enabled"
expect tabs "Set 12; Paragraph Style - Normal, 4 tab stops: 5,10,12,15; selected 12"
expect tabs "Set 10; Paragraph Style - Normal, 4 tab stops: 5,10,12,15; selected 10"
expect tabs "Remove 5; Paragraph Style - Normal, 3 tab stops: 10,12,15; selected 10"
expect tabs "Paragraph style dialog: based-on Normal refused for Normal"
expect tabs "Normal chosen as its own based-on type; Paragraph Style - Normal, 3 tab stops: 10,12,15; selected 10, origin Margin, units Percentages, Clear Tabs enabled, based on "
expect tabs "Input box: Input Box, Enter in Paragraph Type name to add, NewType"
expect tabs "Paragraph style dialog: the type Fixture Type made"
expect tabs "New; Paragraph Style - Fixture Type, 0 tab stops"
expect tabs "Normal chosen as the based-on type; Paragraph Style - Fixture Type, 0 tab stops: ; selected none, origin , units , Clear Tabs disabled, based on Normal"
expect tabs "Paragraph style dialog: based-on Fixture Type refused for Normal"
expect tabs "Fixture Type chosen as the based-on type; Paragraph Style - Normal, 3 tab stops: 10,12,15"
expect tabs "Fixture Type pasted; Paragraph Style - Normal, 3 tab stops: 10,12,15"
expect tabs "Invalid Paste - based on IS this Paragraph Type"
expect tabs "Normal pasted; Paragraph Style - Fixture Type, 3 tab stops: 10,12,15"
expect tabs "Paragraph style dialog: OK at Fixture Type"

run again "Cancel+look"
expect again "shown; Paragraph Style - Fixture Type, 3 tab stops: 10,12,15; selected none, origin Margin, units Percentages"
expect again "shown; Paragraph Style - Normal, 3 tab stops: 10,12,15; selected none, origin Margin, units Percentages"

exit $fail
