#!/bin/bash
# The Greek/Hebrew word list in the running kavrel (tabbed arrangement) on an X server of the
# test's own, over an installation with the KJV and a small word book compiled here from the
# readable source below (a dictionary filed under the word studies, whose words are its markers).
# Driven with xdotool; the panel's state is read from its dump (VELDARO_NAVIGATION_DUMP).
# Shows: the word book stands under "By Word or Topic"; choosing it asks for a word; typing "abr"
# shows the word list beside the panel with "Abraham" selected; a text no word begins with
# leaves the list as it was and Go disabled (the book lacks the word); the whole word enables Go;
# Enter takes the list's word into the edit and asks for the book at its entry. Leaves pictures of
# the list and of the panel after Enter in the build folder. Then, on the Bibles sub-panel with no
# window open, New opens a window at the verse and the KJV is marked as its work, Links naming the
# verse but disabled (nothing installed links to it); closing that last window takes the mark
# away and disables Links and the cross-reference button, the sub-panel staying open (pictures
# tests/pane_output/kavrel_navigation_words_bibles_new.png and _closed.png).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX

# The word book: five entries, each reached by the marker of its word.
mkdir -p "$dir/fixture" "$dir/compile_root"
{
  printf '#SET_FULL_NAME: Fixture Word Book\r\n#SET_SHORT_NAME: FWords\r\n#SET_MARKER_ACCESS: ON\r\n'
  printf '#DEFINE_INSTALL_INFORMATION: Dictionary\r\nWINDOW_TYPE: DICTIONARY\r\nCATEGORY: WORD STUDY\\Fixture Words\r\n'
  for entry in "Aaron:The brother of Moses, the first high priest." \
    "Abba:Father, in Aramaic." \
    "Abel:The second son of Adam, a keeper of sheep." \
    "Abraham:The father of the faithful, called out of Ur." \
    "Adam:The first man, made from the dust of the ground."; do
    printf '#BEGIN_DICTIONARY_DEFINITION: %s\r\n<MARKER:%s>%s\r\n' "${entry%%:*}" "${entry%%:*}" "${entry#*:}"
  done
} > "$dir/fixture/Words.KTX"
kavrel_compile "$dir/fixture/Words"
cp "$dir/fixture/Words.KDR" "$dir/works/"
kavrel_register "$dir" "$build"

kavrel_x_server "$dir" 1024x768x24

dump=$dir/navigation.txt
log=$dir/root/windows/MESSAGES.LOG
fail=0
source "$(dirname "$0")/kavrel_navigation_dump.sh"
tree_node() { awk -v c="$1" '$1 == "tree_node" && index($0, c) { print $2, $3, $4, $5; exit }' "$dump"; }
tab_row() { grep -a 'Tab row:' "$log" | tail -1; }
picture() { import -window "$window" "$build/tests/pane_output/kavrel_navigation_words_$1.png" || fail=1; }

start_kavrel

# Greek/Hebrew: the word book under "By Word or Topic"; choosing it asks for a word.
click_in "$(item 4)"
wait_for expanded 4 || true
wait_until "the Greek/Hebrew tree" '[[ "$(line tree)" == *"|By Word or Topic|  Fixture Word Book"* ]]' || true
tree=$(grep -E "^tree(\||$)" "$dump" || true)
case "$tree" in
  *"|By Word or Topic|  Fixture Word Book"*) ;;
  *) echo "the Greek/Hebrew tree is '$tree'"; fail=1 ;;
esac
click_in "$(tree_node "Fixture Word Book")"
wait_for greek_hebrew_label "Type a word" || true

# "abr": the list beside the panel, Abraham selected; Go and New enabled.
type_into_edit "abr"
read -r shown x _ _ _ row count word <<<"$(field word_list)"
[ "$shown $row $count $word" = "1 3 5 Abraham" ] ||
  { echo "after \"abr\" the word list is '$(field word_list)', not shown at Abraham of five"; fail=1; }
