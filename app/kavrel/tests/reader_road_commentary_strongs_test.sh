#!/bin/bash
# "Show Strong's" of a commentary pane, in the running kavrel on an X server of the test's own,
# over an installation of the test's own: the KJV, the Greek Strong's lexicon and a fixture
# commentary whose note on John 3:16 carries the number NT:25 on the word "loved". A start-up macro
# opens the commentary at the verse (tabbed arrangement); the program reports where the pane paints
# the word (VELDARO_PANE_VIEWS). For each case the reader clicks a word of the note and chooses
# "Commentary Pane", "Show Strong's" from the menu bar with the keys (Alt+P, S): on "loved" the
# Strong's article of NT:25 comes up; on "world", which has no number, the item is disabled and
# nothing opens. The menu item's state is the program's: the message log's pane views witness what
# opened. Pictures: build/tests/reader_road/commentary_strongs_*.png.
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX StrongsGreek.KSR StrongsGreek.KIX
mkdir -p "$dir/fixture"
printf '%s\r\n' '#SET_FULL_NAME: Fixture Commentary' '#SET_SHORT_NAME: FCom' '#BEGIN_VERSE_COMMENTARY: John 3:16' \
  'For God so <BEGIN_HYPERTEXT><STRONGS:NT:25> loved<END_HYPERTEXT> the world that he gave.' > "$dir/fixture/FCom.KTX"
kavrel_compile "$dir/fixture/FCom"
cp "$dir/fixture/FCom.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
kavrel_x_server "$dir" 1280x900x24
pictures=$build/tests/reader_road
mkdir -p "$pictures"
log=$dir/root/windows/MESSAGES.LOG
fail=0

wait_for() { kavrel_log_wait "$@"; }
stop() { kavrel_bus_stop; }
show_failure() { stop; grep -a -v '^ *CN_USER' "$log" | cut -c1-400 | tail -40; exit 1; }

# The main window of the kavrel started (its first visible window at least 800 wide), given the
# keyboard.
main_window() {
  local candidate width
  for _ in $(seq 1 300); do
    for candidate in $(xdotool search --onlyvisible --pid "$(cat "$dir/kavrel.pid" 2>/dev/null)" 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null | awk -F= '$1 == "WIDTH" { print $2 }' || true)
      [ "${width:-0}" -ge 800 ] && { x_take_keys "$candidate"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

# The word's place as the pane views report it: x y w h.
word_place() {
  local line=$1 word=$2
  [[ $line =~ \"$word\"\ at\ ([0-9]+),([0-9]+)\ ([0-9]+)x([0-9]+)\; ]] || return 1
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}

# word clicked|whether the article opens
cases=("world|no" "loved|yes")
for case in "${cases[@]}"; do
  IFS='|' read -r word opens <<<"$case"
  printf 'OPEN COMMENTARIES, "FCom", DK_COMMENTARY_VERSE, "John 3:16"\n' > "$dir/run/road.mac"
  rm -f "$log"
  VELDARO_PANE_VIEWS=$word kavrel_bus_start @road.mac /TABBED
  wait_for "$word" '^Start-up macro ended' 120 >/dev/null || show_failure
  shown=$(wait_for "$word" "^Pane view: Commentary Pane .*\"$word\" at [0-9]*,[0-9]* [0-9]*x[0-9]*;") || show_failure
  main_window || { echo "$word: no main window"; show_failure; }
  read -r x y w h <<<"$(word_place "$shown" "$word")" || { echo "$word: no place in: $shown"; show_failure; }
  # The click puts the caret in the word: on "loved", on its Strong's number. The X server hands
  # the program the keys after the click.
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  windows=$(x_shown_windows)
  xdotool key alt+p
  x_more_windows "$windows" || { echo "$word: Alt+P opened no menu"; fail=1; }
  import -window root "$pictures/commentary_strongs_${word}_menu.png" || fail=1
  xdotool key s
  if [ "$opens" = yes ]; then
    wait_for "$word" '^Pane view: Strongs Enhanced Pane "[^"]*" at NT:25; ' >/dev/null || true
  else
    # The item is disabled: "s" leaves the menu open, Esc closes it (the keys are taken in order).
    # A pane opened would be logged within a tenth of a second of its showing: the log is watched
    # for a second more.
    xdotool key Escape
    x_fewer_windows "$((windows + 1))" || { echo "$word: Esc left the menu open"; fail=1; }
    holds_for "$word" 1 "! grep -aq '^Pane view: Strongs Enhanced Pane' \"\$log\"" || true
  fi
  import -window root "$pictures/commentary_strongs_${word}_after.png" || fail=1
  stop
  ! grep -aq '\[Exception\]' "$log" || { echo "$word: an exception is logged"; fail=1; }
  [ "$fail" = 0 ] || show_failure
done
echo "pictures $pictures/commentary_strongs_*.png"
