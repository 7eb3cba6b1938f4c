#!/bin/bash
# View Source (global command 263) in the real kavrel over an installation of the test's own with
# the installed study-notes work holding one note at John 3:16 (made beforehand by script_probe),
# offscreen: a start-up macro opens the note and runs the command; the test hook
# VELDARO_VIEW_SOURCE logs what the dialog shows and closes it. Pictures: the dialog
# (tests/pane_output/kavrel_view_source_dialog.png) and the main window after each run
# (kavrel_view_source_*.png).
#   editing   the note being edited: the dialog shows its compiler source, the Bible reference as
#             its tag, writable, Save off;
#   reading   the note shown, not edited: the same source, read-only.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
cp "$build/tests/script_probe" "$dir/bin/"
printf 'Grace see Rom 5:8 today\r\npeace follows' > "$dir/grace.txt"
QT_QPA_PLATFORM=offscreen "$dir/bin/script_probe" --note new begin load "$dir/grace.txt" save end >"$dir/probe.txt" 2>&1 ||
  { echo "the note could not be made"; cat "$dir/probe.txt"; exit 1; }
log=$dir/root/windows/MESSAGES.LOG
fail=0
# One run (kavrel_macro_run): the scenario's name, then the macro's lines before the command, which
# comes last (a macro run by name ends the start-up macro); its picture must be taken.
run() {
  local name=$1 picture=$build/tests/pane_output/kavrel_view_source_$1.png
  shift
  VELDARO_VIEW_SOURCE=1 VELDARO_VIEW_SOURCE_PICTURE=$dialog_picture kavrel_macro_run "$picture" "$name" \
    'OPEN COMMENTARIES, "VELdrin", DK_COMMENTARY_VERSE, "John 3:16"' "$@" 'EXECUTE MACRO "_Script_View_Source"'
  kavrel_expect_picture "$picture"
}

source_line='<PARAGRAPH:Normal>Grace see <BIBLE:Romans 5:8> today'
dialog_picture=$build/tests/pane_output/kavrel_view_source_dialog.png
rm -f "$dialog_picture"
run editing "EXECUTE SCRIPT_EDIT_TEXT"
expect editing "View source dialog: View Source, writable, Save off, "
expect editing "characters: $source_line"
[ -s "$dialog_picture" ] || { echo "editing: no picture of the dialog"; fail=1; }
echo "picture $dialog_picture"

dialog_picture=""
run reading
expect reading "View source dialog: View Source, read-only, Save off, "
expect reading "characters: $source_line"

exit $fail
