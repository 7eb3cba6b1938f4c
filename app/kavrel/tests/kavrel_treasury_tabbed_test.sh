#!/bin/bash
# The fixture treasury "Reading Treasury" (fixtures/make_reading_works.sh) filed by its install
# information among the Bibles, opened in the real kavrel in the tabbed arrangement as a reader
# opens it, by clicks in the navigation panel (reading_panes_run.sh): the Bibles sub-panel lists it
# once, below the Bibles' separating line; "John 3:16" typed, the treasury chosen and Go open the
# treasury window at that verse, its phrases listed, its verse pane at the verse; a phrase picked
# lists its references; a double click on a reference opens it in a Bible. Nothing is logged as an
# unknown category, an invalid reference work or an unimplemented script. Pictures:
# BUILD/tests/panes/treasury_tabbed_*.png.
set -euo pipefail
treasury_category=BIBLE
source "$(dirname "$0")/reading_panes_run.sh"
reading_setup "$1"

# The navigation panel's dump ($nav): a field's value, its rectangle, the rectangle of the panel's
# item of the caption and of the Bibles list's work of the caption.
nav_field() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$nav"; }
nav_rect() { nav_field "$1" | awk '{ print $1, $2, $3, $4 }'; }
nav_index() { grep -a '^items|' "$nav" | tr '|' '\n' | awk -v c="$1" 'index($0, c) == 1 { print NR - 2; exit }'; }
nav_item() { awk -v n="$(nav_index "$1")" '$1 == "item" && $2 == n { print $3, $4, $5, $6 }' "$nav"; }
nav_radio() {
  awk -v c="$1" '$1 == "work_radio" {
    caption = $0
    for (i = 1; i <= 5; i++) sub(/^[^ ]* ?/, "", caption)
    if (caption == c) { print $2, $3, $4, $5; exit }
  }' "$nav"
}
# Whether the message log has a line like the pattern.
logged() { grep -aq -- "$1" "$log"; }

reading_start treasury_tabbed 'OPEN BIBLES, "KJV", DK_BIBLE, "John 1:1"'
wait_present 'pane "Bible Pane"' || true
wait_until "the start-up macro's end" '[ "$(log_count "^Start-up macro ended")" -ge 1 ]' 120 || true

# The Bibles sub-panel: the KJV, then below the separating line the treasury, listed once.
[ "$(nav_field expanded)" = "$(nav_index Bibles)" ] || click "$(nav_item Bibles)"
wait_until "the Bibles sub-panel" '[ "$(nav_field expanded)" = "$(nav_index Bibles)" ]' || true
wait_until "the treasury in the Bibles list" '[ -n "$(nav_radio "Reading Treasury")" ]' || true
works=$(grep -a '^work_list|' "$nav" || true)
[ "$works" = "work_list|King James Version|Reading Treasury" ] || { echo "the Bibles list is '$works'"; fail=1; }

# "John 3:16" typed, the treasury chosen, Go: the treasury window at the verse in a tab of its own.
# The edit is clicked until it has the keyboard: when the click found the main window without the
# keyboard, the window is given it again (as the X server does on a click under a window manager)
# and the edit clicked once more.
edit_has_keys() { [ "$(nav_field focus_control | awk '{ print $5 }')" = 1 ]; }
for _ in 1 2 3; do
  click "$(nav_rect focus_control)"
  for _ in $(seq 100); do edit_has_keys && break 2; sleep 0.1; done
  x_take_keys "$window"
done
edit_has_keys || { echo "the Bibles edit did not take the keyboard: $(nav_field focus_control)"; fail=1; }
xdotool key ctrl+a
xdotool type --delay 40 "John 3:16"
wait_until "the typed verse" '[ "$(nav_field focus_text)" = "John 3:16" ]' || true
click "$(nav_radio "Reading Treasury")"
wait_until "the chosen treasury" '[[ "$(grep -a "^work_marks|" "$nav" | cut -d"|" -f3)" == *x* ]]' || true
click "$(nav_rect go_button)"
wait_pane "Phrase Pane" "John 3:16 phrases" || true
wait_pane "RefList Pane" "For God so loved*" || true
wait_until "the treasury's tab" 'logged "^Tab row: .*current: \"Reading Treasury\""' || true
wait_dump 'pane_list_item List "For God so loved' || { echo "the phrases of John 3:16 are not listed"; fail=1; }
wait_until "the verse pane at John 3:16" 'logged "Bible Pane caption \"(KJV)\": KJV at John 3:16"' || true
picture treasury_tabbed_opened

# A phrase picked lists its references.
click "$(pane_item "list_item List" "gave his only")"
wait_pane "RefList Pane" "gave his only*" || true
wait_dump 'pane_list_item List " John 1:14"' || { echo "the second phrase's references are not listed"; fail=1; }
picture treasury_tabbed_phrase

# A double click on a reference opens it in a Bible.
read -r x y w h <<<"$(pane_item "list_item List" " John 1:18")"
# The two presses in one go: no pause between them for a busy machine to stretch past the
# double-click interval.
xdotool mousemove $((x + w / 2)) $((y + h / 2)) mousedown 1 mouseup 1 mousedown 1 mouseup 1
wait_until "a Bible at the double-clicked reference" 'logged "Bible Pane caption \"(KJV)\": KJV at John 1:18"' || true
picture treasury_tabbed_reference

for bad in "Unknown category" "Invalid reference work" "Unimplemented"; do
  ! grep -aq "$bad" "$log" || { echo "the log has: $(grep -a "$bad" "$log" | head -3)"; fail=1; }
done
reading_end
