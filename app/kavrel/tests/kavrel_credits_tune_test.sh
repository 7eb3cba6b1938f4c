#!/bin/bash
# The credits form's tune in the real kavrel over a copy of the installation run.sh makes
# (kavrel_shipped_run), with a MIDI file as "Media\Passport.mid" of the Windows folder: Help >
# About..., then a click on OK with Ctrl, Shift and Alt held shows the credits and plays the tune
# through the media module (the message log says so, the tune's copy and its sound stand in the
# temporary folder); OK on the credits stops it and its files go. Pictures:
# BUILD/tests/credits/credits_playing.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_shipped_setup "$1" credits
mkdir -p "$dir/root/windows/Media"
cp "$build/shipped/works/SampleHymnal/oldhundredth.mid" "$dir/root/windows/Media/Passport.mid"
songs=$dir/tmp
mkdir -p "$songs"
kavrel_env=("TMPDIR=$songs")

screens_x 1024x768
screens_start /CLASSIC
helper=$(x_new_window '^Veldaro v4  Setup Helper$')
if [ -n "$helper" ]; then
  x_take_keys "$helper"
  xdotool key Escape
  wait_until "the set-up helper closed" '! xdotool search --onlyvisible --name "Setup Helper" >/dev/null 2>&1' || true
fi
x_take_keys "$window"

choose_menu Help "About..."
wait_dialog About_Box "About" || true
ok=$(rect "button OK_Button")
[ -n "$ok" ] || { echo "the about box shows no OK button"; fail=1; }
xdotool keydown ctrl keydown shift keydown alt
click "$ok"
xdotool keyup alt keyup shift keyup ctrl
wait_present "dialog Easter_Egg_Form" || echo "the credits did not show"
kavrel_log_wait credits 'Credits: .*/Media/Passport.mid playing' >/dev/null || true
grep -a 'Credits: ' "$log" | grep -q 'not played' && { echo "the log says the tune was not played"; fail=1; }
ls "$songs"/VLDR*.mid >/dev/null 2>&1 || { echo "no copy of the tune in the temporary folder"; fail=1; }
picture credits_playing
# OK (the credits' default button) closes them: the tune stops and its files go.
xdotool key Return
wait_until "the credits closed" '[ "$(shown "dialog Easter_Egg_Form")" = none ]' || true
wait_until "the tune's files gone" '! ls "$songs"/VLDR* >/dev/null 2>&1' || { echo "left: $(ls "$songs")"; fail=1; }
xdotool key Escape
wait_until "the about box closed" '[ "$(shown "dialog About_Box")" = none ]' || true
# File, Exit; "Confirm exit" is on for a new user: its question is answered with Return.
alive() { kill -0 "$kavrel_pid" 2>/dev/null; }
choose_menu File Exit
for _ in $(seq 1 50); do alive || break; sleep 0.1; done
alive && xdotool key Return
for _ in $(seq 1 300); do alive || break; sleep 0.1; done
alive && { echo "kavrel did not end after File, Exit"; fail=1; }
screens_stop
if [ "$fail" != 0 ]; then grep -a -v '^ *CN_USER' "$log" | tail -30; fi
exit "$fail"
