#!/bin/bash
# The Preferences dialog in the real kavrel over the installation scripts/run.sh makes (every
# shipped work, no preference stored), driven by the mouse and the keys; a start-up macro opens
# Scofield's notes at John 3:16, so a static commentary is the current pane.
#   colours   on "Fonts/Colors" the selection type "User" chosen, its foreground forced; OK;
#   new work  Options, Preferences..., "Reference works", New: the dialog is captioned "Create a
#             New Study Note"; the full name "Field Notes" and the short name "FNotes" typed, OK:
#             the program goes on, the new work is listed on the page and its file made; OK;
#   restore   a settings file that orders the Commentaries with "Field Notes" first: Cancel
#             leaves the Commentaries' order as it was; the file with a damaged line is refused
#             (message 178) and changes nothing; the good file and OK put "Field Notes" first;
#   the end   File, Exit ends the program normally; the store holds the forced selection colour
#             and the Commentaries' new order.
# Pictures: tests/preferences_shipped/*.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
source "$here/preferences_helpers.sh"
screens_shipped_setup "$1" preferences_shipped
# Message boxes are answered OK by the program and logged.
kavrel_env=(VELDARO_MESSAGE_BOX_ANSWERS=ok)
printf '%s\n' "@ Scofield @" 'OPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "John 3:16"' >"$dir/run/notes.mac"
alive() { kill -0 "$kavrel_pid" 2>/dev/null; }
# The commentaries' first entry on "Default Reference Works" (the type chosen by a click).
first_commentary() {
  preferences_node "Default Reference Works"
  wait_present 'list_item Type_Of_Reference_Work "Commentaries"' &&
    click "$(rect 'list_item Type_Of_Reference_Work "Commentaries"')"
  wait_settled
  grep -a '^list_item Preference_Order ' "$dump" | head -1 | sed -E 's/^list_item Preference_Order "[^	"]*	([^"]*)".*/\1/'
}
dialogs() { grep -ac '^dialog ' "$dump" 2>/dev/null || true; }
# "Restore from backed-up settings" with the file typed into the file dialog.
restore_from() {
  local before
  before=$(dialogs)
  click "$(rect 'button Restore_Button')"
  local end=$((SECONDS + 60))
  while [ "$(dialogs)" -le "$before" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
  [ "$(dialogs)" -gt "$before" ] || { echo "restore $1: no file dialog came"; fail=1; return 1; }
  type_into QFileDialog fileNameEdit "$1" || return 1
  xdotool key Return
  for _ in $(seq 1 100); do [ "$(dialogs)" -le "$before" ] && break; sleep 0.1; done
  wait_settled
}
refused() { grep -ac 'Message box answered:.*Error while reading saved configuration' "$log" 2>/dev/null || true; }

screens_x 1024x768
screens_start "@notes.mac" /CLASSIC
# A new user's first start shows the set-up helper: Finish.
wait_present 'button finish' && click "$(rect 'button finish')"
for _ in $(seq 1 300); do grep -aq '^dialog Setup_Helper_Form ' "$dump" || break; sleep 0.1; done
wait_present 'pane "Tabbed Commentary Pane"' || true
# The reader clicks into Scofield's notes.
read -r px py pw ph <<<"$(rect 'pane "Tabbed Commentary Pane"')"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
picture start

# The selection colour: "User", its foreground forced; saved.
preferences_open colours || true
preferences_node "Fonts/Colors"
wait_present 'combo Selection_Type_Combo' && {
  windows=$(x_shown_windows)
  click "$(rect 'combo Selection_Type_Combo')"
  x_more_windows "$windows" || { echo "colour: the selection type's list did not open"; fail=1; }
  xdotool key Down Return
  wait_shown 'combo Selection_Type_Combo' '"User" *' || true
}
preferences_check Foreground_Force 0 1
preferences_close OK_Button colours || true

# The new study-note work.
preferences_open new || true
preferences_node "Reference works"
wait_present 'button NewRefWorkBtn' && click "$(rect 'button NewRefWorkBtn')"
wait_present "dialog NewRefWorkForm" || true
if [ -n "$(x_new_window "Create a New Study Note")" ]; then x_take_keys "$(x_new_window "Create a New Study Note")"; else
  echo "new: the dialog is not captioned \"Create a New Study Note\""; fail=1; x_take_keys "$(x_new_window "Create")"; fi
type_into NewRefWorkForm FullName "Field Notes" || true
type_into NewRefWorkForm ShortName "FNotes" || true
picture new_form
click "$(rect 'button OkBtn')"
for _ in $(seq 1 300); do grep -aq '^dialog NewRefWorkForm ' "$dump" || break; sleep 0.1; done
alive || { echo "new: the program ended"; fail=1; }
wait_present 'list_item Reference_Works_List "Field Notes"' || echo "new: the page does not list the new work"
ls "$works"/FNotes.* >/dev/null 2>&1 || { echo "new: no file FNotes.* in $works"; fail=1; }
picture new_work
alive && preferences_close OK_Button new
alive || { echo "new: the program ended after Save"; fail=1; }

# Restoring: the backup holds the commentaries' order; the file made from it names "Field Notes"
# first.
if alive; then
  preferences_open restore || true
  was=$(first_commentary)
  [ -n "$was" ] && [ "$was" != "Field Notes" ] || { echo "restore: the commentaries start with '$was'"; fail=1; }
  backup=$dir/run/backup.LCS
  before=$(dialogs)
  click "$(rect 'button Save_Button')"
  end=$((SECONDS + 60))
  while [ "$(dialogs)" -le "$before" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
  type_into QFileDialog fileNameEdit "$backup" && xdotool key Return
  for _ in $(seq 1 100); do [ -s "$backup" ] && break; sleep 0.1; done
  record=$(grep -a '^!DRW!Ordering [^=]*ommentaries=' "$backup" | grep -a 'Field Notes' | head -1 | tr -d '\r' || true)
  kind=$(printf '%s' "$record" | grep -ao 'Field Notes;[A-Za-z_]*' | head -1 || true)
  [ -n "$kind" ] || { echo "restore: the backup's commentaries record does not name Field Notes: $record"; fail=1; }
  good=$dir/run/good.LCS damaged=$dir/run/damaged.LCS
  printf '%s=\xB7\xB7%s\r\n' "${record%%=*}" "$kind" >"$good"
  { cat "$good"; printf 'Basic Preferences Dialog\\Tiling\\Auto Tile\r\n'; } >"$damaged"
  # Restored, then Cancel: the commentaries keep their order.
  restore_from "$good"
  [ "$(first_commentary)" = "Field Notes" ] || echo "restore: the page does not show the file's order"
  picture restored_shown
  preferences_close Cancel_Button cancel
  preferences_open cancel || true
  now=$(first_commentary)
  [ "$now" = "$was" ] || { echo "cancel: the commentaries start with '$now', not '$was'"; fail=1; }
  # A damaged file: refused with message 178, nothing changed, the program goes on. (The huge
  # file is refused unread by the widget test of the restore.)
  for file in "$damaged"; do
    told=$(refused)
    alive && restore_from "$file"
    wait_match 60 "$((told + 1))" "refused ${file##*/}: the messages 178 are" refused || true
    alive || { echo "refused ${file##*/}: the program ended"; fail=1; break; }
    now=$(first_commentary)
    [ "$now" = "$was" ] || { echo "refused ${file##*/}: the commentaries start with '$now'"; fail=1; }
  done
  picture refused
  # The good file and Save: the order is in force.
  if alive; then
    restore_from "$good"
    preferences_close OK_Button save
    preferences_open save || true
    now=$(first_commentary)
    [ "$now" = "Field Notes" ] || { echo "save: the commentaries start with '$now'"; fail=1; }
    picture saved
    preferences_close Cancel_Button end
  fi
fi
# File, Exit; "Confirm exit" is on for a new user: its question is answered with Return.
if alive; then
  choose_menu File Exit
  for _ in $(seq 1 50); do alive || break; sleep 0.1; done
  alive && xdotool key Return
  for _ in $(seq 1 300); do alive || break; sleep 0.1; done
  alive && { echo "end: kavrel did not end after File, Exit"; fail=1; }
  screens_stop
fi

# What the store keeps: the forced selection colour and the commentaries' order.
caption=${record%%=*}
caption=${caption#!DRW!Ordering }
stored=$("$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --text "Ordering\\$caption" 2>/dev/null || true)
grep -aq '^Selection mode 0 = background [0-9]*, foreground 2' <<<"$stored" ||
  { echo "end: selection set 0 is not stored forced: $(grep -a '^Selection mode 0' <<<"$stored")"; fail=1; }
case "$(grep -a '^Ordering' <<<"$stored" || true)" in
  *"Field Notes;"*"Spurgeon"*) ;;
  *) echo "end: the commentaries' stored order: $(grep -a '^Ordering' <<<"$stored" || true)"; fail=1 ;;
esac

if [ "$fail" != 0 ]; then tail -40 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $screens"
