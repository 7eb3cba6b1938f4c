#!/bin/bash
# The navigation panel follows the pane the reader moves, in the running kavrel (tabbed
# arrangement) on an X server of the test's own, over an installation of its own with the KJV. A
# start-up macro opens John 3:16; then a click into the verse (where the pane paints "loved":
# VELDARO_PANE_VIEWS) and Down three times move the caret to a later verse: the tab's caption and
# the Bibles edit of the panel (its dump, VELDARO_NAVIGATION_DUMP) and its Links item both name
# that verse. Picture: tests/screens/navigation_follow.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
kavrel_x_server "$dir" 1280x900x24
pictures=$build/tests/screens
mkdir -p "$pictures"
dump=$dir/navigation.txt
log=$dir/root/windows/MESSAGES.LOG
fail=0
source "$(dirname "$0")/kavrel_navigation_dump.sh"
printf '%s\n' "@ follow @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/follow.mac"

(cd "$dir/run" && QT_QPA_PLATFORM=xcb VELDARO_NAVIGATION_DUMP=$dump VELDARO_PANE_VIEWS=loved exec dbus-run-session -- \
  "$dir/bin/kavrel" @follow.mac >>"$dir/out.txt" 2>&1) &
kavrel_pid=$!
kavrel_main_window || { echo "kavrel's window was not found"; cat "$dir/out.txt"; exit 1; }
wait_for bible_text "John 3:16" || exit 1
# The current tab's caption, once the log names one like the pattern (up to a minute).
tab_caption() {
  local caption=""
  for _ in $(seq 600); do
    caption=$(grep -a "Tab row: " "$log" 2>/dev/null | tail -1 | sed 's/.*current: //')
    [[ $caption =~ $1 ]] && break
    sleep 0.1
  done
  echo "$caption"
}
place=""
for _ in $(seq 600); do
  place=$(grep -a '^Pane view: Bible Pane .* at John 3:16; "loved" at ' "$log" 2>/dev/null | tail -1 || true)
  [ -n "$place" ] && break
  sleep 0.1
done
[[ $place =~ \"loved\"\ at\ ([0-9]+),([0-9]+)\ ([0-9]+)x([0-9]+) ]] || { echo "no place of \"loved\": $place"; exit 1; }
xdotool mousemove $((BASH_REMATCH[1] + BASH_REMATCH[3] / 2)) $((BASH_REMATCH[2] + BASH_REMATCH[4] / 2)) click 1
for _ in 1 2 3; do xdotool key Down; done
caption=$(tab_caption '^"John 3:(1[7-9]|2[0-9]) \(KJV\)"$')
# The three keys may still be arriving when the tab first leaves 3:16: the verse is the one the
# tab holds for a second.
for _ in $(seq 20); do
  sleep 1
  now=$(grep -a "Tab row: " "$log" | tail -1 | sed 's/.*current: //')
  [ "$now" = "$caption" ] && break
  caption=$now
done
[[ $caption =~ ^\"(John\ 3:[0-9]+)\ \(KJV\)\"$ ]] && [ "${BASH_REMATCH[1]}" != "John 3:16" ] ||
  { echo "Down three times left the tab at $caption"; exit 1; }
verse=${BASH_REMATCH[1]}
wait_for bible_text "$verse" || true
import -window root "$pictures/navigation_follow.png" || fail=1
wait_for links "0 Links for $verse" || true
! grep -aq "\[Exception\]" "$log" || { echo "the message log holds an exception"; fail=1; }
[ "$fail" = 0 ] || { cat "$dump"; exit 1; }
echo "picture $pictures/navigation_follow.png"
