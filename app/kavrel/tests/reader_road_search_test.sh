#!/bin/bash
# Choosing a search hit, as a reader does it with the mouse and the keyboard, in the real kavrel
# over an installation of the test's own (the shipped KJV and Strong's Greek lexicon), on an X
# server of its own with no window manager (the test gives a window the keyboard itself, as a
# reader's desktop does when the window is clicked), once in the tabbed arrangement and once with
# /CLASSIC:
# - Search > New Search (the menu clicked), "faith AND love" typed, Enter: the window's search
#   pane is titled 32 matches in KJV for "faith" AND "love" (the query's own quotes, no second
#   pair around them);
# - a click on the hit Galatians 5:6, then Enter: the Bible pane stands at Galatians 5:6 with the
#   hit words marked, the tab is captioned "Galatians 5:6 (KJV)" (the classic window "Galatians 5
#   (KJV)"), no caption is ever "()", and the focus goes to the Bible pane;
# - a double click on the hit Ephesians 1:15: the same there;
# - (tabbed) the dialog's Lexicon page, "affection" in Strong's Greek, Enter: the search runs with
#   no question for a Strong's number, a lexicon window shows the first hit's article and lists
#   the hits; a double click on the hit NT:3804 shows that article.
# What the window shows is read from the message log (the panes' keys and captions, the tab row,
# the window's caption, the search pane's title and the place of its hit list) and from the
# pictures (the highlight of the marked words). Pictures of every step:
# tests/reader_road/search_*.png; each run's log is kept as $dir/<arrangement>.messages.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX StrongsGreek.KSR StrongsGreek.KIX
kavrel_register "$dir" "$build"
# The Search menu shows only with "Hide search" off (on in a new installation).
"$build/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Hide search=0" >/dev/null
kavrel_x_server "$dir" 1280x900x24
pictures=$build/tests/reader_road
mkdir -p "$pictures"
rm -f "$pictures"/search_*.png
log=$dir/root/windows/MESSAGES.LOG
arrangement=""
fail=0

# Waits at most 60 seconds until the command succeeds; says what it waited for when it did not.
until_true() {
  local end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ]; do eval "$1" && return 0; sleep 0.1; done
  echo "$arrangement: waited in vain for: $1"
  fail=1
  return 1
}
in_log() { grep -aqF -- "$1" "$log" 2>/dev/null; }
# The last line of the log that holds the text (with -E: matches the pattern).
last_line() { grep -a "${2:--F}" -- "$1" "$log" 2>/dev/null | tail -1 | sed 's/^ *//'; }
shoot() { import -window root "$pictures/search_$1.png" || fail=1; }
# The X window with the exact title; empty when none is shown.
shown_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true; }
# How many windows of the program are shown (its popup menus among them).
shown_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l || true; }
# The keyboard to the X window (with no window manager nothing else gives it).
give_keys() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
# The screen place of the X window's top left corner, as the variables PREFIXx and PREFIXy.
corner() {
  eval "$(xdotool getwindowgeometry --shell "$1" | awk -F= -v p="$2" '$1 == "X" { print p "x=" $2 } $1 == "Y" { print p "y=" $2 }')"
}
# The hit list of the search pane shown last: its place (x y width height) and row height.
hit_list() { last_line 'hit list at' | sed 's/.*hit list at //; s/ with rows / /; s/ high//'; }
# Clicks (or with 2, double-clicks) the middle of the row of the last hit list shown.
click_row() {
  local x y w h row
  read -r x y w h row <<<"$(hit_list)"
  xdotool mousemove $((x + 40)) $((y + $1 * row + row / 2)) click --repeat "${2:-1}" --delay 80 1
}

# Search > New Search: the menu bar's third title clicked, then its first item once the menu is
# shown; $dialog is the dialog on screen, given the keyboard (empty when none came).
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

# The Bible pane's place after a hit was chosen: the pane's key; the caption of the tab (tabbed)
# or the window's (classic); no caption "()" anywhere; the hit words highlighted (the search
# style's yellow) in the picture below the search pane.
expect_shown() {
  local verse=$1 chapter=$2 picture=$3
  until_true "last_line 'Bible Pane caption' | grep -q ': KJV at $verse\$'" || last_line 'Bible Pane caption'
  if [ "$arrangement" = tabbed ]; then
    until_true "last_line 'Tab row:' | grep -qF 'current: \"$verse (KJV)\"'" || last_line 'Tab row:'
  else
    until_true "last_line 'Document window [0-9]* caption' -E | grep -qF 'caption \"$chapter (KJV)\"'" ||
      last_line 'Document window [0-9]* caption' -E
  fi
  if grep -aE 'caption "\(\)"|Tab row:.*" ?\(\)"' "$log"; then
    echo "$arrangement: a caption \"()\" after choosing $verse"
    fail=1
  fi
  expect_marked "$picture" "$verse"
}

