#!/bin/bash
# The sample maps in the running kavrel on an X server of the test's own (Xvfb, on a free
# display), over an installation of the test's own with the KJV of the shipped works and the
# sample map work that scripts/make-map-fixtures.sh draws and the build's compiler makes. Driven
# with xdotool; the navigation panel's state is read from its dump (VELDARO_NAVIGATION_DUMP).
# Shows: the Media item lists the map work under Maps with its map; a double click on the map
# opens a maps window; a Shift-drag from Jerusalem to Bethlehem on the map shows the distance
# hint beside the cursor; dragging the overview's rectangle scrolls the map; the Maps menu's Next
# Location chosen with the keys while the legend is the pane worked in moves the picture to the
# next place, and a click back into the legend leaves it there;
# Ctrl+F shows the map full-screen, where a drag draws a route and a key returns; Ctrl+L lists the
# places, the one chosen becomes current and the maps that show it are offered, the hit taken
# opening its map with the place current and in sight; and neither the start nor the opening
# reports a template command as
# unimplemented. Leaves pictures in the build folder (tests/maps/kavrel_*.png).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
bash "$(dirname "$0")/../../../scripts/make-map-fixtures.sh" "$dir/maps" >/dev/null
kavrel_compile "$dir/maps/HolyLandMaps"
cp "$dir/maps/HolyLandMaps.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
# Both units: the hint has a line of miles and a line of kilometres.
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Maps\\Metric Units=1" >/dev/null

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
# The panel gives its edit the keys once it is open: the click into the tree comes after that.
wait_until "the Media panel's edit" '[ "$(field focus_control | awk "{ print \$5 }")" = 1 ]' 20 || true
click_in "$(node Maps)"
wait_for tree_current Maps || true
xdotool key Right Down Right Down
media_tree_open() { [[ "$(line tree)" == "tree|Maps|  Holy Land Sample Maps|    Holy Land|    Sinai"* ]]; }
wait_until "the Media tree with the work's maps" media_tree_open 10 || echo "the Media tree is '$(line tree)'"
read -r x y w h <<<"$(node Maps)"
map_row="$((x + 30)) $((y + 2 * h)) $((w - 30)) $h"
picture media
before=$(log_count "Document window [0-9]* opened")
double_click "$map_row"
wait_until "the maps window" '[ "$(log_count "Document window [0-9]* opened")" -gt "$before" ]' 10 ||
  echo "no maps window opened"
grep -a "Navigation panel: open work" "$log" | tail -1 | grep -q "kind 21" ||
  { echo "the Media item did not open a map: $(grep -a 'Navigation panel' "$log" | tail -1)"; fail=1; }
