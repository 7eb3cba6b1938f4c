#!/bin/bash
# Keys, menus and typed text as a person meets them, in the real kavrel on an X server of the
# test's own (Xvfb, on a free display), in both arrangements, without a window manager (and with
# openbox as well where it is installed), over an installation of the test's own with the KJV, Scofield and the two Strong's
# lexicons. Driven with xdotool; what the window shows is read from its screen dump
# (VELDARO_SCREEN_DUMP, app_kavrel/screen_dump.h).
#
# Keys run (a start-up macro opens the KJV at John 3:16, which sets the stage):
#   menus    the menu bar shows no empty "Reference Works" menu; File > Bookshelf > Bibles >
#            Default... has Ctrl+B, Edit > Clear Shift+Del, Search > Find Ctrl+F; the Bible
#            window's menu has Link/Unlink panes with Ctrl+= (no "unknown" key) and Copy
#            verse/selection with Ctrl+C; no item shows a check box unless it is checked. Without the
#            window manager each menu of the bar is opened with a click and pictured.
#   text     with the focus in the Bible text: Ctrl+C puts the verse at the caret on the clipboard (its message
#            box answered with Enter), Alt+F opens
#            the File menu, Numpad+ adds a Bible pane, F6 moves the focus into it, Ctrl+B opens
#            another Bible window, Ctrl+Tab makes the other window current;
#   panel    (tabbed arrangement) with the focus in the navigation panel's Bibles edit: Alt+F
#            opens the File menu, Ctrl+H opens a commentary window;
#   Alt+X    ends the program.
# Typing run (the macro opens the study notes at John 3:16; a click into the note and Ctrl+E begin
# editing it; xdotool types into the note's editor with the X keyboard set to each layout): us Shift+7 types "&";
# de Shift+7 "/", the dead acute and e "é", the key of ü "ü"; fr the key of é "é", the dead
# circumflex and e "ê".
#
# Pictures: tests/screens/menus_<arrangement>_<menu>.png (each menu open over the window) and
# tests/screens/keys_<arrangement>_<wm>.png, tests/screens/typing_<arrangement>.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX Scofield.KSR Scofield.KIX StrongsGreek.KSR StrongsGreek.KIX \
  StrongsHebrew.KSR StrongsHebrew.KIX
kavrel_register "$dir" "$build"
# The Search menu shows only with "Hide search" off (on in a new installation); the steps
# reach the menus by their places with it shown.
"$build/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Hide search=0" >/dev/null
# The note the typing run edits, made in the installed study notes by the probe beside the program.
cp "$build/tests/script_probe" "$dir/bin/"
printf 'note' > "$dir/note.txt"
QT_QPA_PLATFORM=offscreen "$dir/bin/script_probe" --note new begin load "$dir/note.txt" save end >"$dir/probe.txt" 2>&1 ||
  { echo "the note could not be made"; cat "$dir/probe.txt"; exit 1; }
kavrel_x_server "$dir" 1280x1024x24
screens=$build/tests/screens
mkdir -p "$screens" "$dir/home"
export HOME=$dir/home XDG_CONFIG_HOME=$dir/home XDG_CACHE_HOME=$dir/home LANG=C.UTF-8
dump=$dir/screen.txt
log=$dir/root/windows/MESSAGES.LOG
fail=0
stuck=0
wm_pid=""

