#!/bin/bash
# Printing a map and a timeline on the installation run.sh makes (kavrel_shipped_run: every shipped
# work with the sample maps and timeline, a new user's preferences), in the running kavrel on an X
# server of the test's own without printers (Qt's printer writes PDF files only, once one is
# named). A start-up macro only opens the window; the print is asked for as a reader asks: File >
# Print... clicked, the main toolbar's Print clicked, Timeline > Print clicked; the print dialog a
# job without printer offers takes the test's file in "Output file" and Return. Shows:
#   1. the map "Holy Land" prints through File > Print... and, with the map clicked, the
#      toolbar's Print: one page that holds the picture (pdfimages lists an image) under the
#      map's name;
#   2. the sample timeline prints through File > Print..., the toolbar's Print and Timeline >
#      Print: one page with the picture each time;
#   3. a double click on Nazareth on the map opens its topic article in the right panel (the
#      place is a topic of the maps' work, not a name the renderer marked with "^" for a
#      location search);
#   kavrel runs on after each.
# Pictures: BUILD/tests/shipped_picture_print/*.png.
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
source "$(dirname "$0")/shipped_print_helpers.sh"
screens_shipped_setup "$1" shipped_picture_print
kavrel_env=()
# The print dialog proposes its files in the home folder: the test's own.
export HOME=$dir/home
mkdir -p "$HOME"
screens_x 1024x768

# The PDF is one page that shows a picture and holds the text given.
expect_picture_pdf() {
  local pdf=$1 what=$2 caption=$3 pages images text
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  [ "$pages" = 1 ] || { echo "$what: the PDF has ${pages:-no} pages, not 1"; fail=1; }
  images=$(pdfimages -list "$pdf" 2>/dev/null | awk 'NR > 2 && $3 == "image"' | wc -l)
  [ "$images" -ge 1 ] || { echo "$what: the PDF shows no picture"; fail=1; }
  text=$(pdftotext "$pdf" - 2>/dev/null | tr '\n' ' ' || true)
  case "$text" in *"$caption"*) ;; *) echo "$what: the PDF lacks \"$caption\": $text"; fail=1 ;; esac
}
# One print asked for by COMMAND (a function of this script), to the PDF named, then checked.
print_with() {
  local how=$1 name=$2 caption=$3 pdf=$dir/$2.pdf
  x_take_keys "$window"
  "$how" "$name" || return 0
  if print_to "$pdf" "$name"; then
    expect_picture_pdf "$pdf" "$name" "$caption"
  else
    # Whatever came instead (the print options) goes, so that the next step starts afresh.
    xdotool key Escape
    wait_settled
  fi
  holds_for "$name" 3 "alive '$name'" || true
}
file_print() { choose_menu File 'Print...'; }
right_panel_open() {
  local width
  read -r _ _ width _ <<<"$(rect right_panel)"
  [ "${width:-0}" -gt 100 ]
}
# The main toolbar's Print button clicked.
toolbar_print() {
  local button
  button=$(grep -a '^main_button [01] main_print 1 ' "$dump" | tail -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')
  [ -n "$button" ] || { echo "$1: the main toolbar shows no Print button"; fail=1; return 1; }
  click "$button"
}
timeline_print() { choose_menu Timeline Print; }

# 1: the map.
if start_on 'OPEN "MAPS", "HLMaps", DK_MAP, "Holy Land"' map 'Maps Template'; then
  picture map_opened
  print_with file_print map_file_print 'Holy Land'
  # The map clicked first (away from its places), as a reader looks at it: its picture's pane is
  # the current one when the toolbar's Print is clicked.
  x_take_keys "$window"
  xdotool mousemove 400 600 click 1
  wait_settled
  print_with toolbar_print map_toolbar_print 'Holy Land'
  # 3: Nazareth's dot (where the map opens on this screen) clicked: the place is current; then
  # double clicked: its topic article opens beside the map in the right panel (closed, the panel
  # is a thin strip at the window's right edge).
  x_take_keys "$window"
  xdotool mousemove 555 326 click 1
  wait_shown 'part Synonym_Label' '1 * " Nazareth"' || true
  xdotool mousemove 555 326 click --repeat 2 --delay 80 1
  wait_until 'Nazareth double clicked: the right panel opens' 'right_panel_open' || true
  picture nazareth_double_clicked
  holds_for 'Nazareth double clicked' 3 "alive 'Nazareth double clicked'" || true
fi

# 2: the timeline.
if start_on 'OPEN "TIMELINES", "BTimeline", DK_TIMELINE, "The United Kingdom, 1050-930 BC"' timeline \
  'Timeline Template'; then
  picture timeline_opened
  print_with file_print timeline_file_print 'Kingdom'
  print_with toolbar_print timeline_toolbar_print 'Kingdom'
  print_with timeline_print timeline_menu_print 'Kingdom'
fi

alive 'at the end' || true
echo "pictures in $screens"
exit $fail
