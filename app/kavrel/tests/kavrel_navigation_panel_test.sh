#!/bin/bash
# The navigation panel in the running kavrel (tabbed arrangement) on an X server of the test's own
# (Xvfb, on a free display), over an installation of the test's own with the KJV and the
# fixed works of the shipped works. Driven with xdotool as a person would; the panel's state is read
# from its dump (VELDARO_NAVIGATION_DUMP). Shows: the items in order; Topics opens by a click on its
# caption; Greek/Hebrew opens from the keyboard (Alt, the down arrow four times, Enter) with the
# focus in the Topics edit, its tree hidden (no installed work belongs there); in a main window
# 300 pixels high the arrow buttons show, and holding the top one moves the menu until its end is
# visible, then disables it. Leaves its picture in the build folder
# (tests/pane_output/kavrel_navigation_panel.png).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"

kavrel_x_server "$dir" 1024x768x24

dump=$dir/navigation.txt
fail=0
source "$(dirname "$0")/kavrel_navigation_dump.sh"
# The main window, given the keyboard focus (no window manager does it here).
start_kavrel
items=$(grep '^items|' "$dump")
[ "$items" = "items|Bibles|Concordance|Topics|Commentary|Greek/Hebrew|Books|Media|Links|Bookmarks|Search" ] ||
  { echo "$items"; fail=1; }
wait_for expanded 0 || true

# The mouse: a click on the Topics caption opens it.
click_in "$(item 2)"
wait_for expanded 2 || true
# The keyboard, with the focus in the Topics edit: Alt, the down arrow four times, Enter.
focus_panel || true
xdotool key alt
xdotool key Down Down Down Down
xdotool key Return
wait_for expanded 4 || true
# The KJV alone holds nothing for the Greek/Hebrew tree: the tree is hidden.
wait_for tree_hidden 1 || true

# A main window 300 pixels high: the arrow buttons show; holding the top one scrolls the menu to
# its end and disables the button.
if true; then
  xdotool windowsize "$window" 800 300
  wait_for arrows 1 || true
  read -r ux uy uw uh _ <<<"$(field up)"
  xdotool mousemove $((ux + uw / 2)) $((uy + uh / 2)) mousedown 1
  read -r ux uy uw uh enabled <<<"$(field up)"
  for _ in $(seq 1 100); do
    read -r _ _ _ _ enabled <<<"$(field up)"
    [ "$enabled" = 0 ] && break
    sleep 0.1
  done
  xdotool mouseup 1
  [ "$enabled" = 0 ] || { echo "the top arrow button was not disabled"; fail=1; }
  end=$(( $(field inner_top) + $(field menu_height) ))
  [ "$end" = "$(field client_height)" ] || { echo "the menu ends at $end, not at the client's $(field client_height)"; fail=1; }
fi

picture=$build/tests/pane_output/kavrel_navigation_panel.png
import -window root "$picture"
[ -s "$picture" ] || { echo "no picture at $picture"; fail=1; }
if [ "$fail" != 0 ]; then cat "$dump"; tail -20 "$dir/root/windows/MESSAGES.LOG"; exit 1; fi
echo "picture $picture"
