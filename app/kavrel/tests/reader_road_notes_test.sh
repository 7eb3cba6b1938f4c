#!/bin/bash
# The study notes follow the Bible, walked with the mouse and the keyboard in the running kavrel on
# an X server of the test's own, over an installation with the KJV and Scofield's notes (the first
# study-notes work), in the tabbed arrangement and with /CLASSIC. What the panes show is read from
# their dump (VELDARO_PANE_DUMP), the navigation panel's state from its own (VELDARO_NAVIGATION_DUMP).
#
# Each arrangement starts with the study notes shown ("Annotations\Show" on) and a start-up macro
# that opens the KJV at Genesis 1:3 (the stage); then, by the reader's hand:
#   - from the first paint the notes stand at the Bible's verse, Scofield's note on Genesis 1:3,
#     its heading at the top of the pane;
#   - a caret key (Down) to Genesis 1:4, where Scofield has no note: the notes say so for that verse;
#   - a click into the Bible text: the notes follow the verse clicked;
#   - Bible > Next Chapter (Bible Pane > Next Chapter in /CLASSIC): Genesis 2:1;
#   - Bible > Show Study Notes hides the notes; Ctrl+D (next verse) to Genesis 2:3 meanwhile; Show
#     Study Notes again: the notes stand at Genesis 2:3 and show its note;
#   - File > Bookshelf > Commentaries > Scofield opens Scofield at the passage being read (in
#     /CLASSIC the verse dialog offers it and Enter takes it);
#   - tabbed only, the navigation panel's Commentary sub-panel: "rom 8:28", where Scofield has no
#     note, leaves Scofield plain and both buttons off; "rom 8:23" and Enter opens Scofield there.
# Then, as the start-up macro, the statement OPEN COMMENTARIES, "Scofield", DK_COMMENTARY,
# "Romans 8:28", EXISTING opens Scofield's note before the verse (Romans 8:23), in both
# arrangements; in /CLASSIC the Bible beside it stands at Romans 8:28 with its notes there.
# Pictures of every step: build/tests/reader_road/notes_*.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX
kavrel_register "$dir" "$build"
# The Search menu shows only with "Hide search" off (on in a new installation); the steps
# reach the menus by their places with it shown.
"$build/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Hide search=0" >/dev/null
kavrel_x_server "$dir" 1024x768x24
shots=$build/tests/reader_road
mkdir -p "$shots"
panes=$dir/panes.txt
dump=$dir/navigation.txt
log=$dir/root/windows/MESSAGES.LOG
fail=0
source "$(dirname "$0")/kavrel_navigation_dump.sh"
SCOFIELD="Scofield Reference Notes, 1917 Edition"

