#!/bin/bash
# The sample timeline in the running kavrel on an X server of the test's own (Xvfb, on a free
# display), over an installation of the test's own with the sample timeline that
# scripts/make-timeline-fixtures.sh draws and the build's compiler makes (three periods, each a
# strip 100 pixels wide). Driven with xdotool; where things stand is read from the program's
# screen dump (VELDARO_SCREEN_PLACES) and its navigation panel's dump (VELDARO_NAVIGATION_DUMP).
# Shows: the Media item's Timelines heading opens the work through the period chooser; with the
# splitter dragged until the strips show 100 pixels, five clicks on the bar's right arrow and one
# in its trough page from 50 to 150 (the second half of strip 1 and the first half of strip 2);
# Ctrl+N steps over the events across strips and the synonym bar follows; Ctrl+L chooses an
# event and centres it, and lists the periods that show it in the window's search pane, where a
# click on the period takes the timeline back there with the event current (also after paging
# away and after another period was chosen); Escape chooses a period that then starts at the left
# edge, the window's tab and the Media tree's period naming the period in sight throughout; Ctrl+C puts
# the picture on the clipboard; a right click shows the context menu; Ctrl+S opens a concordance
# search of the event's names; at 2 Samuel 5:4 of the KJV (which names David) the Bible pane's
# right-click menu, Pathmarks, Timelines... offers the timeline, whose hit, taken in the hit
# chooser, opens it at the first period with David current. Pictures in the build folder
# (tests/timelines/kavrel_*.png).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX
bash "$(dirname "$0")/../../../scripts/make-timeline-fixtures.sh" "$dir/timelines" >/dev/null
kavrel_compile "$dir/timelines/BibleTimeline"
cp "$dir/timelines/BibleTimeline.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
screens_x 1024x768

pictures=$build/tests/timelines
mkdir -p "$pictures"
picture() { import -window root "$pictures/kavrel_$1.png" || fail=1; }
# A part of the timeline window in sight: "X Y W H" and what follows.
part() { shown "part $1" | sed 's/^1 //'; }
wait_part() { wait_shown "part $1" "1 $2"; }
# The dialog shown with the keyboard: the keys typed next go to it.
wait_dialog() { wait_shown "dialog $1" '[0-9]*' && wait_keyboard "$1"; }
wait_no_dialog() {
  for _ in $(seq 1 300); do grep -aq "^dialog $1 " <(tail -c 20000 "$dump") || return 0; sleep 0.1; done
  echo "the $1 stayed"
  fail=1
}
# The navigation panel's item n and tree node of the caption, "X Y W H".
nav_item() { awk -v n="$1" '$1 == "item" && $2 == n { print $3, $4, $5, $6 }' "$nav"; }
nav_node() { awk -v c="$1" '$1 == "tree_node" && index($0, c) { print $2, $3, $4, $5; exit }' "$nav"; }
# A pixel of the screen as RRGGBB.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1; }
# The Media tree's selected node (its radio checked): the period the navigation panel shows.
media_current() { awk '$1 == "tree_current" { sub(/^tree_current /, ""); print }' "$nav" | tail -1; }
# The text of the tab row's current tab.
current_tab() { grep -a '^tab [0-9]*\* ' "$dump" | tail -1 | sed -E 's/^tab [0-9]+\* "([^"]*)".*/\1/'; }
STRIP1='#E0F4D0' STRIP2='#F8E0D8'

screens_start
click "$(nav_item 6)"
for _ in $(seq 1 100); do [ -n "$(nav_node Timelines)" ] && break; sleep 0.1; done
[ -n "$(nav_node Timelines)" ] || { echo "the Media tree shows no Timelines heading"; picture media; exit 1; }
read -r x y w h <<<"$(nav_node Timelines)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
# The heading holds the work and the work its periods: opened with the keys once the tree has the
# keyboard, the first period's row (two below the heading) opened with a double click once shown.
wait_keyboard TVLDR_Main_Form Media_Tree || true
xdotool key Right Down Right
wait_until "the first period in the Media tree" 'grep -aq "^tree|.*|    The United Kingdom" "$nav"' || true
picture media
xdotool mousemove $((x + 50)) $((y + 2 * h + h / 2)) mousedown 1 mouseup 1 mousedown 1 mouseup 1
wait_part Strip_Panel '*' || { picture no_timeline; exit 1; }
wait_part Synonym_Label '* " Saul"'
picture opened
# The window's tab names the period in sight.
wait_match 30 "The United Kingdom, 1050-930 BC (BTimeline)" "the timeline's tab" current_tab || true
wait_match 30 "The United Kingdom, 1050-930 BC" "the Media tree's period at opening" media_current || true

