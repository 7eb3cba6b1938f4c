#!/bin/bash
# The book window in the real kavrel (classic arrangement: the tabbed one opens a book as a lone
# book pane) over the fixture book "Reading Book" of three levels (fixtures/make_reading_works.sh),
# by mouse and keyboard (reading_panes_run.sh): opened without a section it asks with "Select
# Section", where the tree is expanded with the keyboard, a section chosen and OK clicked; the
# book pane shows that section; Toggle Table of Contents shows
# the outline beside it; a section chosen in the outline shows in the book pane; Ctrl+D (next)
# goes on in the outline's order, part to chapter to section, and the outline follows; Ctrl+U
# (previous) goes back. Last, a book opened at a section given as its outline path shows that
# section. Pictures: BUILD/tests/panes/book_*.png.
set -euo pipefail
source "$(dirname "$0")/reading_panes_run.sh"
reading_setup "$1"
arrangement=/CLASSIC

reading_start book 'OPEN "GENERAL BOOKS", "RBook", DK_BOOK'
# The section is asked for: the first part is opened with Right, its second chapter likewise.
wait_present "dialog Outline_Selection_Dialog" || true
x_take_keys "$(x_new_window "Select Section")"
click "$(dialog_item "Part of Sowing")"
xdotool key Right
click "$(dialog_item "Sowing Chapter 2")"
xdotool key Right
click "$(dialog_item "Sowing Section 2.1")"
picture book_select_section
click "$(rect "button OK_Button")"
wait_pane "Book Pane" "*Sowing Section 2.1" || true
picture book_opened

# The table of contents, from the Book Window menu.
choose_menu "Book Window" "Toggle Table of Contents"
wait_present 'pane "Outline Pane"' || true
click "$(pane_item tree_item "Part of Harvest")"
wait_pane "Book Pane" "*Part of Harvest" || true

# Next and previous in the outline's order, with the keys, in the book pane.
click "$(rect 'pane "Book Pane"')"
for expected in "Harvest Chapter 1" "Harvest Section 1.1" "Harvest Section 1.2" "Harvest Chapter 2"; do
  xdotool key ctrl+d
  wait_pane "Book Pane" "*$expected" || true
done
grep -aq "pane_tree_item \"Harvest Chapter 2\" current" "$dump" || { echo "the outline did not follow to Harvest Chapter 2"; fail=1; }
picture book_next
xdotool key ctrl+u
wait_pane "Book Pane" "*Harvest Section 1.2" || true
picture book_previous
screens_quit

# A section given as the book's outline path.
reading_start book_path 'OPEN "GENERAL BOOKS", "RBook", DK_BOOK, "\Part of Harvest\Harvest Chapter 2"'
wait_pane "Book Pane" "*Harvest Chapter 2" || true
! grep -aq 'Invalid key' "$log" || { echo "the outline path was not taken as a key"; fail=1; }
picture book_outline_path
reading_end