# The main picture's top left corner on the screen: the map's north-west corner is sea, and the
# main picture is the leftmost picture at the top of the window. Waited for until it is drawn and
# stays in place (the window lays itself out once more after its first paint).
screen_pixels() { import -window root -depth 8 txt:- 2>/dev/null; }
map_corner() { screen_pixels | awk -F'[,: ]+' '/#8FB8D8/ && $1 > 220 { print $1, $2; exit }'; }
corner= last=
corner_settled() {
  last=$corner
  corner=$(map_corner || true)
  [ -n "$corner" ] && [ "$corner" = "$last" ]
}
wait_until "the map's corner" corner_settled 30 || true
picture map_opened
read -r map_x map_y <<<"$corner"
[ -n "${map_x:-}" ] || { echo "the map is not on the screen"; exit 1; }
# A pixel of the screen as RRGGBB.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1; }
# Waits until the pixel at x y has the colour (the program draws what it was asked for); says
# under the name what it waited for otherwise.
wait_pixel() { wait_until "$1" "[ \"\$(pixel $2 $3)\" = '$4' ]" "${5:-10}"; }
# For a picture of what the program does not report (a dialog's typed text): waits until the
# screen reads the same twice in a row (ten seconds at most).
wait_screen_still() {
  local now before=""
  for _ in $(seq 50); do
    now=$(import -window root -depth 8 rgb:- 2>/dev/null | cksum)
    [ "$now" = "$before" ] && return 0
    before=$now
    sleep 0.1
  done
}
# The Down key scrolls the main picture 8 pixels a press: 40 presses (after the click that gives
# the picture the keys) bring Jerusalem's dot into sight 320 pixels higher.
read -r _ _ _ jx jy <<<"$(grep '^Jerusalem ' "$dir/maps/places.txt")"
read -r _ _ _ bx by <<<"$(grep '^Bethlehem ' "$dir/maps/places.txt")"
jx=$((map_x + jx)) jy=$((map_y + jy - 320)) bx=$((map_x + bx)) by=$((map_y + by - 320))
xdotool mousemove $((map_x + 100)) $((map_y + 100)) click 1
for _ in $(seq 1 40); do xdotool key Down; done
wait_pixel "Jerusalem scrolled into sight" "$jx" "$jy" "#7A1F1F" || true
# Shift held, a left drag from Jerusalem to Bethlehem: the hint's pale yellow shows just above
# and left of the cursor, two lines high.
xdotool mousemove "$jx" "$jy" keydown shift mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((jx + (bx - jx) * step / 4)) $((jy + (by - jy) * step / 4))
done
wait_pixel "the distance hint beside the cursor" $((bx - 4)) $((by - 4)) "#FFFFE1" || true
wait_pixel "the distance hint's second line" $((bx - 4)) $((by - 30)) "#FFFFE1" || true
picture distance
xdotool mouseup 1 keyup shift
# The overview (its north-west corner is sea too, right of the main picture, 5 times smaller)
# shows the part in sight from 320 / 5 = 64 pixels down. Its rectangle dragged 20 pixels up
# scrolls the main picture to 939 × 44 / 187 = 221: Jericho's dot moves there (Jerusalem's lies
# under the measured line).
read -r overview_x <<<"$(screen_pixels | awk -F'[,: ]+' -v y="$map_y" -v x0=$((map_x + 562)) \
  '/#8FB8D8/ && $2 == y && $1 > x0 { print $1; exit }')"
[ -n "${overview_x:-}" ] || { echo "the overview is not on the screen"; exit 1; }
grab_y=$((map_y + 64 + 10))
xdotool mousemove $((overview_x + 50)) "$grab_y" mousedown 1
for step in 1 2 3 4; do xdotool mousemove $((overview_x + 50)) $((grab_y - 5 * step)); done
xdotool mouseup 1
read -r _ _ _ cx cy <<<"$(grep '^Jericho ' "$dir/maps/places.txt")"
wait_pixel "Jericho where the overview's drag scrolled the map" $((map_x + cx)) $((map_y + cy - 221)) "#7A1F1F" ||
  echo "after the overview's drag Jericho is not where it should be (the pixel is $(pixel $((map_x + cx)) $((map_y + cy - 221))))"
picture overview_dragged
# The legend stands under the overview (187 pixels high). A click in its text makes it the pane
# worked in; the Maps menu opened by its key (Alt+M) and its "Next Location" (N) then make the
# map's next place current: the picture moves to frame it in blue. The legend's place follows the
# picture's, so a second click into the legend leaves the picture where it stands.
frame_at() {
  screen_pixels | awk -F'[,: ]+' -v x0="$map_x" -v x1=$((map_x + 562)) '/#0000FF/ && $1 >= x0 && $1 < x1 { print $1, $2; exit }' || true
}
before_frame=$(frame_at)
legend_x=$((overview_x + 40)) legend_y=$((map_y + 187 + 80))
xdotool mousemove "$legend_x" "$legend_y" click 1
menus=$(x_shown_windows)
xdotool key alt+m
x_more_windows "$menus" || { echo "Alt+M in the legend opened no menu"; fail=1; }
picture legend_maps_menu
xdotool key n
moved_frame=
next_framed() {
  moved_frame=$(frame_at)
  [ -n "$moved_frame" ] && [ "$moved_frame" != "$before_frame" ]
}
wait_until "the next place framed after the Maps menu's Next Location in the legend" next_framed 30 ||
  echo "(the frame was at '${before_frame:-none}', is at '${moved_frame:-none}')"