# The splitter dragged right by the strip panel's width less 100.
read -r sx sy sw sh <<<"$(part Splitter)"
read -r px py pw ph <<<"$(part Strip_Panel)"
grab_x=$((sx + sw / 2)) grab_y=$((sy + 20))
# Whether the splitter's left edge stands within two pixels of x.
splitter_at() {
  local at
  read -r at _ <<<"$(part Splitter)"
  [ -n "$at" ] && [ "$at" -ge $(($1 - 2)) ] && [ "$at" -le $(($1 + 2)) ] && echo at || echo "$at"
}
xdotool mousemove "$grab_x" "$grab_y" mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((grab_x + (pw - 100) * step / 4)) "$grab_y"
  wait_match 20 at "the splitter's left edge at step $step" splitter_at $((sx + (pw - 100) * step / 4)) || break
done
xdotool mouseup 1
wait_part Strip_Panel '* 100 *'
wait_part Horizontal_Bar '* 0 200'
read -r px py pw ph <<<"$(part Strip_Panel)"
read -r hx hy hw hh _ <<<"$(part Horizontal_Bar)"
for _ in 1 2 3 4 5; do xdotool mousemove $((hx + hw - 4)) $((hy + hh / 2)) click 1; done
wait_part Horizontal_Bar '* 50 200'
xdotool mousemove $((hx + hw - 30)) $((hy + hh / 2)) click 1
wait_part Horizontal_Bar '* 150 200'
picture paged_right
# The navigation panel's period follows the period paged to.
wait_match 30 "The Divided Kingdom, 930-586 BC" "the Media tree's period after paging right" media_current || true
[ "$(pixel $((px + 10)) $((py + 5)))" = "$STRIP1" ] || { echo "strip 1's second half is not at the left"; fail=1; }
[ "$(pixel $((px + 60)) $((py + 5)))" = "$STRIP2" ] || { echo "strip 2's first half is not at the right"; fail=1; }

# A click between the events of strip 2 gives the timeline the keyboard. Ctrl+N from Saul four
# times stays in strip 0; the fifth goes on to strip 1's Ahab, centred.
xdotool mousemove $((px + 75)) $((py + 45)) click 1
for name in "David, Son of Jesse" "Solomon" "Jerusalem, City of David" "Jeroboam I, Son of Nebat" "Ahab"; do
  xdotool key ctrl+n
  wait_part Synonym_Label "* \" $name\"" || break
done
picture next_location
wait_part Horizontal_Bar '* 75 200'
# Ahab's frame (blue) in the middle of the strips in sight.
[ "$(pixel $((px + 25 + 6)) $((py + 25)))" = "#0000FF" ] || { echo "Ahab is not framed where it should be"; fail=1; }

# Ctrl+L: the location list of the events, "Crucif" typed, Return: the crucifixion centred in strip 2.
xdotool key ctrl+l
wait_dialog Photo_Location_Dlg && {
  picture location_list
  xdotool type --delay 60 "Crucif"
  xdotool key Return
  wait_no_dialog Photo_Location_Dlg
}
wait_part Synonym_Label '* " Crucifixion, Calvary, Golgotha"'
wait_part Horizontal_Bar '* 200 200'
# The periods that show the event are listed in the window's search pane, which takes the top
# third of the window: the timeline moves down.
search_caption() { grep -a 'search caption "TimeLine Period with' "$log" | tail -1 | sed 's/.*search caption //'; }
wait_match 60 '"TimeLine Period with Crucifixion" hits: The Life of Christ*' "the search pane's caption" search_caption
hit_list() { grep -a "search pane shown, Close button at .* and hit list at" "$log" | tail -1 | sed 's/.* hit list at //'; }
wait_match 60 '[0-9]* [0-9]* [0-9]* [0-9]* with rows [0-9]* high' "the search pane's hit list" hit_list
strip_panel_lower() {
  local y
  read -r _ y _ <<<"$(part Strip_Panel)"
  [ "${y:-0}" -gt "$py" ] && echo lower || echo "$y"
}
wait_match 60 lower "the strip panel's top below the search pane" strip_panel_lower
read -r px py pw ph <<<"$(part Strip_Panel)"
read -r hx hy hw hh _ <<<"$(part Horizontal_Bar)"
picture location_chosen
[ "$(pixel $((px + 6)) $((py + 135)))" = "#0000FF" ] || { echo "the crucifixion is not framed"; fail=1; }
# Back to the first period (two pages left), then the listed period clicked: the timeline goes
# there again with the crucifixion current.
for value in 100 0; do
  xdotool mousemove $((hx + 30)) $((hy + hh / 2)) click 1
  wait_part Horizontal_Bar "* $value 200"
