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
#   sizes    Up and Down in the size field step the size list and the size by one;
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

# The size field by keys: Up twice, then Down, typed where the keyboard is after a click into the
# field; each moves the size list's selection by one, the field shows the entry and the summary
# the new size.
run sizes "Normal;SizeUp,SizeUp,SizeDown;Cancel" Cancel
size_before=$(grep -a "Text style dialog shown: " "$log" | tail -1 | sed -n 's/.*; Size: \([0-9]*\);.*/\1/p')
steps=$(grep -a "Text style dialog: Size\(Up\|Down\) typed" "$log" | tail -3 |
  sed -n 's/.*: \(Size[A-Za-z]*\) typed in \([^;]*\); size field "\([0-9]*\)", list "\([0-9]*\)";.*; Size: \([0-9]*\);.*/\1 \2 \3 \4 \5/p')
if [ -z "$size_before" ] || [ "$(wc -l <<<"$steps")" != 3 ]; then
  echo "sizes: the size steps were not logged (size before '$size_before'): $steps"
  fail=1
else
  expected=$size_before
  while read -r step focus field list summary; do
    [ "$step" = SizeUp ] && expected=$((expected > 1 ? expected - 1 : 1)) || expected=$((expected + 1))
    [ "$focus" = Size_EditBox ] || { echo "sizes: $step went to '$focus'"; fail=1; }
    [ "$field $list $summary" = "$expected $expected $expected" ] ||
      { echo "sizes: after $step the field shows '$field', the list '$list', the summary '$summary', not $expected"; fail=1; }
  done <<<"$steps"
fi

run after "Normal;;Cancel" Cancel
expect after "Text Style Dialog - Normal: Bold unchecked"
expect after "Text style dialog: closed, Normal bold no"

exit $fail
