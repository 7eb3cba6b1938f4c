#!/bin/bash
# The style and work dialogs in the real kavrel over an installation of the test's own (the KJV,
# a font-size template "Large" and a fixture commentary with a copyright page, a title page and an
# additional page), each scenario driven by a start-up macro, the dialog answered by the test hooks
# and read back from the message log; a picture of each dialog lands in tests/pane_output:
#   fontsize   Font Size Selection shows Medium, Large makes "Normal" larger at once, OK keeps it;
#   fontsize2  the next start shows Large; Medium is applied at once, then Cancel brings Large's
#              size back at once;
#   fontsize3  the start after that shows Large at its size again: Cancel wrote nothing;
#   paragraph0 Paragraph Style from a KJV pane (data 0): the settings work's types, the first
#              selected; Center and a left margin edited, then Cancel drops them;
#   paragraph  the same with data 1: the caret's paragraph type is selected; edited, OK commits;
#   paragraph2 the next start shows the committed alignment and margin;
#   newwork    Create a Study Note Reference Work: Read Only disabled, OK only with both names,
#              the file name follows the short name, OK creates the work with its two pages and
#              files it on the Bookshelf (the picture holds File > Bookshelf open);
#   info       (on an X server, driven with xdotool) the information dialog of the fixture
#              commentary's pane: caption with the version, its copyright, title and additional
#              pages, read-only; Copy takes the title page, and on the additional page (nothing
#              selected) the page headed by its name and followed by the work's source line; then
#              the reader's keys on that page select as in a reading pane (Ctrl+Home, Shift+End,
#              Page Down, Shift+Page Up, Home, Shift+arrows) and Ctrl+C copies the selection, read
#              back from the clipboard; Escape closes the dialog.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
mkdir -p "$dir/fixture"
# The template of the "Large" font-size scheme: its "Normal" text type at 20 points.
printf '#SET_FULL_NAME: Large\r\n#SET_SHORT_NAME: Large\r\n#DEFINE_TEXT_TYPE: Normal\r\nSIZE: 20\r\n#DEFINE_PARAGRAPH_TYPE: Normal\r\nLEFT: 2\r\n#BEGIN_COPYRIGHT_PAGE\r\nThe large template.\r\n' \
  > "$dir/fixture/Large.KTX"
kavrel_compile "$dir/fixture/Large"
printf '#SET_FULL_NAME: Fixture Notes\r\n#SET_SHORT_NAME: FixN\r\n#BEGIN_COPYRIGHT_PAGE\r\nFixture Notes copyright: free to copy.\r\n#BEGIN_TITLE_PAGE\r\nFixture Notes, the title page.\r\n#DEFINE_ADDITIONAL: Preface\r\nThe preface of the fixture notes.\r\n#VERSE_COMMENTARY: John 3:16\r\nA note on John 3:16.\r\n' \
  > "$dir/fixture/Notes.KTX"
kavrel_compile "$dir/fixture/Notes"
cp "$dir/fixture/Large.KDR" "$dir/fixture/Notes.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
pictures=$build/tests/pane_output
log=$dir/root/windows/MESSAGES.LOG
fail=0

# One run: the scenario's name, then its macro's lines (kavrel_macro_run); each dialog shown is
# grabbed into the pictures' folder as well.
run() {
  VELDARO_DIALOG_PICTURES=$pictures kavrel_macro_run "$pictures/kavrel_work_dialogs_$1.png" "$@"
}
# The point size the log gives in the line that begins with $2.
size_after() {
  { grep -ao -- "$2[^|]*Normal [0-9a-z]* pt" "$log" || true; } | head -1 | sed 's/.*Normal \([0-9a-z]*\) pt/\1/'
}

