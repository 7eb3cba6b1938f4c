#!/bin/bash
# The book window in the real kavrel (classic arrangement: the tabbed one opens a book as a lone
# book pane) over the fixture books of fixtures/make_reading_works.sh, by mouse and keyboard
# (reading_panes_run.sh). "Reading Book" (three levels, no maps): opened without a section it asks
# with "Select Section", where the tree is expanded with the keyboard, a section chosen and OK
# clicked; the book pane shows that section beside a Bible pane, and no map column; Toggle Table
# of Contents shows the outline beside it; a section chosen in the outline shows in the book pane.
# The caret moved by keys into another section (Ctrl+End, Ctrl+Home) takes the pane's caption and
# the outline's current node along. Ctrl+D (next) goes on in the outline's order, part to chapter
# to section, and the outline follows; Ctrl+U (previous) goes back. A book opened at a section
# given as its outline path shows that section. "Mapped Book" (it carries a map) opens with the map
# on the right and no Bible; a double click on a Bible reference of its text shows the Bible under the
# book at that verse; the Bible pane's Close button hides it again, and Display/Hide Bible shows it
# with the menu item checked. Its map opens without the legend column, with the window's
# information panel in the map column, and the map itself is drawn there. The Book menu's "Select a map..." is disabled for the book
# without maps; for the mapped book it lists the book's two maps, and the one clicked with OK shows
# in the map column, drawn. The book pane's work box and key box stand on the toolbar, naming the
# book and the section.
# Pictures: BUILD/tests/panes/book_*.png.
set -euo pipefail
source "$(dirname "$0")/reading_panes_run.sh"
reading_setup "$1"
arrangement=/CLASSIC

# Whether the map column draws the map at its full size: the farm's field green fills most of the
# 160 by 120 pixels of the large picture (the small overview alone holds 32 by 24), and the barn's
# red shows beside it.
map_drawn() {
  local x y w h pixels
  read -r x y w h <<<"$(rect 'pane "Maps Template"')"
  [ -n "${h:-}" ] || return 1
  pixels=$(import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' || true)
  [ "$(grep -cx '#5A9E3C' <<<"$pixels")" -ge 10000 ] && grep -qx '#B0302A' <<<"$pixels"
}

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
! grep -aq '^pane "Maps Template" ' "$dump" || { echo "a book without maps showed a map column"; fail=1; }
# The Book menu offers the map choice, which a book without maps cannot take.
click "$(rect 'pane "Book Pane"')"
click "$(rect 'menu "Book"')"
wait_dump 'menu_item "Select a map..." disabled' || { echo "Select a map... is not offered disabled for a book without maps"; fail=1; }
xdotool key Escape
wait_dump_gone 'menu_item "Select a map..."' || true

# The table of contents, from the Book Window menu.
choose_menu "Book Window" "Toggle Table of Contents"
wait_present 'pane "Outline Pane"' || true
click "$(pane_item tree_item "Part of Harvest")"
wait_pane "Book Pane" "*Part of Harvest" || true

# The book pane shows the whole book: the caret moved by keys to its end and back to its start
# goes from section to section, and the caption and the outline follow it.
click "$(rect 'pane "Book Pane"')"
xdotool key ctrl+End
wait_pane "Book Pane" "*Harvest Section 2.2" || true
wait_dump 'pane_tree_item "Harvest Section 2.2" current' || { echo "the outline did not follow the caret to the end"; fail=1; }
picture book_caret_end
xdotool key ctrl+Home
wait_pane "Book Pane" "*Part of Sowing" || true
wait_dump 'pane_tree_item "Part of Sowing" current' || { echo "the outline did not follow the caret to the start"; fail=1; }

# Next and previous in the outline's order, with the keys, in the book pane.
for expected in "Sowing Chapter 1" "Sowing Section 1.1" "Sowing Section 1.2" "Sowing Chapter 2"; do
  xdotool key ctrl+d
  wait_pane "Book Pane" "*$expected" || true
done
wait_dump 'pane_tree_item "Sowing Chapter 2" current' || { echo "the outline did not follow to Sowing Chapter 2"; fail=1; }
picture book_next
xdotool key ctrl+u
wait_pane "Book Pane" "*Sowing Section 1.2" || true
picture book_previous

# The book pane's work box and key box on the toolbar: the book's name and the section.
wait_shown work_box '"Reading Book" 1 *' || true
wait_shown key_box '"*Sowing Section 1.2" 1 *' || true
picture book_boxes
screens_quit

# A section given as the book's outline path.
reading_start book_path 'OPEN "GENERAL BOOKS", "RBook", DK_BOOK, "\Part of Harvest\Harvest Chapter 2"'
wait_pane "Book Pane" "*Harvest Chapter 2" || true
! grep -aq 'Invalid key' "$log" || { echo "the outline path was not taken as a key"; fail=1; }
picture book_outline_path
screens_quit

# The book that carries a map: the map on the right, the Bible shown and hidden under the book.
reading_start book_map 'OPEN "GENERAL BOOKS", "MBook", DK_BOOK, "\The Farm Lane"'
wait_pane "Book Pane" "*The Farm Lane" || true
wait_shown 'pane "Maps Template"' '"Farm Map" *' || true
! grep -aq '^pane "Bible Pane" ' "$dump" || { echo "the Bible pane showed before it was asked for"; fail=1; }
overlap "$(rect 'pane "Maps Template"')" "$(rect 'pane "Book Pane"')" && { echo "the map covers the book"; fail=1; }
wait_until "the map in the map column" map_drawn 30 || true
picture book_map
# The map opens without its legend column, and the window's information panel stands in the map
# column.
case "$(shown 'pane "Maps As Photos Legend"')" in
  none | *" 0 "[0-9]*) ;;
  *) echo "the map opened with its legend column"; fail=1 ;;
