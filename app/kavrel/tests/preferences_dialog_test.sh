#!/bin/bash
# The Preferences dialog whole, in the real kavrel on an X server of the test's own, driven by the
# mouse and the keys, over an installation with two Bibles (the KJV and the fixture Bible "Fixture
# Genesis", compiled here) and the compact abbreviation style (3) stored. A start-up macro opens
# John 3:16. Then:
#   the pages     Options, Preferences...: each of the seven pages chosen in the tree and pictured;
#                 the dialog lies inside the 1024x768 screen;
#   the changes   the hint delay typed (1.5); on "Default Reference Works" the Bibles chosen and
#                 the first Bible moved below the second with Alt+Down; on "Fonts/Colors" the
#                 selection type "User" chosen and its foreground forced (the highlight text's
#                 colour); on "Abbreviations" the Full style chosen; Save: the hint pause is 1500 ms
#                 at once, the log says the preferences were applied again;
#   the restart   preferences_dump holds the hint delay, the forced foreground of selection set 0,
#                 the full abbreviation style and the Bibles' new ordering; the new Bible window's
#                 caption is in the full style ("John 3 (KJV)"), the hint pause 1500 ms, and the
#                 dialog's Bibles list starts with the new default Bible;
#   backup        "Backup settings to a file" into a .LCS file (typed into the file dialog), "Reset
#                 to original settings" ("Confirm exit", stored off, shows its default on again),
#                 "Restore from backed-up settings" from the file: it is off again.
# Pictures: tests/preferences/kavrel_preferences_*.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
source "$here/preferences_helpers.sh"
screens_setup "$1" KJV.KSR KJV.KIX
screens=$build/tests/preferences
mkdir -p "$screens"
# The fixture Bible, compiled from its source alone.
mkdir -p "$dir/fixture_source" "$dir/fixture_compile"
cp "$build/../app/panes/tests/fixtures/FixtureGenesis".* "$dir/fixture_source/" 2>/dev/null ||
  cp "$here/../../panes/tests/fixtures/FixtureGenesis".* "$dir/fixture_source/"
LARKMOOR_ROOT=$dir/fixture_compile bash "$here/../../core/tests/fixtures/make_fixtures.sh" "$build" "$dir/works" \
  "$dir/fixture_source" >/dev/null
kavrel_register "$dir" "$build"
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set-integer "Bible Abbreviation Style=3" >/dev/null
printf '%s\n' "@ open @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' >"$dir/run/open.mac"

# The rectangle of the first line of the dump that matches the pattern.
rect_of() { grep -a -E "$1" "$dump" | tail -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }'; }
# Waits for a line of the dump that matches the pattern.
wait_line() {
  for _ in $(seq 1 600); do grep -aqE "$1" "$dump" && return 0; sleep 0.1; done
  echo "$2: no line '$1' in the screen's dump"
  fail=1
  return 1
}
# A click on a check box or radio button's indicator, at its left end.
click_box() {
  local x y w h
  read -r x y w h _ <<<"$(rect "check $1")"
  xdotool mousemove $((x + 8)) $((y + h / 2)) click 1
}
applied() { grep -ac "Preferences applied: captions" "$log" 2>/dev/null || true; }

screens_x 1024x768
screens_start "@open.mac" /CLASSIC
wait_shown document_window '1 *"Jn 3 (KJV)"' || true
preferences_open pages
dialog_rect=$(rect "dialog Preferences_Dialog")
inside "$dialog_rect" "0 0 1024 768" || { echo "pages: the dialog ($dialog_rect) does not fit the screen"; fail=1; }
for page in "Preferences" "Default Reference Works" "Scrolling" "Abbreviations" "Advanced" "Fonts/Colors" \
  "Reference works"; do
  preferences_node "$page"
  wait_until "page $page" "grep -aq '^tree_item \"$page\" current ' \"\$dump\"" || true
  picture "kavrel_preferences_$(echo "$page" | tr 'A-Z /' 'a-z__')"
done
before=$(applied)
preferences_type_delay 1.5 || true
# The default Bible: the first Bible moves below the second.
preferences_node "Default Reference Works"
wait_present 'list_item Type_Of_Reference_Work "Bibles"' && click "$(rect 'list_item Type_Of_Reference_Work "Bibles"')"
wait_line '^list_item Preference_Order ".*" current ' changes || true
first=$(grep -a '^list_item Preference_Order ' "$dump" | head -1 | sed -E 's/^list_item Preference_Order "([^	"]*).*/\1/')
second=$(grep -a '^list_item Preference_Order ' "$dump" | sed -n 2p | sed -E 's/^list_item Preference_Order "([^	"]*).*/\1/')
click "$(rect_of "^list_item Preference_Order \"$first	")"
xdotool key alt+Down
wait_line "^list Preference_Order .*\"$second	[^\"]*\" \\*\"$first	" changes || true
picture kavrel_preferences_default_bible
# The selection colour: "User", its foreground forced.
preferences_node "Fonts/Colors"
wait_present 'combo Selection_Type_Combo' && {
  windows=$(x_shown_windows)
  click "$(rect 'combo Selection_Type_Combo')"
  x_more_windows "$windows" || { echo "colour: the selection type's list did not open"; fail=1; }
  xdotool key Down Return
  wait_shown 'combo Selection_Type_Combo' '"User" *' || true
}
wait_shown 'check Foreground_Force' '0 *' && click_box Foreground_Force
wait_shown 'check Foreground_Force' '1 *' || true
picture kavrel_preferences_colour
# The abbreviation style.
preferences_node Abbreviations
wait_present 'list_item Default_Abbreviation_List_Box "Full"' &&
  click "$(rect 'list_item Default_Abbreviation_List_Box "Full"')"