rm -f "$pictures/Font_Size_Dialog.png"
VELDARO_FONT_SIZE_DIALOG=Large run fontsize "EXECUTE /MAIN SCRIPT_FC"
expect fontsize "Font size dialog: Font Size Selection, selected Medium"
before=$(size_after fontsize "Font size dialog: Font Size Selection")
large=$(size_after fontsize "Font size dialog: Large clicked")
[ "$large" = 20 ] || { echo "fontsize: Large gave Normal $large pt, not 20 (before: $before)"; fail=1; }
expect fontsize "Font size dialog: closed, Normal 20 pt"
expect fontsize "Font size dialog: OK, Large stored"
[ -s "$pictures/Font_Size_Dialog.png" ] || { echo "fontsize: no picture of the dialog"; fail=1; }

VELDARO_FONT_SIZE_DIALOG=Medium/Cancel run fontsize2 "EXECUTE /MAIN SCRIPT_FC"
expect fontsize2 "Font size dialog: Font Size Selection, selected Large, Normal 20 pt"
expect fontsize2 "Font size dialog: Medium clicked, Normal $before pt"
expect fontsize2 "Font size dialog: closed, Normal 20 pt"
expect fontsize2 "Font size dialog: cancelled"
refuse fontsize2 "Font size dialog: OK"

VELDARO_FONT_SIZE_DIALOG=Large/Cancel run fontsize3 "EXECUTE /MAIN SCRIPT_FC"
expect fontsize3 "Font size dialog: Font Size Selection, selected Large, Normal 20 pt"

VELDARO_PARAGRAPH_DIALOG=Cancel+center run paragraph0 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' "EXECUTE /MAIN SCRIPT_PC"
# Without data 1 the caret is not asked: the first type is selected. Its edits show at once and
# Cancel drops them.
grep -aq "Paragraph style dialog: Paragraph Style - Normal, [1-9][0-9]* types, selected Normal" "$log" ||
  { echo "paragraph0: the first type is not selected"; fail=1; }
refuse paragraph0 "the caret's type"
expect paragraph0 "Paragraph style dialog: edited; alignment Center, left margin 7, Apply enabled"
expect paragraph0 "Paragraph style dialog: cancelled"
# (The left margin of 2 is the "Large" template's, taken over by the font size scenario.)
expect paragraph0 "Paragraph style dialog: closed; Normal stored as alignment unset, left margin 2"

rm -f "$pictures/Paragraph_Dialog.png"
VELDARO_PARAGRAPH_DIALOG=OK+center VELDARO_PARAGRAPH_DIALOG_DATA=1 run paragraph 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
  "EXECUTE /MAIN SCRIPT_PC"
# The KJV's verse paragraphs are of the type "Bible Text", which the dialog then selects.
expect paragraph "Paragraph style dialog: the caret's type is \"Bible Text\""
grep -aq "Paragraph style dialog: Paragraph Style - Bible Text, [1-9][0-9]* types, selected Bible Text" "$log" ||
  { echo "paragraph: the caret's type is not selected"; fail=1; }
expect paragraph "Paragraph style dialog: OK at Bible Text"
expect paragraph "Paragraph style dialog: closed; Bible Text stored as alignment 3, left margin 7"
[ -s "$pictures/Paragraph_Dialog.png" ] || { echo "paragraph: no picture of the dialog"; fail=1; }

# The next start shows what OK committed.
VELDARO_PARAGRAPH_DIALOG=Cancel VELDARO_PARAGRAPH_DIALOG_DATA=1 run paragraph2 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
  "EXECUTE /MAIN SCRIPT_PC"
expect paragraph2 "selected Bible Text; alignment Center, left margin 7"

rm -f "$pictures/NewRefWorkForm.png"
VELDARO_NEW_RW_DIALOG="My Fixture Notes;MyNotes" VELDARO_BOOKSHELF_DUMP=$dir/bookshelf.txt VELDARO_SNAPSHOT_MENU="File>Bookshelf" \
  run newwork "EXECUTE /MAIN SCRIPT_NEW_RW"
