#!/bin/bash
# kavrel over an installation of the test's own (the shipped KJV and the fixed works) on a virtual
# X server and a session bus of their own: the start-up macro runs the global search command; the
# test types "born again" into the "Search Criteria" dialog and presses Enter. The window's search pane
# shows exactly the hits engine_probe finds for the query as the dialog builds it, under the
# caption "3 matches in KJV for "born again"" (the count, the work's short name and the query
# with its own quotes, no second pair). The same for a pane search (command 181) over a Bible
# window the macro opened first: the dialog comes preset with the pane's work and the hits go to that window's search pane;
# a click on the search pane's Close button hides it again.
# Pictures of the dialogs and of the windows are left in tests/pane_output. Needs Xvfb, xdotool,
# ImageMagick import and gdbus.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
expected=$(LARKMOOR_ROOT=$build/shipped_root "$build/shipped/tests/engine_probe" search KJV '"born again"')
# A display of our own (VELDARO_XVFB_DISPLAY names one).
kavrel_x_server "$dir" 1280x900x24
# Types "born again" into the shown "Search Criteria" dialog (waiting at most TRIES fifths of a
# second for it), leaves the picture of the dialog and presses Enter; fails when no dialog came.
# The dialog may already have taken the phrase and gone (the checks read the hits): a window that
# is gone by the Enter is no failure.
# A window found may still be replaced while the dialog comes up (the X server then refuses the
# keys sent to it): the phrase goes to the window shown at the time of typing, found again until
# it takes the keys.
answer_dialog() {
  local picture=$1 tries=$2 window="" typed=0
  for _ in $(seq "$tries"); do
    window=$(xdotool search --onlyvisible --name "^Search Criteria$" 2>/dev/null | tail -1 || true)
    if [ -n "$window" ]; then
      # The dialog shown has the keyboard once the X server says so.
      x_take_keys "$window"
      xdotool type --window "$window" --delay 30 "born again" 2>/dev/null && { typed=1; break; }
      echo "the keys sent to window $window were refused; it is looked for again"
    fi
    sleep 0.2
  done
  [ "$typed" = 1 ] || return 1
  import -window root "$picture" || true
  xdotool key --window "$window" Return 2>/dev/null || true
}
# The pane search runs in a script of its own on its session bus.
export -f answer_dialog x_take_keys
# One run: the macro's lines, the pictures' name; types the phrase into the dialog and presses
# Enter; the run's message log is left in $dir/root/windows/MESSAGES.LOG.
run() {
  local macro=$1 name=$2
  printf '%b' "$macro" > "$dir/run/search.mac"
  rm -f "$dir/root/windows/MESSAGES.LOG"
  local dialog_picture=$build/tests/pane_output/kavrel_${name}_dialog.png
  local picture=$build/tests/pane_output/kavrel_${name}.png
  rm -f "$picture" "$dialog_picture"
  (cd "$dir/run" && VELDARO_SNAPSHOT=$picture VELDARO_SNAPSHOT_EXIT=1 \
    timeout 120 dbus-run-session -- "$dir/bin/kavrel" @search.mac /TABBED >"$dir/out.txt" 2>&1) &
  local kavrel=$!
  if ! answer_dialog "$dialog_picture" 150; then
    echo "$name: the Search Criteria dialog did not open"
    kill "$kavrel" 2>/dev/null
    grep -a -v '^CN_USER\|^ *CN_USER' "$dir/root/windows/MESSAGES.LOG" 2>/dev/null | tail -40
    return 1
  fi
  wait "$kavrel" || { echo "$name: kavrel ended with $?"; cat "$dir/out.txt"; return 1; }
  [ -s "$picture" ] || { echo "$name: no picture at $picture"; return 1; }
  echo "pictures $dialog_picture $picture"
}

