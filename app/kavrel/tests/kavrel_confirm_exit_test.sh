#!/bin/bash
# The close question of the real kavrel (global command 167) over an installation of the test's
# own, the boxes answered by the test hook VELDARO_MESSAGE_BOX_ANSWERS, read back from the message
# log and the settings store, with a picture of the main window after each scenario
# (tests/pane_output/kavrel_confirm_exit_*.png):
#   ask     "Confirm exit" on: File, Exit asks; No keeps the program (the start-up macro goes on);
#           the next close is answered Yes with "Don't ask this question again" ticked: the
#           program ends and the store holds "Confirm exit" off;
#   off     with "Confirm exit" off (as every test installation stores it) nothing is asked; the
#           main form's install (2), which bound the close command at the start, runs only once;
#   gone    a calling program's window (/CALLBACK) that does not exist is forgotten at Yes, and
#           the program ends;
#   caller  (on a virtual X server of its own) the calling program's window exists (the X
#           server's root window stands for it): Return to the calling program (259) brings it
#           forward and sets the focus flag, which the central control's focus command (8)
#           clears; Yes to the close question leaves the program running.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
log=$dir/root/windows/MESSAGES.LOG
fail=0
question="Exit Veldaro for Windows | Are you sure? | Don't ask this question again"

confirm_exit() {
  "$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Confirm exit=$1" >/dev/null
}
stored_confirm_exit() {
  "$dir/tests/preferences_dump" --store "$dir/VAK.DAT" | grep -a '^Confirm exit = '
}
# One offscreen run to its end (kavrel_macro_run): the scenario's name, the box answers, more kavrel
# arguments, then the macro's lines; its picture must be taken.
run() {
  local name=$1 answers=$2 picture=$build/tests/pane_output/kavrel_confirm_exit_$1.png
  local arrangement=$3
  shift 3
  VELDARO_MESSAGE_BOX_ANSWERS=$answers kavrel_macro_run "$picture" "$name" "$@"
  kavrel_expect_picture "$picture"
}

[ "$(stored_confirm_exit)" = "Confirm exit = false" ] || { echo "the installation did not store Confirm exit off"; fail=1; }

# No, then Yes with the box ticked: the first exit (from the macro) is refused, the macro goes on
# and opens John 3:16, the second (after the picture) ends the program and stores the choice.
confirm_exit 1
run ask "no;yes+tick" "" "EXECUTE /MAIN SCRIPT_EXIT" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
expect ask "Message box answered: $question -> No"
expect ask "Global command 167: No, the program stays"
expect ask "Message box answered: $question -> Yes (box ticked)"
expect ask "Global command 167: \"Confirm exit\" turned off and saved"
expect ask "Main window closing"
# The macro went on after the refused exit.
expect ask 'Start-up macro: >OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
[ "$(grep -ac 'Message box answered:' "$log")" = 2 ] || { echo "ask: not exactly two boxes asked"; fail=1; }
[ "$(stored_confirm_exit)" = "Confirm exit = false" ] || { echo "ask: the store holds $(stored_confirm_exit)"; fail=1; }

# Stored off: a No that would keep the program is never asked for. The main form's install (2)
# bound the close command at the start, once: run again it does nothing.
run off "no" "" "EXECUTE /MAIN SCRIPT_INSTALL" "EXECUTE /MAIN SCRIPT_EXIT"
expect off "Global command 2: the central control's close, windows-changed and sibling-focus commands bound"
expect off "Global command 2: nothing to install"
[ "$(grep -ac 'Global command 2: the central control' "$log")" = 1 ] || { echo "off: the install ran more than once"; fail=1; }
refuse off "Message box answered:"
expect off "Global command 167: Yes"
expect off "Main window closing"

# A calling program's window that is gone is forgotten at Yes; the program ends.
confirm_exit 1
run gone "yes" "/CALLBACK=2147483000" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
expect gone "Message box answered: $question -> Yes"
expect gone "Global command 167: Yes; the calling program's window 2147483000 no longer exists and is forgotten"
expect gone "Main window closing"

# The calling program's window exists: 259 brings it forward and Yes keeps the program running
# (the test ends it).
kavrel_x_server "$dir" 1280x1024x24
root=$(printf '%d' "$(xwininfo -root | awk '/Window id:/ { print $4 }')")
printf '%s\n' "@ caller @" "EXECUTE /MAIN SCRIPT_CALLBACK_BUTTON" "EXECUTE /MAIN SCRIPT_FOCUS" "EXECUTE /MAIN SCRIPT_EXIT" \
  'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' > "$dir/run/caller.mac"
rm -f "$log"
picture=$build/tests/pane_output/kavrel_confirm_exit_caller.png
rm -f "$picture"
(cd "$dir/run" && VELDARO_MESSAGE_BOX_ANSWERS="yes" VELDARO_SNAPSHOT=$picture \
  exec dbus-run-session -- "$dir/bin/kavrel" "@caller.mac" "/CALLBACK=$root" >"$dir/out.txt" 2>&1) &
kavrel_pid=$!
for _ in $(seq 600); do [ -s "$picture" ] && break; sleep 0.1; done
[ -s "$picture" ] || { echo "caller: no picture at $picture"; cat "$dir/out.txt"; fail=1; }
echo "picture $picture"
expect caller "Global command 259: the calling program's window $root brought to the front"
# Going back set the focus flag; the central control's focus command clears it.
expect caller "Global command 8: the focus flag cleared"
expect caller "Message box answered: $question -> Yes"
expect caller "Global command 167: Yes; the program stays, the calling program's window $root brought to the front"
refuse caller "Main window closing"
kill_tree "$kavrel_pid"

exit $fail
