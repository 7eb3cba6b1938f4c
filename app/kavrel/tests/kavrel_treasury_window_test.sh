#!/bin/bash
# The treasury window in the real kavrel (classic arrangement: the tabbed one files a treasury
# among the Bibles) over the fixture treasury "Reading Treasury" (fixtures/make_reading_works.sh),
# by mouse and keyboard (reading_panes_run.sh): at John 3:16 the phrases list, and the Bible pane
# beside the lists and the verse pane above them (each reached with Tab) stand at that verse; a phrase picked
# lists its references, the marked one with its mark; a double click on a reference shows it in
# the Bible pane beside the lists, the window staying at its verse; Insert adds a reference typed in the Verse
# Reference dialog, RefList, Mark/Unmark marks it, Ctrl+S in the phrase list saves; after a
# restart the reference is there, marked. Then a second reference is added, Esc in the phrase list
# asks for a new verse and No to the save question drops it, and the window still takes a change. Every step waits for what it
# brings to show on the screen. Pictures: BUILD/tests/panes/treasury_*.png.
set -euo pipefail
source "$(dirname "$0")/reading_panes_run.sh"
reading_setup "$1"
arrangement=/CLASSIC
mark=$(printf '\302\244')
open_line='OPEN "CROSS-REFERENCE TOOLS", "RTreas", DK_TREASURY, "John 3:16"'
treasury=$dir/works/ReadingTreasury.KDR

# Types a reference into the Verse Reference dialog and takes it.
answer_verse() {
  wait_present "dialog Bible_Reference_Dialog" || { echo "the Verse Reference dialog did not come"; return 0; }
  type_into Bible_Reference_Dialog Verse_Reference "$1" || true
  xdotool key Return
  wait_dump_gone "edit Verse_Reference" || { echo "the Verse Reference dialog did not close"; fail=1; }
}
# The reference list holds the line (its text, then what follows it in the dump); the second
# argument says what failed otherwise.
listed() { wait_dump "pane_list_item List $1" || { echo "$2"; fail=1; }; }
# Ctrl+S in the phrase list, waiting until the treasury's file holds the change (its contents
# differ from before).
save() {
  local before
  click "$(pane_item "list_item List" "For God so loved")"
  before=$(cksum <"$treasury")
  xdotool key ctrl+s
  wait_until "Ctrl+S writing the treasury" '[ "$(cksum <"$treasury")" != "$before" ]' || true
}

# The current pane's reading (its caret's verse and its text's place on the screen).
reading=$dir/reading.txt
kavrel_env=(VELDARO_READING_VIEW="$reading")
# Tab goes on to the next pane in the tab order; the Bible pane of the dump on that side (left or
# right) becomes the current one (its text inside it) and stands at John 3:16.
current_reading() {
  local text
  text=$(sed -n 's/^text //p' "$reading" 2>/dev/null)
  if [ -n "$text" ] && inside "$text" "$1"; then echo "current at $(sed -n 's/^caret //p' "$reading")"; else echo "not current"; fi
}
tab_to_verse() {
  local pane
  pane=$(grep -a '^pane "Bible Pane" ' "$dump" |
    awk -v side="$2" '($(NF - 3) < 500) == (side == "left") { print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' | tail -1)
  xdotool key Tab
  wait_match 30 "current at John 3:16" "the $1" current_reading "$pane" || true
}

reading_start treasury "$open_line"
wait_pane "Phrase Pane" "*phrases*" || true
picture treasury_opened
# The Bible pane beside the lists, then the verse pane above them, both at the window's verse.
tab_to_verse "Bible pane" right
tab_to_verse "verse pane" left
# The second phrase, then the first again: each lists its references.
click "$(pane_item "list_item List" "gave his only")"
wait_pane "RefList Pane" "gave his only*" || true
click "$(pane_item "list_item List" "For God so loved")"
wait_pane "RefList Pane" "For God so loved*" || true
listed "\"${mark}1 John 4:9\"" "the marked reference is not listed with its mark"
# A double click on a reference shows it in the Bible pane beside the lists, which becomes current.
bible=$(grep -a '^pane "Bible Pane" ' "$dump" | awk '$(NF - 3) >= 500 { print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' | tail -1)
read -r x y w h <<<"$(pane_item "list_item List" " Ephesians 2:4")"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1 mouseup 1 mousedown 1 mouseup 1
wait_match 30 "current at Ephesians 2:4" "the double-clicked reference" current_reading "$bible" || true
[ "$(pane_caption "Phrase Pane")" = "John 3:16 phrases" ] || { echo "showing a reference moved the window off its verse"; fail=1; }
picture treasury_reference_shown
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key Insert
answer_verse "Psalm 23:1"
listed '" Psalms 23:1" current' "the added reference is not listed"
choose_menu RefList "Mark/Unmark the reference"
listed "\"${mark}Psalms 23:1\" current" "the added reference was not marked"
picture treasury_added
save
screens_quit

# After a restart the reference is there, marked.
reading_start treasury_again "$open_line"
wait_pane "Phrase Pane" "*phrases*" || true
listed "\"${mark}Psalms 23:1\"" "the saved reference is gone after a restart"
picture treasury_restarted

# A change dropped with No, then another taken.
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key Insert
answer_verse "Psalm 23:2"
listed '" Psalms 23:2"' "the second reference was not added"
click "$(pane_item "list_item List" "For God so loved")"
xdotool key Escape
answer_verse "John 3:16"
wait_dump "Do you want to save your changes" || { echo "the save question did not come"; fail=1; }
xdotool key alt+n
wait_dump_gone 'pane_list_item List " Psalms 23:2"' || { echo "No to the save question kept the change"; fail=1; }
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key Insert
answer_verse "Psalm 23:3"
listed '" Psalms 23:3"' "the window took no change after No"
picture treasury_after_no
# Saved, so that File, Exit asks nothing.
save
reading_end
