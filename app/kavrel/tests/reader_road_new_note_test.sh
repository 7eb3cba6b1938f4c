#!/bin/bash
# A study note begun and written by the reader's hand in the real kavrel, over a copy of the
# installation scripts/run.sh makes (kavrel_shipped_run: Scofield's published notes are the notes
# pane's work under the Bible), on an X server of the test's own without a window manager (the
# test gives the keyboard back to the main window when a dialog closes, as a window manager does).
# A start-up macro opens the KJV at John 3:16; everything after that is xdotool. What the program
# holds is read from its note-edit dump (VELDARO_NOTE_EDIT_DUMP) and its screen dump
# (VELDARO_SCREEN_PLACES: the panes' captions and the window's tab); the stored note is read back
# with script_probe.
#   new      Bible > Show Study Notes, a click into Scofield's note, Ctrl+N, "Study Notes" from the
#            menu it brings and Return in the verse dialog: the note on John 3:16 is edited in the
#            study notes (not in Scofield's), its caret below the heading, so "abc" typed without a
#            click lands there; Return and "def" begin a paragraph in the same font size (the
#            caret's height); " see Rom 5:8", Esc, Yes stores it;
#   heading  Ctrl+E, Ctrl+Home, "Top", Return, Esc, Yes: no tagging error, the note is stored with
#            its heading split and the reference in its text tagged;
#   button   a click on verse 17 in the Bible, a click on the placeholder's "create a study note
#            for this Verse" button, Return: the note is edited with the Edit menu on; "xyz", Esc,
#            Yes: neither the notes' caption nor the window's tab says "Editing" any more.
# Pictures: tests/reader_road/new_note_STEP.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_shipped_run "$1"
cp "$build/tests/script_probe" "$dir/bin/"
pictures=$build/tests/reader_road
mkdir -p "$pictures"
kavrel_x_server "$dir" 1280x1024x24
dump=$dir/dump.txt
screen=$dir/screen.txt

failed() {
  echo "$1"
  [ -s "$dump" ] && grep -av '^menubar' "$dump" | sed 's/^/    /' || true
  [ -s "$screen" ] && grep -a '^pane \|^tab ' "$screen" | sed 's/^/    /' || true
  grep -av "CN_USER" "$dir/root/windows/MESSAGES.LOG" 2>/dev/null | tail -30 | sed 's/^/    log: /' || true
  import -window root "$pictures/new_note_failed.png" 2>/dev/null || true
  exit 1
}
until_true() {
  for _ in $(seq 600); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
expect_that() { until_true "$2" || failed "$1"; }
row() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2); exit }' "$dump" 2>/dev/null; }
# The rectangle "X Y W H" of a row of the note-edit dump whose last field is the name.
place() { awk -v kind="$1" -v name="$2" '$1 == kind && $NF == name { print $2, $3, $4, $5; exit }' "$dump" 2>/dev/null; }
# A pane of the screen dump by its template: its caption, or its rectangle.
screen_pane() { grep -a "^pane \"$1\" " "$screen" 2>/dev/null | head -1; }
pane_caption() { screen_pane "$1" | awk -F'"' '{ print $4 }'; }
pane_rect() { screen_pane "$1" | awk -F'"' '{ print $5 }'; }
window_tab() { grep -a '^tab ' "$screen" 2>/dev/null | awk -F'"' '{ print $2 }' | head -1; }
click_at() {
  local x y w h
  read -r x y w h <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + ${2:-$((h / 2))}))
  sleep 0.2
  xdotool click 1
}
menu_item() { awk -v caption="$1" '$1 == "menu_item" { text = $7; for (i = 8; i <= NF; i++) text = text " " $i
  if (text == caption) { print $2, $3, $4, $5; exit } }' "$dump" 2>/dev/null; }
