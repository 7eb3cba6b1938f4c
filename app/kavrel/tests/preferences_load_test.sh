#!/bin/bash
# The preferences stored before kavrel starts take effect as it starts, and are carried out again
# once the reader has saved the Preferences dialog, in the real kavrel on an X server of the test's
# own over an installation of its own with the KJV (the classic arrangement). Stored: the compact
# abbreviation style (3), ZereRuzod on, captions from the left, the main toolbar off. A start-up
# macro opens John 3:16 (the stage). Then:
#   at the start  the window's caption names the chapter in the compact style ("Jn 3 (KJV)"); the Options
#                 menu shows ZereRuzod checked and the Edit menu Confirm Multiple Clear checked (its
#                 default); the main toolbar is hidden; the log says the preferences were applied
#                 with the captions from the left and every pane reloaded;
#   the dialog    Options, Preferences...: the hint delay typed (1.5 seconds), the Abbreviations
#                 node clicked and the Full style chosen in its list, Save clicked: after
#                 "Preferences saved" the log says the preferences were applied again, the program
#                 holds the hint pause of 1500 ms at once, and the menus' check marks are as before;
#   the restart   the stored options hold the hint delay (preferences_dump), the program holds its
#                 pause again, and the new Bible window's caption names the chapter in full
#                 ("John 3 (KJV)").
#   an old file   started for the user "joe" whose older settings file (PATH/joe/joe.dat) holds a
#                 hint delay of 2.5 seconds: the program holds a pause of 2500 ms from the start
#                 with no dialog shown; the file changed to 3.5 and the program started again for
#                 joe: the pause stays 2500 ms (the file is taken over once).
# Pictures: tests/preferences_load/preferences_{start,options_menu,edit_menu,dialog,
# dialog_abbreviations,saved,restart,old_file}.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
source "$here/preferences_helpers.sh"
screens_setup "$1" KJV.KSR KJV.KIX
screens=$build/tests/preferences_load
mkdir -p "$screens"
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set-integer "Bible Abbreviation Style=3" --set "ZereRuzod=1" \
  --set "Center captions=0" --set "Toolbars\\Main Toolbar0\\Enable=0" >/dev/null
printf '%s\n' "@ open @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/open.mac"

# Opens a menu of the menu bar and waits (a minute at most) until its items are in the dump.
open_menu() {
  local bar
  bar=$(grep -a "^menu \"$1\" " "$dump" | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' || true)
  [ -n "$bar" ] || { echo "no menu $1"; fail=1; return 1; }
  click "$bar"
  for _ in $(seq 1 600); do grep -aq "^menu_item " "$dump" && return 0; sleep 0.1; done
  echo "the menu $1 did not open"
  fail=1
  return 1
}
# Closes the open menu and waits until its items have left the dump.
close_menu() {
  xdotool key Escape
  for _ in $(seq 1 600); do grep -aq "^menu_item " "$dump" || return 0; sleep 0.1; done
  echo "the menu did not close"
  fail=1
}
# The open menu's item is (or is not, with "unchecked") shown with its check mark.
expect_item() {
  local line
  line=$(grep -a "^menu_item \"$1\" " "$dump" || true)
  case "$2:$line" in
    checked:*'" checked '*) ;;
    unchecked:*'" checked '*) echo "$3: $1 is checked"; fail=1 ;;
    unchecked:?*) ;;
    *) echo "$3: $1 is not shown checked: '$line'"; fail=1 ;;
  esac
}
# The log's lines that say the preferences were applied.
applied() { grep -ac "Preferences applied: captions" "$log" 2>/dev/null || true; }

menus() {
  open_menu Options && {
    expect_item ZereRuzod checked "$1"
    picture "preferences_${1}_options_menu"
    close_menu
  }
  open_menu Edit && {
    expect_item "Confirm Multiple Clear" checked "$1"
    close_menu
  }
}