# The dump's value for a key (the rest of its first line), and whether a line is there.
value() { awk -v key="$1" 'index($0, key " ") == 1 { print substr($0, length(key) + 2); exit }' "$dump" 2>/dev/null || true; }
has_line() { grep -qxF -- "$1" "$dump" 2>/dev/null; }
# Waits (at most 30 seconds) until the command succeeds; reports what was awaited otherwise.
await() {
  local what=$1
  shift
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  echo "$run: $what did not come"
  import -window root "$dir/${run}_stuck_$((++stuck)).png" 2>/dev/null || true
  fail=1
  return 1
}
value_is() { [ "$(value "$1")" = "$2" ]; }
value_has() { case "$(value "$1")" in *"$2"*) return 0 ;; esac; return 1; }
value_not() { [ -s "$dump" ] && [ "$(value "$1")" != "$2" ]; }
# Whether the keyboard focus lies in the rectangle "x y w h".
focus_in() {
  local fx fy fw fh x y w h
  read -r fx fy fw fh _ <<<"$(value focus)"
  read -r x y w h _ <<<"$1"
  [ -n "$fx" ] && [ "$fx" -ge "$x" ] && [ "$fy" -ge "$y" ] && [ $((fx + fw)) -le $((x + w)) ] && [ $((fy + fh)) -le $((y + h)) ]
}
no_popup() { ! grep -q '^popup ' "$dump"; }
click_at() {
  read -r x y w h _ <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_wm() {
  openbox --sm-disable >"$dir/openbox.txt" 2>&1 &
  wm_pid=$!
  await "the window manager" wm_running
}
stop_wm() {
  [ -n "$wm_pid" ] || return 0
  kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null || true
  wm_pid=""
}

# Starts kavrel on the macro's lines with the screen dump; waits for the first document window.
start_kavrel() {
  local args=()
  [ "$arrangement" = classic ] && args=(/CLASSIC)
  printf '%s\n' "@ $run @" "$@" > "$dir/run/$run.mac"
  rm -f "$dump" "$dir/navigation.txt"
  (cd "$dir/run" && QT_QPA_PLATFORM=xcb VELDARO_SCREEN_DUMP=$dump VELDARO_NAVIGATION_DUMP=$dir/navigation.txt     exec dbus-run-session -- "$dir/bin/kavrel" \
    "@$run.mac" "${args[@]}" >"$dir/$run.out" 2>&1) &
  kavrel_pid=$!
  for _ in $(seq 1200); do value_is windows 1 && break; sleep 0.1; done
  value_is windows 1 || { echo "$run: no document window came"; cat "$dir/$run.out"; fail=1; return 1; }
  kavrel_main_window || { echo "$run: kavrel's window was not found"; fail=1; return 1; }
}
end_kavrel() {
  [ -n "$kavrel_pid" ] || return 0
  for _ in $(seq 300); do kill -0 "$kavrel_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$kavrel_pid" 2>/dev/null; then
    echo "$run: kavrel is still running"
    kill_kavrel
    fail=1
  fi
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
  cp "$log" "$dir/$run.messages" 2>/dev/null || true
}

# Ends kavrel itself: it runs under dbus-run-session, which does not pass a signal on.
kill_kavrel() {
  kill_tree "$kavrel_pid"
}
# Ends a kavrel that a run leaves in the middle of its work (a note being edited would ask about
# its changes).
stop_kavrel() {
  [ -n "$kavrel_pid" ] || return 0
  kill_kavrel
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
  cp "$log" "$dir/$run.messages" 2>/dev/null || true
}

# The key of the first item whose path ends in the name: "item PATH<TAB>KEY<TAB>MARKS".
item_key() {
  awk -F'\t' -v name=">$1" '$1 ~ /^item / { path = ">" substr($1, 6)
    if (substr(path, length(path) - length(name) + 1) == name) { print $2; exit } }' "$dump"
}
check_menus() {
  local key pair boxes
  grep -q '^bar .* Reference Works$' "$dump" && { echo "$run: the menu bar shows an empty Reference Works menu"; fail=1; }
  for pair in "Bibles>Default...|Ctrl+B" "Edit>Clear|Shift+Del" "Search>Find|Ctrl+F" "Toggle Footnotes|Ctrl+J" \
              "Link/Unlink panes|Ctrl+=" "Toggle simultaneous paging|Ctrl+Shift+=" "Copy verse/selection|Ctrl+C"; do
    key=$(item_key "${pair%%|*}")
    [ "$key" = "${pair#*|}" ] || { echo "$run: ${pair%%|*} has the key '$key', not '${pair#*|}'"; fail=1; }
  done
  grep -qi 'unknown' "$dump" && { echo "$run: a key is unknown: $(grep -i unknown "$dump" | head -3)"; fail=1; }
  # A check box only beside a checked item.
  boxes=$(awk -F'\t' '$1 ~ /^item / && $3 ~ /c/ && $3 !~ /x/' "$dump")
  [ -z "$boxes" ] || { echo "$run: items with an empty check box:"; echo "$boxes" | head -5; fail=1; }
}

# Opens each menu of the bar with a click and pictures the screen with it open.
picture_menus() {
  local x y w h caption
  while read -r _ x y w h caption; do
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    await "the $caption menu" value_is popup "$caption" || continue
    import -window root "$screens/menus_${arrangement}_${caption//[^A-Za-z]/_}.png"
    xdotool key Escape
    await "the $caption menu to close" no_popup || true
  done < <(grep '^bar ' "$dump")
}
# The note pane's caption names the note being edited, inside the pane's label ("Commentary
# (Editing John 3:16 in VELdrin)").
editing() { value_has pane '(Editing '; }
place_of() { awk '{ print $2, $3, $4, $5 }' <<<"$1"; }

