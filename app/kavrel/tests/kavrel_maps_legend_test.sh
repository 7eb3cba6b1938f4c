#!/bin/bash
# The maps window's legend with a reader's keys and clicks, in the real kavrel (classic
# arrangement) on an X server of the test's own, over an installation of the test's own with the
# KJV and the two sample sets of maps that scripts/make-map-fixtures.sh draws and the build's
# compiler makes (both hold the map "Holy Land"; only the first holds "Sinai").
# Shows: a click in the legend makes it the pane worked in, and its work box on the toolbar names
# the first set and lists both sets; the second set chosen in the box's list (typed and Enter)
# shows its own legend for the same map. Ctrl+N typed in the legend moves the picture's blue frame
# to the next place and Ctrl+S opens the concordance of the place's names; Ctrl+Q then Ctrl+S (the
# legend's own key sequence) opens nothing.
# Pictures: BUILD/tests/maps/legend_*.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
trap screens_end_of_run EXIT
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
bash "$(dirname "$0")/../../../scripts/make-map-fixtures.sh" "$dir/maps" >/dev/null
for work in HolyLandMaps HolyLandMoreMaps; do
  kavrel_compile "$dir/maps/$work"
  cp "$dir/maps/$work.KDR" "$dir/works/"
done
kavrel_register "$dir" "$build"
dump=$dir/screen.txt
nav=$dir/navigation.txt
log=$dir/root/windows/MESSAGES.LOG
screens=$build/tests/maps
mkdir -p "$screens"
fail=0
openbox_pid=""
kavrel_env=()
screens_x 1024x768
printf '%s\n' "@ holyland @" 'OPEN "MAPS", "HLMaps", DK_MAP, "Holy Land"' >"$dir/run/holyland.mac"
screens_start @holyland.mac /CLASSIC
wait_shown 'pane "Maps As Photos Legend"' '"Information" *' || true
wait_settled
picture legend_opened
legend=$(rect 'pane "Maps As Photos Legend"')
[ -n "$legend" ] || { echo "no legend pane on the screen"; grep -a '^pane ' "$dump" || true; exit 1; }
read -r lx ly lw lh <<<"$legend"
# A click in the legend's text: its work box names the first set, enabled (two sets hold the map).
xdotool mousemove $((lx + lw / 2)) $((ly + lh / 2)) click 1
wait_shown work_box '"Holy Land Sample Maps" 1 *' || true
picture legend_work_box
# The box's list: the second set typed and Enter.
click "$(rect work_box)"
wait_present "dialog VLDR_Selection_Box_Dialog" || true
wait_settled
picture legend_work_list
# The dialog's edit has the keys, its text selected: the letters typed replace it.
xdotool type "Holy Land Sample Maps, S"
xdotool key Return
wait_shown "dialog VLDR_Selection_Box_Dialog" none || true
# The legend, clicked again, names the second set in its work box and shows its text.
xdotool mousemove $((lx + lw / 2)) $((ly + lh / 2)) click 1
wait_shown work_box '"Holy Land Sample Maps, Second Set" 1 *' || true
picture legend_second_set

# The blue frame of the current place on the main picture, left of the legend's column.
screen_pixels() { import -window root -depth 8 txt:- 2>/dev/null; }
frame_at() {
  screen_pixels | awk -F'[,: ]+' -v x1="$lx" '/#0000FF/ && $1 < x1 { print $1, $2; exit }' || true
}
pixel() { import -window root -depth 8 -crop "1x1+$1+$2" txt:- 2>/dev/null | awk 'NR == 2 { print $3 }'; }
xdotool mousemove $((lx + lw / 2)) $((ly + lh / 2)) click 1
wait_settled
before_frame=$(frame_at)
xdotool key ctrl+n
moved_frame=
next_framed() {
  moved_frame=$(frame_at)
  [ -n "$moved_frame" ] && [ "$moved_frame" != "$before_frame" ]
}
wait_until "the next place framed after Ctrl+N in the legend" next_framed 30 ||
  { echo "(the frame was at '${before_frame:-none}', is at '${moved_frame:-none}')"; fail=1; }
picture legend_ctrl_n
# Ctrl+Q then Ctrl+S is the legend's own sequence (its caret to the line's start): it stays with the
# legend, and no Concordance window opens; Ctrl+S alone is the window's concordance search.
windows=$(log_count "Document window [0-9]* opened")
xdotool key ctrl+q ctrl+s
holds_for "the windows after Ctrl+Q Ctrl+S in the legend" 2 '[ "$(log_count "Document window [0-9]* opened")" = "$windows" ]' ||
  true
picture legend_sequence
xdotool key ctrl+s
wait_until "a Concordance window after Ctrl+S in the legend" \
  '[ "$(log_count "Document window [0-9]* opened")" -gt "$windows" ]' 30 || true
picture legend_concordance
screens_quit
if [ "$fail" != 0 ]; then
  grep -a '^pane \|^work_box\|^key_box' "$dump" || true
  tail -30 "$log" || true
fi
exit "$fail"
