# Reading the navigation panel's dump ($dump, written by kavrel with VELDARO_NAVIGATION_DUMP) and
# clicking into it under Xvfb; sourced by the navigation run tests after they set $dump and fail=0.
# With wait_case_blind=1, wait_for compares without regard to case.

# The value of a "key value" line, and the whole "key|..." line.
field() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$dump"; }
line() { grep "^$1|" "$dump" || true; }
# Waits until the dump's value for key (a field, or a "|" line) reads value, at most 20 seconds.
wait_for() {
  local now=""
  for _ in $(seq 1 200); do
    if [ -s "$dump" ]; then
      case "$1" in *"|") now=$(line "${1%|}") ;; *) now=$(field "$1") ;; esac
      if [ "${wait_case_blind:-0}" = 1 ]; then
        [ "${now,,}" = "${2,,}" ] && return 0
      else
        [ "$now" = "$2" ] && return 0
      fi
    fi
    sleep 0.1
  done
  echo "the panel's $1 is '$now', not '$2'"
  fail=1
  return 1
}
# Clicks into the middle of a rectangle "x y w h".
click_in() {
  read -r x y w h _ <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# Clicks into the open sub-panel's edit (or tree) and waits until it has the keyboard. A window
# that opened just before may still be laying out its toolbars, moving the panel after its place
# was read: when the dump then shows the control elsewhere, the click goes to its new place.
focus_panel() {
  local at=""
  for _ in 1 2 3; do
    at=$(field focus_control | awk '{ print $1, $2, $3, $4 }')
    click_in "$at"
    wait_until "the panel's control" \
      '[ "$(field focus_control | awk "{ print \$5 }")" = 1 ] || [ "$(field focus_control | awk "{ print \$1, \$2, \$3, \$4 }")" != "$at" ]' ||
      return 1
    [ "$(field focus_control | awk '{ print $5 }')" = 1 ] && return 0
  done
  echo "the panel's control moved under three clicks: $(field focus_control)"
  fail=1
  return 1
}
# Types the text into the open sub-panel's edit in place of what it held, and waits until the edit
# reads it.
type_into_edit() {
  focus_panel || return 1
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  wait_for focus_text "$1"
}
# The rectangle of the panel's item n.
item() { awk -v n="$1" '$1 == "item" && $2 == n { print $3, $4, $5, $6 }' "$dump"; }
# Clicks the caption of the panel's item n and waits until its sub-panel is the open one; like
# focus_panel, clicks again where the dump shows the caption when the layout moved it.
open_item() {
  local at=""
  for _ in 1 2 3; do
    at=$(item "$1")
    click_in "$at"
    wait_until "the panel's item $1" '[ "$(field expanded)" = "$1" ] || [ "$(item "$1")" != "$at" ]' 20 || return 1
    [ "$(field expanded)" = "$1" ] && return 0
  done
  echo "the panel's item $1 moved under three clicks: $(item "$1")"
  fail=1
  return 1
}
# Starts kavrel ($dir/bin/kavrel, in $dir/run) on the X server with the panel's dump, and waits for
# the dump and for the main window ($window, from kavrel_main_window).
start_kavrel() {
  rm -f "$dump"
  log=$dir/root/windows/MESSAGES.LOG
  local starts
  starts=$(log_count "Start: message loop")
  cd "$dir/run"
  QT_QPA_PLATFORM=xcb VELDARO_NAVIGATION_DUMP=$dump dbus-run-session -- "$dir/bin/kavrel" >>"$dir/out.txt" 2>&1 &
  kavrel_pid=$!
  for _ in $(seq 1 600); do [ -s "$dump" ] && break; sleep 0.1; done
  [ -s "$dump" ] || { echo "kavrel wrote no navigation dump"; cat "$dir/out.txt"; exit 1; }
  # The start-up (slow on a busy machine) ends when the program enters its message loop (the log
  # may hold the line of an earlier start already).
  wait_until "kavrel's start" '[ "$(log_count "Start: message loop")" -gt "$starts" ]' 180 || exit 1
  # The main window (maximised), not the splash screen that a slow start-up still shows.
  kavrel_main_window || { echo "kavrel's window was not found"; exit 1; }
}