# The nth shown pane of a template in the pane dump, and a field of such a line
# (2 template, 3 work, 4 caption, 5 reference, 6 rectangle, 7 top, 8 text).
pane_line() { grep "^pane|$1|" "$panes" 2>/dev/null | sed -n "${2:-1}p" || true; }
part() { cut -d'|' -f"$1" <<<"$2"; }
bible_at() { part 5 "$(pane_line "Bible Pane")"; }
notes_line() { pane_line "Commentary Pane" "${1:-1}"; }
# Waits (at most 60 s) until the command succeeds.
until_true() {
  for _ in $(seq 1 600); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
shot() { import -window root "$shots/notes_$1.png" || fail=1; }

# The notes pane shows REFERENCE under CAPTION, from the top of what it shows, whose text begins
# with TEXT; it lies below the Bible pane, inside the main window. STEP names the check.
expect_notes() {
  local step=$1 reference=$2 caption=$3 text=$4 line
  if ! until_true '[ "$(part 5 "$(notes_line)")" = "$reference" ] && [ "$(part 4 "$(notes_line)")" = "$caption" ]'; then
    echo "$step: the notes show '$(notes_line)', not $reference under '$caption'"
    fail=1
    return
  fi
  line=$(notes_line)
  [ "$(part 7 "$line")" = "0 1" ] || { echo "$step: the notes do not start at their top: $line"; fail=1; }
  case "$(part 8- "$line")" in
    "$text"*) ;;
    *) echo "$step: the notes' text is '$(part 8- "$line")', not '$text...'"; fail=1 ;;
  esac
  read -r nx ny nw nh <<<"$(part 6 "$line")"
  read -r bx by bw bh <<<"$(part 6 "$(pane_line "Bible Pane")")"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$ny" -lt $((by + bh)) ] || [ "$nx" -lt "$X" ] || [ $((nx + nw)) -gt $((X + WIDTH)) ] ||
    [ $((ny + nh)) -gt $((Y + HEIGHT)) ] || [ "$nw" -lt 100 ] || [ "$nh" -lt 50 ]; then
    echo "$step: the notes pane at $nx $ny $nw $nh is not below the Bible ($bx $by $bw $bh) inside the window"
    fail=1
  fi
}
# The notes at a verse without a note of Scofield's: the work says it has no data there.
expect_no_note() {
  expect_notes "$1" "$2" "Ø Commentary ($2)" "$SCOFIELD has no data for $2"
}
# The Bible pane reaches the verse (at most 60 s).
expect_bible() {
  local verse=$2
  until_true '[ "$(bible_at)" = "$verse" ]' || { echo "$1: the Bible stands at '$(bible_at)', not $verse"; fail=1; }
}
# Presses a key until the Bible stands at the verse (at most 6 presses), each press once the one
# before has moved the Bible: Down (the caret a line down) or Ctrl+D (the next verse).
press_to() {
  local key=$1 verse=$2 now
  for _ in $(seq 1 6); do
    [ "$(bible_at)" = "$verse" ] && return 0
    now=$(bible_at)
    xdotool key "$key"
    until_true '[ "$(bible_at)" != "$now" ]' || true
  done
  [ "$(bible_at)" = "$verse" ] || { echo "$key did not bring the Bible to $verse (at '$(bible_at)')"; fail=1; }
}
down_to() { press_to Down "$1"; }
next_verse_to() { press_to ctrl+d "$1"; }

# Menus: the menu bar item at x is clicked; its popup (the newest shown window) is found; an item
# is chosen by its row (22 pixels a row), a submenu's row is only pointed at.
popups() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | sort || true; }
newest_popup() {
  local before=$1 found=""
  for _ in $(seq 1 600); do
    found=$(comm -13 <(echo "$before") <(popups) | tail -1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "no menu came up"; fail=1; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$found" | sed 's/^/popup_/')"
}
open_menu() {
  local before
  before=$(popups)
  xdotool mousemove "$1" 8 click 1
  newest_popup "$before"
}
choose_row() { xdotool mousemove $((popup_X + 40)) $((popup_Y + 11 + 22 * $1)) click 1; }
point_row() {
  local before
  before=$(popups)
  xdotool mousemove $((popup_X + 40)) $((popup_Y + 11 + 22 * $1))
  newest_popup "$before"
}

# Starts kavrel (arrangement, start-up macro lines) with the study notes shown and both dumps.
start_program() {
  local arrangement=$1
  shift
  printf '%s\n' "@ the start @" "$@" >"$dir/run/stage.mac"
  rm -f "$panes" "$dump"
  cd "$dir/run"
  # shellcheck disable=SC2086
  QT_QPA_PLATFORM=xcb VELDARO_PANE_DUMP=$panes VELDARO_NAVIGATION_DUMP=$dump VELDARO_PREFERENCES='Annotations\Show=1' \
    dbus-run-session -- "$dir/bin/kavrel" @stage.mac $arrangement >>"$dir/out.txt" 2>&1 &
  kavrel_pid=$!
  kavrel_main_window || { echo "kavrel's window was not found"; cat "$dir/out.txt"; exit 1; }
  program_pid=$(pgrep -P "$kavrel_pid" -f bin/kavrel | head -1)
  until_true '[ -s "$panes" ]' || { echo "no pane came up"; cat "$dir/out.txt"; exit 1; }
}
stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
}

