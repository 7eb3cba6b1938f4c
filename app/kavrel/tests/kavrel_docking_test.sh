#!/bin/bash
# Docking by command and the preferences the main window takes over, in the real kavrel over an
# installation of the test's own (the KJV), on Qt's offscreen platform; each run is driven by a
# start-up macro and read back from the message log, with a picture of the main window after it
# (tests/pane_output/kavrel_docking_*.png):
#   commands     the main toolbar docked on the left edge (178), the status bar on the top (165),
#                local toolbar 0 on the right (210), each seen there by its place in the window;
#   preferences  the Preferences dialog (answered by the test hook) saved with the main toolbar at
#                the bottom, the status bar at the top and horizontal tiling: the main window takes
#                pages 2 and 3 over, and Tile then puts three windows one above the other;
#   last_window  one window open: the windows-changed command (5) shows local toolbar 0 as its
#                preference says, and 207 docks it at the bottom; Close All then leaves no window,
#                and 5 hides every local toolbar again (the picture shows the window without it).
# The macro runs 5 itself after a window opened or closed: the idle pass that runs it in use
# does not come between the lines of one macro.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
# The status bar shown, as the runs below dock it and click it.
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Status bar\\Enabled=1" >/dev/null
log=$dir/root/windows/MESSAGES.LOG
fail=0

# One run: the run's name, then its macro's lines (kavrel_macro_run); its picture must be taken.
run() {
  local picture=$build/tests/pane_output/kavrel_docking_$1.png
  kavrel_macro_run "$picture" "$@"
  kavrel_expect_picture "$picture"
}
# The place logged for a docked widget: "X Y W H WW WH" of the first line matching the pattern.
place() {
  grep -a -o -E -- "$1 at [0-9]+,[0-9]+ [0-9]+x[0-9]+ in [0-9]+x[0-9]+" "$log" | head -1 |
    sed -E 's/.* at ([0-9]+),([0-9]+) ([0-9]+)x([0-9]+) in ([0-9]+)x([0-9]+)/\1 \2 \3 \4 \5 \6/'
}

run commands 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' "EXECUTE /MAIN SCRIPT_WINDOWS" \
  "EXECUTE /MAIN SCRIPT_ALIGN_MAIN_TOOL_BAR_LEFT" \
  "EXECUTE /MAIN SCRIPT_ALIGN_STATUS_BAR_TOP" "EXECUTE /MAIN SCRIPT_ALIGN_LOCAL_TOOL_BAR_RIGHT"
# The main toolbar stands on the left edge, higher than wide; the status bar lies across the top;
# local toolbar 0 stands against the right edge.
read -r x y w h ww wh <<<"$(place 'Global command 178: Main_Toolbar_0 on edge 3')" || true
[ "${x:-1}" = 0 ] && [ "${h:-0}" -gt "${w:-0}" ] || { echo "commands: the main toolbar is not on the left edge ($x $y $w $h)"; fail=1; }
read -r x y w h ww wh <<<"$(place 'Global command 165: the status bar on edge 1')" || true
[ "${x:-1}" = 0 ] && [ "${y:-1}" = 0 ] && [ "${w:-0}" = "${ww:-1}" ] || { echo "commands: the status bar is not across the top ($x $y $w $h)"; fail=1; }
read -r x y w h ww wh <<<"$(place 'Global command 210: Local_Toolbar_0 on edge 4')" || true
[ -n "${x:-}" ] && [ $((x + w)) = "$ww" ] && [ "$h" -gt "$w" ] || { echo "commands: local toolbar 0 is not on the right edge ($x $y $w $h in $ww)"; fail=1; }
! grep -qE "Specials (164|165|17[6-9]|20[7-9]|210) .*nothing in this run carries it out" "$log" ||
  { echo "commands: a docking command was not carried out"; fail=1; }

# Before the Preferences run: a saved preferences store fixes the next runs' arrangement.
run last_window 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' "EXECUTE /MAIN SCRIPT_WINDOWS" \
  "EXECUTE /MAIN SCRIPT_ALIGN_LOCAL_TOOL_BAR_BOTTOM" "EXECUTE /MAIN SCRIPT_CLOSE_ALL" "EXECUTE /MAIN SCRIPT_WINDOWS"
expect last_window "Global command 5: 1 windows; arrange (161) off; menus shown: Window; not kept maximised"
expect last_window "local toolbars shown: Local_Toolbar_0"
# Local toolbar 0 at the bottom, across the window's width, while the window is open.
read -r x y w h ww wh <<<"$(place 'Global command 207: Local_Toolbar_0 on edge 2')" || true
[ "${x:-1}" = 0 ] && [ "${w:-0}" = "${ww:-1}" ] && [ "${h:-0}" -gt 0 ] && [ "$h" -lt "$w" ] ||
  { echo "last_window: local toolbar 0 is not across the bottom ($x $y $w $h in $ww)"; fail=1; }
expect last_window "Global command 172: closing 1 windows"
# The last word on the window after the last one closed: the window commands off, every local
# toolbar hidden, the classic arrangement's groups shown.
last=$(grep -a "Global command 5: " "$log" | tail -1)
case "$last" in
  *"Global command 5: 0 windows"*"window commands off"*"hidden: Local_Toolbar_0"*"Popup and Search groups shown"*) ;;
  *) echo "last_window: the local toolbars were not hidden after the last window: $last"; fail=1 ;;
esac

VELDARO_PREFERENCES_DIALOG="Main_Toolbar_Bottom=1;Status_Bar_Top=1;Horizontal_Tiling=1" run preferences \
  'OPEN BIBLES, "KJV", DK_BIBLE, "Genesis 1:1"' 'OPEN BIBLES, "KJV", DK_BIBLE, "Exodus 1:1"' \
  'OPEN BIBLES, "KJV", DK_BIBLE, "Ruth 1:1"' "EXECUTE /MAIN SCRIPT_OPEN_PREFERENCES" "EXECUTE /MAIN SCRIPT_TILE"
expect preferences "Preferences dialog: set Main_Toolbar_Bottom=1 (was off)"
expect preferences "Preferences dialog: set Status_Bar_Top=1 (was off)"
expect preferences "Global command 15: page 2 applied: Main_Toolbar_0 on edge 2"
expect preferences "tiling one above the other"
expect preferences "Global command 15: page 3 applied"
expect preferences "the status bar on edge 1"
expect preferences "Global command 160: 3 windows arranged"


if [ "$fail" != 0 ]; then
  echo "---- last"; grep -a -v 'CN_USER' "$log" | grep -a "Global command\|Preferences" | tail -40
  exit 1
fi
