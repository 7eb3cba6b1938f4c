#!/bin/bash
# The set-up helper in the real kavrel over an installation of the test's own (the KJV, the
# guided-help work compiled from its shipped source and a font-size scheme "Large" of the test's
# own), on a virtual X server, driven with xdotool; pictures in build/tests/organize/.
#   first    the first start opens the helper on its first page, its picture (the work's "Book")
#            shown and its controls standing in the page's text (the size buttons on one line
#            with their words between them, the example below them, the buttons below that, all
#            inside the view); a click on "Large" where it stands tries the size; "Next" shows
#            the second page, where a click on the append-mode box turns the mode off; with the
#            window made lower than the page, Tab takes the focus from control to control, each
#            scrolled into sight, down to "Finish", and a click on it writes both back: "Font
#            Size" is stored as Large;
#   cancel   with the first-run mark taken back, the next start opens the helper again showing
#            Large; "Small" is clicked, then Escape closes it without applying;
#   again    the start after that still reads Large.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
mkdir -p "$dir/fixture"
cp "$(dirname "$0")/../../../data/works/fixed/Guidewell.KTX" "$dir/fixture/"
# Its pictures, made from their picture texts beside it as the shipped work's are.
for pixels in "$(dirname "$0")"/../../../data/works/fixed/guidewell_*.pixels; do
  bash "$(dirname "$0")/../../../scripts/make-bitmap.sh" "$pixels" "$dir/fixture/$(basename "$pixels" .pixels).bmp"
done
kavrel_compile "$dir/fixture/Guidewell"
cp "$dir/fixture/Guidewell.KDR" "$dir/works/"
printf '#SET_FULL_NAME: Large\r\n#SET_SHORT_NAME: Large\r\n#DEFINE_TEXT_TYPE: Normal\r\nSIZE: 20\r\n#BEGIN_COPYRIGHT_PAGE\r\nThe large template.\r\n' \
  > "$dir/fixture/Large.KTX"
kavrel_compile "$dir/fixture/Large"
cp "$dir/fixture/Large.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
log=$dir/root/windows/MESSAGES.LOG
pictures=$build/tests/organize
mkdir -p "$pictures"
fail=0
kavrel_x_server "$dir" 1024x768x24

