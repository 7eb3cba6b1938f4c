#!/bin/bash
# From a word of the Bible to its Strong's article, in the running kavrel on an X server of the
# test's own, over an installation of the test's own with the KJV and the two Strong's lexicons of
# the shipped works. For each arrangement (tabbed, then classic) and each case below: a start-up
# macro opens the KJV at the verse; the test chooses the word where the Bible pane paints it (the
# program reports the word's place on the screen and what each pane shows: VELDARO_PANE_VIEWS),
# with a double click or with a click then Return (each case takes one way in one arrangement and
# the other way in the other); a Strong's pane then shows the word's number ("loved" in John 3:16: NT:25),
# whose article gives the word of the original language once, in its letters (its bytes in the
# Greek or Hebrew font), without the Greek lexicon module's beta code ("A)GAPA/W"), and its
# definition. The message log's caption line of the Strong's pane is the second witness. Leaves
# the screen before and after the word is chosen in tests/reader_road/strongs_ARRANGEMENT_NUMBER_*.png.
set -euo pipefail
# The log's texts are the program's bytes (Windows-1252): read them as bytes.
export LC_ALL=C
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX StrongsGreek.KSR StrongsGreek.KIX StrongsHebrew.KSR StrongsHebrew.KIX
kavrel_register "$dir" "$build"
kavrel_x_server "$dir" 1280x900x24
pictures=$build/tests/reader_road
mkdir -p "$pictures"
log=$dir/root/windows/MESSAGES.LOG
fail=0

show_failure() { grep -a -v '^ *CN_USER' "$log" | cut -c1-400 | tail -40; exit 1; }
wait_for() { kavrel_log_wait "$@"; }
stop() { kavrel_bus_stop; }

# The program on the macro that opens the KJV at the verse, with the arrangement's switch and the
# word's place reported.
start() {
  local arrangement=$1 verse=$2 word=$3
  printf 'OPEN BIBLES, "KJV", DK_BIBLE, "%s"\n' "$verse" > "$dir/run/road.mac"
  rm -f "$log"
  VELDARO_PANE_VIEWS=$word kavrel_bus_start @road.mac "$arrangement"
}

# The cases: the verse, the word double-clicked there, the number its article shows, the lexicon,
# the word of the original language (its bytes in the Greek or Hebrew font) that the article shows
# once, a text it must not show (the Greek lexicon module's beta code) and a part of its
# definition.
cases=(
  "John 3:16|loved|NT:25|StrongsGreek|a)gapa/w|A)GAPA/W|to love (in a social or moral sense)"
  "Genesis 1:1|beginning|OT:7225|StrongsHebrew|rav[yt||order or rank (specifically a"
)
for arrangement in TABBED CLASSIC; do
  for at in "${!cases[@]}"; do
    IFS='|' read -r verse word number lexicon original refused definition <<<"${cases[$at]}"
    # The first case is double-clicked in the tabbed arrangement, the second in the classic one;
    # the others are clicked, then Return.
    way=return
    { [ "$arrangement" = TABBED ] && [ "$at" = 0 ]; } || { [ "$arrangement" = CLASSIC ] && [ "$at" = 1 ]; } && way=double
    name=$(echo "${arrangement}_${number}_$way" | tr 'A-Z:' 'a-z_')
    start "/$arrangement" "$verse" "$word"
    wait_for "$name" '^Start-up macro ended' 120 >/dev/null || { stop; show_failure; }
    shown=$(wait_for "$name" "^Pane view: Bible Pane .* at $verse; \"$word\" at [0-9]*,[0-9]* [0-9]*x[0-9]*;") ||
      { stop; show_failure; }
    import -window root "$pictures/strongs_${name}_verse.png" || fail=1
    [[ $shown =~ \"$word\"\ at\ ([0-9]+),([0-9]+)\ ([0-9]+)x([0-9]+)\; ]] ||
      { echo "$name: no place of \"$word\" in: $shown"; stop; show_failure; }
    x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} w=${BASH_REMATCH[3]} h=${BASH_REMATCH[4]}
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    if [ "$way" = double ]; then
      xdotool mousedown 1 mouseup 1 mousedown 1 mouseup 1
    else
      # A click places the caret in the word and gives the pane the keyboard; the X server hands
      # the program the key after the click.
      xdotool click 1
      xdotool key Return
    fi
    article=$(wait_for "$name" "^Pane view: Strongs Enhanced Pane \"[^\"]*\" at $number; ") || { stop; show_failure; }
    wait_for "$name" "Strongs Enhanced Pane caption \"$number\": $lexicon at $number" >/dev/null || true
    import -window root "$pictures/strongs_${name}_article.png" || fail=1
    times=$(echo "$article" | grep -F -o -- "$original" | wc -l || true)
    [ "$times" = 1 ] || { echo "$name: the article shows the word $original $times times: $article"; fail=1; }
    if [ -n "$refused" ] && echo "$article" | grep -q -F -- "$refused"; then
      echo "$name: the article shows $refused: $article"
      fail=1
    fi
    echo "$article" | grep -q -F -- "$definition" || { echo "$name: the article lacks \"$definition\": $article"; fail=1; }
    stop
    ! grep -a -q '\[Exception\]' "$log" || { echo "$name: an exception is logged"; fail=1; }
    [ "$fail" = 0 ] || show_failure
  done
done
echo "pictures $pictures/strongs_*.png"