expect newwork "New study-note work dialog shown: Create a Study Note Reference Work, Read Only disabled, OK disabled"
expect newwork "OK enabled"
grep -aq "New study-note work dialog: file .*MyNotes, OK enabled" "$log" || { echo "newwork: the file name does not follow the short name"; fail=1; }
expect newwork "New study-note work: My Fixture Notes created at"
expect newwork "copyright page written, title page written"
expect newwork "New study-note work: filed through"
# Its Bookshelf entry is there at once.
grep -aq "MyNotes" "$dir/bookshelf.txt" || { echo "newwork: the bookshelf lacks the new work"; fail=1; }
refuse newwork "still open"

# ---- info: on an X server of the run's own, the reader's keys on the additional page ----
kavrel_x_server "$dir" 1024x768x24
rm -f "$pictures/RW_Info_Dialog.png" "$log"
printf '%s\n' "@ info @" 'OPEN COMMENTARIES, "FixN", DK_COMMENTARY_VERSE, "John 3:16"' "EXECUTE /MAIN SCRIPT_RW_INFO" \
  >"$dir/run/info.mac"
(cd "$dir/run" && exec env QT_QPA_PLATFORM=xcb VELDARO_RW_INFO_DIALOG=1 VELDARO_DIALOG_PICTURES="$pictures" \
  timeout 300 dbus-run-session -- "$dir/bin/kavrel" @info.mac /CLASSIC >"$dir/out_info.txt" 2>&1) &
kavrel_pid=$!
# The clipboard's text on one line, its line ends shown as "|".
clipboard() { xclip -selection clipboard -o 2>/dev/null | sed 's/\r$//' | tr '\n' '|'; }
# Waits until the clipboard's text ends with the text given.
copied() { wait_until "info: the clipboard ends with \"$1\" (it holds \"\$(clipboard)\")" "[[ \"\$(clipboard)\" == *\"$1\" ]]" 30; }
if page=$(kavrel_log_wait info "Reference work information: page Preface open for the reader at " 120); then
  expect info "Reference work information: Fixture Notes V"
  expect info "Reference work information page Copyright: Fixture Notes copyright: free to copy. (read-only)"
  expect info "Reference work information page Title Page: Fixture Notes, the title page. (read-only)"
  expect info "Reference work information page Preface: The preface of the fixture notes. (read-only)"
  expect info "Reference work information: Copy put on the clipboard: Fixture Notes, the title page."
  # (Copies are appended, as the installation's clipboard preference has it.)
  expect info "Reference work information: Copy of Preface put on the clipboard: Fixture Notes, the title page.||Preface|The preface of the fixture notes.|(from Fixture Notes)||"
  read -r px py pw ph <<<"${page##* at }"
  info=$(x_new_window '^Fixture Notes V')
  x_take_keys "$info"
  # A click into the page's text gives it the keys. Ctrl+Home puts the caret at the start,
  # Shift+End selects the line and Ctrl+C copies the selection.
  xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
  xdotool key ctrl+Home shift+End ctrl+c
  copied "(from Fixture Notes)|||The preface of the fixture notes."
  # Page Down takes the caret to the end of the page (and drops the selection), Shift+Page Up
  # selects back to its start; Shift+Left twice and Shift+Right once leave the first word.
  xdotool key Page_Down shift+Page_Up ctrl+c
  copied "|The preface of the fixture notes.|The preface of the fixture notes."
  xdotool key Home shift+Right shift+Right shift+Right shift+Right shift+Left ctrl+c
  copied "|The preface of the fixture notes.|The"
  import -window root "$pictures/kavrel_work_dialogs_info_keys.png" || fail=1
  xdotool key Escape
  x_window_gone "$info" || { echo "info: Escape left the dialog open"; fail=1; }
fi
[ -s "$pictures/RW_Info_Dialog.png" ] || { echo "info: no picture of the dialog"; fail=1; }
kill_tree "$kavrel_pid"
wait "$kavrel_pid" 2>/dev/null || true
kavrel_pid=""

exit $fail
