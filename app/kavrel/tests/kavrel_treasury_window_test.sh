#!/bin/bash
# The treasury window in the real kavrel (tabbed arrangement) over the fixture treasury "Reading
# Treasury" (fixtures/make_reading_works.sh), by mouse and keyboard (reading_panes_run.sh): at
# John 3:16 the phrases list; a phrase picked lists its references, the marked one with its mark;
# Insert adds a reference typed in the Verse Reference dialog, keypad + marks it, Ctrl+S in the
# phrase list saves; after a restart the reference is there, marked. Then a second reference is
# added, Esc asks for a new verse and No to the save question drops it, and the window still
# takes a change. Pictures: BUILD/tests/panes/treasury_*.png.
set -euo pipefail
source "$(dirname "$0")/reading_panes_run.sh"
reading_setup "$1"
mark=$(printf '\302\244')
open_line='OPEN "CROSS-REFERENCE TOOLS", "RTreas", DK_TREASURY, "John 3:16"'

# Types a reference into the Verse Reference dialog and takes it.
answer_verse() {
  wait_shown "edit Verse_Reference" "*" || return 0
  click "$(rect "edit Verse_Reference")"
  xdotool key ctrl+a type "$1"
  sleep 0.3
  xdotool key Return
}

reading_start treasury "$open_line"
wait_pane "Phrase Pane" "*phrases*" || true
picture treasury_opened
# The second phrase, then the first again: each lists its references.
click "$(pane_item "list_item List" "his only begotten")"
sleep 0.5
click "$(pane_item "list_item List" "God so loved the")"
sleep 0.5
grep -aq "pane_list_item List \"${mark}1 John 4:9\"" "$dump" || { echo "the marked reference is not listed with its mark"; fail=1; }
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key Insert
answer_verse "Psalm 23:1"
sleep 0.5
grep -aq 'pane_list_item List " Psalms 23:1" current' "$dump" || { echo "the added reference is not listed"; fail=1; }
xdotool key KP_Add
sleep 0.5
grep -aq "pane_list_item List \"${mark}Psalms 23:1\" current" "$dump" || { echo "the added reference was not marked"; fail=1; }
picture treasury_added
click "$(pane_item "list_item List" "God so loved the")"
xdotool key ctrl+s
sleep 0.5
screens_quit

# After a restart the reference is there, marked.
reading_start treasury_again "$open_line"
wait_pane "Phrase Pane" "*phrases*" || true
sleep 1
grep -aq "pane_list_item List \"${mark}Psalms 23:1\"" "$dump" || { echo "the saved reference is gone after a restart"; fail=1; }
picture treasury_restarted

# A change dropped with No, then another taken.
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key Insert
answer_verse "Psalm 23:2"
sleep 0.5
grep -aq 'pane_list_item List " Psalms 23:2"' "$dump" || { echo "the second reference was not added"; fail=1; }
xdotool key Escape
answer_verse "John 3:16"
sleep 1
xdotool key alt+n
sleep 1
! grep -aq 'pane_list_item List " Psalms 23:2"' "$dump" || { echo "No to the save question kept the change"; fail=1; }
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key Insert
answer_verse "Psalm 23:3"
sleep 0.5
grep -aq 'pane_list_item List " Psalms 23:3"' "$dump" || { echo "the window took no change after No"; fail=1; }
picture treasury_after_no
# Saved, so that File, Exit asks nothing.
click "$(pane_item "list_item List" "God so loved the")"
xdotool key ctrl+s
sleep 0.5
reading_end
