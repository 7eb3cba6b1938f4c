#!/bin/bash
# The set-up helper in the real kavrel over the installation run.sh makes, its guided-help work
# replaced by one whose first page names what is outside input (made here, one work a scenario);
# on a virtual X server, driven with xdotool. Each first start opens the helper, which must come
# up, take Esc and leave the program running (every wait bounded):
#   picture  the page's picture is a pipe nobody writes to;
#   sheet    the page's style sheet is that pipe;
#   zero     the page's style sheet is /dev/zero;
#   page     the page's "Next" loads the pipe as a page: a click on it loads nothing;
#   loop     the page's colour box loads the page again whenever the page sets it: loaded once;
#   nested   the page is 5,000 nested tables: not shown; the program is then killed while the
#            helper is open, and the next start comes up without the helper (the first run was
#            marked before the helper showed).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_shipped_run "$1"
log=$dir/root/windows/MESSAGES.LOG
pictures=$build/tests/organize
mkdir -p "$pictures"
fail=0
pipe=$dir/pipe
mkfifo "$pipe"
kavrel_x_server "$dir" 1024x768x24

# Ends the run's kavrel and waits until it is gone.
stop_kavrel() {
  [ -n "$kavrel_pid" ] && kill_tree "$kavrel_pid"
  for _ in $(seq 300); do pgrep -f "^$dir/bin/kavrel" >/dev/null || break; sleep 0.1; done
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
}
# The guided-help work of the scenario: its first page the text on standard input.
guided_help() {
  local source=$dir/fixture_$1
  mkdir -p "$source"
  {
    printf '#SET_FULL_NAME: Larkmoor Guidewell Help\r\n#SET_SHORT_NAME: Guidewell\r\n#BEGIN_HTML: 0003.htm\r\n'
    cat
    printf '\r\n#REM: end of the page\r\n'
  } >"$source/Guidewell.KTX"
  kavrel_compile "$source/Guidewell"
  rm -f "$works"/Guidewell.*
  cp "$source/Guidewell.KDR" "$works/"
}
# Starts kavrel as on a first run and waits for the helper's window; sets helper.
start_helper() {
  rm -f "$log"
  "$dir/tests/preferences_dump" --store "$store" --set-integer "Have Run Application=0" >/dev/null
  (cd "$dir/run" && exec timeout 300 dbus-run-session -- "$dir/bin/kavrel" >"$dir/out_$1.txt" 2>&1) &
  kavrel_pid=$!
  helper=$(x_new_window '^Veldaro v4  Setup Helper$')
  [ -n "$helper" ] || { echo "$1: the set-up helper did not come up"; tail -5 "$log" 2>/dev/null; fail=1; return 1; }
  x_take_keys "$helper"
}
# Esc closes the helper, and the program goes on.
close_helper() {
  import -window root "$pictures/setup_helper_hostile_$1.png" || fail=1
  xdotool key Escape
  kavrel_log_wait "$1" "Setup helper: closed without applying" 30 >/dev/null
  x_window_gone "$helper" || { echo "$1: the helper stayed open"; fail=1; }
  holds_for "$1: the program" 1 'pgrep -f "^$dir/bin/kavrel" >/dev/null' || cat "$dir/out_$1.txt"
}
finish='<p><input type="button" name="finish" value="Finish" onclick="cancel"></p>'

# The store the first-run mark is kept in.
store=$dir/VAK.DAT
[ -e "$store" ] || store=$(find "$dir" -name VAK.DAT -print -quit)

# ---- picture ----
echo "<html><body><p>A picture <img src=\"$pipe\"> here.</p>$finish</body></html>" | guided_help picture
if start_helper picture; then
  kavrel_log_wait picture "Setup helper: control finish=Finish at " 30 >/dev/null
  close_helper picture
fi
stop_kavrel

# ---- sheet ----
echo "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"$pipe\"></head><body><p>Styled.</p>$finish</body></html>" |
  guided_help sheet
if start_helper sheet; then
  kavrel_log_wait sheet "Setup helper: control finish=Finish at " 30 >/dev/null
  grep -aq "Setup helper: style sheet .*$pipe not served" "$log" || { echo "sheet: the style sheet was not refused"; fail=1; }
  close_helper sheet
fi
stop_kavrel

# ---- zero ----
echo "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/dev/zero\"></head><body><p>Styled.</p>$finish</body></html>" |
  guided_help zero
if start_helper zero; then
  kavrel_log_wait zero "Setup helper: control finish=Finish at " 30 >/dev/null
  close_helper zero
fi
stop_kavrel

# ---- page ----
echo "<html><body><p><input type=\"button\" name=\"next\" value=\"Next\" onclick=\"load '$pipe'\"></p></body></html>" |
  guided_help page
if start_helper page; then
  read -r x y w h _ <<<"$(kavrel_log_wait page "Setup helper: control next=Next at " 30 | sed 's/.* at //')"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  kavrel_log_wait page "Setup helper: page $pipe not loaded" 30 >/dev/null
  close_helper page
fi
stop_kavrel

# ---- loop ----
echo "<html><body><p>Text <input type=\"\$color\" name=\"TextColor\" onclick=\"load '\$0003.htm'\"></p>$finish</body></html>" |
  guided_help loop
if start_helper loop; then
  kavrel_log_wait loop "Setup helper: control finish=Finish at " 30 >/dev/null
  holds_for "loop: the page loaded once" 3 '[ "$(grep -ac "Setup helper: page \$0003.htm, " "$log" || true)" -le 1 ]'
  loads=$(grep -ac 'Setup helper: page \$0003.htm, ' "$log" || true)
  [ "$loads" = 1 ] || { echo "loop: the page was loaded $loads times"; fail=1; }
  close_helper loop
fi
stop_kavrel

# ---- nested ----
for _ in $(seq 5000); do printf '<table><tr><td>\n'; done >"$dir/nested.htm"
{
  echo "<html><body>"
  cat "$dir/nested.htm"
  echo "Deep"
  for _ in $(seq 5000); do printf '</td></tr></table>\n'; done
  echo "</body></html>"
} | guided_help nested
if start_helper nested; then
  kavrel_log_wait nested "Setup helper: page \$0003.htm not shown: nested deeper than" 30 >/dev/null
  import -window root "$pictures/setup_helper_hostile_nested.png" || fail=1
  # Killed while the helper is open: the next start is no first run.
  kill -9 $(pgrep -f "^$dir/bin/kavrel") 2>/dev/null || true
  stop_kavrel
  rm -f "$log"
  (cd "$dir/run" && exec timeout 300 dbus-run-session -- "$dir/bin/kavrel" >"$dir/out_again.txt" 2>&1) &
  kavrel_pid=$!
  if [ -n "$(x_new_window '^Veldaro v4$')" ]; then
    holds_for "again: no set-up helper" 3 '[ -z "$(xdotool search --onlyvisible --name "^Veldaro v4  Setup Helper\$" 2>/dev/null)" ]'
    refuse again "Start-up welcome: the set-up helper runs"
    [ -z "$(xdotool search --onlyvisible --name '^Veldaro v4  Setup Helper$' 2>/dev/null)" ] ||
      { echo "again: the helper came up again"; fail=1; }
    pgrep -f "^$dir/bin/kavrel" >/dev/null || { echo "again: the program ended"; cat "$dir/out_again.txt"; fail=1; }
  else
    echo "again: no main window"
    cat "$dir/out_again.txt"
    fail=1
  fi
fi
stop_kavrel
for picture in "$pictures"/setup_helper_hostile_*.png; do echo "picture $picture"; done
exit "$fail"
