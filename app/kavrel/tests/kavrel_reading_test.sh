#!/bin/bash
# Reading the KJV in the running kavrel with the mouse and the keyboard, on an X server of the
# test's own (1280x900, no window manager), over an installation of the test's own; the pane's view
# is read back from its test hook (VELDARO_READING_VIEW). A start-up macro only opens the Bible at
# John 3:12 (Genesis 1:1 for the paging run); every step is keys and clicks. In the tabbed and the
# classic arrangement:
#   - the verse opened stands at the top ("Verse At top"); no horizontal scroll bar shows;
#   - Down moves the caret into John 4 and the caption follows it (the tab names the verse, the
#     classic window the chapter);
#   - Shift and a click on the scroll bar's lower (upper) arrow bring the next (previous) verse to
#     the top; the caret stays on its verse (a scroll bar's action puts it back on its text);
#   - the Bible menu's Paragraphing item runs the text in the KJV's own paragraphs, checked, the
#     verse at the top staying there; chosen again, one verse per paragraph, unchecked;
#   - a click on a verse lower in the view, then a smaller window: that verse comes to the top.
# The window fills the screen. With the argument "paging" after the build folder, instead, tabbed:
# Page Down from Genesis 1:1 to the end shows every verse of the Bible whole on one page or another
# (a run of about two minutes).
# Pictures: build/tests/reader_road/reading_*.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
"$build/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Verse At top=1" >/dev/null
pictures=$build/tests/reader_road
mkdir -p "$pictures"
kavrel_x_server "$dir" 1280x900x24
view=$dir/view.txt
log=$dir/root/windows/MESSAGES.LOG
fail=0