screens_x 1280x900
screens_start "@open.mac" /CLASSIC
wait_shown document_window '1 *"Jn 3 (KJV)"' || true
picture preferences_start
menus start
case "$(shown 'main_toolbar 0')" in
  "1 "*) echo "start: the main toolbar is shown though it is stored off"; fail=1 ;;
esac
grep -aq "Preferences applied: captions from the left, default alignment [0-9], every pane reloaded" "$log" ||
  { echo "start: the log does not say the preferences were applied"; fail=1; }
before=$(applied)

if preferences_open dialog; then
  picture preferences_dialog
  preferences_type_delay 1.5 || echo "the hint delay typed does not show"
  if preferences_node Abbreviations; then
    if wait_present 'list_item Default_Abbreviation_List_Box "Full"'; then
      click "$(rect 'list_item Default_Abbreviation_List_Box "Full"')"
      wait_shown 'list_item Default_Abbreviation_List_Box "Full"' 'current *' || true
      picture preferences_dialog_abbreviations
    fi
  fi
  preferences_close OK_Button dialog || true
fi
for _ in $(seq 1 600); do [ "$(applied)" -gt "${before:-0}" ] && break; sleep 0.1; done
saved=$( (grep -an "Preferences saved" "$log" || true) | tail -1 | cut -d: -f1)
again=$( (grep -an "Preferences applied: captions" "$log" || true) | tail -1 | cut -d: -f1)
[ -n "$saved" ] && [ -n "$again" ] && [ "$again" -gt "$saved" ] ||
  { echo "dialog: the preferences were not applied after the dialog was saved (saved at line ${saved:-none}, applied at ${again:-none})"; fail=1; }
[ "$(shown hint_pause)" = 1500 ] || { echo "dialog: the hint pause is $(shown hint_pause) ms after the save, not 1500"; fail=1; }
picture preferences_saved
menus saved
screens_quit

"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" | grep -aqx 'Hints\\Delay = 1.5' ||
  { echo "restart: the stored hint delay is not 1.5: $("$dir/tests/preferences_dump" --store "$dir/VAK.DAT" | grep -a '^Hints')"; fail=1; }
screens_start "@open.mac" /CLASSIC
wait_shown document_window '1 *"John 3 (KJV)"' || echo "restart: the new Bible window's caption is not in the full style"
wait_shown hint_pause 1500 || echo "restart: the hint pause is not 1500 ms"
picture preferences_restart
screens_quit

# A named user's older settings file: its hint delay of 2.5 seconds is in force from the start,
# with no dialog shown; the file changed to 3.5 afterwards is not read again at the next start.
# joe's own folder of the installation, where the engine keeps his cache, and his old folder.
old=$dir/old
mkdir -p "$old/joe" "$dir/root/c/joe"
printf 'Basic Preferences Dialog\\Hints\\Hint Delay=2.5\r\n' >"$old/joe/joe.dat"
screens_start "@open.mac" /CLASSIC /USERNAME=joe "/PATH=\"$old\""
wait_shown hint_pause 2500 || echo "old file: joe's hint pause is not the 2500 ms of his old file"
grep -aq "Preferences taken over from .*joe.dat" "$log" ||
  { echo "old file: the log does not say joe's old file was taken over"; fail=1; }
if grep -aq "^dialog Preferences_Dialog " "$dump"; then echo "old file: the Preferences dialog is shown"; fail=1; fi
picture preferences_old_file
screens_quit
printf 'Basic Preferences Dialog\\Hints\\Hint Delay=3.5\r\n' >"$old/joe/joe.dat"
screens_start "@open.mac" /CLASSIC /USERNAME=joe "/PATH=\"$old\""
wait_shown hint_pause 2500 || echo "old file: after a restart joe's hint pause is not the 2500 ms taken over once"
screens_quit

if [ "$fail" != 0 ]; then tail -40 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $screens/preferences_*.png"
