#!/bin/bash
# kavrel over an installation of the test's own (the KJV with its Strong's numbers, Scofield's notes
# and the two Strong's lexicons, on a session bus of its own), driven by start-up macros, each run
# leaving its picture in tests/pane_output and checked on the message log:
#   1. the KJV at John 3:16;
#   2. then Scofield's note for it, its tab captioned "(Scofield)";
#   3. then the Greek lexicon at the KJV's Strong's number of "loved" (the fourth word of the
#      verse, read from the engine probe's rendering of the KJV's numbers): its pane shows NT:25;
#   4. the Englishman's window for that number (global command 231 from the lexicon): its hits are
#      the New Testament verses whose numbers hold NT:25, as the probe renders them;
#   5. the concordance window for "in the beginning": its hits are the probe's for the phrase;
#   6. where Xvfb, xdotool and ImageMagick's import are installed, on a virtual X server of its own:
#      the macro runs the lexicon pane's command 76; the test types 5624 into the "Strong's Number"
#      dialog (its testament fixed to the Greek lexicon's New Testament) and presses Enter; the pane
#      then shows NT:5624. The dialog's picture is tests/pane_output/kavrel_lexicon_dialog.png.
#      Then the Greek lexicon at NT:26, whose article names G25 with a Strong's tag, with the popup
#      levels logged: in the classic arrangement a double click on the tag opens NT:25 as the first
#      level of the window's popup panel, and a double click on the tag "G5368" in that level opens
#      NT:5368 as the second; in the tabbed one the tag opens NT:25 in the right-hand panel, where a
#      click in its text keeps the panel open and Ctrl+E opens the Englishman's window for NT:25.
#      Last, with "Hide search" turned off in the settings store (through the store's console tool
#      vak), Ctrl+E in the lexicon at NT:25 opens a KJV window whose search pane lists the hits
#      "N matches found in King James Version for NT:25" and whose Bible shows the first hit.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX KJV_englishmans.KSR KJV_englishmans.KIX Scofield.KSR Scofield.KIX \
  StrongsGreek.KSR StrongsGreek.KIX StrongsHebrew.KSR StrongsHebrew.KIX
kavrel_register "$dir" "$build"
probe() { LARKMOOR_ROOT=$build/shipped_root "$build/shipped/tests/engine_probe" "$@"; }
works=$build/shipped_root/c/Larkmoor/Works
loved=$(probe render "$works/KJV_englishmans.KSR" 'John 3:16' --plain | cut -f2 | cut -d' ' -f4)
[ "$loved" = "NT:25" ] || { echo "the KJV's number of \"loved\" in John 3:16 is \"$loved\""; exit 1; }
log=$dir/root/windows/MESSAGES.LOG
fail=0

# One run (kavrel_macro_run, tabbed) of the macro's lines; its picture is
# tests/pane_output/kavrel_lexicon_NAME.png.
arrangement=""
run() {
  picture=$build/tests/pane_output/kavrel_lexicon_$1.png
  kavrel_checked_run "$picture" "$1" 'Start-up macro: Error' "$(printf '%b' "$2")"
}
expect() {
  local name=$1 line=$2
  grep -a -q -- "$line" "$log" || { echo "$name: the log has no line like: $line"; fail=1; }
}
# Every tab of the last tab row has a caption; the row holds the tab caption given.
tabs_captioned() {
  local name=$1 caption=$2 row
  row=$(grep -a 'Tab row:' "$log" | tail -1)
  case "$row" in *'"" '*) echo "$name: a tab without a caption: $row"; fail=1 ;; esac
  case "$row" in *"\"$caption\""*) ;; *) echo "$name: no tab \"$caption\": $row"; fail=1 ;; esac
}
# The hits a window's log line names, one a line, each once.
logged_hits() { grep -a -m1 "^$1 caption " "$log" | sed 's/.*" hits: //' | tr ';' '\n' | sed 's/^ *//' | sort -u; }
show_failure() { grep -a -v '^CN_USER\|^ *CN_USER' "$log" | cut -c1-300 | tail -40; exit 1; }

bible='OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"\n'
notes='OPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "John 3:16"\n'
lexicon="OPEN \"Greek/Hebrew Study Tools\", \"StrongsGreek\", DK_LEXICON, \"$loved\"\\n"