menubar() { awk -v caption="$1" '$1 == "menubar" && $6 == caption { print $2, $3, $4, $5; exit }' "$dump" 2>/dev/null; }
# No window manager gives the main window the keyboard back when a dialog closes: the test does.
main_keyboard() {
  until_true '! grep -q "^dialog " "$dump"' || failed "a dialog stayed: $(grep -a '^dialog' "$dump")"
  until_true 'xdotool windowfocus "$window" 2>/dev/null; sleep 0.2; grep -q "^active \"Veldaro" "$dump"' ||
    failed "the main window did not get the keyboard back"
}
# A dialog of the title, once shown and holding the keyboard, gets the keys.
dialog_keys() {
  local title=$1
  shift
  expect_that "no dialog $title" 'grep -q "^dialog $title" "$dump"'
  local dialog_window
  dialog_window=$(x_new_window "^$title")
  [ -n "$dialog_window" ] && x_take_keys "$dialog_window"
  expect_that "the dialog $title did not get the keyboard" 'grep -q "^active \"$title\"" "$dump"'
  for key in "$@"; do xdotool key "$key"; done
  main_keyboard
}
stored_note() {
  (cd "$dir/run" && QT_QPA_PLATFORM=offscreen "$dir/bin/script_probe" --note show 2>/dev/null | grep -a '^note \|^bible tags')
}

printf '%s\n' '@ John 3:16 @' 'MAIN.NORMAL = 1' 'MAIN.WIDTH = 1000' 'MAIN.HEIGHT = 760' \
  'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/stage.mac"
(cd "$dir/run" && exec env QT_QPA_PLATFORM=xcb VELDARO_NOTE_EDIT_DUMP="$dump" VELDARO_SCREEN_PLACES="$screen" \
  dbus-run-session -- "$dir/bin/kavrel" @stage.mac >>"$dir/out.txt" 2>&1) &
kavrel_pid=$!
# A new user's first start opens the set-up helper; Esc closes it as it is.
helper=$(x_new_window '^Veldaro v4  Setup Helper$')
if [ -n "$helper" ]; then
  x_take_keys "$helper"
  xdotool key Escape
  x_window_gone "$helper" || failed "the set-up helper stayed"
fi
kavrel_main_window || failed "kavrel's window did not come"
expect_that "the KJV did not open" 'grep -q "^pane Bible Pane" "$dump"'
main_keyboard

# ---- new: Ctrl+N in the notes under the Bible ----
expect_that "no Bible menu" '[ -n "$(menubar Bible)" ]'
click_at "$(menubar Bible)"
expect_that "no Show Study Notes" '[ -n "$(menu_item "Show Study Notes")" ]'
click_at "$(menu_item "Show Study Notes")"
expect_that "the notes under the Bible did not show" '[ -n "$(pane_rect "Commentary Pane")" ]'
click_at "$(pane_rect "Commentary Pane")" 100
expect_that "the click did not make the notes current" '[[ $(row pane) == "Commentary Pane "* ]]'
xdotool key ctrl+n
expect_that "Ctrl+N brought no Study Notes item" '[ -n "$(menu_item "Study Notes")" ]'
click_at "$(menu_item "Study Notes")"
dialog_keys "Verse Reference" Return
expect_that "the new note on John 3:16 is not edited in the study notes" \
  '[ "$(row editing)" = 1 ] && [[ $(row work) == "VELdrin "* ]] && [ "$(row text)" = "John 3:16" ]'
import -window root "$pictures/new_note_begun.png"
xdotool type --delay 40 abc
expect_that "\"abc\" is not below the heading" '[ "$(row text)" = "John 3:16|abc" ]'
read -r _ _ _ first_height _ <<<"$(row caret)"
xdotool key Return
xdotool type --delay 40 def
expect_that "Return did not begin a paragraph" '[ "$(row text)" = "John 3:16|abc|def" ]'
read -r _ _ _ second_height _ <<<"$(row caret)"
import -window root "$pictures/new_note_typed.png"
[ "$first_height" = "$second_height" ] ||
  failed "the paragraph after Return has another size: caret $second_height high, $first_height before"
xdotool type --delay 40 " see Rom 5:8"
xdotool key Escape
dialog_keys Confirm Return
expect_that "Yes did not end the edit" '[ "$(row editing)" = 0 ]'

