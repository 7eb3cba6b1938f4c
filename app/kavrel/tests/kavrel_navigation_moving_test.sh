#!/bin/bash
# Moving around from the navigation panel in the running kavrel (tabbed arrangement) on an X server
# of the test's own (Xvfb, on a free display), over an installation of the test's own
# with the KJV, Scofield, the Treasury of David, the two Strong's lexicons and the study notes of
# the shipped works. Driven with xdotool; the panel's state is read from its dump
# (VELDARO_NAVIGATION_DUMP). Shows: "John 3" typed into the Bibles edit and Enter (Go) opens a tab
# whose reference the panel follows (John 3:1); Esc in the edit gives the focus back to the pane
# (Enter then opens nothing); "John 3:16" and the second button (New) moves the
# current pane there in place (one window, one tab captioned John 3:16); Links is enabled for John 3:16 once the background searches found the
# Scofield note, and the Bibles sub-panel's cross-reference button opens it with the
# cross-reference branch expanded, which holds the commentaries; the Commentary list holds no
# Bible; the Bookmarks item's add button stores a bookmark at John 3:16 through its dialog;
# expanding Links > Commentary lists Scofield, and choosing it opens Scofield's note on the
# verse in a tab captioned "John 3:16 (Scofield)"; clicking a Strong's lexicon in the Greek/Hebrew
# tree sets the label and the testament switch, and choosing the other lexicon moves a pane that
# shows a lexicon to it, at the number typed (OT:3056 in the Hebrew lexicon). Leaves
# pictures of the panel on Bibles, Commentary, Greek/Hebrew and Links in the build folder
# (tests/pane_output/kavrel_navigation_*.png).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX TDavid.KSR TDavid.KIX StrongsGreek.KSR StrongsGreek.KIX StrongsHebrew.KSR StrongsHebrew.KIX
kavrel_register "$dir" "$build"

kavrel_x_server "$dir" 1024x768x24

dump=$dir/navigation.txt
fail=0
# The panel's texts are compared without regard to case.
wait_case_blind=1
source "$(dirname "$0")/kavrel_navigation_dump.sh"
picture() {
  import -window "$window" "$build/tests/pane_output/kavrel_navigation_$1.png" || fail=1
}

start_kavrel
wait_for expanded 0 || true
# The Bibles list holds the KJV alone, checked (no treasury is installed, so no separator).
[ "$(line work_list)" = "work_list|King James Version" ] || { echo "the Bibles list is '$(line work_list)'"; fail=1; }
[ "$(line work_marks)" = "work_marks|bx" ] || { echo "the Bibles marks are '$(line work_marks)'"; fail=1; }
picture bibles_start

# "John 3" and Enter (Go): a tab at John 3:1, which the panel follows.
type_into_edit "John 3"
xdotool key Return
wait_for bible_text "John 3:1" || true
# Down moves the book-name list that follows the typing; Esc gives the keyboard focus back to the
# pane, so that Enter afterwards opens nothing from the panel (still one document window).
# "ge" shows the book-name list at the first book beginning with GE; a text no book name begins
# with hides it.
type_into_edit "ge"
wait_for book_list "1 Genesis" || true
xdotool key Down
wait_until "Down in the Bibles edit" '[ "$(field book_list)" != "1 Genesis" ]' || true
picture bibles_book_list
type_into_edit "xq"
read -r shown _ <<<"$(field book_list)"
[ "$shown" = 0 ] || { echo "the book-name list stays shown for \"xq\": $(field book_list)"; fail=1; }
type_into_edit "John 3:5"
xdotool key Escape
wait_until "Esc in the Bibles edit" '[ "$(field focus_control | awk "{ print \$5 }")" = 0 ]' || true
xdotool key Return
# "John 3:16" and the second button (New): the current pane moves there in place (the focus is in
# the panel's edit, and the tab's pane stays the current one): still one window and one tab, the
# tab captioned with the new verse.
type_into_edit "John 3:16"
click_in "$(field new_button)"
wait_for bible_text "John 3:16" || true
wait_for commentary_text "John 3:16" || true
log=$dir/root/windows/MESSAGES.LOG
tab_row=""
for _ in $(seq 1 300); do
  tab_row=$(grep -a "Tab row: " "$log" | tail -1 | sed 's/^ *//')
  case "$tab_row" in *'"John 3:16 ('*) break ;; esac
  sleep 0.1
