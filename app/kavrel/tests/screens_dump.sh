# Sourced by the screens_*_test.sh scripts after kavrel_installation.sh: the real kavrel on an X
# server of the script's own, read through its screen dump (VELDARO_SCREEN_PLACES, screen_places.h)
# and its navigation panel's dump (VELDARO_NAVIGATION_DUMP), driven with xdotool. Pictures go to
# the build's tests/screens.
#
# screens_setup BUILD WORK...   the run's folder, installation and registration ($dir, $build),
#                               $dump, $nav, $log, $screens, fail=0
# screens_shipped_setup BUILD [PICTURES]
#                               the same over a copy of the installation run.sh makes
#                               (kavrel_shipped_run: every shipped work, no stored preference);
#                               pictures go to the build's tests/PICTURES when it is given
# screens_x SIZE [openbox]      a new X server of SIZE (the one before stopped), with openbox as
#                               its window manager when asked
# screens_start ARGUMENT...     starts kavrel in $dir/run (the variables in $kavrel_env go along),
#                               waits for its main window and its dump
# screens_quit                  File, Exit; waits for the program's end
# screens_stop                  ends a kavrel that still runs
# shown KEY                     the dump's last line that starts with KEY (words and a blank),
#                               without KEY ("none" when absent)
# rect KEY                      its last four numbers (nothing when the line is not there)
# wait_shown KEY PATTERN        waits (a minute at most) until the line of KEY matches the shell
#                               pattern; fails the run otherwise ("*" matches "none" as well: a
#                               step that needs the thing on the screen waits with wait_present)
# wait_present KEY              waits (a minute at most) until the screen shows the thing named
# wait_match SECONDS PATTERN WHAT COMMAND...
#                               waits (SECONDS at most) until COMMAND's output matches the shell
#                               pattern; otherwise says "WHAT 'output', not 'PATTERN'" and fails
#                               the run
# wait_keyboard WINDOW [WIDGET] waits (a minute at most) until the keyboard is in the window of
#                               that name (and in its widget of that name, when given); fails
#                               the run otherwise
# wait_dialog NAME TITLE        waits until the dialog NAME shows, takes its window (titled like
#                               the pattern TITLE, as xdotool takes it) from the X server, gives it
#                               the keyboard and waits until the program says the dialog has it;
#                               sets dialog_window; fails the run otherwise
# type_into DIALOG EDIT TEXT    the text typed into the dialog's edit box over what it held (a
#                               click into the box first when the keyboard is not in it), until the
#                               box shows the text: keys that went elsewhere are typed once more
#                               (three tries); fails the run otherwise (type_until: any control)
# inside RECT OUTER             whether the rectangle lies inside the other
# overlap RECT OTHER            whether the two rectangles share a pixel
# click RECT                    a click in the rectangle's middle
# choose_menu MENU ITEM         opens the menu of the menu bar and clicks its item
# menu_path MENU ITEM...        opens the menu of the menu bar and clicks through the items of its
#                               submenus, each once it shows; a missing item closes the menus
#                               again, fails the run and returns 1
# menu_item_rect CAPTION        the rectangle of the open menus' item of the caption
# picture NAME [RECT]           the screen (or the rectangle of it) into $screens/NAME.png
# last_line TEXT                the last line of the message log that holds the text
# wait_log TEXT PATTERN         waits (a minute at most) until that line ends like the pattern
# hit_list                      the place (x y width height) and row height of the hit list
#                               shown last

screens_setup() {
  build=$(cd "$1" && pwd)
  shift
  kavrel_work_folder
  trap screens_end_of_run EXIT
  kavrel_installation "$dir" "$build" "$@"
  kavrel_register "$dir" "$build"
  screens_files
}

screens_shipped_setup() {
  kavrel_shipped_run "$1"
  trap screens_end_of_run EXIT
  screens_files "${2:-screens}"
}

