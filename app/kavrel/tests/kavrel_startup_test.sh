#!/bin/bash
# The start of the real kavrel over a copy of the installation run.sh makes (kavrel_shipped_run),
# on an X server of the test's own; pictures in build/tests/startup/NAME.png.
#
#   kavrel_startup_test.sh BUILD damaged
#     Scofield.KSR cut short: the first start shows a box (a window on screen) and the message log
#     names the work and the reason; a second start with the same file tells nothing (the log says
#     it was told before); once the file changes again, the next start tells it again.
#   kavrel_startup_test.sh BUILD macro
#     loop      a start-up macro whose INCLUDEd file loops with GOTO ends at the statement bound
#               of a macro from another program, and the start goes on;
#     notes     OPEN COMMENTARIES "VELdrin" at John 3:16 (no note there) does not hold the start:
#               its error shows, the macro's next OPEN still runs (one window);
#     silent    kavrel /SILENT @john316.mac shows John 3:16 (WINDOW_COUNT 1).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
mode=$2
kavrel_shipped_run "$1"
log=$dir/root/windows/MESSAGES.LOG
pictures=$build/tests/startup
mkdir -p "$pictures"
fail=0
kavrel_x_server "$dir" 1024x768x24

# A macro line sent over the automation bus of the running kavrel; prints its answer.
bus_macro() {
  DBUS_SESSION_BUS_ADDRESS=$(cat "$dir/kavrel.bus" 2>/dev/null) dbus-send --session --type=method_call --print-reply \
    --dest=com.larkmoor.Kavrel /Automation com.larkmoor.Kavrel.Automation.Macro "string:$1" 2>/dev/null |
    sed -n 's/^ *string "\(.*\)"$/\1/p'
}

# A shown window named like the pattern and narrower than the main window (a message box), within
# the seconds given (30 by default); nothing when none came.
small_window() {
  local candidate width
  for _ in $(seq $((${2:-30} * 5))); do
    for candidate in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null | awk -F= '$1 == "WIDTH" { print $2 }' || true)
      [ "${width:-0}" -gt 0 ] && [ "${width:-0}" -lt 800 ] && { echo "$candidate"; return 0; }
    done
    sleep 0.2
  done
}

# One start with the arguments given; waits until its message loop runs (or the log line given).
start() {
  rm -f "$log"
  kavrel_bus_start "$@"
}

stop() {
  kavrel_bus_stop
  cp "$log" "$dir/$run.messages" 2>/dev/null || true
}

case $mode in
damaged)
  shipped=$build/shipped_root/c/Larkmoor/Works
  rm "$works/Scofield.KSR"
  head -c 100000 "$shipped/Scofield.KSR" > "$works/Scofield.KSR"

  run=first
  start
  if kavrel_log_wait $run 'Work left out, told: .*Scofield.KSR' 120 >/dev/null; then
    box=$(small_window '^Veldaro v4$')
    if [ -n "$box" ]; then
      import -window root "$pictures/damaged_first.png" || fail=1
      echo "picture $pictures/damaged_first.png"
      x_take_keys "$box"
      xdotool key Return
      x_window_gone "$box" || { echo "$run: the box stayed"; fail=1; }
    else
      echo "$run: no box on screen"
      fail=1
    fi
  fi
  [ "$(log_count 'Work left out: .*Scofield.KSR: The file cannot be read as a static work')" -ge 1 ] ||
    { echo "$run: the log does not name the work and the reason"; fail=1; }
  kavrel_log_wait $run '^Start: message loop' 120 >/dev/null || true
  stop

  run=second
  start
  kavrel_log_wait $run 'Work left out: told at an earlier start, not shown again' 120 >/dev/null || true
  kavrel_log_wait $run '^Start: message loop' 120 >/dev/null || true
  [ "$(log_count 'Work left out, told:')" = 0 ] || { echo "$run: told again"; fail=1; }
  box=$(small_window '^Veldaro v4$' 3)
  [ -z "$box" ] || { echo "$run: a box shows: $(xdotool getwindowname "$box")"; import -window root "$pictures/damaged_second.png"; fail=1; }
  stop

  run=changed
  rm "$works/Scofield.KSR"
  head -c 90000 "$shipped/Scofield.KSR" > "$works/Scofield.KSR"
  start
  kavrel_log_wait $run 'Work left out, told: .*Scofield.KSR' 120 >/dev/null || true
  box=$(small_window '^Veldaro v4$')
  [ -n "$box" ] || { echo "$run: no box on screen"; fail=1; }
  stop
  ;;
macro)
  printf '%s\n' 'TOP:' 'GOTO TOP' > "$dir/run/loop.inc"
  printf '%s\n' 'INCLUDE loop.inc' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' > "$dir/run/loop.mac"
  run=loop
  start @loop.mac
  kavrel_log_wait $run '^Start-up macro ended' 150 >/dev/null || true
  [ "$(log_count 'Start-up macro: Error: Macro stopped after 100000 statements')" = 1 ] ||
    { echo "$run: the macro did not stop at the statement bound"; fail=1; }
  [ "$(log_count '^Start-up macro: error shown: Error: Macro stopped after 100000 statements')" = 1 ] ||
    { echo "$run: the bound's error was not shown"; fail=1; }
  import -window root "$pictures/macro_loop.png" && echo "picture $pictures/macro_loop.png"
  stop

  printf '%s\n' 'OPEN COMMENTARIES, "VELdrin", DK_COMMENTARY_VERSE, "John 3:16"' \
    'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' > "$dir/run/notes.mac"
  run=notes
  start @notes.mac
  kavrel_log_wait $run '^Start-up macro ended' 120 >/dev/null || true
  # The error was shown, and the macro's next line opened the Bible at John 3 (a first start's
  # set-up helper then holds the program, so the window is looked for in the log).
  [ "$(log_count '^Start-up macro: error shown: Invalid key: John 3:16')" = 1 ] || { echo "$run: the error was not shown"; fail=1; }
  kavrel_log_wait $run 'caption "John 3 (KJV)"' 60 >/dev/null || true
  import -window root "$pictures/macro_notes.png" && echo "picture $pictures/macro_notes.png"
  stop

  printf '%s\n' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' > "$dir/run/john316.mac"
  run=silent
  start /SILENT @john316.mac
  kavrel_log_wait $run '^Start-up macro ended' 120 >/dev/null || true
  count=$(bus_macro WINDOW_COUNT)
  [ "$count" = 1 ] || { echo "$run: WINDOW_COUNT is $count, not 1"; fail=1; }
  grep -q '^>OPEN BIBLES' "$dir/run/john316.LOG" 2>/dev/null || { echo "$run: the macro's log lacks its OPEN"; fail=1; }
  x_settled_picture "$pictures/macro_silent.png" && echo "picture $pictures/macro_silent.png"
  stop
  ;;
esac
exit $fail