# The pixels of the search style's yellow in the picture, in the 400 rows below the last hit list
# shown.
marked_pixels() {
  local x y w h
  read -r x y w h _ <<<"$(hit_list)"
  convert "$pictures/search_$1.png" -crop "${w}x400+${x}+$((y + h + 20))" +repage \
    -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0
}
# Hit words highlighted in the picture (taken again until the pane has painted them).
expect_marked() {
  until_true "shoot $1 && [ \$(marked_pixels $1) -gt 100 ]" ||
    echo "$arrangement: no hit words marked at $2 ($(marked_pixels "$1") pixels)"
}

# The dialog's Lexicon page (its fourth tab, clicked), "affection", Enter: the search runs in
# Strong's Greek with no question for a Strong's number, the lexicon window opens at the first
# hit's article and its search pane lists the hits; a double click on NT:3804 shows its article.
lexicon_search() {
  new_search
  [ -n "$dialog" ] || return
  corner "$dialog" d
  # The X server hands the program the typed keys after the click on the tab.
  xdotool mousemove $((dx + 274)) $((dy + 18)) click 1
  xdotool type --delay 40 "affection"
  shoot lexicon_dialog
  xdotool key Return
  until_true "in_log 'search caption \"10 matches in StrongsGreek for \"affection\"\" hits: NT:26; NT:794; NT:1968; NT:3804; NT:3806'" ||
    last_line 'search caption'
  until_true '[ -z "$(shown_window "Search Criteria")" ]'
  if [ -n "$(shown_window "Strong's Greek Dictionary of Bible Words")" ]; then
    echo "$arrangement: the Lexicon page's search asked for a Strong's number"
    shoot lexicon_asked
    fail=1
    return
  fi
  give_keys "$window"
  until_true "last_line 'Strongs Enhanced Pane caption' | grep -qF 'caption \"NT:26\"'" ||
    last_line 'Strongs Enhanced Pane caption'
  expect_marked lexicon_results NT:26
  click_row 3 2
  until_true "last_line 'Strongs Enhanced Pane caption' | grep -qF 'caption \"NT:3804\": StrongsGreek at NT:3804'" ||
    last_line 'Strongs Enhanced Pane caption'
  until_true "last_line 'Tab row:' | grep -qF 'current: \"NT:3804 '" || last_line 'Tab row:'
  expect_marked lexicon_double_click NT:3804
}

# One run of kavrel in the arrangement (tabbed, or classic with /CLASSIC).
run() {
  arrangement=$1
  local switch=""
  [ "$arrangement" = classic ] && switch=/CLASSIC
  rm -f "$log"
  cd "$dir/run"
  # shellcheck disable=SC2086
  QT_QPA_PLATFORM=xcb dbus-run-session -- "$dir/bin/kavrel" $switch >>"$dir/out.txt" 2>&1 &
  kavrel_pid=$!
  for _ in $(seq 1 1800); do in_log "Loading Preferences" && break; sleep 0.1; done
  kavrel_main_window || { echo "$arrangement: kavrel's window was not found"; cat "$dir/out.txt"; exit 1; }
  app_pid=$(pgrep -P "$kavrel_pid" -f bin/kavrel | head -1)

  new_search
  if [ -n "$dialog" ]; then
    xdotool type --delay 40 "faith AND love"
    shoot "${arrangement}_dialog"
    xdotool key Return
    until_true "in_log 'search caption \"32 matches in KJV for \"faith\" AND \"love\"\" hits: 2 Corinthians 8:7; 2 Corinthians 8:7; Galatians 5:6; Galatians 5:6; Galatians 5:22; Galatians 5:22; Ephesians 1:15'" ||
      last_line 'search caption'
    until_true "in_log 'hit list at'" && {
      until_true '[ -z "$(shown_window "Search Criteria")" ]'
      give_keys "$window"
      shoot "${arrangement}_results"
      # Rows 2 and 3 are Galatians 5:6, row 6 Ephesians 1:15.
      click_row 2
      xdotool key Return
      expect_shown "Galatians 5:6" "Galatians 5" "${arrangement}_click_enter"
      until_true "last_line 'Focus destination=' | grep -q 'Bible Pane'" || last_line 'Focus destination='
      click_row 6 2
      expect_shown "Ephesians 1:15" "Ephesians 1" "${arrangement}_double_click"
    }
    if [ "$arrangement" = tabbed ]; then lexicon_search; fi
  else
    shoot "${arrangement}_no_dialog"
  fi

  # The program itself (the session bus's child) ends; then its bus.
  kill "$(pgrep -P "$kavrel_pid" -f bin/kavrel | head -1)" 2>/dev/null || true
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
  cp "$log" "$dir/$arrangement.messages" 2>/dev/null || true
}

run tabbed
run classic

if [ "$fail" != 0 ]; then
  for arrangement in tabbed classic; do
    echo "--- $arrangement"
    grep -a "search caption\|search pane\|Bible Pane caption\|Strongs Enhanced Pane caption\|Tab row\|Document window .* caption" \
      "$dir/$arrangement.messages" 2>/dev/null | tail -30 || true
  done
  exit 1
fi
echo "pictures in $pictures/search_*.png"