done
# The window and its tab follow the period paged to.
wait_match 30 "The United Kingdom, 1050-930 BC (Multi)" "the tab after paging back" current_tab || true
read -r lx ly lw lh _ _ row_height _ <<<"$(hit_list)"
xdotool mousemove $((lx + 20)) $((ly + row_height / 2)) click 1
wait_part Horizontal_Bar '* 200 200'
picture location_hit
[ "$(pixel $((px + 6)) $((py + 135)))" = "#0000FF" ] || { echo "the crucifixion is not framed after its period was clicked"; fail=1; }

# Escape: the period chooser; the second period starts at the left edge.
xdotool key Escape
wait_dialog Map_Dialog && {
  picture period_chooser
  case "$(shown "list Image_List")" in
    *'"Timeline Header"'*) echo "the chooser offers the timeline's header"; fail=1 ;;
    *'"The United Kingdom, 1050-930 BC"'*) ;;
    *) echo "the chooser does not offer the first period: $(shown "list Image_List")"; fail=1 ;;
  esac
  xdotool key Down Return
  wait_no_dialog Map_Dialog
}
wait_part Horizontal_Bar '* 100 200'
# The tab names the period chosen (the window, beside its search pane, shows more than one pane).
wait_match 30 "The Divided Kingdom, 930-586 BC (Multi)" "the tab after the period was chosen" current_tab || true
wait_match 30 "The Divided Kingdom, 930-586 BC" "the Media tree's period after the period was chosen" media_current || true
picture period_chosen
[ "$(pixel $((px + 3)) $((py + 5)))" = "$STRIP1" ] || { echo "the second period does not start at the left"; fail=1; }
# The listed period clicked once more: the timeline goes back to the third period with the
# event searched for current and framed, not the period's first event; then the second period
# is chosen again.
xdotool mousemove $((lx + 20)) $((ly + row_height / 2)) click 1
wait_part Horizontal_Bar '* 200 200'
wait_part Synonym_Label '* " Crucifixion, Calvary, Golgotha"'
wait_match 30 "The Life of Christ, 5 BC-AD 30 (Multi)" "the tab after the period was clicked again" current_tab || true
wait_match 30 "The Life of Christ, 5 BC-AD 30" "the Media tree's period after the hit" media_current || true
picture location_hit_again
[ "$(pixel $((px + 6)) $((py + 135)))" = "#0000FF" ] ||
  { echo "the crucifixion is not framed after its period was clicked past a period chosen"; fail=1; }
xdotool key Escape
wait_dialog Map_Dialog && {
  xdotool key Down Return
  wait_no_dialog Map_Dialog
}
wait_part Horizontal_Bar '* 100 200'

# Ctrl+C: the header and strip 1 side by side on the clipboard.
xdotool mousemove $((px + 50)) $((py + 45)) click 1
xdotool key ctrl+c
copied=$dir/copied.png
for _ in $(seq 1 50); do
  xclip -selection clipboard -t image/png -o >"$copied" 2>/dev/null && [ -s "$copied" ] && break
  sleep 0.1
done
if [ -s "$copied" ]; then
  cp "$copied" "$pictures/kavrel_copied.png"
  [ "$(identify -format '%wx%h' "$copied")" = "180x160" ] || { echo "the copy is $(identify -format '%wx%h' "$copied")"; fail=1; }
else
  echo "Ctrl+C put no picture on the clipboard"
  fail=1
