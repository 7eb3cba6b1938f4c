#!/bin/bash
# The two bookmark dialogs in the real kavrel (/CLASSIC) over the installed KJV and Scofield, on a
# virtual X server and a session bus of the test's own, driven with xdotool; the dialogs' states
# are read from the message log, the stored list from the store once the program has ended
# (preferences_dump --bookmarks). Four runs:
#   add   the Bible window at John 3:16; the add-bookmark command (through the automation channel,
#         while the dialog is answered) offers "Bookmark 1"; the name cleared shows message 377
#         with OK disabled; "Evening", then "Morning" are added; then "EVENING" (an existing name
#         in another case) turns OK into "Rename", which replaces the first entry in place. The
#         stored list after the end: two entries, EVENING then Morning, byte for byte.
#   list  File > Bookmarks... (a click on File, then the item's key) opens the list with the two
#         bookmarks kept from the first run; renaming EVENING to "evening" gives message 1094;
#         deleting both closes the list with Cancel; the same keys then open nothing (the command
#         is off: the item is greyed), and the stored list is empty after the end.
#   notes a bookmark "Notes" added in Scofield's window at John 3:16 is stored, and kept when the
#         program is then killed (kill -9).
#   lost  with Scofield taken out of the installation, opening "Notes" from the list shows
#         message 417; the stored list is as before.
# Pictures: tests/pane_output/kavrel_bookmark_{empty_name,rename,list,menu_off}.png. Needs Xvfb,
# xdotool, ImageMagick import and gdbus.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX
kavrel_register "$dir" "$build"
kavrel_x_server "$dir" 1024x768x24
log=$dir/root/windows/MESSAGES.LOG
pictures=$build/tests/pane_output
fail=0

# Inside one session bus: kavrel, the automation calls and the typing. The run's name is the
# first argument; its steps are the functions below.
cat > "$dir/run/session.sh" <<'SESSION'
set -u
dir=$1 pictures=$2 step=$3
log=$dir/root/windows/MESSAGES.LOG
macro() {
  gdbus call --session --dest com.larkmoor.Kavrel --object-path /Automation \
    --method com.larkmoor.Kavrel.Automation.Macro "$1" >/dev/null 2>&1
}
# Waits (at most 20 seconds) until the log holds the text; false when it did not come.
wait_log() {
  for _ in $(seq 200); do grep -aqF -- "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  echo "the log lacks: $1"
  return 1
}
# The shown window of that title, given the keyboard; empty when none came in the tries (tenths).
dialog() {
  local window=""
  for _ in $(seq "$2"); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -z "$window" ] || x_take_keys "$window"
  echo "$window"
}
# The add dialog through the automation channel; types the name (after clearing the offered one)
# unless it is empty, and leaves the dialog open for the caller.
open_add() {
  macro 'EXECUTE SCRIPT_ADD_BOOKMARK' &
  pending=$!
  add=$(dialog "Add a new bookmark" 200)
  [ -n "$add" ] || { echo "the add-bookmark dialog did not open"; return 1; }
}
# The dialog checks the name at each change and logs it.
type_name() {
  xdotool key ctrl+a BackSpace
  [ -z "$1" ] || xdotool type --delay 40 "$1"
  wait_log "Add bookmark dialog: name \"$1\", "
}
status=0
cd "$dir/run" || exit 1
VELDARO_MESSAGE_BOX_ANSWERS=ok "$dir/bin/kavrel" "@$step.mac" /CLASSIC >"$dir/out_$step.txt" 2>&1 &
kavrel=$!
wait_log 'Start-up macro ended' || status=1
wait_log 'Document window ' || status=1
# The main window shown, with the keyboard.
main=$(dialog 'Veldaro.*' 300)
[ -n "$main" ] || { echo "kavrel's main window did not show"; status=1; }
if [ "$step" = add ]; then
  open_add || status=1
  wait_log 'Add bookmark dialog: name "Bookmark 1", OK "Add" enabled, message ""' || status=1
  type_name ""
  wait_log 'Add bookmark dialog: name "", OK "Add" disabled, message "Enter a name for your new bookmark"' || status=1
  import -window root "$pictures/kavrel_bookmark_empty_name.png" || status=1
  # Enter with OK disabled stores nothing and leaves the dialog open (the X server hands the program
  # the keys in order).
  xdotool key Return
  type_name "Evening"
  xdotool key Return
  wait "$pending"
  open_add || status=1
  type_name "Morning"
  xdotool key Return
  wait "$pending"
  open_add || status=1
  type_name "EVENING"
  wait_log 'Add bookmark dialog: name "EVENING", OK "Rename" enabled, message "Bookmark already exists"' || status=1
  import -window root "$pictures/kavrel_bookmark_rename.png" || status=1
  xdotool key Return
  wait "$pending"
elif [ "$step" = notes ]; then
  open_add || status=1
  type_name "Notes"
  xdotool key Return
  wait "$pending"