# The probe's hits, one a line, then "N hits", as the search pane's log line names them.
count=$(echo "$expected" | tail -1 | cut -d' ' -f1)
hits=$(echo "$expected" | head -n -1 | paste -sd';' | sed 's/;/; /g')
line="search caption \"$count matches in KJV for \"born again\"\" hits: $hits"
log=$dir/root/windows/MESSAGES.LOG
fail=0
check() {
  local name=$1
  grep -q '^Start-up macro ended' "$log" || { echo "$name: the start-up macro did not end"; fail=1; }
  grep -qF "$line" "$log" || { echo "$name: no search pane with: $line"; fail=1; }
  if [ "$fail" != 0 ]; then grep -a -v '^CN_USER\|^ *CN_USER' "$log" | tail -40; exit 1; fi
}

# The global search (command 183): a new Bible window shows the hits.
run '@ A global search @\nEXECUTE SCRIPT_OPEN_SEARCH\n' search_born_again
check "global search"

# The pane search (command 181) in the window the start-up macro opened: the window is made after
# the macro's lines have run, so the find comes through the automation channel once the window
# shows John 3. Inside one session bus: kavrel, the automation calls and the typing.
cat > "$dir/run/pane_search.sh" <<'SESSION'
set -u
dir=$1 picture=$2 dialog_picture=$3 closed_picture=$4
log=$dir/root/windows/MESSAGES.LOG
macro() {
  gdbus call --session --dest com.larkmoor.Kavrel --object-path /Automation \
    --method com.larkmoor.Kavrel.Automation.Macro "$1" >/dev/null 2>&1
}
cd "$dir/run" && "$dir/bin/kavrel" @open.mac /TABBED >"$dir/out.txt" 2>&1 &
kavrel=$!
for _ in $(seq 150); do
  grep -aq 'Start-up macro ended' "$log" 2>/dev/null && grep -aq 'caption "John 3 (KJV)"' "$log" && break
  sleep 0.2
done
macro 'EXECUTE SCRIPT_FIND' &
find=$!
if ! answer_dialog "$dialog_picture" 100; then
  echo "pane search: the Search Criteria dialog did not open"; grep -a -v 'CN_USER' "$log" | tail -30
  macro HALT; wait "$kavrel"; exit 1
fi
wait "$find"
for _ in $(seq 150); do grep -aq 'search pane shown, Close button at' "$log" && break; sleep 0.2; done
import -window root "$picture" || true
# The search pane's Close button, clicked where the log says the window put it.
close=$(grep -a 'search pane shown, Close button at' "$log" | tail -1 | sed 's/.*Close button at //')
if [ -n "$close" ]; then
  read -r x y w h _ <<<"$close"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  for _ in $(seq 50); do grep -aq 'search pane hidden' "$log" && break; sleep 0.2; done
  import -window root "$closed_picture" || true
fi
macro HALT
wait "$kavrel"
SESSION
printf '%b' '@ The KJV at John 3:1 @\nOPEN BIBLES, "KJV", DK_BIBLE, "John 3:1"\n' > "$dir/run/open.mac"
rm -f "$log"
pane_picture=$build/tests/pane_output/kavrel_pane_search_born_again.png
pane_dialog_picture=$build/tests/pane_output/kavrel_pane_search_born_again_dialog.png
closed_picture=$build/tests/pane_output/kavrel_pane_search_closed.png
rm -f "$pane_picture" "$pane_dialog_picture" "$closed_picture"
timeout 120 dbus-run-session -- bash "$dir/run/pane_search.sh" "$dir" "$pane_picture" "$pane_dialog_picture" \
  "$closed_picture" || { echo "pane search: the run failed"; cat "$dir/out.txt"; exit 1; }
echo "pictures $pane_dialog_picture $pane_picture $closed_picture"
check "pane search"
# The search pane's Close button, clicked in the running program, hides the pane.
grep -aq 'search pane shown, Close button at' "$log" || { echo "pane search: no search pane shown"; exit 1; }
grep -aq 'search pane hidden' "$log" || { echo "pane search: the Close button did not hide the search pane"; exit 1; }