fi
# A right click on the timeline: its context menu with the window's commands; Escape closes it.
xdotool mousemove $((px + 50)) $((py + 45)) click 3
wait_shown 'menu_item "Next Location"' '[0-9]*' && picture context_menu
xdotool key Escape
# Ctrl+S: a concordance search of the current event's names (Ahab, the second period's first).
wait_part Synonym_Label '* " Ahab"'
xdotool key ctrl+s
wait_shown 'pane "Search Results Pane"' '"*matches in KJV for*Ahab*' && picture concordance
# A Pathmark hit on a timeline entry: the KJV at 2 Samuel 5:4 ("David was thirty years old ..."),
# a click in the verse, then the pane's right-click menu, Pathmarks, Timelines...: the timeline is
# offered for the verse; chosen, its hit is offered in the hit chooser, and the hit taken opens
# the timeline at the first period with David current.
nav_field() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$nav"; }
# The open menus' item whose line starts with the caption, "X Y W H".
menu_item_at() { grep -a "^menu_item \"$1" "$dump" | tail -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }'; }
wait_item() {
  local at=
  for _ in $(seq 1 100); do
    at=$(menu_item_at "$1")
    [ -n "$at" ] && break
    sleep 0.1
  done
  # Run in a command substitution: a missing item is said here and fails the step that needs it.
  [ -n "$at" ] || echo "no menu item $1" >&2
  echo "$at"
}
click "$(nav_item 0)"
wait_match 30 '[0-9]* [0-9]* [0-9]* [0-9]* *' "the Bibles' reference box" nav_field focus_control || true
click "$(nav_field focus_control)"
xdotool key ctrl+a
xdotool type --delay 40 "2 Samuel 5:4"
xdotool key Return
wait_match 30 "2 Samuel 5:4" "the Bibles' reference" nav_field bible_text || true
wait_shown 'pane "Bible Pane"' '"*" [0-9]* [0-9]* [0-9]* [0-9]*' || true
read -r bx by bw bh <<<"$(rect 'pane "Bible Pane"')"
# The first line of the pane is verse 4.
xdotool mousemove $((bx + bw / 3)) $((by + 10)) click 1
wait_match 30 "[01] Links for 2 Samuel 5:4" "the Links item at the verse" nav_field links || true
xdotool mousemove $((bx + bw / 3)) $((by + 10)) click 3
click "$(wait_item 'Pathmarks"')"
# The timelines' item turns on once the verse's events are found.
timelines=$(wait_item 'Timelines..." [0-9]')
picture pathmark_menu
if [ -z "$timelines" ]; then
  echo "the pane's Pathmarks menu offers no timelines for 2 Samuel 5:4: $(grep -a '^menu_item "Timelines' "$dump" | tail -1)"
  fail=1
else
  click "$timelines"
  click "$(wait_item 'Bible Sample Timeline"')"
  if x_take_first_hit 'match.* in Bible Sample Timeline' "picture pathmark_hits" "no hit of the timeline was offered"; then
    # The timeline opens in the tab's right-hand panel (focus mode) at the first period, which the
    # Media tree marks, with David framed: the topmost blue frame right of the Bible pane is as
    # wide as David's event (46 pixels; Saul's beside it is 41) and lies on the first period.
    wait_match 30 "The United Kingdom, 1050-930 BC" "the Media tree's period of the Pathmark hit" media_current || true
    # The Bible pane's place is read at each look: the right-hand panel may open after the hit
    # was taken, narrowing the pane.
    blue_frame() {
      read -r bx by bw bh <<<"$(rect 'pane "Bible Pane"')"
      import -window root -crop "$((1024 - bx - bw))x$((768 - by))+$((bx + bw))+$by" -depth 8 txt:- 2>/dev/null |
        awk -F'[,: ]+' -v x0=$((bx + bw)) -v y0="$by" '/#0000FF/ {
          if (row == "") { row = $2; first = $1 }
          if ($2 == row) { if ($1 == first + width) width++ } else exit
        } END { if (row != "") print first + x0, row + y0, width }'
    }
    frame=
    david_framed() {
      frame=$(blue_frame)
      local fx fy fw
      read -r fx fy fw <<<"$frame"
      [ -n "$fw" ] && [ "$fw" -ge 44 ] && [ "$fw" -le 48 ] && [ "$(pixel $((fx + 5)) $((fy + 4)))" = "#D8E8F8" ]
    }
    wait_until "David framed on the first period" david_framed 30 || echo "(the frame: ${frame:-none})"
    picture pathmark_hit
  fi
fi
if grep -a "Unimplemented" "$log" | grep -E "Timeline"; then
  echo "a template of the timeline window reported a command as unimplemented"
  fail=1
fi
exit $fail
