#!/bin/bash
# A study note written with the keyboard and the mouse in the real kavrel, in the tabbed
# arrangement and then in the classic one (/CLASSIC), each over an installation of its own with the
# KJV and the empty study notes, on a virtual X server of the test's own without a window manager:
# the test gives the keyboard to each dialog it answers and back to the main window when the dialog
# has closed. A start-up
# macro opens the KJV at John 3:16; everything after that is done with xdotool. What the program
# holds is read from its note-edit dump (VELDARO_NOTE_EDIT_DUMP: the current pane, its note and
# editor, where they are on the screen, the Edit menu, the open menus and dialogs); the note that
# reached the work is read back with script_probe.
#
# First run: File > Bookshelf > Commentaries > Study Notes (the classic arrangement asks for the
# reference, John 3:16, and whether to go there without a note), a click into the notes, Ctrl+E and
# John 3:16 in the new-note dialog: the note is edited. Down, "Grace abounds", Return, "Second
# line": each line is painted at once (dark pixels on the caret's line, left of the caret, in a
# grab of the screen) and Return began a paragraph. The Edit menu: Save, Exit, Cut and Copy on,
# Paste off; the line selected and copied with Edit > Copy (the program's message that it went to
# the clipboard taken with Return), Paste on, and Edit > Paste at the line's end adds it there. Esc asks "Do you want to save your changes?": No
# drops the text. Ctrl+E, "Kept words", Esc, Yes keeps it. Ctrl+E, " more", then Ctrl+N and the
# study notes for John 3:17: the question again (another note), Yes; "Verse seventeen" in the new
# note, File > Exit asks, Yes: the program ends; the note on John 3:16 holds "Kept words more".
# Second run: Bible > Show Study Notes, the notes under the Bible: Ctrl+N and John 3:17 shows
# "Verse seventeen" (the Yes at the exit wrote it); Ctrl+N and John 3:16 shows "Kept words more",
# " below" typed is painted, Esc, Yes writes it; Ctrl+E and a key, then the program is killed.
# Third run: Ctrl+E under the Bible edits the note on its verse, the note killed while edited, at
# once (no lock left); " closing"
# typed, Window > Close asks, Yes writes it; the program ends without a question.
# Pictures of the steps: tests/reader_road/note_edit_ARRANGEMENT_STEP.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
pictures=$build/tests/reader_road
mkdir -p "$pictures"
kavrel_x_server "$dir" 1280x1024x24

