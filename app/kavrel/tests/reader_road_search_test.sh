#!/bin/bash
# Choosing a search hit, as a reader does it with the mouse and the keyboard, in the real kavrel
# over an installation of the test's own (the shipped KJV and Strong's Greek lexicon), on an X
# server of its own with a window manager (openbox), once in the tabbed arrangement and once with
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
kavrel_x_server "$dir" 1280x900x24
pictures=$build/tests/reader_road
mkdir -p "$pictures"
rm -f "$pictures"/search_*.png
log=$dir/root/windows/MESSAGES.LOG
arrangement=""
fail=0

# A window manager, as on a reader's desktop: it gives the main window back the focus when a
# dialog closes and activates a window that is clicked. Its settings stay in the test's folder.
XDG_CONFIG_HOME=$dir/config XDG_CACHE_HOME=$dir/cache XDG_DATA_HOME=$dir/share \
  openbox --sm-disable >"$dir/openbox.txt" 2>&1 &
wm_pid=$!
end_of_run() {
  kill "$wm_pid" 2>/dev/null || true
  kavrel_end_of_run
}
trap end_of_run EXIT

# Waits at most 30 seconds until the command succeeds; says what it waited for when it did not.
until_true() {
  for _ in $(seq 1 300); do eval "$1" && return 0; sleep 0.1; done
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
# The screen place of the X window's top left corner, as the variables PREFIXx and PREFIXy.
corner() {
  eval "$(xwininfo -id "$1" | awk -F: -v p="$2" '/Absolute upper-left X/ { print p "x=" $2 } /Absolute upper-left Y/ { print p "y=" $2 }' | tr -d ' ')"
}
# The hit list of the search pane shown last: its place (x y width height) and row height.
hit_list() { last_line 'hit list at' | sed 's/.*hit list at //; s/ with rows / /; s/ high//'; }
# Clicks (or with 2, double-clicks) the middle of the row of the last hit list shown.
click_row() {
  local x y w h row
  read -r x y w h row <<<"$(hit_list)"
  xdotool mousemove $((x + 40)) $((y + $1 * row + row / 2)) click --repeat "${2:-1}" --delay 80 1
}

# Search > New Search: the menu bar's third title, then its first item; $dialog is the dialog
# on screen (empty when none came).
new_search() {
  corner "$window" w
  xdotool mousemove $((wx + 103)) $((wy + 9)) click 1
  sleep 0.5
  xdotool key Down Return
  dialog=""
  until_true '[ -n "$(shown_window "Search Criteria")" ]' && dialog=$(shown_window "Search Criteria")
  sleep 0.5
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
  sleep 1
  shoot "$picture"
  expect_marked "$picture" "$verse"
}

# Hit words highlighted (the search style's yellow) in the picture, below the last hit list shown.
expect_marked() {
  local x y w h marked
  read -r x y w h _ <<<"$(hit_list)"
  marked=$(convert "$pictures/search_$1.png" -crop "${w}x400+${x}+$((y + h + 20))" +repage \
    -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' -format '%[fx:int(mean*w*h)]' info:)
  [ "$marked" -gt 100 ] || { echo "$arrangement: no hit words marked at $2 ($marked pixels)"; fail=1; }
}

# The dialog's Lexicon page (its fourth tab, clicked), "affection", Enter: the search runs in
# Strong's Greek with no question for a Strong's number, the lexicon window opens at the first
# hit's article and its search pane lists the hits; a double click on NT:3804 shows its article.
lexicon_search() {
  new_search
  [ -n "$dialog" ] || return
  corner "$dialog" d
  xdotool mousemove $((dx + 274)) $((dy + 18)) click 1
  sleep 0.5
  xdotool type --delay 40 "affection"
  shoot lexicon_dialog
  xdotool key Return
  until_true "in_log 'search caption \"10 matches in StrongsGreek for \"affection\"\" hits: NT:26; NT:794; NT:1968; NT:3804; NT:3806'" ||
    last_line 'search caption'
  if [ -n "$(shown_window "Strong's Greek Dictionary of Bible Words")" ]; then
    echo "$arrangement: the Lexicon page's search asked for a Strong's number"
    shoot lexicon_asked
    fail=1
    return
  fi
  until_true "last_line 'Strongs Enhanced Pane caption' | grep -qF 'caption \"NT:26\"'" ||
    last_line 'Strongs Enhanced Pane caption'
  sleep 1
  shoot lexicon_results
  expect_marked lexicon_results NT:26
  click_row 3 2
  until_true "last_line 'Strongs Enhanced Pane caption' | grep -qF 'caption \"NT:3804\": StrongsGreek at NT:3804'" ||
    last_line 'Strongs Enhanced Pane caption'
  until_true "last_line 'Tab row:' | grep -qF 'current: \"NT:3804 '" || last_line 'Tab row:'
  sleep 1
  shoot lexicon_double_click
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
  sleep 1

  new_search
  if [ -n "$dialog" ]; then
    xdotool type --delay 40 "faith AND love"
    shoot "${arrangement}_dialog"
    xdotool key Return
    until_true "in_log 'search caption \"32 matches in KJV for \"faith\" AND \"love\"\" hits: 2 Corinthians 8:7; 2 Corinthians 8:7; Galatians 5:6; Galatians 5:6; Galatians 5:22; Galatians 5:22; Ephesians 1:15'" ||
      last_line 'search caption'
    until_true "in_log 'hit list at'" && {
      sleep 1
      shoot "${arrangement}_results"
      # Rows 2 and 3 are Galatians 5:6, row 6 Ephesians 1:15.
      click_row 2
      sleep 0.5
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
