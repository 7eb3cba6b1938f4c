#!/bin/bash
# Searching as a new reader does, over a copy of the installation run.sh makes (every shipped work,
# no stored preference: "Hide search" on), kavrel started as run.sh starts it (the classic
# arrangement, the start-up macro john316.mac: the KJV at John 3:16), the first start's set-up
# helper closed with Escape:
# - File > Bookshelf > Concordance..., "faith AND love", Return: the hit list shows the 32 hits;
#   a click on the row of Galatians 5:6, then Return: the Bible pane beside the list moves to
#   Galatians 5:6 with the hit words marked and takes the focus; a double click on the row of
#   Ephesians 1:15 moves it there; a click on the next row and Down move the selection and the
#   Bible to Ephesians 3:17.
# - With "Hide search" stored off, Search > New Search, "faith AND love", Return; Bible > Show
#   Study Notes: a click on the hit Galatians 5:6 moves the Bible there and the study notes under
#   it follow; so does a double click on Ephesians 1:15.
# - Search > New Search, Ctrl+Tab to the dialog's Lexicon page (never onto the hidden Books page),
#   "affection", Return: a lexicon
#   window whose search pane reads 10 matches in StrongsGreek for "affection", and kavrel still
#   runs.
# What the windows show is read from the message log (the panes' captions and keys, the hit
# list's place and selection) and the screen dump. Pictures: BUILD/tests/screens/shipped_search_*.png.
#   bash reader_road_shipped_search_test.sh BUILD
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_shipped_setup "$1"
rm -f "$screens"/shipped_search_*.png
cp "$here/../../../data/kavrel/john316.mac" "$dir/run/"

# Clicks (or with 2, double-clicks) the middle of the row (from 0) of the last hit list shown.
click_row() {
  local x y w h row
  read -r x y w h row <<<"$(hit_list)"
  xdotool mousemove $((x + 40)) $((y + $1 * row + row / 2)) click --repeat "${2:-1}" --delay 80 1
}

# Starts kavrel as run.sh does; closes the set-up helper of a first start with Escape.
start() {
  rm -f "$log"
  screens_start @john316.mac /CLASSIC
  local helper
  if [ "${1:-}" = first ]; then
    helper=$(x_new_window '^Veldaro v4  Setup Helper$')
    [ -n "$helper" ] || { echo "the set-up helper of the first start did not show"; fail=1; }
    x_take_keys "$helper"
    xdotool key Escape
    wait_until "the set-up helper closed" '! xdotool search --onlyvisible --name "Setup Helper" >/dev/null 2>&1'
  fi
  wait_log 'Bible Pane caption' '*: KJV at John 3:16'
}

# The Bible pane beside the list stands at the verse (its key in the log, its chapter in the
# window's caption on the screen) with the hit words marked (the search style's yellow in the
# pane's picture NAME).
expect_at() {
  wait_log 'Bible Pane caption' "*: KJV at $1"
  wait_shown 'pane "Bible Pane"' "\"${1%:*} (KJV)\" *" || true
  picture "shipped_search_$2" "$(rect 'pane "Bible Pane"')"
  local marked
  marked=$(convert "$screens/shipped_search_$2.png" -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' \
    -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0)
  [ "$marked" -gt 100 ] || { echo "$2: no hit words marked at $1 ($marked pixels)"; fail=1; }
}

screens_x 1280x900
start first

# The concordance from the Bookshelf, its hits beside the Bible.
menu_path File Bookshelf "Concordance..." || true
wait_present "dialog TSearch_Dialog" || true
xdotool type --delay 40 "faith AND love"
picture shipped_search_concordance_dialog
xdotool key Return
wait_log 'Concordance Window caption' '*"32 matches in KJV for "faith" AND "love"" hits: 2 Corinthians 8:7; 2 Corinthians 8:7; Galatians 5:6; Galatians 5:6; *'
wait_until "the hit list" '[ -n "$(hit_list)" ]' || true
# The keyboard goes to the main window, as a reader's desktop gives it to the window clicked.
x_take_keys "$window"
picture shipped_search_concordance_hits
# Rows 2 and 3 are Galatians 5:6, 6 and 7 Ephesians 1:15, 8 Ephesians 3:17.
click_row 2
expect_at "Galatians 5:6" click
xdotool key Return
wait_log 'Focus destination=' '*Combination Pane*'
expect_at "Galatians 5:6" click_return
click_row 6 2
expect_at "Ephesians 1:15" double_click
click_row 7
xdotool key Down
expect_at "Ephesians 3:17" down
screens_stop

# The Search dialog, with "Hide search" stored off: the search window's study notes follow the
# hit chosen.
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Hide search=0" >/dev/null
start
x_take_keys "$window"
new_search() {
  menu_path Search "New Search" || true
  wait_present "dialog TSearch_Dialog" || true
  wait_keyboard TSearch_Dialog || true
}
new_search
xdotool type --delay 40 "faith AND love"
xdotool key Return
wait_log 'search caption' '*"32 matches in KJV for "faith" AND "love""*'
x_take_keys "$window"
# The notes are shown under the Bible (a click in the Bible makes it the current pane, whose menu
# shows them).
click "$(rect 'pane "Bible Pane"')"
menu_path Bible "Show Study Notes" || true
wait_shown 'pane "Commentary Pane"' '"*Genesis 1:*" *' || true
click_row 2
wait_log 'Bible Pane caption' '*: KJV at Galatians 5:6'
wait_shown 'pane "Commentary Pane"' '"*Galatians*" *' || true
picture shipped_search_notes_click
click_row 6 2
wait_log 'Bible Pane caption' '*: KJV at Ephesians 1:15'
wait_shown 'pane "Commentary Pane"' '"*Ephesians*" *' || true
picture shipped_search_notes_double_click

# The Lexicon page of the Search dialog.
new_search
picture shipped_search_dialog
# Ctrl+Tab by Ctrl+Tab to the Lexicon page over the pages that show: Books, with no book
# installed, is hidden and never becomes the current page.
current_page() { grep -a '^page SearchPageControl [0-9]* \*"' "$dump" | tail -1 | sed -E 's/^[^"]*"([^"]*)".*/\1/'; }
wait_match 10 'Bibles' "lexicon: the dialog opened at" current_page || true
for _ in $(seq 1 8); do
  before=$(current_page)
  xdotool key ctrl+Tab
  wait_match 10 "!($before)" "lexicon: after Ctrl+Tab the current page is" current_page || break
  [ "$(current_page)" != Books ] || { echo "lexicon: Ctrl+Tab stopped on the hidden Books page"; fail=1; }
  [[ "$(current_page)" != Lexicon* ]] || break
done
wait_match 1 'Lexicon*' "lexicon: Ctrl+Tab ended at" current_page || true
xdotool type --delay 40 "affection"
picture shipped_search_lexicon_page
xdotool key Return
wait_log 'search caption' '*"10 matches in StrongsGreek for "affection""*'
holds_for "kavrel after the lexicon search" 2 'kill -0 "$(pgrep -P "$kavrel_pid" -f bin/kavrel | head -1)" 2>/dev/null'
picture shipped_search_lexicon_hits

screens_stop
exit $fail