# A failed step ends the test (the steps after it build on it), with what the program then held.
failed() {
  echo "$arrangement: $1"
  [ -s "$dump" ] && sed 's/^/    /' "$dump" | grep -av "^    menubar" || true
  exit 1
}
# Waits (up to a minute) until the command succeeds.
until_true() {
  for _ in $(seq 600); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
expect_that() { until_true "$2" || failed "$1"; }
row() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2); exit }' "$dump" 2>/dev/null; }
has_text() { row text | grep -qF -- "$1"; }
# Where the dump places a menu title, a menu item or a notes pane: "X Y W H".
place() {
  awk -v kind="$1" -v caption="${2:-}" '$1 == kind {
    first = kind == "menu_item" ? 7 : 6; text = ""
    for (i = first; i <= NF; i++) text = text (i > first ? " " : "") $i
    if (caption == "" || text == caption) { print $2, $3, $4, $5; exit } }' "$dump" 2>/dev/null
}
click_at() {
  read -r x y w h <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + ${2:-$((h / 2))}))
  sleep 0.2
  xdotool click 1
}
# A menu item chosen with the mouse: the title, then the items down the submenus.
choose() {
  local name=$1 x y w h
  until_true '[ -n "$(place menubar "$name")" ]' || { failed "no menu $name"; return 1; }
  click_at "$(place menubar "$name")"
  shift
  while [ $# -gt 0 ]; do
    name=$1
    until_true '[ -n "$(place menu_item "$name")" ]' || { failed "no menu item $name"; xdotool key Escape; return 1; }
    if [ $# -gt 1 ]; then
      read -r x y w h <<<"$(place menu_item "$name")"
      # The pointer on the item opens its submenu, whose item the next turn waits for.
      xdotool mousemove $((x + w / 2)) $((y + h / 2))
    else
      click_at "$(place menu_item "$name")"
    fi
    shift
  done
}
# An open menu closed with Esc; the menu bar that Esc leaves holding the keyboard (the classic
# arrangement then has no current pane) gives it back to the note with a second Esc.
close_menu() {
  xdotool key Escape
  until_true '! grep -q "^menu_item " "$dump" && grep -q "^keyboard 1\|^keyboard 0 QMenuBar\|^pane none" "$dump"' ||
    failed "the menu stayed open"
  if ! grep -q "^keyboard 1" "$dump"; then
    xdotool key Escape
    expect_that "the note has the keyboard again" 'grep -q "^keyboard 1" "$dump"'
  fi
}
edit_menu_states() {
  click_at "$(place menubar Edit)"
  until_true 'grep -q "^menu_item .* Paste$" "$dump"' || return 1
  awk '$1 == "menu_item" { text = $7; for (i = 8; i <= NF; i++) text = text " " $i
    if (text == "Save" || text == "Exit" || text == "Cut" || text == "Copy to clipboard" || text == "Paste")
      printf "%s%s=%s", (n++ ? " " : ""), $7, $6 }' "$dump"
}
# A dialog of the title, once the dump shows it, gets the keyboard and the keys.
dialog_keys() {
  local title=$1 dialog_window=""
  shift
  until_true 'grep -q "^dialog $title" "$dump"' || { failed "no dialog $title"; return 1; }
  for _ in $(seq 100); do
    dialog_window=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | head -1 || true)
    [ -n "$dialog_window" ] && break
    sleep 0.1
  done
  # The keys go only once the program has the dialog active (asked again while a loaded machine
  # is slow to hand over the keyboard). Without a window manager the program may still move the
  # X focus while the dialog opens, and keys sent then reach the main window, which the dialog
  # blocks: the keys are sent again while the dialog stays. Every answer here is whole in itself
  # (a typed reference begins with Ctrl+A), so sending it twice gives the same result.
  local attempt gone=0
  for attempt in 1 2 3; do
    until_true 'xdotool windowfocus "$dialog_window" 2>/dev/null; sleep 0.2; grep -q "^active \"$title\"" "$dump"' ||
      failed "the dialog $title did not get the keyboard"
    for key in "$@"; do
      case "$key" in type:*) xdotool type --delay 30 "${key#type:}" ;; *) xdotool key "$key" ;; esac
    done
    # A program that ended (the answer to the exit's question) writes its state no more.
    for _ in $(seq 150); do { ended || ! grep -q "^dialog $title" "$dump"; } && { gone=1; break; }; sleep 0.1; done
    [ "$gone" = 1 ] && break
  done
  [ "$gone" = 1 ] || failed "the dialog $title stayed"
  main_keyboard
}
# No window manager hands the keyboard back when a dialog closes: the main window takes it again
# (asked again until the program has it, as a dialog's window may still be going away), unless
# another dialog or no program is left.
main_keyboard() {
  until_true 'ended || grep -q "^dialog " "$dump" || { xdotool windowfocus "$window" 2>/dev/null; sleep 0.2;
    grep -q "^active \"" "$dump" && ! grep -q "^active none" "$dump"; }' || failed "the main window did not get the keyboard"
}
# The save question on the screen: its picture, then the answer's keys.
save_question() {
  local picture=$1
  shift
  until_true 'grep -q "^dialog Confirm | Do you want to save your changes?" "$dump"' ||
    { failed "no \"Do you want to save your changes?\" for $picture"; return 1; }
  import -window root "$pictures/note_edit_${arrangement}_$picture.png"
  dialog_keys Confirm "$@"
}
# The text just typed is painted: dark pixels on the caret's line, left of the caret.
painted_before_caret() {
  local shot=$dir/screen.png cx cy ch px dark
  import -window root "$shot" 2>/dev/null || return 1
  read -r cx cy _ ch _ <<<"$(row caret)"
  read -r px _ <<<"$(row panel)"
  [ -n "${cx:-}" ] && [ -n "${px:-}" ] && [ $((cx - px - 2)) -ge 8 ] || return 1
  dark=$(convert "$shot" -crop "$((cx - px - 2))x${ch}+${px}+${cy}" +repage -colorspace Gray -threshold 50% \
    -format "%[fx:round(w*h*(1-mean))]" info: 2>/dev/null || echo 0)
  [ "${dark:-0}" -ge 40 ]
}
type_painted() {
  xdotool type --delay 40 "$1"
  expect_that "\"$1\" is in the note" "has_text \"$1\"" &&
    expect_that "\"$1\" is painted at once" painted_before_caret
}
# When the window does not come: whether the program runs, the windows it shows, its last log lines.
start_report() {
  echo "$arrangement: program $(program_pid || true) running: $(ended && echo no || echo yes)," \
    "X server $DISPLAY running: $(kill -0 "$xvfb_pid" 2>/dev/null && echo yes || echo no)"
  sed 's/^/    X server: /' "$dir/xvfb.txt" 2>/dev/null | grep -v "already running\|CreateListener" || true
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "    window $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" $(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ { print $2 }')"
  done
  tail -15 "$inst/out.txt" 2>/dev/null | sed 's/^/    out: /'
}
start_kavrel() {
  # The dump of an earlier run would pass for this one's.
  rm -f "$dump"
  # A test's X server run beside many others has at times lost its display once the program
  # before ended: a new server then, said in the output.
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "$arrangement: the X server on $DISPLAY no longer answers; a new one is started"
    kill "$xvfb_pid" 2>/dev/null || true
    rm -f "$dir/display"
    kavrel_x_server "$dir" 1280x1024x24
  fi
  (cd "$inst/run" && exec env QT_QPA_PLATFORM=xcb VELDARO_NOTE_EDIT_DUMP="$dump" dbus-run-session -- \
    "$inst/bin/kavrel" @stage.mac ${flag} >>"$inst/out.txt" 2>&1) &
  kavrel_pid=$!
  kavrel_main_window || { start_report; failed "kavrel's window did not come"; return 1; }
  until_true 'grep -qs "^pane Bible Pane" "$dump"' || failed "the KJV did not open"
}
ended() { ! kill -0 "$kavrel_pid" 2>/dev/null; }
program_pid() { pgrep -P "$kavrel_pid" -f bin/kavrel | head -1; }
# A click into the study notes under the Bible: they become the current pane, with the keyboard.
notes_have_keys() {
  local caption
  caption=$(row note_pane | cut -d' ' -f5-)
  [ "$(row keyboard | cut -d' ' -f1)" = 1 ] && [[ $(row pane) == *" \"$caption\" in "* ]]
}
click_notes() {
  until_true '[ -n "$(place note_pane)" ]' && click_at "$(place note_pane)" 40
  until_true notes_have_keys || failed "the click did not give the study notes the keyboard: $(row pane)"
}
# The new-note dialog for a reference, then the note edited.
new_note_dialog() {
  local reference=$1
  dialog_keys "Verse Reference" ctrl+a "type:$reference" Return
  expect_that "the note on $reference is edited" '[ "$(row editing)" = 1 ] && has_text "$reference"'
}
# Ctrl+N, the study-notes work in the menu it brings, and the new-note dialog for a reference.
new_note_by_menu() {
  xdotool key ctrl+n
  until_true '[ -n "$(place menu_item "Study Notes")" ]' && click_at "$(place menu_item "Study Notes")"
  new_note_dialog "$1"
}
# Ctrl+E in the notes under the Bible: they follow the Bible (at John 3:16), so the note on its
# verse is edited at once.
edit_bible_verse_note() {
  xdotool key ctrl+e
  expect_that "Ctrl+E edits the note at the Bible's verse" '[ "$(row editing)" = 1 ] && has_text "John 3:16"'
}
stored_note() {
  (cd "$inst/run" && QT_QPA_PLATFORM=offscreen "$inst/bin/script_probe" --note show 2>/dev/null | grep -a '^note ')
}

for arrangement in tabbed classic; do
  inst=$dir/$arrangement
  dump=$inst/dump.txt
  flag=""
  [ "$arrangement" = classic ] && flag=/CLASSIC
  kavrel_installation "$inst" "$build" KJV.KSR KJV.KIX
  kavrel_register "$inst" "$build"
  cp "$build/tests/script_probe" "$inst/bin/"
  printf '%s\n' '@ John 3:16 @' 'MAIN.NORMAL = 1' 'MAIN.WIDTH = 1000' 'MAIN.HEIGHT = 700' \
    'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$inst/run/stage.mac"

  # ---- First run: the Study Notes window ----
  start_kavrel || continue
  choose File Bookshelf Commentaries "Study Notes..."
  if [ "$arrangement" = classic ]; then
    dialog_keys "Verse reference for Study Notes" ctrl+a "type:John 3:16" Return
    dialog_keys "Study Notes" Return
  fi
  click_notes
  xdotool key ctrl+e
  new_note_dialog "John 3:16"
  expect_that "the note is marked as being edited" '[ "$(row locked)" = 1 ]'
  import -window root "$pictures/note_edit_${arrangement}_begun.png"
  xdotool key Down
  type_painted "Grace abounds"
  xdotool key Return
  type_painted "Second line"
  expect_that "Return began a paragraph" '[ "$(row text)" = "John 3:16|Grace abounds|Second line" ]'
  import -window root "$pictures/note_edit_${arrangement}_typed.png"
  states=$(edit_menu_states)
  import -window root "$pictures/note_edit_${arrangement}_edit_menu.png"
  close_menu
  [ "$states" = "Save=1 Exit=1 Cut=1 Copy=1 Paste=0" ] || failed "the Edit menu while editing: $states"
  # The line selected, Edit > Copy: Paste comes on, and pastes the line at the end of the note.
  xdotool key shift+Home
  edit_menu_states >/dev/null
  click_at "$(place menu_item "Copy to clipboard")"
  until_true '! grep -q "^menu_item " "$dump"' || failed "the Edit menu stayed open after Copy"
  # The program says that the text went to the clipboard; Return takes the message.
  until_true 'grep -q "^dialog Veldaro v4 | .* to clipboard complete" "$dump"' || failed "no message after Copy"
  message=$(x_new_window '^Veldaro v4$' "$window")
  [ -n "$message" ] || failed "the message after Copy is not on the screen"
  x_take_keys "$message"
  xdotool key Return
  until_true '! grep -q "^dialog " "$dump"' || failed "the message after Copy stayed"
  main_keyboard
  states=$(edit_menu_states)
  import -window root "$pictures/note_edit_${arrangement}_paste_menu.png"
  close_menu
  [ "$states" = "Save=1 Exit=1 Cut=1 Copy=1 Paste=1" ] || failed "the Edit menu after Copy: $states"
  xdotool key End
  edit_menu_states >/dev/null
  click_at "$(place menu_item Paste)"
  expect_that "Paste added the copied line" '[ "$(row text)" = "John 3:16|Grace abounds|Second lineSecond line" ]'
  # Esc: the question; No drops what was typed.
  xdotool key Escape
  save_question esc_no alt+n
  expect_that "No ended the edit without the typed text" '[ "$(row editing)" = 0 ] && [ "$(row text)" = "John 3:16" ]'
  [ "$(row locked)" = 0 ] || failed "the note stays marked after No"
  xdotool key ctrl+e
  expect_that "Ctrl+E edits the note again" '[ "$(row editing)" = 1 ]'
  xdotool key ctrl+End
  type_painted "Kept words"
  xdotool key Escape
  save_question esc_yes Return
  expect_that "Yes ended the edit with the text" '[ "$(row editing)" = 0 ] && has_text "Kept words"'
  # Another note: the question before the new note is begun.
  xdotool key ctrl+e
  expect_that "Ctrl+E edits the note once more" '[ "$(row editing)" = 1 ]'
  xdotool key ctrl+End
  type_painted " more"
  xdotool key ctrl+n
  until_true '[ -n "$(place menu_item "Study Notes")" ]' && click_at "$(place menu_item "Study Notes")"
  dialog_keys "Verse Reference" ctrl+a "type:John 3:17" Return
  save_question another_note Return
  expect_that "the note on John 3:17 is edited" '[ "$(row editing)" = 1 ] && [ "$(row text)" = "John 3:17" ]'
  xdotool key Down
  type_painted "Verse seventeen"
  choose File Exit
  save_question exit Return
  until_true ended || failed "File > Exit did not end the program"
  wait "$kavrel_pid" 2>/dev/null || true
  note=$(stored_note)
  case "$note" in
    "note John 3:16|Kept words more"*) ;;
    *) failed "the note on John 3:16 after the first run: $note" ;;
  esac

  # ---- Second run: the notes under the Bible ----
  start_kavrel || continue
  choose Bible "Show Study Notes"
  click_notes
  new_note_by_menu "John 3:17"
  has_text "Verse seventeen" || failed "the note on John 3:17 lacks what was typed before the exit: $(row text)"
  xdotool key Escape
  expect_that "Esc without changes ends the edit at once" '[ "$(row editing)" = 0 ]'
  new_note_by_menu "John 3:16"
  has_text "Kept words more" || failed "the notes under the Bible do not show the note: $(row text)"
  import -window root "$pictures/note_edit_${arrangement}_under_the_bible.png"
  xdotool key ctrl+End
  type_painted " below"
  xdotool key Escape
  save_question under_the_bible Return
  expect_that "the note under the Bible was written" '[ "$(row editing)" = 0 ] && has_text "Kept words more below"'
  xdotool key ctrl+e
  expect_that "Ctrl+E edits the note under the Bible" '[ "$(row editing)" = 1 ]'
  xdotool type "x"
  expect_that "the key went into the note" '[ "$(row modified)" = 1 ]'
  kill -9 "$(program_pid)" 2>/dev/null || failed "no program to kill"
  wait "$kavrel_pid" 2>/dev/null || true

  # ---- Third run: no lock after the kill; closing the window asks ----
  start_kavrel || continue
  choose Bible "Show Study Notes"
  click_notes
  edit_bible_verse_note
  grep -q "cannot edit" "$dump" && failed "the note killed while edited stays locked"
  import -window root "$pictures/note_edit_${arrangement}_after_kill.png"
  xdotool key ctrl+End
  type_painted " closing"
  choose Window Close
  save_question close Return
  expect_that "closing ended the edit" '[ "$(row editing)" != 1 ]'
  choose File Exit
  until_true ended || failed "File > Exit without changes did not end the program"
  wait "$kavrel_pid" 2>/dev/null || true
  note=$(stored_note)
  case "$note" in
    "note John 3:16|Kept words more below closing"*) ;;
    *) failed "the note on John 3:16 at the end: $note" ;;
  esac
  kavrel_pid=""
done

echo "pictures in $pictures/note_edit_*.png"
