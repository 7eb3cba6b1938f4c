#!/bin/bash
# The reader's searches on a copy of the installation run.sh makes (every shipped work, a new
# user's preferences), in the real kavrel (tabbed arrangement) on an X server of the test's own,
# driven with the reader's clicks and keys:
# - concordance ("Hide search" on, as a new user has it): the navigation panel's Concordance
#   clicked, "faith AND love" typed, Enter: 32 hits listed, the Bible beside the list at the
#   first; then a click on row 1 and Down, Down: the selection moves and the Bible stands at
#   Galatians 5:6; a click on Ephesians 1:15 and Return: the Bible there; a double click on
#   Galatians 5:22: the Bible there; each time with the hit words marked, and the study notes
#   under the Bible at the same verse;
# - search window ("Hide search" off, stored before the start): Search > New Search, "faith AND
#   love", Enter, a click on Galatians 5:6: the Bible and the study notes under it at that verse;
# - the same dialog's Lexicon page (Ctrl+Tab to it), "affection", Enter: a lexicon window lists
#   the hits under "N matches in ... for "affection"", the program goes on (no failed command, a
#   later command still answered).
# What the window shows is read from the message log (the panes' captions and keys, the lists'
# places) and from the pictures (the search style's yellow); pictures:
# tests/reader_road/shipped_search_*.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_shipped_run "$1"
kavrel_x_server "$dir" 1280x900x24
pictures=$build/tests/reader_road
mkdir -p "$pictures"
rm -f "$pictures"/shipped_search_*.png
log=$dir/root/windows/MESSAGES.LOG
nav=$dir/navigation.txt
part=""
fail=0

until_true() {
  local end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ]; do eval "$1" && return 0; sleep 0.1; done
  echo "$part: waited in vain for: $1"
  fail=1
  return 1
}
in_log() { grep -aqF -- "$1" "$log" 2>/dev/null; }
last_line() { grep -a "${2:--F}" -- "$1" "$log" 2>/dev/null | tail -1 | sed 's/^ *//'; }
shoot() { import -window root "$pictures/shipped_search_$1.png" || fail=1; }
shown_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true; }
shown_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l || true; }
give_keys() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
corner() {
  eval "$(xdotool getwindowgeometry --shell "$1" | awk -F= -v p="$2" '$1 == "X" { print p "x=" $2 } $1 == "Y" { print p "y=" $2 }')"
}
alive() { kill -0 "$app_pid" 2>/dev/null; }

# The list named ("Concordance Window" or the document window's search pane): its place and row
# height, as the log gives them last.
list_place() { last_line "$1" | sed 's/.*hit list at //; s/ with rows / /; s/ high//'; }
# Clicks (2: double-clicks) the middle of a row of the list.
click_row() {
  local x y w h row
  read -r x y w h row <<<"$(list_place "$1")"
  xdotool mousemove $((x + 40)) $((y + $2 * row + row / 2)) click --repeat "${3:-1}" --delay 80 1
}

# The search style's yellow in the picture, right of the list (the panes beside it).
marked_pixels() {
  local x y w h
  read -r x y w h _ <<<"$(list_place "$2")"
  convert "$pictures/shipped_search_$1.png" -crop "$((1280 - x - w))x$((900 - y))+$((x + w))+${y}" +repage \
    -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0
}

# The Bible beside the list at the verse, the hit words marked, the study notes at the verse.
expect_shown() {
  local verse=$1 picture=$2 list=$3
  until_true "last_line 'Bible Pane caption' | grep -q ': KJV at $verse\$'" || last_line 'Bible Pane caption'
  until_true "grep -aq 'Commentary Pane caption \"[^\"]*$verse\": ' '$log'" || last_line 'Commentary Pane caption'
  until_true "shoot $picture && [ \$(marked_pixels $picture '$list') -gt 100 ]" ||
    echo "$part: no hit words marked at $verse"
}

start() {
  rm -f "$log"
  cd "$dir/run"
  QT_QPA_PLATFORM=xcb VELDARO_NAVIGATION_DUMP=$nav dbus-run-session -- "$dir/bin/kavrel" >>"$dir/out.txt" 2>&1 &
  kavrel_pid=$!
  kavrel_main_window || { echo "$part: kavrel's window was not found"; cat "$dir/out.txt"; exit 1; }
  app_pid=$(pgrep -P "$kavrel_pid" -f bin/kavrel | head -1)
}

stop() {
  kill "$app_pid" 2>/dev/null || true
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
  cp "$log" "$dir/$part.messages" 2>/dev/null || true
}