keys_run() {
  run=keys_${arrangement}_$wm
  start_kavrel 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' || return 0
  local text_place focus_before current panel_edit
  text_place=$(place_of "$(grep -m1 '^pane ' "$dump")")
  check_menus
  [ "$wm" = none ] && picture_menus
  # In the Bible text.
  click_at "$text_place"
  await "the focus in the text" focus_in "$text_place"
  # The copy appends (the shipped setting) and says so in a message box, which Enter closes.
  xdotool key ctrl+c
  await "the copy's message box (Ctrl+C in the text)" value_has focus QPushButton && xdotool key Return
  await "the verse at the caret on the clipboard (Ctrl+C in the text)" value_has clipboard "John 3:"
  # The window has the keyboard back when the box goes, with or without a window manager.
  xdotool key alt+f
  await "the File menu (Alt+F in the text)" value_is popup File
  xdotool key Escape
  await "the File menu to close" no_popup
  click_at "$text_place"
  await "the focus in the text" focus_in "$text_place"
  xdotool key KP_Add
  await "a second Bible pane (Numpad+ in the text)" value_is panes 2
  focus_before=$(value focus)
  xdotool key F6
  await "the focus in the other pane (F6 in the text)" value_not focus "$focus_before"
  click_at "$text_place"
  await "the focus in the text" focus_in "$text_place"
  xdotool key ctrl+b
  await "a second Bible window (Ctrl+B in the text)" value_is windows 2
  current=$(value current)
  xdotool key ctrl+Tab
  await "the other window current (Ctrl+Tab)" value_not current "$current"
  import -window root "$screens/keys_${arrangement}_$wm.png"
  if [ "$arrangement" = tabbed ]; then
    # In the navigation panel's Bibles edit (its place from the panel's own dump).
    panel_edit=$(awk '$1 == "focus_control" { print $2, $3, $4, $5 }' "$dir/navigation.txt" 2>/dev/null)
    if [ -n "$panel_edit" ]; then
      click_at "$panel_edit"
      await "the focus in the navigation panel" value_has focus "$panel_edit"
      xdotool key alt+f
      await "the File menu (Alt+F in the navigation panel)" value_is popup File
      xdotool key Escape
      await "the File menu to close" no_popup
      click_at "$panel_edit"
      await "the focus in the navigation panel" value_has focus "$panel_edit"
      xdotool key ctrl+h
      await "a commentary window (Ctrl+H in the navigation panel)" value_is windows 3
    else
      echo "$run: the navigation panel's dump shows no edit"
      fail=1
    fi
  fi
  xdotool key alt+x
  end_kavrel
}

typing_run() {
  run=typing_${arrangement}
  setxkbmap us
  start_kavrel 'OPEN COMMENTARIES, "VELdrin", DK_COMMENTARY_VERSE, "John 3:16"' || return 0
  await "the study notes pane" value_has pane "Commentary" || { stop_kavrel; return 0; }
  # A click into the note gives its editor the keyboard; Ctrl+E begins editing it (the pane's
  # caption says so).
  click_at "$(place_of "$(grep -m1 '^pane ' "$dump")")"
  await "the note's editor with the focus" value_has focus TEditor || { stop_kavrel; return 0; }
  xdotool key ctrl+e
  await "the note being edited (Ctrl+E)" editing || { stop_kavrel; return 0; }
  # The caret after the note's text, where every row's text is added.
  xdotool key ctrl+End
  await "the note's text" value_has focus_text note
  # Each row: the layout, the keys (xdotool's names, one press each), the text they type.
  local rows=("us|shift+7|&" "de|shift+7|/" "de|dead_acute e|é" "de|udiaeresis|ü" "fr|eacute|é" "fr|dead_circumflex e|ê")
  local row layout keys typed before
  for row in "${rows[@]}"; do
    IFS='|' read -r layout keys typed <<<"$row"
    setxkbmap "$layout"
    # The program learns the new layout from the X server's mapping notice, which it does not
    # report: the keys wait half a second for it.
    sleep 0.5
    before=$(value focus_text)
    # shellcheck disable=SC2086
    xdotool key --delay 100 $keys
    await "\"$typed\" typed by $keys on the $layout keyboard after '$before'" value_is focus_text "$before$typed" ||
      echo "$run: the note holds '$(value focus_text)'"
  done
  setxkbmap us
  import -window root "$screens/typing_${arrangement}.png"
  stop_kavrel
}

# The runs with a window manager only where openbox is installed.
managers=(none)
command -v openbox >/dev/null && managers+=(openbox)
for arrangement in tabbed classic; do
  for wm in "${managers[@]}"; do
    if [ "$wm" = openbox ]; then start_wm || continue; fi
    keys_run
    [ "$wm" = none ] && typing_run
    stop_wm
  done
done
echo "pictures in $screens"
exit "$fail"
