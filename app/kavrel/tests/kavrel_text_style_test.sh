#!/bin/bash
# The text style dialog in the real kavrel over an installation of the test's own (the KJV open at
# John 3:16), reached from Font Size Selection's "Advanced...": each run's start-up macro opens the
# font size dialog, whose test hook clicks "Advanced..."; the text style dialog's hook clicks the
# type in the list and the boxes and buttons with the mouse, and the message log tells what the
# dialog and the engine show. Pictures land in tests/dialogs (textstyle_*.png):
#   bold     "Normal" made bold (two clicks: unchecked, grayed, checked): the box and the summary show it at once; OK commits it and the
#            Bible window is drawn again with it;
#   restart  the next start shows "Normal" bold; bold taken off, then Cancel: still bold;
#   apply    bold taken off and Apply, then Cancel: Apply stored it;
#   colours  Alt+F, Alt+G and Down on the background panel open the colour popups;
#   after    the start after that shows "Normal" without bold.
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

# One run: the scenario's name, the text style dialog's answer, the font size dialog's close.
run() {
  local name=$1 answer=$2 close=$3
  VELDARO_FONT_SIZE_DIALOG="Advanced/$close" VELDARO_TEXT_STYLE_DIALOG="$answer" \
    VELDARO_TEXT_STYLE_PICTURE="$pictures/textstyle_${name}_dialog.png" \
    kavrel_macro_run "$pictures/textstyle_${name}_window.png" "$name" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
    "EXECUTE /MAIN SCRIPT_FC"
  kavrel_expect_picture "$pictures/textstyle_${name}_dialog.png"
  kavrel_expect_picture "$pictures/textstyle_${name}_window.png"
}

# A three-state box: unchecked, a click grays it (the attribute unset), the next checks it.
run bold "Normal;Bold,Bold;OK" OK
expect bold "Text style dialog shown: "
expect bold "Text Style Dialog - Normal: Bold unchecked"
expect bold "Text style dialog: Bold clicked; Text Style Dialog - Normal: Bold grayed"
expect bold "Text style dialog: Bold clicked; Text Style Dialog - Normal: Bold checked, Italic unchecked; Font: "
grep -aq "Bold clicked; [^|]*Size: [0-9]*; Bold; Foreground Color: [^|]*Apply enabled" "$log" ||
  { echo "bold: the summary does not show the bold"; fail=1; }
expect bold "Text style dialog: closed, Normal bold yes"
expect bold "Text style dialog: OK"
expect bold "Font size dialog: OK"

run restart "Normal;Bold;Cancel" OK
expect restart "Text Style Dialog - Normal: Bold checked"
expect restart "Text style dialog: Bold clicked; Text Style Dialog - Normal: Bold unchecked"
expect restart "Text style dialog: closed, Normal bold yes"
expect restart "Text style dialog: cancelled"

run apply "Normal;Bold,Apply;Cancel" Cancel
expect apply "Text Style Dialog - Normal: Bold checked"
expect apply "Text style dialog: Apply clicked; Text Style Dialog - Normal: Bold unchecked"
expect apply "Apply disabled"
expect apply "Text style dialog: applied"
expect apply "Text style dialog: closed, Normal bold no"

# The colour popups by keys: Alt+F and Alt+G from the type list, Down on the background panel;
# each popup comes up and Escape closes it without a change.
run colours "Normal;AltF,AltG,DownOnBackground;Cancel" Cancel
expect colours "Text style dialog: the foreground colour popup opened"
expect colours "Text style dialog: the background colour popup opened"
[ "$(grep -ac 'Text style dialog: colour popup shown' "$log")" -ge 3 ] ||
  { echo "colours: not every key opened a colour popup"; fail=1; }
expect colours "Text style dialog: DownOnBackground typed"

run after "Normal;;Cancel" Cancel
expect after "Text Style Dialog - Normal: Bold unchecked"
expect after "Text style dialog: closed, Normal bold no"

exit $fail