done
case "$tab_row" in
  'Tab row: "John 3:16 ('*')" '[0-9]*,[0-9]*'; hidden:; current: "John 3:16 ('*) ;;
  *) echo "after New the tab row is '$tab_row', not one tab at John 3:16"; fail=1 ;;
esac
windows=$(grep -ac "Document window [0-9]* opened" "$log" || true)
[ "$windows" = 1 ] || { echo "Enter after Esc, or New, opened another window ($windows document windows)"; fail=1; }
grep -aq "Navigation panel: work 0 kind 3 key [0-9]* into the pane of kind 3" "$log" ||
  { echo "New did not replace the work of the current Bible pane"; fail=1; }
picture bibles
# Links for John 3:16: enabled once the background searches marked a category.
wait_for links "1 Links for John 3:16" || true
# The cross-reference button of the Bibles sub-panel opens Links with that branch expanded.
click_in "$(field xref_button)"
wait_for expanded 7 || true
wait_until "the Links tree" '[[ "$(line links_tree)" == "links_tree|Cross-references|>Commentary"*"|Pathmarkers"* ]]' || true
links_tree=$(line links_tree)
case "$links_tree" in
  "links_tree|Cross-references|>Commentary"*"|Pathmarkers"*) ;;
  *) echo "the Links tree is '$links_tree'"; fail=1 ;;
esac
picture links
click_in "$(item 3)"
wait_for expanded 3 || true
wait_until "the Commentary list" '[[ "$(line work_list)" == *Scofield* ]]' || true
picture commentary
# The Commentary list holds the commentaries and the study notes; the KJV is no commentary.
work_list=$(line work_list)
case "$work_list" in
  *"King James"*) echo "the Commentary list holds the KJV: $work_list"; fail=1 ;;
  *Scofield*) ;;
  *) echo "the Commentary list is '$work_list'"; fail=1 ;;
esac
# Scofield, the Treasury of David and the study notes, each once; at John 3:16 (the edit follows
# the pane) Scofield is bold, the Treasury (Psalms only) is not, and the study notes, which hold no
# note there, are bold with a star.
marks=$(line work_marks | tr -d xu)
commentaries=$(paste -d'=' <(tr '|' '\n' <<<"$work_list" | tail -n +2) <(tr '|' '\n' <<<"$marks" | tail -n +2) | LC_ALL=C sort | tr '\n' '|')
case "$commentaries" in
  " C. H. Spurgeon's Treasury of David=| Scofield Reference Notes, 1917 Edition=b|*Study Notes=b|") ;;
  *) echo "the Commentary works and marks at John 3:16 are '$commentaries'"; fail=1 ;;
esac
click_in "$(item 4)"
wait_for expanded 4 || true
wait_until "the Greek/Hebrew tree" '[[ "$(line tree)" == *"|  New Testament|"* ]]' || true
picture greek_hebrew
# The two Strong's lexicons stand under their testaments.
greek_hebrew_tree=$(grep -E "^tree(\||$)" "$dump" || true)
case "$greek_hebrew_tree" in
  *"|By Strongs Number|  Old Testament|    "*"Hebrew"*"|  New Testament|    "*"Greek"*) ;;
  *) echo "the Greek/Hebrew tree is '$greek_hebrew_tree'"; fail=1 ;;
