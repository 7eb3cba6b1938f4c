#!/bin/bash
# The sample maps in the running kavrel on an X server of the test's own (Xvfb, on a free
# display), over an installation of the test's own with the KJV of the shipped works and the
# sample map work that scripts/make-map-fixtures.sh draws and the build's compiler makes. Driven
# with xdotool; the navigation panel's state is read from its dump (VELDARO_NAVIGATION_DUMP).
# Shows: the Media item lists the map work under Maps with its map; a double click on the map
# opens a maps window, and neither the start nor the opening reports a template command
# as unimplemented. Leaves pictures in the build folder (tests/maps/kavrel_*.png).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
bash "$(dirname "$0")/../../../scripts/make-map-fixtures.sh" "$dir/maps" >/dev/null
kavrel_compile "$dir/maps/HolyLandMaps"
cp "$dir/maps/HolyLandMaps.KDR" "$dir/works/"
kavrel_register "$dir" "$build"

kavrel_x_server "$dir" 1024x768x24

dump=$dir/navigation.txt
fail=0
wait_case_blind=1
source "$(dirname "$0")/kavrel_navigation_dump.sh"
mkdir -p "$build/tests/maps"
picture() {
  import -window root "$build/tests/maps/kavrel_$1.png" || fail=1
}
node() { awk -v c="$1" '$1 == "tree_node" && index($0, c) { print $2, $3, $4, $5; exit }' "$dump"; }
double_click() {
  read -r x y w h <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
}

start_kavrel
log=$dir/root/windows/MESSAGES.LOG
click_in "$(item 6)"
wait_for expanded 6 || true
# The Maps heading holds the work and the work its map: clicked and opened with the keys, the
# work shows in the row below and its map in the next.
[ -n "$(node Maps)" ] || { echo "the Media tree shows no Maps heading: $(line tree)"; picture media; exit 1; }
click_in "$(node Maps)"
sleep 0.3
xdotool key Right Down Right Down
sleep 0.5
case "$(line tree)" in
  "tree|Maps|  Holy Land Sample Maps|"*) ;;
  *) echo "the Media tree is '$(line tree)'"; fail=1 ;;
esac
read -r x y w h <<<"$(node Maps)"
map_row="$((x + 30)) $((y + 2 * h)) $((w - 30)) $h"
picture media
before=$(grep -ac "Document window [0-9]* opened" "$log" || true)
double_click "$map_row"
for _ in $(seq 1 100); do
  [ "$(grep -ac "Document window [0-9]* opened" "$log" || true)" -gt "$before" ] && break
  sleep 0.1
done
[ "$(grep -ac "Document window [0-9]* opened" "$log" || true)" -gt "$before" ] || { echo "no maps window opened"; fail=1; }
sleep 1
picture map_opened
grep -a "Navigation panel: open work" "$log" | tail -1 | grep -q "kind 21" ||
  { echo "the Media item did not open a map: $(grep -a 'Navigation panel' "$log" | tail -1)"; fail=1; }
if grep -a "Unimplemented" "$log" | grep -E "Photo|Maps|Legend|StatusBar"; then
  echo "a template of the maps window reported a command as unimplemented"
  fail=1
fi
exit $fail
