#!/bin/bash
# What the Preferences dialog's look-and-feel settings change in the running kavrel, by mouse and
# keys on an X server of the test's own, over an installation of its own with the KJV (the classic
# arrangement). A start-up macro opens John 3:16 (the stage). Then:
#   at the start  the "Pathmarks: " label stands on the local toolbar (tool labels are shown by
#                 default);
#   the dialog    the "Spacing" node of the tree, clicked from the first page, brings its group
#                 into view; there the toolbar size is typed as 200, on the "2.1
#                 compatibility" page "Show tool labels" is clicked off, and the dialog saved: the
#                 main toolbar is at once about twice as tall as before and the label is hidden;
#   the restart   both stay so (the stored "Toolbar magnification" is 200 in preferences_dump).
# Pictures: tests/preferences_apply/apply_{start,spacing,labels,saved,restart}.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX
screens=$build/tests/preferences_apply
mkdir -p "$screens"
printf '%s\n' "@ open @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/open.mac"

# Opens the Preferences dialog and waits (a minute at most) for it.
open_preferences() {
  choose_menu Options "Preferences..."
  for _ in $(seq 1 600); do grep -aq "^button OK_Button " "$dump" && return 0; sleep 0.1; done
  echo "$1: the Preferences dialog did not come"
  fail=1
  return 1
}
# Chooses a node of the dialog's tree by a click, turning the mouse wheel over the tree until it
# shows.
node() {
  local step wheel=5 tree found x y w h
  for step in $(seq 1 40); do
    found=$(grep -a "^tree_item \"$1\" " "$dump" | head -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' || true)
    if [ -n "$found" ]; then
      click "$found"
      wait_shown "tree_item \"$1\"" 'current *' && return 0
      wait_settled
      continue
    fi
    [ "$step" = 20 ] && wheel=4
    tree=$(grep -a '^tree_item ' "$dump" | head -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' || true)
    read -r x y w h <<<"$tree"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$wheel"
    wait_settled
  done
  echo "no node $1 in the tree"
  fail=1
  return 1
}
# Saves the dialog with its OK button and waits until it has gone.
save_preferences() {
  click "$(rect 'button OK_Button')"
  for _ in $(seq 1 600); do grep -aq "^dialog Preferences_Dialog " "$dump" || return 0; sleep 0.1; done
  echo "$1: the Preferences dialog did not go"
  fail=1
}
# The main toolbar's height on the screen.
toolbar_height() { rect 'main_toolbar 0' | awk '{ print $4 }'; }
# Waits (a minute at most) until the main toolbar is at least the height given.
wait_toolbar_at_least() {
  for _ in $(seq 1 600); do [ "$(toolbar_height)" -ge "$1" ] 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

screens_x 1280x900
screens_start "@open.mac" /CLASSIC
wait_shown document_window '1 *"John 3 (KJV)"' || true
wait_shown 'main_toolbar 0' '1 *' || true
wait_settled
before=$(toolbar_height)
picture apply_start
[ "${before:-0}" -gt 0 ] || { echo "start: the main toolbar has no height: $(shown 'main_toolbar 0')"; fail=1; }
wait_shown 'tool_label 0 Pathmarks_Label' '1 * "Pathmarks: "' || true

if open_preferences dialog; then
  wait_settled
  node Spacing
  if wait_shown 'spin Toolbar_Magnification' '100 *'; then
    # The group's node brings the group into the dialog's view, also from another page.
    wait_settled
    read -r dx dy dw dh <<<"$(rect 'dialog Preferences_Dialog')"
    read -r _ sy _ sh <<<"$(rect 'spin Toolbar_Magnification')"
    [ "$sy" -gt "$dy" ] && [ $((sy + sh)) -lt $((dy + dh - 80)) ] ||
      { echo "dialog: the toolbar size box ($(rect 'spin Toolbar_Magnification')) is out of the dialog's view ($dx $dy $dw $dh)"; fail=1; }
    picture apply_spacing
    click "$(rect 'spin Toolbar_Magnification')"
    xdotool key ctrl+a
    xdotool type --delay 50 200
    wait_shown 'spin Toolbar_Magnification' '200 *' || true
  fi
  node "2.1 compatibility"
  if wait_shown 'check Show_Tool_Labels' '1 *'; then
    click "$(rect 'check Show_Tool_Labels')"
    wait_shown 'check Show_Tool_Labels' '0 *' || true
    picture apply_labels
  fi
  save_preferences dialog
fi
# Twice the size, give or take the toolbar's fixed margins.
wait_toolbar_at_least $((before * 3 / 2)) ||
  { echo "saved: the main toolbar is $(toolbar_height) pixels tall, not about twice the $before before"; fail=1; }
wait_shown 'tool_label 0 Pathmarks_Label' '0 *' || true
picture apply_saved
screens_quit

"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" | grep -aqx 'Toolbar magnification = 200' ||
  { echo "restart: the stored toolbar size is not 200: $("$dir/tests/preferences_dump" --store "$dir/VAK.DAT" | grep -a '^Toolbar')"; fail=1; }
screens_start "@open.mac" /CLASSIC
wait_shown 'main_toolbar 0' '1 *' || true
wait_toolbar_at_least $((before * 3 / 2)) ||
  { echo "restart: the main toolbar is $(toolbar_height) pixels tall, not about twice the $before of the first start"; fail=1; }
wait_shown 'tool_label 0 Pathmarks_Label' '0 *' || true
picture apply_restart
screens_quit

if [ "$fail" != 0 ]; then tail -40 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $screens/apply_*.png"
