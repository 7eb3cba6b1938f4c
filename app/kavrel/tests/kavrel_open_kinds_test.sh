#!/bin/bash
# Encyclopedias, dictionaries and books opened the ways a reader opens them, in the real kavrel
# (tabbed arrangement) on an X server of the test's own, with the mouse and the keyboard, over an
# installation with the KJV, Nave's Topical Bible, the GCIDE dictionary and the fixture book
# "Reading Book" (fixtures/make_reading_works.sh); a start-up macro opens the KJV at John 3:16.
#   panel      the navigation panel's Topics: "FAITH" typed, Go: Nave's at FAITH; its
#              Greek/Hebrew: GCIDE chosen under "By Word or Topic", "covenant" typed, Go: GCIDE at
#              Covenant; its Books: the book chosen in the tree, Go: the book pane at the book's
#              first section;
#   bookshelf  File > Bookshelf > Dictionaries And Encyclopedias > Nave's Topical Bible...: the
#              topic dialog, "GRACE" typed, Enter: Nave's at GRACE OF GOD; Greek/Hebrew Study
#              Tools (where the tabbed arrangement files the word studies) > The Collaborative
#              International Dictionary...: the word dialog, "covenant" typed, Enter: GCIDE at
#              Covenant; General Books > Reading Book...: the section dialog, a section clicked,
#              OK: the book pane at that section;
#   pathmark   back in the KJV's tab, a click in its text and Links > Pathmarkers > Topics >
#              Nave's: the hit chooser of Nave's articles that cite the verse; its first hit
#              opens Nave's at that article.
# Each step waits for the pane the program shows (its screen dump, its log); no step logs
# "Unimplemented". Pictures: BUILD/tests/panes/open_kinds_*.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX Nave.KSR Nave.KIX GCIDE.KSR GCIDE.KIX
bash "$(dirname "$0")/fixtures/make_reading_works.sh" "$dir/fixture"
kavrel_compile "$dir/fixture/ReadingBook"
cp "$dir/fixture/ReadingBook.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
screens=$build/tests/panes
mkdir -p "$screens"
screens_x 1024x768

# The navigation panel's dump ($nav): a field's value, the rectangle of a field, of the panel's
# item of the caption, of the open tree's node and of the Links tree's node of the caption.
nav_field() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$nav"; }
nav_rect() { nav_field "$1" | awk '{ print $1, $2, $3, $4 }'; }
nav_index() { grep -a '^items|' "$nav" | tr '|' '\n' | awk -v c="$1" 'index($0, c) == 1 { print NR - 2; exit }'; }
nav_item() { awk -v n="$(nav_index "$1")" '$1 == "item" && $2 == n { print $3, $4, $5, $6 }' "$nav"; }
nav_node() {
  awk -v kind="$1" -v c="$2" '$1 == kind {
    caption = $0
    for (i = 1; i <= 5; i++) sub(/^[^ ]* ?/, "", caption)
    if (caption == c) { print $2, $3, $4, $5; exit }
  }' "$nav"
}
double_click() {
  local x y w h
  read -r x y w h <<<"$1"
  # The two presses in one go: no pause between them for a busy machine to stretch past the
  # double-click interval.
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1 mouseup 1 mousedown 1 mouseup 1
}
# Opens the panel's sub-panel of the caption and waits until the panel shows it.
open_sub_panel() {
  sub_panel=$1
  click "$(nav_item "$sub_panel")"
  wait_until "the sub-panel $sub_panel" '[ "$(nav_field expanded)" = "$(nav_index "$sub_panel")" ]'
}
# Types the text into the edit of the selection dialog of the name, titled like the pattern, once
# it has the keyboard, and presses Enter there.
answer_dialog() {
  wait_dialog "$1" "$2" || return 1
  type_into "$1" Select_Edit_Box "$3" || return 1
  picture "open_kinds_$4"
  xdotool key Return
  x_window_gone "$dialog_window" || { echo "the window \"$2\" stayed"; fail=1; }
}

printf '%s\n' "@ kinds @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/kinds.mac"
screens_start @kinds.mac
wait_present 'pane "Bible Pane"' || true
wait_until "the macro's end" '[ "$(log_count "^Start-up macro ended")" -ge 1 ]' 120 || true
wait_settled

# The navigation panel: Topics, "FAITH", Go.
open_sub_panel Topics || true
click "$(nav_rect focus_control)"
wait_until "the Topics edit" '[ "$(nav_field focus_control | awk "{ print \$5 }")" = 1 ]' || true
xdotool key ctrl+a
xdotool type --delay 40 "FAITH"
wait_until "the typed topic" '[ "$(nav_field focus_text)" = FAITH ]' || true
click "$(nav_rect go_button)"
wait_shown 'pane "Encyclopedia Pane"' '"FAITH"*' || true
picture open_kinds_panel_topic

# Its Greek/Hebrew: the dictionary under "By Word or Topic", "covenant" typed, Go.
gcide="The Collaborative International Dictionary of English v.0.48"
open_sub_panel Greek/Hebrew || true
wait_until "the dictionary in the Greek/Hebrew tree" \
  '[[ "$(grep -a "^tree|" "$nav")" == *"|By Word or Topic|  $gcide"* ]]' || { grep -a "^tree|" "$nav"; true; }
