#!/bin/bash
# The sample maps, photos, timeline and hymnal of the installation run.sh makes, reached as a new
# user reaches them: kavrel started as run.sh starts it (the classic arrangement, the start-up
# macro john316.mac) over a copy of that installation, the first start's set-up helper closed with
# its Finish button, then File > Bookshelf > Maps, Photos, Timelines and Hymnals clicked through
# to each sample, a chooser of the work's entries taken with Return: each window shows its sample
# (the screen dump's document window and pane). Pictures: BUILD/tests/screens/samples_*.png.
#   bash kavrel_samples_test.sh BUILD
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_shipped_setup "$1"
screens_x 1024x768
cp "$here/../../../data/kavrel/john316.mac" "$dir/run/"
screens_start @john316.mac /CLASSIC

finish=$(kavrel_log_wait helper 'Setup helper: control finish=Finish at' | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }') || true
[ -n "$finish" ] && click "$finish"
wait_until "the set-up helper closed" '! xdotool search --onlyvisible --name "Setup Helper" >/dev/null 2>&1'

# Submenu of the Bookshelf, its item, whether a chooser of the work's entries comes (a map, photo,
# timeline or song to open), the pane that then shows and its caption.
samples=(
  "Maps|Holy Land Maps...|chooser|Maps Template|Holy Land"
  "Photos|Holy Land Photos...|chooser|Photo Template|Temple Mount"
  "Timelines|Bible Sample Timeline...|chooser|Timeline Template|The United Kingdom, 1050-930 BC"
  "Hymnals|Sample Hymnal...|chooser|Music Pane|Old Hundredth"
)
for row in "${samples[@]}"; do
  IFS='|' read -r submenu item chooser pane caption <<<"$row"
  windows=$(x_shown_windows)
  menu_path File Bookshelf "$submenu" "$item" || continue
  if [ "$chooser" = chooser ]; then
    x_more_windows "$windows" || { echo "$item: no chooser came"; fail=1; continue; }
    xdotool key Return
  fi
  wait_shown "pane \"$pane\"" "\"$caption\" *"
  picture "samples_$submenu"
done

screens_stop
exit $fail