screens_files() {
  dump=$dir/screen.txt
  nav=$dir/navigation.txt
  log=$dir/root/windows/MESSAGES.LOG
  screens=$build/tests/${1:-screens}
  mkdir -p "$screens"
  fail=0
  openbox_pid=""
  kavrel_env=()
}

screens_end_of_run() {
  [ -z "${kavrel_pid:-}" ] || pkill -TERM -P "$kavrel_pid" 2>/dev/null || true
  [ -z "${openbox_pid:-}" ] || kill "$openbox_pid" 2>/dev/null || true
  kavrel_end_of_run
}

screens_x() {
  screens_stop
  if [ -n "${openbox_pid:-}" ]; then
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
    openbox_pid=""
  fi
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
  rm -f "$dir/display"
  kavrel_x_server "$dir" "$1x24"
  if [ "${2:-}" = openbox ]; then
    openbox --sm-disable >"$dir/openbox.txt" 2>&1 &
    openbox_pid=$!
    # The window manager answers once it has taken the root window.
    for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
  fi
}

screens_start() {
  rm -f "$dump" "$nav"
  (cd "$dir/run" && exec env QT_QPA_PLATFORM=xcb VELDARO_SCREEN_PLACES="$dump" VELDARO_NAVIGATION_DUMP="$nav" \
    "${kavrel_env[@]}" dbus-run-session -- "$dir/bin/kavrel" "$@" >>"$dir/out.txt" 2>&1) &
  kavrel_pid=$!
  for _ in $(seq 1 1200); do [ -s "$dump" ] && grep -aq "Start: message loop" "$log" 2>/dev/null && break; sleep 0.1; done
  kavrel_main_window || { echo "kavrel's window did not come"; cat "$dir/out.txt"; exit 1; }
}

# Stops a kavrel that still runs (its bus session and the program under it).
screens_stop() {
  [ -n "${kavrel_pid:-}" ] || return 0
  pkill -TERM -P "$kavrel_pid" 2>/dev/null || true
  kill "$kavrel_pid" 2>/dev/null || true
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
}

screens_quit() {
  choose_menu File Exit
  for _ in $(seq 1 300); do kill -0 "$kavrel_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$kavrel_pid" 2>/dev/null; then
    echo "kavrel did not end after File, Exit"
    fail=1
  fi
  screens_stop
}

