#!/bin/bash
# The hits of a Pathmark list in the running kavrel (tabbed arrangement, focus mode) on an X
# server of the test's own, over an installation with the KJV and Scofield of the shipped works.
# Driven with xdotool; the navigation panel's state is read from its dump
# (VELDARO_NAVIGATION_DUMP). Shows: at John 3:16, Links > Cross-references > Commentary lists
# Scofield; opening Pathmarkers > Commentary closes that branch and lists Scofield under it;
# choosing it searches Scofield's notes that refer to the verse and, with the preference
# "Pathmarker dialog" on (its default), offers the 13 hits in the hit chooser captioned with the
# search's status; clicking the second hit (Exodus 2:2) opens Scofield's note on Exodus 2:2, into
# the tab's right-hand panel, with the hits listed in its window's search pane. Leaves pictures of the chooser and of
# the main window afterwards (tests/pane_output/kavrel_search_hits_*.png).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX
kavrel_register "$dir" "$build"
kavrel_x_server "$dir" 1024x768x24
mkdir -p "$build/tests/pane_output"

dump=$dir/navigation.txt
log=$dir/root/windows/MESSAGES.LOG
fail=0
field() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$dump"; }
line() { grep "^$1|" "$dump" || true; }
link_node() { awk -v c="$1" '$1 == "link_node" && index($0, c) { print $2, $3, $4, $5; exit }' "$dump"; }
click_in() {
  read -r x y w h _ <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
double_click_node() {
  read -r x y w h <<<"$(link_node "$1")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1 mouseup 1 mousedown 1 mouseup 1
}
# Waits at most 20 seconds until the command succeeds.
until_true() {
  for _ in $(seq 1 200); do eval "$1" && return 0; sleep 0.1; done
  echo "waited in vain for: $1"
  fail=1
  return 1
}
in_log() { grep -q "$1" "$log" 2>/dev/null; }

cd "$dir/run"
QT_QPA_PLATFORM=xcb VELDARO_NAVIGATION_DUMP=$dump dbus-run-session -- "$dir/bin/kavrel" >>"$dir/out.txt" 2>&1 &
kavrel_pid=$!
for _ in $(seq 1 1800); do in_log "Loading Preferences" && [ -s "$dump" ] && break; sleep 0.1; done
[ -s "$dump" ] || { echo "kavrel wrote no navigation dump"; cat "$dir/out.txt"; exit 1; }
kavrel_main_window || { echo "kavrel's window was not found"; exit 1; }

# John 3:16 in a tab of its own (Go), then Links with the cross-reference branch.
click_in "$(field focus_control)"
until_true '[ "$(field focus_control | awk "{ print \$5 }")" = 1 ]' || true
xdotool key ctrl+a
xdotool type --delay 40 "John 3:16"
xdotool key Return
until_true '[ "$(field bible_text)" = "John 3:16" ]' || true
until_true '[ "$(field links)" = "1 Links for John 3:16" ]' || true
click_in "$(field xref_button)"
until_true '[ "$(field expanded)" = 7 ]' || true
until_true '[ -n "$(link_node Commentary)" ]' || true
# Cross-references > Commentary opened: Scofield's note is listed under it.
double_click_node Commentary
until_true 'line links_tree | grep -q "^links_tree|Cross-references|>Commentary|.*>Scofield.*|Pathmarkers"' || true
# Pathmarkers > Commentary: Scofield refers to the verse. Opening the Pathmarkers branch closes
# Cross-references and everything under it, so that no node of it is shown (accordion).
double_click_node Pathmarkers
until_true 'line links_tree | grep -q "|Pathmarkers|>Commentary"' || true
double_click_node Commentary
until_true 'line links_tree | grep -q ">Scofield"' || true
case "$(line links_tree)" in
  "links_tree|Cross-references|Pathmarkers|"*">Commentary|"*">Scofield"*) ;;
  *) echo "with Pathmarkers > Commentary open the Links tree is '$(line links_tree)'"; fail=1 ;;
esac
import -window "$window" "$build/tests/pane_output/kavrel_search_hits_links.png" || fail=1
click_in "$(link_node Scofield)"

# The chooser: a window of its own captioned with the status ("N matches in Scofield ...").
chooser=""
for _ in $(seq 1 200); do
  chooser=$(xdotool search --onlyvisible --name "matches in Scofield Reference Notes" 2>/dev/null | head -1 || true)
  [ -n "$chooser" ] && break
  sleep 0.1
done
if [ -z "$chooser" ]; then
  echo "no hit chooser came up"
  fail=1
else
  title=$(xdotool getwindowname "$chooser")
  echo "chooser: $title"
  case "$title" in
    [1-9][0-9]*" matches in Scofield Reference Notes, 1917 Edition for \"John 3:16\""*) ;;
    *) echo "the chooser's caption is '$title'"; fail=1 ;;
  esac
  import -window root "$build/tests/pane_output/kavrel_search_hits_chooser.png" || fail=1
  # The second row: below the header, one and a half rows down.
  eval "$(xdotool getwindowgeometry --shell "$chooser")"
  xdotool mousemove $((X + 40)) $((Y + 24 + 16 + 8)) click 1
  until_true 'in_log "Pathmarker dialog .*: hit 2"' || true
  until_true 'in_log "Cross references: open Scofield kind 9 at [0-9]* (hit 2, command 20007, right panel)"' || true
  # The window in the right-hand panel lists the hits in its search pane.
  until_true 'in_log "Window [0-9]* in the right-hand panel of window"' || true
  until_true 'in_log "search caption \"13 matches in Scofield Reference Notes, 1917 Edition for \"John 3:16\"\" hits: Genesis 22:9; Exodus 2:2;"' || true
  # The note shown is Scofield's on Exodus 2:2 (whose verse number in the Bible is also a key of
  # Scofield's own, its note on Nahum 1:2).
  until_true 'in_log "Commentary Pane caption \"Exodus 2:2\": Scofield"' || true
  if in_log "Commentary Pane caption \"Nahum 1:2\""; then echo "Scofield opened at Nahum 1:2"; fail=1; fi
fi
import -window "$window" "$build/tests/pane_output/kavrel_search_hits_opened.png" || fail=1

if [ "$fail" != 0 ]; then
  cat "$dump"
  grep -a "Cross references\|Pathmarker dialog\|search caption\|search pane" "$log" 2>/dev/null | tail -20 || true
  exit 1
fi
grep -a "Cross references: \(open\|[0-9]* matches\)\|Pathmarker dialog" "$log" || true
echo "pictures in $build/tests/pane_output/kavrel_search_hits_*.png"
