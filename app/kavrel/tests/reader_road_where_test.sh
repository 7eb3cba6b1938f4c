#!/bin/bash
# Where the reader is, as a script over the automation bus asks it, in the running kavrel on an X
# server of the test's own, over an installation with the KJV: once in the tabbed arrangement and
# once in the classic one (/CLASSIC). A start-up macro opens John 3:16; the reader then presses
# Ctrl+Shift+N (Next Chapter) in the Bible window. Macros run over the bus (Automation.Macro)
# answer SYSTEM_KEY_TEXT "John 4:1" (John 3:16 before the key), GET_REF_INFO the Bible pane's work,
# kind and new place, and INFO_VISIBLE what the screen shows of the information panel: in the
# tabbed arrangement "0" with the right-hand panel folded, "-1" once the panel's toggle (run over
# the bus) shows it; the classic Bible window has no information panel: "0". Pictures:
# build/tests/reader_road/where_<arrangement>_<step>.png.
set -euo pipefail
# kavrel and the macros share a session bus of the test's own.
if [ -z "${READER_ROAD_BUS:-}" ]; then
  READER_ROAD_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/kavrel_installation.sh"
reader_road_start "$1"

macro() {
  gdbus call --session --dest com.larkmoor.Kavrel --object-path /Automation \
    --method com.larkmoor.Kavrel.Automation.Macro "$1" 2>&1 || true
}
# The macro's answer becomes the value given ("('text',)" as gdbus prints a string) within 30
# seconds.
expect_value() {
  local answer end=$((SECONDS + 30))
  while :; do
    answer=$(macro "$2")
    [ "$answer" = "('$3',)" ] && return 0
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.1
  done
  echo "$1: $2 answers $answer, not '$3'"
  fail=1
}
# Waits (at most 30 seconds) until the log holds the text, counting from the line given.
wait_log() {
  for _ in $(seq 300); do tail -n +"$2" "$log" 2>/dev/null | grep -aqF -- "$1" && return 0; sleep 0.1; done
  echo "the log lacks: $1"
  fail=1
  return 1
}

printf '%s\n' '@ John 3:16 @' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' > "$dir/run/start.mac"
for arrangement in tabbed classic; do
  option=""
  [ "$arrangement" = tabbed ] || option=/CLASSIC
  from=1
  [ ! -f "$log" ] || from=$(($(wc -l <"$log") + 1))
  # shellcheck disable=SC2086
  (cd "$dir/run" && QT_QPA_PLATFORM=xcb exec "$dir/bin/kavrel" @start.mac $option >"$dir/out_$arrangement.txt" 2>&1) &
  kavrel_pid=$!
  wait_log 'Start-up macro ended' "$from" || { cat "$dir/out_$arrangement.txt"; exit 1; }
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Veldaro' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "$arrangement: kavrel's window was not found"; exit 1; }
  expect_value "$arrangement" SYSTEM_KEY_TEXT "John 3:16"
  # Next Chapter with the reader's key, in the Bible window.
  x_take_keys "$window"
  xdotool key ctrl+shift+n
  wait_log 'KJV at John 4:1' "$from" || true
  expect_value "$arrangement" SYSTEM_KEY_TEXT "John 4:1"
  expect_value "$arrangement" GET_REF_INFO \
    '"King James Version", DK_Bible, "John 4:1", DK_Unknown, 4294967295, ""'
  expect_value "$arrangement" INFO_VISIBLE 0
  import -window root "$pictures/where_${arrangement}_next_chapter.png" || fail=1
  macro 'EXECUTE SCRIPT_TOGGLE_INFO' >/dev/null
  if [ "$arrangement" = tabbed ]; then
    wait_log 'Right-hand information panel shown' "$from" || true
    expect_value "$arrangement" INFO_VISIBLE -1
  else
    expect_value "$arrangement" INFO_VISIBLE 0
  fi
  import -window root "$pictures/where_${arrangement}_info_toggled.png" || fail=1
  macro HALT >/dev/null
  for _ in $(seq 300); do kill -0 "$kavrel_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$kavrel_pid" 2>/dev/null || true
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
done
echo "pictures in $pictures/where_*.png"
exit $fail