panel_width=$(field width)
[ "${x:-0}" -ge "${panel_width:-9999}" ] || { echo "the word list at x $x is not beside the panel ($panel_width wide)"; fail=1; }
picture list
# "abrx": no word begins so; the list stays as it was, Go disabled (the book lacks the word).
xdotool type --delay 40 "x"
wait_for focus_text "abrx" || true
read -r shown _ _ _ _ row _ word <<<"$(field word_list)"
[ "$shown $row $word" = "1 3 Abraham" ] || { echo "after \"abrx\" the word list is '$(field word_list)'"; fail=1; }
read -r _ _ _ _ go_enabled <<<"$(field go_button)"
[ "$go_enabled" = 0 ] || { echo "Go is enabled for a word the book lacks"; fail=1; }

# "Abraham" typed whole enables Go. With "abr" (Go disabled) Enter takes the list's word into the
# edit and runs Go: the word book is asked for at Abraham's entry (its key 3).
type_into_edit "Abraham"
read -r _ _ _ _ go_enabled <<<"$(field go_button)"
[ "$go_enabled" = 1 ] || { echo "Go is disabled for Abraham"; fail=1; }
type_into_edit "abr"
xdotool key Return
opened=""
for _ in $(seq 1 100); do
  opened=$(grep -a "Navigation panel: open work" "$log" 2>/dev/null | tail -1 | sed 's/^ *//')
  [ -n "$opened" ] && break
  sleep 0.1
done
case "$opened" in
  "Navigation panel: open work "[0-9]*" kind 10 key 3 "*) ;;
  *) echo "Enter on the word list opened '$opened', not the word book at Abraham (key 3)"; fail=1 ;;
esac
wait_for greek_hebrew_text "Abraham" || true
read -r shown _ <<<"$(field word_list)"
[ "$shown" = 0 ] || { echo "the word list stays shown after Go"; fail=1; }
picture after_enter

# The word book opens in a window of its own. Bibles with no Bible window open: the second button
# (New) opens a window at the verse, and the panel marks the KJV as the current pane's work.
# Closing the windows (Window, Close All) keeps the Bibles sub-panel open but takes the mark away,
# disables the cross-reference button and turns Links back into its plain, disabled caption.
windows() { grep -ac "Document window [0-9]* opened" "$log" || true; }
for _ in $(seq 1 100); do [ "$(windows)" = 1 ] && break; sleep 0.1; done
[ "$(windows)" = 1 ] || { echo "the word book opened $(windows) windows, not one"; fail=1; }
click_in "$(item 0)"
wait_for expanded 0 || true
type_into_edit "John 3:16"
click_in "$(field new_button)"
for _ in $(seq 1 100); do [ "$(windows)" = 2 ] && break; sleep 0.1; done
[ "$(windows)" = 2 ] || { echo "New with no Bible window open opened $(($(windows) - 1)) windows"; fail=1; }
for _ in $(seq 1 50); do tab_row | grep -q 'current: "John 3:16 (KJV)"' && break; sleep 0.1; done
tab_row | grep -q 'current: "John 3:16 (KJV)"' || { echo "New opened no tab at John 3:16: $(tab_row)"; fail=1; }
wait_for "work_marks|" "work_marks|bxu" || true
# No installed work has cross references or Pathmarks for the verse (the KJV alone, the word book
# holds no verses): Links names the place but stays disabled. The program says nothing when its
# background searches end without a hit, so the item is watched for two seconds: it must not turn
# on in that time.
wait_for links "0 Links for John 3:16" || true
holds_for "Links with nothing to link" 2 '[ "$(field links)" = "0 Links for John 3:16" ]' || true
picture bibles_new
# The Window menu by its key, then "Close &All".
menus=$(x_shown_windows)
xdotool key alt+w
x_more_windows "$menus" || { echo "Alt+W opened no menu"; fail=1; }
xdotool key a
wait_for links "0 Links" || true
wait_for expanded 0 || true
wait_for "work_marks|" "work_marks|bx" || true
read -r _ _ _ _ xref_enabled <<<"$(field xref_button)"
[ "$xref_enabled" = 0 ] || { echo "the cross-reference button stays enabled with no window"; fail=1; }
picture closed

if [ "$fail" != 0 ]; then cat "$dump"; tail -40 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $build/tests/pane_output/kavrel_navigation_words_*.png"