shown() {
  local line
  line=$(grep -a "^$1 " "$dump" 2>/dev/null | tail -1 || true)
  line=${line#"$1 "}
  echo "${line:-none}"
}

# The rectangle of KEY's line; nothing when the line is absent.
rect() { shown "$1" | awk 'NF >= 4 { print $(NF - 3), $(NF - 2), $(NF - 1), $NF }'; }

wait_match() {
  local now="" end=$((SECONDS + $1)) pattern=$2 what=$3
  shift 3
  while :; do
    now=$("$@")
    # shellcheck disable=SC2053
    [[ $now == $pattern ]] && return 0
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.1
  done
  echo "$what '$now', not '$pattern'"
  fail=1
  return 1
}

wait_shown() { wait_match 60 "$2" "the screen's $1 is" shown "$1"; }
# Waits (up to a minute) until the screen shows the thing named (any line of it, not "none").
wait_present() { wait_match 60 '!(none)' "the screen's $1 is" shown "$1"; }

wait_keyboard() { wait_match 60 "$1 ${2:-*}" "the keyboard is in" shown keyboard; }

wait_dialog() {
  dialog_window=""
  wait_present "dialog $1" || return 1
  dialog_window=$(x_new_window "$2")
  [ -n "$dialog_window" ] || { echo "no window \"$2\" of the dialog $1 came"; fail=1; return 1; }
  x_take_keys "$dialog_window"
  wait_keyboard "$1"
}

type_into() { type_until "edit $2" "$1" "$2" "$3" "\"$3\" *"; }

# type_until KEY WINDOW WIDGET TEXT PATTERN
#   type_into's steps for any control: the control of the dump's line KEY clicked unless the
#   keyboard is in the window's WIDGET (a spin box has it itself, not its edit line), the text
#   typed over what it held, until KEY's line matches the shell pattern (three tries).
type_until() {
  local attempt now
  for attempt in 1 2 3; do
    [[ $(shown keyboard) == "$2 $3" ]] || click "$(rect "$1")"
    wait_keyboard "$2" "$3" || return 1
    xdotool key ctrl+a
    xdotool type --delay 40 "$4"
    for _ in $(seq 1 50); do
      now=$(shown "$1")
      # shellcheck disable=SC2053
      [[ $now == $5 ]] && return 0
      sleep 0.1
    done
    echo "typed \"$4\" into $2's $1 (try $attempt): it shows $now"
  done
  fail=1
  return 1
}

inside() {
  local x y w h ox oy ow oh
  read -r x y w h _ <<<"$1"
  read -r ox oy ow oh _ <<<"$2"
  [ "$x" -ge "$ox" ] && [ "$y" -ge "$oy" ] && [ $((x + w)) -le $((ox + ow)) ] && [ $((y + h)) -le $((oy + oh)) ]
}

overlap() {
  local x y w h ox oy ow oh
  read -r x y w h _ <<<"$1"
  read -r ox oy ow oh _ <<<"$2"
  [ "$x" -lt $((ox + ow)) ] && [ "$ox" -lt $((x + w)) ] && [ "$y" -lt $((oy + oh)) ] && [ "$oy" -lt $((y + h)) ]
}

click() {
  local x y w h
  read -r x y w h _ <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

choose_menu() {
  local bar item
  # The menu bar may be rebuilt while windows come and go: its menu is looked for a while.
  for _ in $(seq 1 100); do
    bar=$(grep -a "^menu \"$1\" " "$dump" | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' || true)
    [ -n "$bar" ] && break
    sleep 0.1
  done
  [ -n "$bar" ] || { echo "no menu $1"; fail=1; return 0; }
  click "$bar"
  for _ in $(seq 1 100); do
    item=$(grep -a "^menu_item \"$2\" " "$dump" | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' || true)
    [ -n "$item" ] && break
    sleep 0.1
  done
  [ -n "$item" ] || { echo "no item $2 in the menu $1"; fail=1; xdotool key Escape; return 0; }
  click "$item"
}

menu_item_rect() { grep -aF "menu_item \"$1\" " "$dump" | tail -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }'; }

menu_path() {
  click "$(rect "menu \"$1\"")"
  shift
  for menu_item in "$@"; do
    wait_until "the menu item $menu_item" '[ -n "$(menu_item_rect "$menu_item")" ]' || { xdotool key Escape Escape Escape; return 1; }
    click "$(menu_item_rect "$menu_item")"
  done
}

picture() {
  local x y w h
  if [ -n "${2:-}" ]; then
    read -r x y w h <<<"$2"
    import -window root -crop "${w}x${h}+${x}+${y}" "$screens/$1.png" || fail=1
  else
    import -window root "$screens/$1.png" || fail=1
  fi
}

# wait_settled
#   for a layout the program does not say it has finished (toolbars docked, a dialog's buttons
#   placed): waits until the screen dump reads the same for half a second (ten seconds at most).
wait_settled() {
  local now before="" same=0
  for _ in $(seq 100); do
    now=$(cksum <"$dump" 2>/dev/null || true)
    if [ "$now" = "$before" ]; then
      same=$((same + 1))
      [ "$same" -ge 5 ] && return 0
    else
      same=0
      before=$now
    fi
    sleep 0.1
  done
}

# The last line of the log that holds the text.
last_line() { grep -aF -- "$1" "$log" 2>/dev/null | tail -1 | sed 's/^ *//'; }
# Waits (a minute at most) until the last log line with the text ends like the shell pattern.
wait_log() { wait_match 60 "$2" "the log's last \"$1\" line is" last_line "$1" || true; }
# The hit list of the concordance shown last: its place (x y width height) and row height.
hit_list() { last_line 'hit list at' | sed 's/.*hit list at //; s/ with rows / /; s/ high//'; }