run kjv "$bible"
expect kjv 'Bible Pane caption "(KJV)": KJV at John 3:16'
run scofield "$bible$notes"
expect scofield 'Bible Pane caption "(KJV)": KJV at John 3:16'
expect scofield 'Commentary Pane caption "John 3:16": Scofield'
# Scofield's tab starts with the work's name (no idle pass runs before the picture).
tabs_captioned scofield "(Scofield)"
run greek "$bible$notes$lexicon"
expect greek 'Commentary Pane caption "John 3:16": Scofield'
expect greek 'Strongs Enhanced Pane caption "NT:25": StrongsGreek at NT:25'
expect greek 'Document window [0-9]* caption "NT:25"'
tabs_captioned greek "(Scofield)"
[ "$fail" = 0 ] || show_failure

run englishmans "${lexicon}EXECUTE Script_Englishmans\n"
expect englishmans 'Englishmans Window caption "[0-9]* matches in KJV for "NT:25""'
scanned=$(probe render "$works/KJV_englishmans.KSR" 'Matt 1:1-Rev 22:21' --plain | awk -F'\t' '$2 ~ /(^| )NT:25( |$)/ {print $1}' | sort -u)
[ -n "$scanned" ] && [ "$(logged_hits 'Englishmans Window')" = "$scanned" ] ||
  { echo "englishmans: the hits differ from the verses whose numbers hold NT:25"; fail=1; }
[ "$fail" = 0 ] || show_failure

run concordance 'OPEN CONCORDANCE, "KJV", "in the beginning"\n'
found=$(probe search KJV '"in the beginning"')
expected=$(echo "$found" | head -n -1 | sort -u)
expect concordance "Concordance Window caption \"$(echo "$found" | tail -1 | cut -d' ' -f1) matches in KJV for \"in the beginning\"\""
[ -n "$expected" ] && [ "$(logged_hits 'Concordance Window')" = "$expected" ] ||
  { echo "concordance: the hits differ from the probe's"; fail=1; }