# ---- the concordance (the new user's "Hide search") ----
part=concordance
start
until_true '[ -s "$nav" ] && grep -q "^item 1 " "$nav"'
read -r x y w h <<<"$(grep '^item 1 ' "$nav" | tail -1 | cut -d' ' -f3-)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
until_true '[ -n "$(shown_window "Search Criteria")" ]' && {
  give_keys "$(shown_window "Search Criteria")"
  xdotool type --delay 40 "faith AND love"
  xdotool key Return
  until_true "in_log 'Concordance Window caption \"32 matches in KJV for \"faith\" AND \"love\"\" hits: 2 Corinthians 8:7; 2 Corinthians 8:7; Galatians 5:6; Galatians 5:6; Galatians 5:22; Galatians 5:22; Ephesians 1:15'" ||
    last_line 'Concordance Window caption'
  until_true "in_log 'Concordance Window hit list at'" && {
    until_true "last_line 'Bible Pane caption' | grep -q ': KJV at 2 Corinthians 8:7\$'" || last_line 'Bible Pane caption'
    shoot concordance_results
    click_row "Concordance Window hit list" 0
    xdotool key Down Down
    expect_shown "Galatians 5:6" concordance_down "Concordance Window hit list"
    click_row "Concordance Window hit list" 6
    xdotool key Return
    expect_shown "Ephesians 1:15" concordance_click_enter "Concordance Window hit list"
    click_row "Concordance Window hit list" 4 2
    expect_shown "Galatians 5:22" concordance_double_click "Concordance Window hit list"
  }
}
stop

# ---- the search window ("Hide search" off) ----
part=search
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Hide search=0" >/dev/null
start
# Search > New Search: the menu bar's third title, then its first item.
new_search() {
  local before
  corner "$window" w
  before=$(shown_windows)
  xdotool mousemove $((wx + 103)) $((wy + 9)) click 1
  dialog=""
  until_true '[ "$(shown_windows)" -gt "$before" ]' || return 0
  xdotool key Down Return
  until_true '[ -n "$(shown_window "Search Criteria")" ]' || return 0
  dialog=$(shown_window "Search Criteria")
  give_keys "$dialog"
}
new_search
if [ -n "$dialog" ]; then
  xdotool type --delay 40 "faith AND love"
  xdotool key Return
  until_true "in_log 'search caption \"32 matches in KJV for \"faith\" AND \"love\"\"'" || last_line 'search caption'
  until_true "in_log 'search pane shown, Close button at'" && {
    until_true '[ -z "$(shown_window "Search Criteria")" ]'
    give_keys "$window"
    click_row "search pane shown" 2
    expect_shown "Galatians 5:6" search_click "search pane shown"
  }
fi

# ---- the Lexicon page of the same dialog ----
part=lexicon
new_search
if [ -n "$dialog" ]; then
  # Ctrl+Tab from page to page until the Lexicon page is the current one.
  for _ in 1 2 3 4 5 6 7 8; do
    in_log 'Search Criteria page: Lexicon' && break
    xdotool key ctrl+Tab
    sleep 0.3
  done
  until_true "in_log 'Search Criteria page: Lexicon'"
  xdotool type --delay 40 "affection"
  shoot lexicon_dialog
  xdotool key Return
  until_true "last_line 'search caption' | grep -q 'search caption \"[0-9]* matches in [A-Za-z]* for \"affection\"\" hits: [NO]T:'" ||
    last_line 'search caption'
  until_true "last_line 'Strongs Enhanced Pane caption' | grep -q 'caption \"[NO]T:[0-9]*\"'" ||
    last_line 'Strongs Enhanced Pane caption'
  shoot lexicon_results
  if grep -a "Command failed\|\[Exception\]" "$log"; then
    echo "$part: a command failed"
    fail=1
  fi
  alive || { echo "$part: kavrel has ended"; fail=1; }
  # The program still answers the reader: another New Search brings the dialog.
  if alive; then
    until_true '[ -z "$(shown_window "Search Criteria")" ]'
    new_search
    [ -n "$dialog" ] || { echo "$part: no New Search after the lexicon search"; fail=1; }
    xdotool key Escape
  fi
fi
stop

if [ "$fail" != 0 ]; then
  for part in concordance search lexicon; do
    echo "--- $part"
    grep -a "caption\|hit list at\|Command failed\|Exception" "$dir/$part.messages" 2>/dev/null | tail -25 || true
  done
  exit 1
fi
echo "pictures in $pictures/shipped_search_*.png"