picture legend_next_location
xdotool mousemove "$legend_x" "$legend_y" click 1
# The frame's corner stays blue: the picture is not moved (one pixel is read at a time, quickly).
read -r frame_x frame_y <<<"${moved_frame:-0 0}"
holds_for "the picture after a second click into the legend" 2 '[ "$(pixel "$frame_x" "$frame_y")" = "#0000FF" ]' || true
# Ctrl+F (the Maps menu's "Display map at maximum size") shows the map on the whole screen: its
# sea in the screen's top left corner. A left drag there draws a maroon route; a key brings the
# window back.
xdotool mousemove $((map_x + 20)) $((map_y + 20)) click 1
xdotool key ctrl+f
if wait_pixel "the full-screen map of Ctrl+F" 3 3 "#8FB8D8"; then
  xdotool mousemove 60 60 mousedown 1
  for step in 1 2 3 4 5; do xdotool mousemove $((60 + 30 * step)) 60; done
  xdotool mouseup 1
  wait_pixel "the route the drag draws" 120 59 "#800000" 5 || true
  picture full_screen_route
  xdotool key space
  wait_until "a key closing the full-screen map" '[ "$(pixel 3 3)" != "#8FB8D8" ]' 10 || true
  picture full_screen_closed
fi
# Ctrl+L (the Maps menu's "Choose Location") lists the map's places; "Beth" typed and Return make
# Bethlehem the current place and offer the maps that show it: in the first map the blue frame
# holds a town's red dot, and Hebron's dot lies where it lies from Bethlehem's.
xdotool mousemove $((map_x + 20)) $((map_y + 20)) click 1
xdotool key ctrl+l
locations=$(x_new_window '^Location list$')
if [ -z "$locations" ]; then
  echo "Ctrl+L showed no location list"
  fail=1
else
  x_take_keys "$locations"
  xdotool type --delay 50 Beth
  wait_screen_still
  picture location_list
  xdotool key Return
  x_window_gone "$locations" || { echo "the location list stayed"; fail=1; }
  # The maps with the place follow as search hits in the Pathmark chooser: the map's hit is taken
  # with the keys and opens the map at Bethlehem.
  x_take_first_hit 'match.* in .*Bethlehem' "picture location_hits" "no maps with Bethlehem were offered" || true
  frame=
  read -r _ _ _ hbx hby <<<"$(grep '^Hebron ' "$dir/maps/places.txt")"
  read -r _ _ _ pbx pby <<<"$(grep '^Bethlehem ' "$dir/maps/places.txt")"
  bethlehem_framed() {
    frame=$(screen_pixels | awk -F'[,: ]+' -v x0="$map_x" -v x1=$((map_x + 290)) \
      '/#0000FF/ && $1 >= x0 && $1 < x1 { print $1, $2; exit }' || true)
    [ -n "$frame" ] || return 1
    local fx fy
    read -r fx fy <<<"$frame"
    [ "$(pixel $((fx + 8)) $((fy + 8)))" = "#7A1F1F" ] &&
      [ "$(pixel $((fx + 8 + hbx - pbx)) $((fy + 8 + hby - pby)))" = "#7A1F1F" ]
  }
  wait_until "Bethlehem current after the location list" bethlehem_framed 20 ||
    echo "(a frame at ${frame:-none})"
  picture location_chosen
  # The hit opens the map in the tab's right-hand panel (beyond the first window's overview) at
  # the place searched for: Bethlehem framed there, its red dot inside the frame.
  hit_frame=
  hit_framed() {
    hit_frame=$(screen_pixels | awk -F'[,: ]+' -v x0=$((map_x + 430)) '/#0000FF/ && $1 >= x0 { print $1, $2; exit }' || true)
    [ -n "$hit_frame" ]
  }
  wait_until "a current place on the map the hit opened" hit_framed 20 || true
  picture location_hit_opened
  if [ -n "$hit_frame" ]; then
    read -r hx hy <<<"$hit_frame"
    [ "$(pixel $((hx + 8)) $((hy + 8)))" = "#7A1F1F" ] ||
      { echo "the map the hit opened frames no town at $hit_frame (inside: $(pixel $((hx + 8)) $((hy + 8))))"; fail=1; }
  fi
fi
if grep -a "Unimplemented" "$log" | grep -E "Photo|Maps|Legend|StatusBar"; then
  echo "a template of the maps window reported a command as unimplemented"
  fail=1
fi
exit $fail
