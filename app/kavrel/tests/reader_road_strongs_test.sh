#!/bin/bash
# From a word of the Bible to its Strong's article, in the running kavrel on an X server of the
# test's own, over an installation of the test's own with the KJV and the two Strong's lexicons of
# the shipped works. For each arrangement (tabbed, then classic): a start-up macro opens the KJV at
# John 3:16; the test double-clicks the word "loved" where the Bible pane paints it (the program
# reports the word's place on the screen and what each pane shows: VELDARO_PANE_VIEWS); a
# Strong's pane then shows NT:25, whose article gives the Greek word once, in Greek letters (its
# bytes in the Greek font), without the lexicon module's beta code "A)GAPA/W", and its English
# definition. The message log's caption line of the Strong's pane is the second witness. Leaves
# the screen before and after the double click in tests/reader_road/strongs_ARRANGEMENT_*.png.
set -euo pipefail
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

# Waits until the log holds a line like the pattern (grep's basic regular expression), at most the
# seconds given (20 by default); prints that line.
wait_for() {
  local name=$1 pattern=$2 found
  for _ in $(seq $((${3:-20} * 5))); do
    found=$(grep -a -- "$pattern" "$log" 2>/dev/null | tail -1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  echo "$name: the log has no line like: $pattern" >&2
  fail=1
  return 1
}
show_failure() { grep -a -v '^ *CN_USER' "$log" | cut -c1-400 | tail -40; exit 1; }

# The program on the macro with the arrangement's switch, its id and its bus kept for the end.
start() {
  local arrangement=$1
  printf 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"\n' > "$dir/run/road.mac"
  rm -f "$log" "$dir/kavrel.pid" "$dir/kavrel.bus"
  (cd "$dir/run" && VELDARO_PANE_VIEWS=loved timeout 180 dbus-run-session -- bash -c \
    'echo "$DBUS_SESSION_BUS_ADDRESS" > "$1/kavrel.bus"; "$1/bin/kavrel" @road.mac "$2" & echo $! > "$1/kavrel.pid"; wait $!' \
    sh "$dir" "$arrangement" >"$dir/out.txt" 2>&1) &
  kavrel_pid=$!
}
stop() {
  DBUS_SESSION_BUS_ADDRESS=$(cat "$dir/kavrel.bus" 2>/dev/null) dbus-send --session --type=method_call --print-reply \
    --dest=com.larkmoor.Kavrel /Automation com.larkmoor.Kavrel.Automation.Macro string:HALT >/dev/null 2>&1 ||
    kill "$(cat "$dir/kavrel.pid")" 2>/dev/null || true
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
}

for arrangement in TABBED CLASSIC; do
  name=$(echo "$arrangement" | tr 'A-Z' 'a-z')
  start "/$arrangement"
  wait_for "$name" '^Start-up macro ended' 120 >/dev/null || { stop; show_failure; }
  verse=$(wait_for "$name" '^Pane view: Bible Pane .* at John 3:16; "loved" at [0-9]*,[0-9]* [0-9]*x[0-9]*;') ||
    { stop; show_failure; }
  sleep 0.5
  import -window root "$pictures/strongs_${name}_verse.png" || fail=1
  read -r x y w h <<<"$(echo "$verse" | sed 's/.*"loved" at \([0-9]*\),\([0-9]*\) \([0-9]*\)x\([0-9]*\);.*/\1 \2 \3 \4/')"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
  article=$(wait_for "$name" '^Pane view: Strongs Enhanced Pane "[^"]*" at NT:25; ') || { stop; show_failure; }
  wait_for "$name" '^Strongs Enhanced Pane caption "NT:25": StrongsGreek at NT:25' >/dev/null || true
  sleep 0.5
  import -window root "$pictures/strongs_${name}_article.png" || fail=1
  # The Greek word (ἀγαπάω in the Greek font's bytes) once, no beta code, and the definition.
  greek=$(echo "$article" | grep -o 'a)gapa/w' | wc -l)
  [ "$greek" = 1 ] || { echo "$name: the article shows the Greek word $greek times: $article"; fail=1; }
  case "$article" in
    *'A)GAPA/W'*) echo "$name: the article shows the beta code: $article"; fail=1 ;;
  esac
  case "$article" in
    *'to love (in a social or moral sense)'*) ;;
    *) echo "$name: the article lacks its definition: $article"; fail=1 ;;
  esac
  stop
  ! grep -a -q '\[Exception\]' "$log" || { echo "$name: an exception is logged"; fail=1; }
  [ "$fail" = 0 ] || show_failure
done
echo "pictures $pictures/strongs_*.png"