click "$(nav_node tree_node "$gcide")"
wait_until "the chosen dictionary" '[ "$(nav_field tree_current)" = "$gcide" ]' || true
click "$(nav_rect focus_control)"
wait_until "the Greek/Hebrew edit" '[ "$(nav_field focus_control | awk "{ print \$5 }")" = 1 ]' || true
xdotool key ctrl+a
xdotool type --delay 40 "covenant"
wait_until "the typed word" '[ "$(nav_field focus_text)" = covenant ]' || true
click "$(nav_rect go_button)"
wait_shown 'pane "Dictionary Pane"' '"Covenant"*' || true
picture open_kinds_panel_word

# Its Books: the book's node, Go.
open_sub_panel Books || true
wait_until "the book in the Books tree" '[ -n "$(nav_node tree_node "Reading Book")" ]' || true
click "$(nav_node tree_node "Reading Book")"
wait_until "the chosen book" '[ "$(nav_field tree_current)" = "Reading Book" ]' || true
click "$(nav_rect go_button)"
wait_shown 'pane "Book Pane"' '"Part of Sowing"*' || true
picture open_kinds_panel_book

# The bookshelf: Nave's, the topic dialog.
menu_path File Bookshelf "Dictionaries And Encyclopedias" "Nave's Topical Bible..." || true
answer_dialog Select_Topic "Select topic for Nave" GRACE bookshelf_topic_dialog || true
wait_shown 'pane "Encyclopedia Pane"' '"GRACE OF GOD"*' || true
picture open_kinds_bookshelf_topic

# GCIDE, the word dialog.
menu_path File Bookshelf "Greek/Hebrew Study Tools" "The Collaborative International Dictionary of English v.0.48..." || true
answer_dialog Select_Word "Select word for" covenant bookshelf_word_dialog || true
wait_shown 'pane "Dictionary Pane"' '"Covenant"*' || true
picture open_kinds_bookshelf_word

# The book, the section dialog: its second part, clicked, and OK.
menu_path File Bookshelf "General Books" "Reading Book..." || true
wait_dialog Outline_Selection_Dialog "Select Section" || true
wait_until "the section dialog's tree" "grep -aqF 'tree_item \"Part of Harvest\" ' \"\$dump\"" || true
click "$(grep -aF 'tree_item "Part of Harvest" ' "$dump" | grep -v '^pane_' | tail -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')"
picture open_kinds_bookshelf_section_dialog
click "$(rect "button OK_Button")"
wait_shown 'pane "Book Pane"' '"Part of Harvest"*' || true
picture open_kinds_bookshelf_book

# A Pathmark hit: the KJV's tab, a click in its text, then Links > Pathmarkers > Topics > Nave's.
# The click in the text waits until the tab is the current one and its Bible pane is on the screen.
kjv_tab() { grep -a '^tab [0-9]*\*\{0,1\} "John 3:16 (KJV)" ' "$dump" | tail -1 | awk 'NF >= 8 { print $(NF - 3), $(NF - 2), $(NF - 1), $NF }'; }
wait_until "the KJV's tab" '[ -n "$(kjv_tab)" ]' || true
click "$(kjv_tab)"
wait_until "the KJV's tab chosen" 'grep -aq "^tab [0-9]*\* \"John 3:16 (KJV)\" " "$dump"' || true
wait_present 'pane "Bible Pane"' || true
click "$(rect 'pane "Bible Pane"')"
wait_until "the Links of the verse" '[[ "$(nav_field links)" == "1 Links for "* ]]' || true
click "$(nav_rect xref_button)"
wait_until "the Links tree" '[ -n "$(nav_node link_node Pathmarkers)" ]' || true
double_click "$(nav_node link_node Pathmarkers)"
wait_until "Pathmarkers > Topics" '[ -n "$(nav_node link_node Topics)" ]' || true
double_click "$(nav_node link_node Topics)"
naves="Nave's Topical Bible"
wait_until "Pathmarkers > Topics > Nave's" '[ -n "$(nav_node link_node "$naves")" ]' || true
opened=$(log_count 'Cross references: open Nave kind 11')
click "$(nav_node link_node "Nave's Topical Bible")"
chooser=$(x_new_window "matches in Nave's Topical Bible for")
if [ -n "$chooser" ]; then
  wait_present "dialog Pathmarker_Dialog" || true
  picture open_kinds_pathmark_chooser
  read -r cx cy _ <<<"$(rect "dialog Pathmarker_Dialog")"
  # The first hit: the list's first row, below its header.
  xdotool mousemove $((cx + 40)) $((cy + 32)) click 1
  wait_until "Nave's opened at the hit" '[ "$(log_count "Cross references: open Nave kind 11")" -gt "$opened" ]' || true
  kavrel_log_wait pathmark 'Encyclopedia Pane caption "[A-Z].*": Nave at ' 30 >/dev/null || true
else
  echo "no hit chooser of Nave's came up"
  fail=1
fi
picture open_kinds_pathmark_hit

! grep -aq "Unimplemented" "$log" || { echo "the log has: $(grep -a "Unimplemented" "$log" | head -3)"; fail=1; }
screens_quit
if [ "$fail" != 0 ]; then
  grep -a '^pane \|^dialog' "$dump" || true
  grep -a 'caption\|Cross references' "$log" | tail -20
fi
exit "$fail"