esac
# Topics and Media over the shipped works: no installed work holds topics, maps, photos, timelines
# or music, so the Topics tree is empty and a typed topic enables neither button; Media shows its
# four headings and nothing under them.
click_in "$(item 2)"
wait_for expanded 2 || true
type_into_edit "Abraham"
topics_tree=$(grep -E "^tree(\||$)" "$dump" || true)
[ "$topics_tree" = "tree" ] || { echo "the Topics tree over the shipped works is '$topics_tree'"; fail=1; }
read -r _ _ _ _ go_enabled <<<"$(field go_button)"
read -r _ _ _ _ new_enabled <<<"$(field new_button)"
[ "$go_enabled$new_enabled" = 00 ] || { echo "a topic no work holds enables the Topics buttons"; fail=1; }
picture topics
click_in "$(item 6)"
wait_for expanded 6 || true
wait_for "tree|" "tree|Maps|Photos|Timelines|Music" || true
picture media

# The Bookmarks item's add button asks for a bookmark at the current pane's place; Enter takes
# the offered name, and the list shows the new bookmark.
click_in "$(item 8)"
wait_for expanded 8 || true
wait_until "the add-bookmark button" '[ -n "$(field add_bookmark_button)" ]' || true
read -r _ _ _ _ add_enabled <<<"$(field add_bookmark_button)"
[ "$add_enabled" = 1 ] || { echo "the add-bookmark button is disabled"; fail=1; }
click_in "$(field add_bookmark_button)"
add_dialog=$(x_new_window "Add a new bookmark")
[ -n "$add_dialog" ] || { echo "the add-bookmark button opened no dialog"; fail=1; }
kavrel_log_wait add 'Add bookmark dialog: name "Bookmark 1"' >/dev/null || true
# The dialog is a window of its own: the picture is of the whole screen.
import -window root "$build/tests/pane_output/kavrel_navigation_add_bookmark.png" || fail=1
[ -z "$add_dialog" ] || x_take_keys "$add_dialog"
xdotool key Return
wait_for "bookmarks|" "bookmarks|Bookmark 1	King James Version" || true
grep -q "Add bookmark: Bookmark 1 at John 3:16 of King James Version, caret 0/0" "$dir/root/windows/MESSAGES.LOG" ||
  { echo "no add-bookmark line at John 3:16 in the log"; fail=1; }
# Back to Links: Cross-references > Commentary lists the works with a note on John 3:16;
# choosing Scofield's opens it at its note on the verse.
link_node() { awk -v c="$1" '$1 == "link_node" && index($0, c) { print $2, $3, $4, $5; exit }' "$dump"; }
double_click_node() {
  read -r x y w h <<<"$(link_node "$1")"
  # The two presses in one go: no pause between them for a busy machine to stretch past the
  # double-click interval.
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1 mouseup 1 mousedown 1 mouseup 1
}
click_in "$(item 7)"
wait_for expanded 7 || true
wait_until "the Links tree's nodes" '[ -n "$(link_node Cross-references)" ]' || true
double_click_node Cross-references
for _ in $(seq 1 300); do line links_tree | grep -q "|>Commentary" && break; sleep 0.1; done
double_click_node Commentary
for _ in $(seq 1 300); do line links_tree | grep -q ">Scofield" && break; sleep 0.1; done
links_tree=$(line links_tree)
case "$links_tree" in
  *"|>Commentary|"*">Scofield Reference Notes"*"|Pathmarkers"*) ;;
  *) echo "the commentaries under Cross-references are '$links_tree'"; fail=1 ;;
esac
picture links_commentary
click_in "$(link_node Scofield)"
for _ in $(seq 1 300); do grep -q "Cross references: open Scofield" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "Cross references: open Scofield kind 9" "$log" 2>/dev/null || { echo "choosing Scofield opened nothing"; fail=1; }
wait_for commentary_text "John 3:16" || true
# Scofield's tab is captioned with the note's reference and the work's name.
tab_row() { grep -a 'Tab row:' "$log" | tail -1; }
for _ in $(seq 1 300); do tab_row | grep -qF '"John 3:16 (Scofield)"' && break; sleep 0.1; done
case "$(tab_row)" in
  *'"" '*|*'"()" '*) echo "a tab without a caption: $(tab_row)"; fail=1 ;;
  *'"John 3:16 (Scofield)"'*) ;;
  *) echo "Scofield's tab is not captioned \"John 3:16 (Scofield)\": $(tab_row)"; fail=1 ;;