# One arrangement ("tabbed" or "classic"), from the first paint to the bookshelf.
walk() {
  local name=$1 switch=$2 bible_pane_menu=$3 next_chapter_row=$4
  start_program "$switch" 'OPEN BIBLES, "KJV", DK_BIBLE, "Genesis 1:3"'
  expect_bible "$name first paint" "Genesis 1:3"
  expect_notes "$name first paint" "Genesis 1:3" "Commentary (Genesis 1:3)" "Let there be light"
  shot "${name}_first_paint"

  # A caret key to the next verse, which Scofield has no note on.
  down_to "Genesis 1:4"
  expect_no_note "$name Down" "Genesis 1:4"
  shot "${name}_caret_key"

  # A click into the Bible text, low in its pane: another verse, which the notes follow.
  local before
  before=$(bible_at)
  read -r bx by bw bh <<<"$(part 6 "$(pane_line "Bible Pane")")"
  xdotool mousemove $((bx + bw / 2)) $((by + bh * 4 / 5)) click 1
  until_true '[ "$(bible_at)" != "$before" ]' || { echo "$name: the click left the Bible at $before"; fail=1; }
  local clicked
  clicked=$(bible_at)
  until_true '[ "$(part 5 "$(notes_line)")" = "$clicked" ]' || true
  case "$(part 4 "$(notes_line)")" in
    "Ø "*) expect_no_note "$name click" "$clicked" ;;
    *) expect_notes "$name click" "$clicked" "Commentary ($clicked)" "" ;;
  esac
  shot "${name}_click"

  # Next Chapter from the menu.
  open_menu "$bible_pane_menu" && choose_row "$next_chapter_row"
  expect_bible "$name Next Chapter" "Genesis 2:1"
  expect_no_note "$name Next Chapter" "Genesis 2:1"
  shot "${name}_next_chapter"

  # The notes hidden while the Bible moves on; shown again at the verse it reached.
  open_menu 214 && choose_row 4
  until_true '[ -z "$(notes_line)" ]' || { echo "$name: Show Study Notes left the notes shown"; fail=1; }
  shot "${name}_notes_hidden"
  next_verse_to "Genesis 2:3"
  open_menu 214 && choose_row 4
  expect_notes "$name notes shown again" "Genesis 2:3" "Commentary (Genesis 2:3)" "sanctified"
  shot "${name}_notes_shown"

  # The bookshelf opens Scofield at the passage being read: in a tab of its own (tabbed), in a
  # Commentary window beside the Bible window, once the verse dialog's offer is taken with Enter
  # (classic).
  open_menu 19 && point_row 0 && point_row 2
  local shown
  shown=$(popups)
  choose_row 1
  if [ "$name" = classic ]; then
    newest_popup "$shown" && shot "${name}_bookshelf_dialog"
    xdotool key Return
    until_true '[ "$(grep -c "^pane|Commentary Pane|" "$panes")" -ge 2 ]' ||
      { echo "$name: the bookshelf opened no Commentary window"; fail=1; }
  else
    until_true '[ -z "$(pane_line "Bible Pane")" ]' || { echo "$name: the bookshelf opened no tab"; fail=1; }
  fi
  local opened
  until_true '[ "$(part 5 "$(grep "^pane|Commentary Pane|" "$panes" | tail -1)")" = "Genesis 2:3" ]' || true
  opened=$(grep "^pane|Commentary Pane|" "$panes" | tail -1)
  [ "$(part 5 "$opened")" = "Genesis 2:3" ] && [ "$(part 3 "$opened")" = "Scofield" ] ||
    { echo "$name: the bookshelf opened '$opened', not Scofield at Genesis 2:3"; fail=1; }
  shot "${name}_bookshelf"
}