else
  # File > Bookmarks...: a click on File (the main window is the first shown, at the screen's
  # corner), then the item's key.
  open_list() {
    local windows
    windows=$(x_shown_windows)
    xdotool mousemove --window "$main" 19 8 click 1
    x_more_windows "$windows" || { echo "a click on File opened no menu"; status=1; }
    xdotool key m
  }
  open_list
  list=$(dialog 'Bookmarks( .*)?' 100)
  if [ "$step" = lost ]; then
    # The one line selected and opened (Enter): its work is gone.
    xdotool type --delay 40 "no"
    xdotool key Return
    wait_log 'Bookmark list dialog closed with OK, 1 lines' || status=1
    wait_log 'Message box answered:  | Reference Work is not available! |' || status=1
  elif [ -z "$list" ]; then
    echo "File > Bookmarks... opened no list"
    status=1
  else
    wait_log 'Bookmark list dialog: 2 lines' || status=1
    import -window root "$pictures/kavrel_bookmark_list.png" || status=1
    # Renaming EVENING to "evening", its own name in another case, is refused with message 1094
    # (the message box answered by the program's test answers) and changes nothing.
    xdotool type --delay 40 "eve"
    xdotool key alt+r
    if [ -z "$(dialog 'Rename bookmark( .*)?' 50)" ]; then
      echo "Rename opened no prompt"
      status=1
    else
      type_name "evening"
      wait_log 'Add bookmark dialog: name "evening", OK "OK" enabled, message ""' || status=1
      xdotool key Return
      wait_log 'Message box answered:  | "evening" is already defined |' || status=1
      list=$(dialog 'Bookmarks( .*)?' 50)
    fi
    # Each name typed selects its line; Alt+D deletes it. The last one closes the list.
    for name in eve mor; do
      # A click in the name edit (at the dialog's top left) gives it the keyboard.
      xdotool mousemove --window "$list" 150 37 click 1
      sleep 0.2
      xdotool key ctrl+a BackSpace
      xdotool type --delay 40 "$name"
      xdotool key alt+d
    done
    wait_log 'Bookmark list dialog closed with Cancel, 0 lines' || status=1
    # The command is off now: the same keys open nothing (the item is shown greyed).
    [ -z "$list" ] || x_window_gone "$list" || { echo "the list stayed shown"; status=1; }
    windows=$(x_shown_windows)
    xdotool mousemove --window "$main" 19 8 click 1
    x_more_windows "$windows" || { echo "a click on File opened no menu"; status=1; }
    import -window root "$pictures/kavrel_bookmark_menu_off.png" || status=1
    xdotool key m
    if [ -n "$(dialog 'Bookmarks( .*)?' 30)" ]; then
      echo "File > Bookmarks... still opens the list after the last bookmark went"
      status=1
    fi
    xdotool key Escape
    [ "$(grep -ac 'Bookmark list dialog: ' "$log")" = 1 ] || { echo "the list was opened again"; status=1; }
  fi
fi
if [ "$step" = notes ]; then
  # Killed outright: what the dialog stored is kept all the same.
  kill -9 "$kavrel"
  wait "$kavrel" 2>/dev/null
else
  macro HALT
  wait "$kavrel"
fi
exit "$status"
SESSION

printf '%b' '@ The KJV at John 3:16 @\nOPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"\n' > "$dir/run/add.mac"
cp "$dir/run/add.mac" "$dir/run/list.mac"
# The stored bookmark list in hex, as the next run reads it.
stored() { "$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --bookmarks; }
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
export -f x_take_keys x_shown_windows x_more_windows x_window_gone
run() {
  rm -f "$log"
  timeout 240 dbus-run-session -- bash "$dir/run/session.sh" "$dir" "$pictures" "$1" ||
    { echo "$1: the run failed"; cat "$dir/out_$1.txt"; grep -a -v '^ *CN_USER' "$log" | tail -40; fail=1; }
}

run add
grep -aqF "Add bookmark: Bookmark 1 at John 3:16 of King James Version, caret 0/0" "$log" ||
  { echo "add: no bookmark offered at John 3:16"; fail=1; }
# Each entry: FF, then FE before each field: name, work, key kind (3, a Bible verse), key (John
# 3:16 of the KJV), caret position and offset (0 and 0: a Bible bookmark keeps the verse alone).
entry() {
  local field
  printf 'ff'
  for field in "$@"; do printf 'fe%s' "$(hex "$field")"; done
}
expected=$(entry EVENING "King James Version" 3 26136 0 0)$(entry Morning "King James Version" 3 26136 0 0)
now=$(stored)
[ "$now" = "$expected" ] || { echo "add: the stored list is $now, not $expected"; fail=1; }

run list
now=$(stored)
[ "$now" = ff ] || { echo "list: the stored list is $now, not empty (ff)"; fail=1; }

# A bookmark in Scofield's notes; then Scofield is taken out of the installation. Opening the
# bookmark says the work is not available, and the bookmark stays.
printf '%b' '@ Scofield at John 3:16 @\nOPEN COMMENTARIES, "Scofield", DK_COMMENTARY_VERSE, "John 3:16"\n' > "$dir/run/notes.mac"
run notes
notes=$(stored)
case "$notes" in
  "fffe$(hex Notes)fe$(hex "Scofield Reference Notes, 1917 Edition")fe"*) ;;
  *) echo "notes: the stored list is $notes"; fail=1 ;;
esac
rm "$dir/works/Scofield.KSR" "$dir/works/Scofield.KIX"
kavrel_register "$dir" "$build"
cp "$dir/run/list.mac" "$dir/run/lost.mac"
run lost
grep -aqF "Bookmark Notes: work Scofield Reference Notes, 1917 Edition not available" "$log" ||
  { echo "lost: no line of the missing work"; fail=1; }
now=$(stored)
[ "$now" = "$notes" ] || { echo "lost: the stored list is $now, not $notes"; fail=1; }
[ "$fail" = 0 ] || exit 1
echo "pictures $pictures/kavrel_bookmark_{empty_name,rename,list,menu_off}.png"