preferences_close OK_Button save
for _ in $(seq 1 600); do [ "$(applied)" -gt "${before:-0}" ] && break; sleep 0.1; done
[ "$(applied)" -gt "${before:-0}" ] || { echo "save: the preferences were not applied again"; fail=1; }
[ "$(shown hint_pause)" = 1500 ] || { echo "save: the hint pause is $(shown hint_pause) ms, not 1500"; fail=1; }
picture kavrel_preferences_saved
screens_quit

stored=$("$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --text 'Ordering\&Bibles')
grep -aqx 'Hints\\Delay = 1.5' <<<"$stored" || { echo "restart: the stored hint delay is not 1.5"; fail=1; }
grep -aq '^Selection mode 0 = background [0-9]*, foreground 2' <<<"$stored" ||
  { echo "restart: selection set 0 is not stored forced: $(grep -a '^Selection mode 0' <<<"$stored")"; fail=1; }
grep -aqx 'Bible Abbreviation Style = 0' <<<"$stored" ||
  { echo "restart: the stored style is not the full one: $(grep -a '^Bible Abbreviation' <<<"$stored")"; fail=1; }
ordering=$(grep -a '^Ordering' <<<"$stored" || true)
case "$ordering" in
  *"Fixture Genesis;DK_Bible"*"King James"*) [ "$first" = KJV ] || { echo "restart: the ordering is $ordering"; fail=1; } ;;
  *"King James"*"Fixture Genesis;DK_Bible"*) [ "$first" = FXG ] || { echo "restart: the ordering is $ordering"; fail=1; } ;;
  *) echo "restart: no ordering of the Bibles stored: $ordering"; fail=1 ;;
esac

screens_start "@open.mac" /CLASSIC
wait_shown document_window '1 *"John 3 (KJV)"' || echo "restart: the new Bible window's caption is not in the full style"
wait_shown hint_pause 1500 || echo "restart: the hint pause is not 1500 ms"
picture kavrel_preferences_restart
preferences_open restart
preferences_node "Default Reference Works"
wait_present 'list_item Type_Of_Reference_Work "Bibles"' && click "$(rect 'list_item Type_Of_Reference_Work "Bibles"')"
wait_line "^list_item Preference_Order \"$second	" restart || true
now_first=$(grep -a '^list_item Preference_Order ' "$dump" | head -1 | sed -E 's/^list_item Preference_Order "([^	"]*).*/\1/')
[ "$now_first" = "$second" ] || { echo "restart: the default Bible is $now_first, not $second"; fail=1; }

# Backup, reset, restore.
backup=$dir/run/backup.LCS
# The file dialogs of backup and restore: waited for as one more dialog on the screen.
dialogs() { grep -ac '^dialog ' "$dump" 2>/dev/null || true; }
# The path typed into the file dialog's name box once it has the keyboard, then Enter.
answer_file_dialog() {
  local end=$((SECONDS + 60))
  while [ "$(dialogs)" -le "$1" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
  [ "$(dialogs)" -gt "$1" ] || { echo "no file dialog came"; fail=1; return 1; }
  type_into QFileDialog fileNameEdit "$2" || return 1
  xdotool key Return
}
open_dialogs=$(dialogs)
click "$(rect 'button Save_Button')"
answer_file_dialog "$open_dialogs" "$backup" || true
for _ in $(seq 1 100); do [ -s "$backup" ] && break; sleep 0.1; done
[ -s "$backup" ] || { echo "backup: no file $backup"; fail=1; }
grep -aq '^!DRW!Ordering &Bibles=' "$backup" || { echo "backup: the file lacks the Bibles' ordering"; fail=1; }
grep -aq 'Basic Preferences Dialog\\Hints\\Hint Delay=1.5' "$backup" || { echo "backup: the file lacks the hint delay"; fail=1; }
# "Confirm exit" is stored off by the installation; its default is on.
preferences_node Application
wait_shown 'check Confirm_Exit' '0 *' || true
click "$(rect 'button Reset_Button')"
wait_shown 'check Confirm_Exit' '1 *' || echo "reset: Confirm exit is not back at its default"
picture kavrel_preferences_reset
open_dialogs=$(dialogs)
click "$(rect 'button Restore_Button')"
answer_file_dialog "$open_dialogs" "$backup" || true
wait_shown 'check Confirm_Exit' '0 *' || echo "restore: Confirm exit did not come back"
type_delay_shown() { preferences_node Clipboard; preferences_node Hints; wait_shown "edit Hint_Delay" "\"$1\" *"; }
type_delay_shown 1.5 || echo "restore: the hint delay is not 1.5"
picture kavrel_preferences_restored
preferences_close Cancel_Button restore
screens_quit

if [ "$fail" != 0 ]; then tail -40 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $screens/kavrel_preferences_*.png"