# The value of a line of the view's dump.
val() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$view" 2>/dev/null; }
# Waits (up to a minute) until the dump's value for key reads value; false (and the test failing)
# when it never does.
wait_view() {
  for _ in $(seq 1 600); do
    [ "$(val "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  echo "$arrangement: the view's $1 is '$(val "$1")', not '$2'"
  fail=1
  return 1
}
# The view's top and bottom verses, read from the dump at once.
view_ends() { grep -a "^top \|^bottom " "$view" 2>/dev/null || true; }
# Waits (up to a minute) until the view's ends differ from the ones given. Only the view itself
# tells that a page step has been made: the rest of the dump also changes a moment after a step
# (the window's caption follows the caret when its movement is handed over), and a next key sent
# on that change could be taken together with the one before, its page never read back.
wait_view_moved() {
  for _ in $(seq 1 1200); do
    [ "$(view_ends)" != "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
# Waits (up to a minute) until the caret's verse has stayed the same for half a second: keys
# the program has not read yet may still move it.
wait_caret_settled() {
  local last="" same=0
  for _ in $(seq 1 600); do
    if [ "$(val caret)" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 5 ] && return 0
    else
      last=$(val caret)
      same=0
    fi
    sleep 0.1
  done
  return 1
}
# The verse after (step 1) or before (step -1) a verse of the same chapter.
verse_step() {
  local chapter=${1%:*} number=${1##*:}
  echo "$chapter:$((number + $2))"
}
picture() { import -window root "$pictures/reading_$1.png" || fail=1; }
# Clicks with the mouse at x y, the keys given held down (none: a plain click).
click_at() {
  xdotool mousemove "$1" "$2"
  [ -z "${3:-}" ] || xdotool keydown "$3"
  xdotool click 1
  [ -z "${3:-}" ] || xdotool keyup "$3"
}

# Starts kavrel with the start-up macro opening the KJV at the verse, in the arrangement's option,
# and waits for its window and for the pane at the verse.
start_kavrel() {
  rm -f "$view"
  printf '%s\n' "@ reading @" "OPEN BIBLES, \"KJV\", DK_BIBLE, \"$1\"" > "$dir/run/reading.mac"
  # shellcheck disable=SC2086
  (cd "$dir/run" && QT_QPA_PLATFORM=xcb VELDARO_READING_VIEW=$view exec dbus-run-session -- \
    "$dir/bin/kavrel" @reading.mac $option >>"$dir/out.txt" 2>&1) &
  kavrel_pid=$!
  kavrel_main_window || { echo "$arrangement: kavrel's window was not found"; cat "$dir/out.txt"; exit 1; }
  # The window fills the screen.
  xdotool windowmove "$window" 0 0 windowsize "$window" 1280 900
  wait_view caret "$1" || { cat "$view"; exit 1; }
}
stop_kavrel() {
  local program
  program=$(pgrep -P "$kavrel_pid" -f bin/kavrel | head -1 || true)
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
}

paging=false
arrangements="tabbed classic"
[ "${2:-}" = paging ] && { paging=true; arrangements=""; }
for arrangement in $arrangements; do
  option=""
  [ "$arrangement" = classic ] && option=/CLASSIC
  start_kavrel "John 3:12"
  # The verse opened at the top; no horizontal bar under text that wraps.
  wait_view top "John 3:12" || true
  wait_view hbar hidden || true
  wait_view paragraphing "off unchecked" || true
  picture "${arrangement}_john_3_12"

  # Down into John 4: the caption names the caret's verse and the KJV.
  read -r x y w h <<<"$(val text)"
  click_at $((x + 40)) $((y + 5))
  for _ in $(seq 1 200); do
    case "$(val caret)" in "John 4:"*) break ;; esac
    xdotool key Down
    sleep 0.05
  done
  caret=$(val caret)
  case "$caret" in "John 4:"*) ;; *) echo "$arrangement: Down never took the caret into John 4 ($caret)"; fail=1 ;; esac
  wait_caret_settled || true
  caret=$(val caret)
  if [ "$arrangement" = classic ]; then
    # The window's caption names the caret's chapter.
    wait_view caption "${caret%:*} (KJV)" || true
  else
    # The tab names the caret's verse.
    tab=""
    for _ in $(seq 1 600); do
      tab=$(grep -a "Tab row: " "$log" | tail -1 | sed 's/.*current: //')
      [ "$tab" = "\"$caret (KJV)\"" ] && break
      sleep 0.1
    done
    [ "$tab" = "\"$caret (KJV)\"" ] || { echo "the tab reads $tab with the caret at $caret"; fail=1; }
  fi
  picture "${arrangement}_caption"

  # Shift and the scroll bar's arrows: one verse on, one verse back; the caret stays where it was.
  # The first step starts from the paragraph at the top of the view, which may show only its last
  # lines: it brings the next verse whole to the top; the steps counted start from there.
  read -r x y w h <<<"$(val vbar)"
  caret=$(val caret)
  # (The step's command is witnessed in the message log.)
  steps=$(grep -ac "Script_170 .*execution for Bible Pane" "$log" || true)
  before=$(view_ends)
  click_at $((x + w / 2)) $((y + h - w / 2)) shift
  for _ in $(seq 1 600); do
    [ "$(grep -ac "Script_170 .*execution for Bible Pane" "$log" || true)" -gt "$steps" ] && break
    sleep 0.1
  done
  [ "$(grep -ac "Script_170 .*execution for Bible Pane" "$log" || true)" -gt "$steps" ] ||
    { echo "$arrangement: Shift and the lower arrow stepped no verse"; fail=1; }
  wait_view_moved "$before" || { echo "$arrangement: the first step moved no line"; fail=1; }
  for step in 1 -1; do
    top=$(val top)
    want=$(verse_step "$top" "$step")
    if [ "$step" = 1 ]; then click_at $((x + w / 2)) $((y + h - w / 2)) shift; else click_at $((x + w / 2)) $((y + w / 2)) shift; fi
    wait_view top "$want" || true
    wait_view caret "$caret" || true
  done
  picture "${arrangement}_verse_step"

  # Bible > Paragraphing (the menu's last item), twice: on and checked, then off again; the verse
  # at the top stays there.
  read -r x y w h <<<"$(val text)"
  click_at $((x + 40)) $((y + 5))
  top=$(val top)
  for state in "on checked" "off unchecked"; do
    # The menu opens as a window of its own.
    shown=$(x_shown_windows)
    if [ "$arrangement" = classic ]; then xdotool key alt+p; else xdotool key alt+i; fi
    x_more_windows "$shown" || { echo "$arrangement: the pane's menu did not open"; fail=1; }
    xdotool key Up
    [ "$state" = "on checked" ] && picture "${arrangement}_paragraphing_menu"
    xdotool key Return
    wait_view paragraphing "$state" || true
    # In the work's own paragraphs the verse may begin within the top line; back to one verse per
    # paragraph, it stands at the top again.
    [ "$state" = "on checked" ] || wait_view top "$top" || true
    [ "$state" = "on checked" ] && picture "${arrangement}_paragraphs"
  done

  # A click on a verse lower in the view, then a smaller window: the verse comes to the top.
  read -r x y w h <<<"$(val text)"
  before=$(val caret)
  click_at $((x + 40)) $((y + h / 2))
  for _ in $(seq 1 600); do [ "$(val caret)" != "$before" ] && break; sleep 0.1; done
  caret=$(val caret)
  [ "$caret" != "$(val top)" ] || { echo "$arrangement: the click left the caret on the top verse"; fail=1; }
  xdotool windowsize "$window" 1100 760
  wait_view top "$caret" || true
  wait_view hbar hidden || true
  picture "${arrangement}_verse_at_top"
  stop_kavrel
done

$paging || exit $fail

# Paging through the whole Bible in the tabbed window that fills the screen: every verse is shown
# whole on some page.
arrangement=tabbed
option=""
start_kavrel "Genesis 1:1"
read -r x y w h <<<"$(val text)"
click_at $((x + 40)) $((y + 5))
started=$SECONDS
for page in $(seq 1 20000); do
  [ "$(val bottom)" = "Revelation 22:21" ] && break
  before=$(view_ends)
  xdotool key Next
  wait_view_moved "$before" || { echo "page $page: Page Down changed nothing at $(val top)"; fail=1; break; }
  [ "$page" = 200 ] && picture paging_1_chronicles
done
echo "paged $page times in $((SECONDS - started)) s"
picture paging_revelation
[ "$(val bottom)" = "Revelation 22:21" ] || { echo "the paging ended at $(val top)"; fail=1; }
[ "$(val first_seen)" = "Genesis 1:1" ] || { echo "the first verse seen is $(val first_seen)"; fail=1; }
[ "$(val last_seen)" = "Revelation 22:21" ] || { echo "the last verse seen is $(val last_seen)"; fail=1; }
[ "$(val seen)" = 31102 ] || { echo "$(val seen) verses were seen whole, not 31102"; fail=1; }
grep "^missed" "$view" && { echo "verses never shown whole while paging"; fail=1; }
stop_kavrel

if grep -aq "\[Exception\]" "$log"; then
  echo "the message log holds an exception"
  fail=1
fi
exit $fail