[ "$fail" = 0 ] || show_failure

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
  kavrel_x_server "$dir" 1280x900x24
  printf '%b' "${lexicon}EXECUTE Script_Query_Reference\n" > "$dir/run/lexicon.mac"
  rm -f "$log"
  picture=$build/tests/pane_output/kavrel_lexicon_after_dialog.png
  dialog_picture=$build/tests/pane_output/kavrel_lexicon_dialog.png
  rm -f "$picture" "$dialog_picture"
  (cd "$dir/run" && VELDARO_SNAPSHOT=$picture VELDARO_SNAPSHOT_EXIT=1 \
    timeout 120 dbus-run-session -- "$dir/bin/kavrel" @lexicon.mac /TABBED >"$dir/out.txt" 2>&1) &
  kavrel=$!
  window=""
  for _ in $(seq 450); do
    window=$(xdotool search --onlyvisible --name "^Strong's Number$" 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || {
    echo "dialog: the Strong's Number dialog did not open"
    kill "$kavrel" 2>/dev/null || echo "dialog: kavrel had ended: $(cat "$dir/out.txt")"
    show_failure
  }
  # The dialog's window once the screen has settled (the first one found may have been replaced),
  # with the keyboard.
  x_settled_picture "$dialog_picture" || true
  window=$(xdotool search --onlyvisible --name "^Strong's Number$" 2>/dev/null | tail -1 || echo "$window")
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  x_take_keys "$window"
  xdotool key --window "$window" ctrl+a BackSpace 2>/dev/null || true
  xdotool type --window "$window" --delay 30 "5624" 2>/dev/null || true
  x_settled_picture "$dialog_picture" || true
  xdotool key --window "$window" Return 2>/dev/null || true
  wait "$kavrel" || { echo "dialog: kavrel ended with $?"; cat "$dir/out.txt"; exit 1; }
  expect dialog 'Strongs Enhanced Pane caption "NT:5624": StrongsGreek at NT:5624'
  [ "$fail" = 0 ] || show_failure

  # The article of NT:26 reads "from G25;": "G25" is a Strong's tag. The program's window stands
  # at the screen's top left at 800x600 (no window manager), so the tag's place on the screen is
  # fixed for each arrangement. Each run waits for its log line after each step and leaves the
  # picture tests/pane_output/kavrel_lexicon_NAME.png.
  start_on_x() {
    printf '%b' "$2" > "$dir/run/lexicon.mac"
    rm -f "$log"
    rm -f "$dir/kavrel.pid" "$dir/kavrel.bus"
    # Inside its session bus the program's id and the bus's address are kept, for the HALT that ends it.
    (cd "$dir/run" && VELDARO_POPUP_LEVELS=1 timeout 120 dbus-run-session -- bash -c \
      'echo "$DBUS_SESSION_BUS_ADDRESS" > "$1/kavrel.bus"; "$1/bin/kavrel" @lexicon.mac "$2" & echo $! > "$1/kavrel.pid"; wait $!' \
      sh "$dir" "$1" >"$dir/out.txt" 2>&1) &
    kavrel_pid=$!
    wait_for "$3" 'Popup levels: none' 90 || { echo "$3: the start-up macro did not end"; show_failure; }
    x_settled_picture "$dir/started.png" || true
  }
  # Waits until the log holds the line (a basic regular expression), at most 20 seconds (or the
  # seconds given).
  wait_for() {
    local name=$1 line=$2
    for _ in $(seq $((${3:-20} * 5))); do grep -a -q -- "$line" "$log" 2>/dev/null && return 0; sleep 0.2; done
    echo "$name: the log has no line like: $line"
    fail=1
    return 1
  }
  step_on_x() {
    local name=$1 line=$2
    shift 2
    xdotool "$@" || { echo "$name: xdotool failed"; fail=1; }
    wait_for "$name" "$line" || true
    x_settled_picture "$build/tests/pane_output/kavrel_lexicon_$name.png" || true
  }
  # A click into the lexicon's text at the place, done once the pane reports its caret moved.
  click_in_lexicon() {
    local moved
    moved=$(log_count 'Script_Caret_Moved execution for Strongs Enhanced Pane')
    xdotool mousemove "$2" "$3" click 1
    wait_until "$1" '[ "$(log_count "Script_Caret_Moved execution for Strongs Enhanced Pane")" -gt "$moved" ]' || true
  }
  end_on_x() {
    DBUS_SESSION_BUS_ADDRESS=$(cat "$dir/kavrel.bus") dbus-send --session --type=method_call --print-reply \
      --dest=com.larkmoor.Kavrel /Automation com.larkmoor.Kavrel.Automation.Macro string:HALT >/dev/null 2>&1 ||
      kill "$(cat "$dir/kavrel.pid")" 2>/dev/null || true
    wait "$kavrel_pid" 2>/dev/null || true
    kavrel_pid=""
    ! grep -a -q '\[Exception\]' "$log" || { echo "$1: an exception is logged"; fail=1; }
    [ "$fail" = 0 ] || show_failure
  }
  # A double click: the two presses go out in one go, with no pause of xdotool's between them that
  # a busy machine could stretch past the double-click interval (the X server stamps each press
  # with the time it takes it in, and two presses stamped too far apart are two single clicks).
  double_click() { echo mousemove "$1" "$2" mousedown 1 mouseup 1 mousedown 1 mouseup 1; }
  at_26="OPEN \"Greek/Hebrew Study Tools\", \"StrongsGreek\", DK_LEXICON, \"NT:26\"\n"
  on_view='Strongs Enhanced Pane "NT:25" StrongsGreek at kind 17 key [0-9]*; levels "NT:25"'

  # Classic: the double click on "G25" opens NT:25 as the first level of the window's popup panel;
  # a double click there on the tag "G5368" (the article's last line) opens a second level.
  start_on_x /CLASSIC "$at_26" tag_popup
  step_on_x tag_popup "Popup levels: 1 in \"Strong's Greek Dictionary of Bible Words\"; on view $on_view; back off; home off; label \"Level 1\"" \
    $(double_click 70 193)
  step_on_x tag_popup_level_2 'Popup levels: 2 in .*; on view Strongs Enhanced Pane "NT:5368" StrongsGreek at kind 17 key [0-9]*; levels "NT:5368" | "NT:25"; back on; home on; label "Level 2"' \
    $(double_click 950 486)
  end_on_x tag_popup

  # Tabbed (the rabbit trail off): the tag opens NT:25 in the right-hand panel, no popup level.
  # The tabbed window's text starts below the top edge's two toolbar rows (main toolbar 1's large
  # buttons and the Bible toolbar; main toolbar 0 is the classic interface's).
  start_on_x /TABBED "$at_26" tag_right_panel
  before=$(wc -l < "$log")
  step_on_x tag_right_panel 'Strongs Enhanced Pane caption "NT:25": StrongsGreek at NT:25' $(double_click 290 210)
  tail -n +"$before" "$log" | grep -a -q 'in the right-hand panel of window' ||
    { echo "tag_right_panel: NT:25 did not open in the right-hand panel"; fail=1; }
  ! grep -a -q 'Popup levels: 1' "$log" || { echo "tag_right_panel: a popup level opened"; fail=1; }

  # A click in the text of NT:25 in the right-hand panel leaves the panel open, and Ctrl+E typed
  # there opens the Englishman's window of that pane's number (the installation hides the search
  # results, so the Englishman's opens).
  click_in_lexicon ctrl_e 900 240
  step_on_x ctrl_e 'Englishmans Window caption "[0-9]* matches in KJV for "NT:25""' key ctrl+e
  end_on_x tag_right_panel

  # With "Hide search" turned off in the settings store before the start, Ctrl+E in the lexicon
  # pane at NT:25 opens a KJV window whose search pane lists the number's hits: one for each word
  # of the New Testament numbered NT:25 (the probe's rendering of the KJV's numbers), in order;
  # the window's Bible pane shows the first of them.
  # The program's store is VAK.DAT beside its folder; the store's console tool opens it.
  options='\Software\Larkmoor\Veldaro\Application Options'
  stored=$(printf 'OPEN "%s"\nCREATE KEY "%s"\nDELETE "%s\\Hide search"\nCREATE VALUE "%s\\Hide search"/INTEGER 0\nSHOW "%s\\Hide search"\nEXIT\n' \
    "$dir/VAK.DAT" "$options" "$options" "$options" "$options" | LARKMOOR_ROOT=$dir/root "$build/bin/vak" 2>&1 || true)
  case "$stored" in
    *'Hide search, type: integer = 0'*) ;;
    *) echo "kjv_hits: \"Hide search\" could not be stored: $stored"; fail=1 ;;
  esac
  start_on_x /TABBED "OPEN \"Greek/Hebrew Study Tools\", \"StrongsGreek\", DK_LEXICON, \"NT:25\"\n" kjv_hits
  # One line for each word numbered NT:25, in the order of the text.
  ordered=$(probe render "$works/KJV_englishmans.KSR" 'Matt 1:1-Rev 22:21' --plain |
    awk -F'\t' '{ n = split($2, number, " "); for (i = 1; i <= n; i++) if (number[i] == "NT:25") print $1 }')
  click_in_lexicon kjv_hits 370 200
  step_on_x kjv_hits "Document window [0-9]* search caption \"$(echo "$ordered" | wc -l) matches found in King James Version for NT:25\"" \
    key ctrl+e
  # The window's Bible pane goes to the first hit; the picture is taken again.
  wait_for kjv_hits "Bible Pane caption \"(KJV)\": KJV at $(echo "$ordered" | head -1)\$" || true
  x_settled_picture "$build/tests/pane_output/kavrel_lexicon_kjv_hits.png" || true
  shown=$(grep -a -m1 'search caption ".* matches found in King James Version for NT:25"' "$log" |
    sed 's/.*" hits: //' | tr ';' '\n' | sed 's/^ *//')
  [ -n "$shown" ] && [ "$shown" = "$(echo "$ordered" | head -n "$(echo "$shown" | wc -l)")" ] ||
    { echo "kjv_hits: the search pane's hits are not the first verses whose numbers hold NT:25"; fail=1; }
  ! grep -a -q 'Englishmans Window caption' "$log" || { echo "kjv_hits: the Englishman's window opened"; fail=1; }
  end_on_x kjv_hits
else
  echo "no Xvfb, xdotool or import: the dialog run is left out"
fi
echo "pictures $build/tests/pane_output/kavrel_lexicon_*.png"
