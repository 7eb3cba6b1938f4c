#!/bin/bash
# The tab row of the tabbed arrangement as a reader meets it, in the real kavrel on an X server of
# the test's own (800x600, without a window manager) over an installation of its own with the KJV, one row of tabs at most ("UI\Main
# Tab Row Max Count" 1, set as the run starts). Tabs are opened by typing references into the navigation panel's Bibles
# edit. Shows: the close-tab button at the row's right end, over no tab; a click on it closes the
# current tab; the tabs beyond the row go behind "More tabs", whose chooser Esc and a click
# elsewhere close; a tab chosen from it lies wholly inside the main window, clear of the
# right-hand panel and of the close-tab button; a bookmark opened from the Bookmarks list opens a
# tab that the navigation panel follows ("Links for Romans 8:28"); a bookmark name wider than the
# list ends in "..." (the list's right edge stays clear of the name's letters). Pictures:
# tests/screens/screens_tab_row.png (three tabs), screens_tab_chooser.png,
# screens_bookmark_list.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX
kavrel_env=("VELDARO_PREFERENCES=UI\\Main Tab Row Max Count=1")

field() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$nav"; }
item() { awk -v n="$1" '$1 == "item" && $2 == n { print $3, $4, $5, $6 }' "$nav"; }
# The Links item's caption (without whether it is enabled).
links_caption() { field links | cut -d' ' -f2-; }
# Whether the first row of the rectangle "x y w h" shows ink (dark pixels) in its left part.
row_inked() {
  local x y w h ink
  read -r x y w h <<<"$1"
  ink=$(import -window root -crop "100x14+$((x + 2))+$((y + 2))" -colorspace gray -format "%[fx:minima]" info: 2>/dev/null || echo 1)
  awk -v ink="$ink" 'BEGIN { exit !(ink < 0.5) }'
}
tab_count() { grep -ac '^tab [0-9]' "$dump" || true; }
current_tab() { grep -a '^tab [0-9]*\* ' "$dump" | tail -1 || true; }
tab_rect() { awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' <<<"$1"; }

# A reference typed into the Bibles edit and Enter: a new tab at it.
open_tab() {
  local before
  before=$(tab_count)
  [ "$(field expanded)" = 0 ] || { click "$(item 0)"; wait_until "Bibles" '[ "$(field expanded)" = 0 ]'; }
  click "$(field focus_control)"
  wait_until "the Bibles edit" '[ "$(field focus_control | awk "{ print \$5 }")" = 1 ]'
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  xdotool key Return
  # The new tab becomes the current one (the log's tab row says so), in the row or, once the row is
  # full, behind "More tabs" (the screen dump then shows no tab of it).
  wait_until "tab $1" "[[ \$(grep -a 'Tab row: ' \"\$log\" | tail -1) == *'; current: \"$1 ('* ]]" || true
  wait_until "tab $1 shown" "grep -aq '\"More tabs\"' \"\$dump\" ||
    { [ \"\$(tab_count)\" -gt $before ] && grep -aq '^tab [0-9]*\\* \"$1' \"\$dump\"; }" || true
}

# Every tab lies inside the main window and clear of the close-tab button and the right-hand
# panel.
tabs_clear() {
  local main close right line
  main=$(rect main)
  close=$(rect close_tab_button)
  right=$(rect right_panel)
  while read -r line; do
    [ -n "$line" ] || continue
    inside "$(tab_rect "$line")" "$main" || { echo "$1: a tab lies outside the main window: $line"; fail=1; }
    if overlap "$(tab_rect "$line")" "$close"; then echo "$1: the close-tab button covers $line"; fail=1; fi
    if overlap "$(tab_rect "$line")" "$right"; then echo "$1: the right-hand panel covers $line"; fail=1; fi
  done <<<"$(grep -a '^tab [0-9]' "$dump" || true)"
}

scenario() {
  local manager=${1:-} suffix="${1:+_$1}" chooser close row_top x y w h
  screens_x 800x600 "$manager"
  screens_start
  for reference in "John 3:16" "Romans 8:28" "Genesis 1:1"; do open_tab "$reference"; done
  [ "$(tab_count)" = 3 ] || { echo "tabs$suffix: $(tab_count) tabs, not 3"; fail=1; }
  wait_shown close_tab_button '1 *' || true
  read -r x row_top w h <<<"$(tab_rect "$(grep -a '^tab 0' "$dump")")"
  picture "screens_tab_row$suffix" "$(rect main | awk -v top="$row_top" '{ print $1, top - 6, $3, 48 }')"
  inside "$(rect close_tab_button)" "$(rect main)" || { echo "tabs$suffix: the close-tab button lies outside"; fail=1; }
  tabs_clear "tabs$suffix"

  # The close-tab button closes the current tab.
  close=$(current_tab)
  click "$(rect close_tab_button)"
  for _ in $(seq 1 100); do [ "$(tab_count)" = 2 ] && break; sleep 0.1; done
  [ "$(tab_count)" = 2 ] || { echo "tabs$suffix: the close-tab button left $(tab_count) tabs"; fail=1; }
  if grep -aqF "${close#* }" "$dump"; then echo "tabs$suffix: the closed tab is still there: $close"; fail=1; fi

  # More tabs than one row holds: the unbound tab and its chooser.
  for reference in "Psalms 23:1" "Isaiah 53:5" "Mark 1:1" "Luke 2:1" "Acts 2:1"; do
    grep -aq '"More tabs"' "$dump" && break
    open_tab "$reference"
  done
  local more
  more=$(grep -a '^tab [0-9]* "More tabs"' "$dump" || true)
  if [ -z "$more" ]; then
    echo "tabs$suffix: no \"More tabs\" after opening more tabs than one row holds"
    fail=1
  else
    click "$(tab_rect "$more")"
    wait_shown tab_chooser '1 *' || true
    picture "screens_tab_chooser$suffix"
    xdotool key Escape
    wait_shown tab_chooser '0 *' || echo "tabs$suffix: Esc left the chooser open"
    click "$(tab_rect "$more")"
    wait_shown tab_chooser '1 *' || true
    # A click in the document window.
    click "$(shown document_window | awk '{ print $2, $3 + 100, $4, 50 }')"
    wait_shown tab_chooser '0 *' || echo "tabs$suffix: a click elsewhere left the chooser open"
    click "$(tab_rect "$more")"
    wait_shown tab_chooser '1 *' || true
    chooser=$(rect tab_chooser)
    read -r x y w h <<<"$chooser"
    local before
    before=$(current_tab)
    xdotool mousemove $((x + w / 2)) $((y + 12)) click 1
    wait_shown tab_chooser '0 *' || true
    wait_until "chosen$suffix" '[ "$(current_tab)" != "$before" ]' || true
    tabs_clear "chosen$suffix"
  fi

  # A bookmark at Romans 8:28 with a long name, then opened from the Bookmarks list while John 3:16
  # is current: the navigation panel follows the new tab.
  open_tab "Romans 8:28"
  click "$(item 8)"
  wait_until "Bookmarks" '[ "$(field expanded)" = 8 ]' || true
  click "$(field add_bookmark_button)"
  local add
  add=$(x_new_window "Add a new bookmark")
  [ -n "$add" ] || { echo "tabs$suffix: the add-bookmark button opened no dialog"; fail=1; }
  [ -z "$add" ] || x_take_keys "$add"
  xdotool key ctrl+a
  xdotool type --delay 20 "Thecreationandthegardenandtheriversofeden"
  xdotool key Return
  for _ in $(seq 1 100); do grep -q "^bookmarks|Thecreation" "$nav" && break; sleep 0.1; done
  open_tab "John 3:16"
  for _ in $(seq 1 100); do [ "$(links_caption)" = "Links for John 3:16" ] && break; sleep 0.1; done
  click "$(item 8)"
  wait_shown bookmark_list '1 *' || true
  local list
  list=$(rect bookmark_list)
  # The list's first row painted: ink in its first hundred columns.
  wait_until "tabs$suffix: the bookmark list's row" "row_inked '$list'" || true
  picture "screens_bookmark_list$suffix" "$list"
  # The first entry's row: its last columns are clear of ink when the name ends in "...".
  read -r x y w h <<<"$list"
  local ink
  ink=$(import -window root -crop "2x14+$((x + w - 2))+$((y + 2))" -colorspace gray -format "%[fx:minima]" info: 2>/dev/null || echo 0)
  awk -v ink="$ink" 'BEGIN { exit !(ink > 0.6) }' || { echo "tabs$suffix: the bookmark's name runs into the list's edge"; fail=1; }
  read -r x y w h <<<"$list"
  xdotool mousemove $((x + 20)) $((y + 8)) click 1
  for _ in $(seq 1 200); do [ "$(links_caption)" = "Links for Romans 8:28" ] && break; sleep 0.1; done
  [ "$(links_caption)" = "Links for Romans 8:28" ] ||
    { echo "tabs$suffix: after the bookmark the panel shows '$(field links)', current tab $(current_tab)"; fail=1; }
  screens_quit
}

scenario

if [ "$fail" != 0 ]; then cat "$dump"; tail -30 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $screens/screens_tab_*.png"