esac
wait_shown info_panel '"Maps Template" *' || true
# The Book menu's map choice lists the book's own maps; the one chosen shows in the map column.
click "$(rect 'pane "Book Pane"')"
choose_menu "Book" "Select a map..."
wait_present "dialog Map_Dialog" || true
wait_shown "list Image_List" '* *"Farm Map" "Barn Map"' || true
picture book_select_map
wait_present 'list_item Image_List "Barn Map"' || true
click "$(rect 'list_item Image_List "Barn Map"')"
click "$(rect "button Map_Dialog_OK")"
wait_dump_gone "dialog Map_Dialog" || { echo "the map choice did not close"; fail=1; }
wait_shown 'pane "Maps Template"' '"Barn Map" *' || true
wait_until "the chosen map in the map column" map_drawn 30 || true
picture book_map_chosen
# A double click on the Bible reference that starts the book's second line shows the hidden Bible
# pane at its verse, and nothing else.
popups=$(log_count "execution for Popup Template")
read -r bx by _ _ <<<"$(rect 'pane "Book Pane"')"
xdotool mousemove $((bx + 25)) $((by + 53)) mousedown 1 mouseup 1 mousedown 1 mouseup 1
wait_shown 'pane "Bible Pane"' '"Ruth 2 (KJV)"*' || true
[ "$(log_count "execution for Popup Template")" = "$popups" ] || { echo "the reference opened a popup besides the Bible pane"; fail=1; }
picture book_map_reference
# The Close button at the right end of the Bible pane's caption hides it again, and the book takes
# its place.
read -r bx by bw _ <<<"$(rect 'pane "Bible Pane"')"
xdotool mousemove $((bx + bw - 10)) $((by + 9)) click 1
wait_dump_gone 'pane "Bible Pane"' || { echo "the Bible pane's Close button did not hide it"; fail=1; }
read -r _ ky _ kh <<<"$(rect 'pane "Book Pane"')"
read -r _ my _ mh <<<"$(rect 'pane "Maps Template"')"
[ $((ky + kh)) -eq $((my + mh)) ] || { echo "the book did not take the Bible pane's place"; fail=1; }
# Display/Hide Bible shows it under the book, checked in the menu.
choose_menu "Book Window" "Display/Hide Bible"
wait_shown 'pane "Bible Pane"' '"Ruth 2 (KJV)"*' || true
click "$(rect 'menu "Book Window"')"
wait_dump 'menu_item "Display/Hide Bible" checked' || { echo "Display/Hide Bible is not checked with the Bible shown"; fail=1; }
xdotool key Escape
wait_dump_gone 'menu_item "Display/Hide Bible"' || true
read -r bx by _ _ <<<"$(rect 'pane "Bible Pane"')"
read -r _ ky _ kh <<<"$(rect 'pane "Book Pane"')"
[ "$by" -ge $((ky + kh)) ] || { echo "the Bible pane is not under the book"; fail=1; }
overlap "$(rect 'pane "Maps Template"')" "$(rect 'pane "Bible Pane"')" && { echo "the map covers the Bible pane"; fail=1; }
picture book_map_bible
reading_end