# ---- heading: typing in the heading and splitting it ----
xdotool key ctrl+e
expect_that "Ctrl+E does not edit the note" '[ "$(row editing)" = 1 ]'
xdotool key ctrl+Home
xdotool type --delay 40 Top
xdotool key Return
expect_that "the heading was not split" '[[ $(row text) == "Top|John 3:16|abc"* ]]'
xdotool key Escape
dialog_keys Confirm Return
expect_that "Yes did not end the heading's edit" '[ "$(row editing)" = 0 ]'
holds_for "saving showed no tagging error" 1 '! grep -aq "^dialog .*tagging" "$dump"' || failed "saving showed a tagging error"
import -window root "$pictures/new_note_heading.png"

# ---- button: the placeholder's button at a verse without a note ----
read -r bx by bw bh <<<"$(pane_rect "Bible Pane")"
xdotool mousemove $((bx + bw / 2)) $((by + 45)) click 1
expect_that "the notes did not follow to John 3:17" '[ -n "$(place note_button EDIT_BUTTON)" ]'
# A reader looks before clicking: the button is clicked once the program holds still (its dumps and
# log unchanged for a second), as the keyboard's return to the notes after the edit ended comes in
# idle time. A speed button also lets a click pass while a command still runs: one more click then.
settled() {
  local before="" now same=0
  for _ in $(seq 150); do
    now=$(cat "$dump" "$screen" "$dir/root/windows/MESSAGES.LOG" 2>/dev/null | cksum)
    if [ "$now" = "$before" ]; then same=$((same + 1)); [ "$same" -ge 10 ] && return 0; else same=0; fi
    before=$now
    sleep 0.1
  done
}
for _ in 1 2 3; do
  settled
  click_at "$(place note_button EDIT_BUTTON)"
  for _ in $(seq 50); do grep -q "^dialog Verse Reference" "$dump" && break 2; sleep 0.1; done
done
dialog_keys "Verse Reference" Return
expect_that "the button's note is not edited" '[ "$(row editing)" = 1 ] && [ "$(row text)" = "John 3:17" ]'
expect_that "the Edit menu is off while the note is edited: $(row edit_menu)" '[[ $(row edit_menu) == "1 Edit=1 "* ]]'
click_at "$(menubar Edit)"
expect_that "the Edit menu did not open" '[ -n "$(menu_item Save)" ]'
import -window root "$pictures/new_note_edit_menu.png"
xdotool key Escape
until_true '! grep -q "^menu_item " "$dump"' || failed "the Edit menu stayed open"
main_keyboard
grep -aq '^keyboard 1' "$dump" || click_at "$(pane_rect "Commentary Pane")" 30
xdotool type --delay 40 xyz
expect_that "\"xyz\" is not in the note" '[ "$(row text)" = "John 3:17|xyz" ]'
xdotool key Escape
dialog_keys Confirm Return
expect_that "Yes did not end the button's edit" '[ "$(row editing)" = 0 ]'
expect_that "the notes' caption still says Editing: $(pane_caption "Commentary Pane")" \
  '[ -n "$(pane_caption "Commentary Pane")" ] && [[ $(pane_caption "Commentary Pane") != *Editing* ]]'
expect_that "the window's tab still says Editing: $(window_tab)" '[ -n "$(window_tab)" ] && [[ $(window_tab) != *Editing* ]]'
import -window root "$pictures/new_note_ended.png"

# The program ends (a new user confirms the exit); the note stored is read back.
click_at "$(menubar File)"
expect_that "no File > Exit" '[ -n "$(menu_item Exit)" ]'
click_at "$(menu_item Exit)"
for _ in $(seq 100); do grep -q "^dialog " "$dump" && break; kill -0 "$kavrel_pid" 2>/dev/null || break; sleep 0.1; done
if grep -q "^dialog " "$dump" && kill -0 "$kavrel_pid" 2>/dev/null; then
  x_take_keys "$(x_new_window '.' "$window")"
  xdotool key Return
fi
until_true '! kill -0 "$kavrel_pid" 2>/dev/null' || failed "File > Exit did not end the program"
wait "$kavrel_pid" 2>/dev/null || true
kavrel_pid=""
note=$(stored_note)
case "$note" in
  "note Top|John 3:16|abc"*"|def see "*"bible tags 1"*) ;;
  *) failed "the stored note: $note" ;;
esac
echo "pictures in $pictures/new_note_*.png"