esac
picture links_scofield

# Greek/Hebrew, clicking a lexicon: the label asks for a Strong's number and the testament
# switch shows the lexicon's testament, fixed (Greek: down, Hebrew: up). "3056" and Enter open
# Strong's Greek at NT:3056; with "OT:3056" typed, choosing the Hebrew lexicon moves that pane (it shows a lexicon)
# to the Hebrew one, in place, at OT:3056.
tree_node() { awk -v c="$1" '$1 == "tree_node" && index($0, c) { print $2, $3, $4, $5; exit }' "$dump"; }
click_node() {
  read -r x y w h <<<"$(tree_node "$1")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# A new start of the program (the first one's windows came back), so that the panel's captions
# take clicks at once.
pkill -TERM -P "$kavrel_pid" 2>/dev/null || true
wait "$kavrel_pid" 2>/dev/null || true
start_kavrel
open_item 4 || true
click_node "Greek"
wait_for greek_hebrew_label "Type a Strongs number" || true
wait_for switch "1 0" || true
opened=$(grep -ac "Document window [0-9]* opened" "$log" || true)
type_into_edit "3056"
xdotool key Return
for _ in $(seq 1 300); do
  [ "$(grep -ac "Document window [0-9]* opened" "$log" || true)" -gt "$opened" ] && break
  sleep 0.1
done
# The Greek lexicon's pane has shown its entry (its window has taken the focus by then).
kavrel_log_wait greek 'Strongs Enhanced Pane caption .*StrongsGreek' >/dev/null || true
type_into_edit "OT:3056"
click_node "Hebrew"
wait_for switch "0 0" || true
# The panel takes a single click on a node once the double-click interval has passed: the move is
# waited for in the log, then the tab row that follows it.
kavrel_log_wait hebrew "Navigation panel: work [0-9]* kind 17 key [0-9]* into the pane of kind 17" >/dev/null ||
  echo "choosing the Hebrew lexicon did not move the lexicon pane"
wait_until "the Hebrew lexicon's tab" "tab_row | grep -q 'current: \"[^\"]* (StrongsHebrew)\"'" || true
windows=$(grep -ac "Document window [0-9]* opened" "$log" || true)
tab_row | grep -q '; current: "[^"]* (StrongsHebrew)"$' && [ "$windows" = $((opened + 1)) ] ||
  { echo "the lexicon pane did not move to the Hebrew lexicon in place: $(tab_row), $windows windows"; fail=1; }
# The Hebrew pane shows OT:3056, the number typed, in its caption and text, and the panel follows
# it there (not to the Greek number's place in the Hebrew lexicon, nor to OT:1).
# The pane passes the Greek number's place on its way (the work is set before the number), so
# the wait is for the number typed, not for the first Hebrew caption.
expected='Strongs Enhanced Pane caption "OT:3056": StrongsHebrew at OT:3056'
last_caption() { grep -a 'Strongs Enhanced Pane caption' "$log" | tail -1 | sed 's/^ *//'; }
wait_until "the Hebrew pane's caption" '[ "$(last_caption)" = "$expected" ]' || true
caption=$(last_caption)
[ "$caption" = "$expected" ] ||
  { echo "the Hebrew pane's last caption is '$caption', not OT:3056 in StrongsHebrew"; fail=1; }
wait_for greek_hebrew_text "OT:3056" || true
picture greek_hebrew_chosen

if [ "$fail" != 0 ]; then cat "$dump"; tail -30 "$dir/root/windows/MESSAGES.LOG" 2>/dev/null || true; exit 1; fi
echo "pictures in $build/tests/pane_output/kavrel_navigation_*.png"