# The navigation panel's Commentary sub-panel (tabbed arrangement): the sub-panel opened with a
# click, a reference typed into its edit.
commentary_sub_panel() {
  local index
  index=$(awk -F'|' '$1 == "items" { for (i = 2; i <= NF; ++i) if ($i == "Commentary") print i - 2 }' "$dump")
  # Showing a commentary opened the sub-panel already; a click would close it.
  [ "$(field expanded)" = "$index" ] || click_in "$(item "$index")"
  wait_for expanded "$index" || return
  type_into() {
    click_in "$(field focus_control)"
    sleep 0.2
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
  }
  # Scofield has no note on Romans 8:28: it is not bold, and Go and New are off (Enter opens nothing).
  # It stays underlined: the bookshelf's tab before made it the current pane's work.
  type_into "rom 8:28"
  wait_for commentary_text "rom 8:28" || true
  until_true '[ "$(line work_marks)" = "work_marks|xu|b" ]' ||
    { echo "at rom 8:28 the Commentary marks are '$(line work_marks)'"; fail=1; }
  read -r _ _ _ _ go <<<"$(field go_button)"
  read -r _ _ _ _ new <<<"$(field new_button)"
  [ "$go$new" = "00" ] || { echo "at rom 8:28 Go and New are '$go' and '$new'"; fail=1; }
  shot tabbed_sub_panel_rom_8_28
  # Romans 8:23 has a note: Enter opens Scofield there, in a tab of its own.
  type_into "rom 8:23"
  until_true '[ "$(line work_marks)" = "work_marks|bxu|b" ]' ||
    { echo "at rom 8:23 the Commentary marks are '$(line work_marks)'"; fail=1; }
  xdotool key Return
  until_true '[ "$(part 5 "$(grep "^pane|Commentary Pane|" "$panes" | tail -1)")" = "Romans 8:23" ]' ||
    { echo "Enter at rom 8:23 opened '$(grep "^pane|Commentary Pane|" "$panes" | tail -1)'"; fail=1; }
  shot tabbed_sub_panel_rom_8_23
}

# The macro statement OPEN at a verse without a note of Scofield's, as the start-up macro: it opens
# Scofield at the note before the verse, Romans 8:23 (the tabbed pane behind the approximate
# marker and the verse asked, the Commentary window at the note by its own name).
open_at_romans_8_28() {
  local name=$1 switch=$2 caption=$3 shown
  start_program "$switch" 'OPEN COMMENTARIES, "Scofield", DK_COMMENTARY, "Romans 8:28", EXISTING'
  # The pane at Romans 8:23 (in /CLASSIC the Bible window beside the Commentary window has study
  # notes of its own, at Romans 8:28).
  at_23() { grep "^pane|Commentary Pane|" "$panes" | awk -F'|' '$5 == "Romans 8:23"' | head -1; }
  until_true '[ -n "$(at_23)" ]' || true
  shown=$(at_23)
  [ -n "$shown" ] || shown=$(grep "^pane|Commentary Pane|" "$panes" | tr '\n' ' ')
  [ "$(part 3 "$shown")|$(part 4 "$shown")|$(part 5 "$shown")|$(part 7 "$shown")" = "Scofield|$caption|Romans 8:23|0 1" ] ||
    { echo "$name: the commentary shows '$shown', not Scofield's note on Romans 8:23 under '$caption'"; fail=1; }
  case "$(part 8- "$shown")" in
    adoption*) ;;
    *) echo "$name: the commentary's text is '$(part 8- "$shown")'"; fail=1 ;;
  esac
  # The Commentary window's Bible (/CLASSIC) stands at the verse asked, its study notes with it
  # from the first paint.
  if [ "$name" = classic_macro_open ]; then
    expect_bible "$name" "Romans 8:28"
    local notes
    until_true '[ -n "$(grep "^pane|Commentary Pane|Scofield|Ø Commentary (Romans 8:28)|Romans 8:28|" "$panes")" ]' || true
    notes=$(grep "^pane|Commentary Pane|Scofield|Ø Commentary (Romans 8:28)|Romans 8:28|" "$panes" | head -1 || true)
    read -r _ ny _ _ <<<"$(part 6 "$notes")"
    read -r _ by _ bh <<<"$(part 6 "$(pane_line "Bible Pane")")"
    [ "$(part 8- "$notes")" = "$SCOFIELD has no data for Romans 8:28" ] && [ "${ny:-0}" -ge $((by + bh)) ] ||
      { echo "$name: the notes below the Bible show '$notes'"; fail=1; }
  fi
  shot "${name}"
  stop_program
}

walk tabbed "" 214 8
commentary_sub_panel
stop_program
walk classic /CLASSIC 275 3
stop_program
open_at_romans_8_28 tabbed_macro_open "" "Ø Commentary (Romans 8:28)"
open_at_romans_8_28 classic_macro_open /CLASSIC "Commentary (Romans 8:23)"

if [ "$fail" != 0 ]; then
  cat "$panes" 2>/dev/null || true
  grep -a "caption\|Error" "$log" 2>/dev/null | tail -30 || true
  exit 1
fi
echo "pictures in $shots/notes_*.png"