# Ends the run's kavrel and waits until it is gone.
stop_kavrel() {
  local program
  for program in $(pgrep -f "^$dir/bin/kavrel" || true); do kill "$program" 2>/dev/null || true; done
  for _ in $(seq 300); do pgrep -f "^$dir/bin/kavrel" >/dev/null || break; sleep 0.1; done
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
}
# Starts kavrel on the X server and waits for the helper's window; sets helper.
start_helper() {
  rm -f "$log"
  (cd "$dir/run" && exec timeout 300 dbus-run-session -- "$dir/bin/kavrel" >"$dir/out_$1.txt" 2>&1) &
  kavrel_pid=$!
  helper=$(x_new_window '^Veldaro v4  Setup Helper$')
  [ -n "$helper" ] || { echo "$1: the set-up helper did not open"; cat "$dir/out_$1.txt"; fail=1; return 1; }
  kavrel_log_wait "$1" "Setup helper: control finish=Finish at " 30 >/dev/null
  x_take_keys "$helper"
}
# Where the log last placed the control (its name, and "=VALUE" when it has one) or, for "view",
# the page's view: x y width height on the screen.
placed() {
  if [ "$1" = view ]; then
    grep -a "Setup helper: view at " "$log" | tail -1 | sed 's/.* at //'
  else
    grep -a "Setup helper: control $1 at " "$log" | tail -1 | sed 's/.* at //'
  fi
}
# Whether the log last placed the control wholly inside the view.
inside() {
  local x y w h vx vy vw vh
  read -r x y w h _ <<<"$(placed "$1")"
  read -r vx vy vw vh <<<"$(placed view)"
  [ -n "$x" ] && [ -n "$vx" ] && [ "$x" -ge "$vx" ] && [ "$y" -ge "$vy" ] && [ $((x + w)) -le $((vx + vw)) ] &&
    [ $((y + h)) -le $((vy + vh)) ]
}
# Clicks into the middle of the control where the log placed it, which must be inside the view.
click_control() {
  local x y w h
  inside "$1" || { echo "control $1 at $(placed "$1") is not inside the view at $(placed view)"; fail=1; return 1; }
  read -r x y w h _ <<<"$(placed "$1")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# ---- first ----
if start_helper first; then
  expect first "Setup helper: made, font size Medium"
  expect first "Setup helper: picture \$Book, 32 x 22"
  refuse first "Setup helper: no picture"
  # The page's layout: the three sizes on one line with their words between them, the example
  # below that line, the buttons below the example.
  read -r sx sy sw sh _ <<<"$(placed FontSize=Small)"
  read -r mx my mw mh _ <<<"$(placed FontSize=Medium)"
  read -r lx ly lw lh _ <<<"$(placed FontSize=Large)"
  read -r ex ey ew eh _ <<<"$(placed example)"
  read -r fx fy fw fh _ <<<"$(placed finish=Finish)"
  { [ "$sy" = "$my" ] && [ "$my" = "$ly" ] && [ $((sx + sw + 20)) -lt "$mx" ] && [ $((mx + mw + 20)) -lt "$lx" ] &&
    [ "$ey" -ge $((ly + lh)) ] && [ "$fy" -ge $((ey + eh)) ]; } ||
    { echo "first: the controls do not stand in the text: $(grep -a 'Setup helper: control' "$log" | tr '\n' ';')"; fail=1; }
  click_control FontSize=Large
  kavrel_log_wait first "Setup helper: font size example Large" 30 >/dev/null
  import -window root "$pictures/setup_helper_large.png" || fail=1
  click_control next=Next
  kavrel_log_wait first "Setup helper: page \$0004.htm" 30 >/dev/null
  kavrel_log_wait first "Setup helper: control AppendMode at " 30 >/dev/null
  click_control AppendMode
  kavrel_log_wait first "Setup helper: runs set AppendMode = \$checked" 30 >/dev/null
  import -window root "$pictures/setup_helper_second_page.png" || fail=1
  # Lower than the page: the last controls are out of sight until the focus comes to them.
  xdotool windowsize "$helper" 640 300
  wait_until first '[ "$(placed view | cut -d" " -f4)" -lt 300 ]'
  inside finish=Finish && { echo "first: Finish is in sight in the lowered window"; fail=1; }
  for _ in $(seq 20); do
    grep -aqF "Setup helper: control finish=Finish takes the focus" "$log" && break
    taken=$(grep -ac "takes the focus" "$log" || true)
    xdotool key Tab
    wait_until first "[ \"\$(grep -ac 'takes the focus' \"\$log\" || true)\" -gt $taken ]" 10 || break
  done
  wait_until first 'inside finish=Finish' 10
  import -window root "$pictures/setup_helper_focus_scrolled.png" || fail=1
  click_control finish=Finish
  kavrel_log_wait first "Setup helper: settings written back, font size Large, append mode false" 30 >/dev/null
  x_window_gone "$helper" || { echo "first: the helper stayed open"; fail=1; }
fi
stop_kavrel

# ---- cancel ----
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set-integer "Have Run Application=0" >/dev/null
if start_helper cancel; then
  expect cancel "Setup helper: made, font size Large"
  click_control FontSize=Small
  kavrel_log_wait cancel "Setup helper: font size example Small" 30 >/dev/null
  import -window root "$pictures/setup_helper_small.png" || fail=1
  xdotool key Escape
  kavrel_log_wait cancel "Setup helper: closed without applying" 30 >/dev/null
  x_window_gone "$helper" || { echo "cancel: the helper stayed open"; fail=1; }
  refuse cancel "Setup helper: settings written back"
fi
stop_kavrel

# ---- again ----
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set-integer "Have Run Application=0" >/dev/null
if start_helper again; then
  expect again "Setup helper: made, font size Large"
  xdotool key Escape
fi
stop_kavrel
for picture in "$pictures"/setup_helper_*.png; do echo "picture $picture"; done
exit "$fail"
