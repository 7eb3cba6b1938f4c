# Sourced by the kavrel run scripts: an installation of the script's own for the real kavrel.
#
# kavrel_installation DIR BUILD WORK...
#   makes DIR/bin (kavrel and vldr_setup of the build, the log's switches: every category but
#   Traces, the log written to its file), DIR/tests (the build's preferences_dump, so that its
#   store is DIR/VAK.DAT too), DIR/lib (the build's libraries), DIR/works (the named
#   works of the shipped works with the settings work and the empty study notes), DIR/root,
#   DIR/run and DIR/data (the build's glyphs), and the build's tests/pane_output for pictures.
# kavrel_register DIR BUILD
#   sets LARKMOOR_ROOT to DIR/root and enters every work of DIR/works there, and stores "Confirm
#   exit" off (DIR/tests/preferences_dump), so that no run stops at the question when it ends
#   (a script that wants the question stores it on again the same way); call it once the works
#   folder holds what the run needs.
# kavrel_kjv_run BUILD
#   sets build (BUILD as an absolute path), makes the run's folder and installs and registers the
#   KJV there.
# kavrel_shipped_run BUILD
#   sets build (BUILD as an absolute path) and makes the run's folder with a copy of the
#   installation scripts/run.sh makes: kavrel's settings written by vldr_setup with its defaults
#   (the Reference Work Path "C:\Larkmoor\Works", mapped below LARKMOOR_ROOT=$dir/root), every
#   shipped work of the shipped-works fixture with the guided-help work and the samples (maps,
#   photos, timeline, hymnal), no preference stored (a new user's, "Confirm exit" on among them). The static works are linked, the files a run
#   writes (the settings and study-notes works) copied, so each run changes only its own copy; a
#   run that damages a static work removes its link and copies the file first.
#   Sets works to the mapped works folder.
# kavrel_compile BASE
#   compiles the fixture source BASE.KTX into BASE.KDR with the build's compiler over an
#   installation of its own in $dir/compile_root (scripts/own-programs.sh), its output left in
#   $dir/compile.txt; a source that does not compile ends the script.
# kavrel_work_folder
#   makes the run's own folder (sets dir) and, when the script ends, stops the kavrel and the X
#   server it started (kavrel_pid, xvfb_pid, empty until then) and removes the folder, which
#   KAVREL_TEST_KEEP keeps (its place is printed).
# kavrel_x_server DIR SIZE
#   starts a virtual X server of SIZE (as Xvfb's -screen takes it) on a free display, or on
#   VELDARO_XVFB_DISPLAY when that names one; sets xvfb_pid and exports DISPLAY once the server
#   answers (a minute at most; says so when it does not). The display's number is left in
#   DIR/display.
# kavrel_main_window
#   waits (up to a minute) for the main window of the kavrel that kavrel_pid started (its first
#   visible window at least 800 wide: not the splash screen that a slow start still shows), sets
#   window to it and gives it the keyboard; returns 1 when none came.
# x_new_window TITLE [EXCEPT]
#   prints the newest shown window whose title matches the pattern (xdotool's), other than the
#   window EXCEPT; nothing when none came within 30 seconds.
# x_window_gone WINDOW
#   waits (up to 30 seconds) until the window is no longer shown; returns 1 when it stays.
# x_take_keys WINDOW
#   gives the window the keyboard and waits (up to 10 seconds) until the X server says it has it.
# kavrel_bus_start ARGUMENT...
#   starts $dir/bin/kavrel in $dir/run with the arguments on a session bus of its own (at most 180
#   seconds), its output in $dir/out.txt; the program's id goes to $dir/kavrel.pid, the bus's
#   address to $dir/kavrel.bus, and kavrel_pid is set. Variables set on the call reach the program.
# kavrel_bus_stop
#   ends that run: HALT through the automation bus, else the program is killed; waits for it.
# kavrel_log_wait NAME PATTERN [SECONDS]
#   waits until the message log ($log) holds a line like the pattern (grep's basic regular
#   expression), at most the seconds given (60 by default), and prints that line; otherwise says
#   so under NAME, sets fail=1 and returns 1.

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/own-programs.sh"

kavrel_compile() {
  (own_compiler "$dir/compile_root" "$build" && "$compile_work" "$1") >"$dir/compile.txt" 2>&1 ||
    { echo "the fixture $1 did not compile"; cat "$dir/compile.txt"; exit 1; }
}

kavrel_work_folder() {
  dir=$(mktemp -d)
  xvfb_pid=""
  kavrel_pid=""
  [ -z "${KAVREL_TEST_KEEP:-}" ] || echo "kept in $dir"
  trap kavrel_end_of_run EXIT
}

# Ends a process and every process under it: a bus session (dbus-run-session) ended alone leaves
# its bus daemon running for good.
kill_tree() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}

kavrel_end_of_run() {
  [ -n "${kavrel_pid:-}" ] && kill_tree "$kavrel_pid"
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  fi
  # The program may still be writing its last files as it ends: the folder is removed once it
  # holds still, and a leftover is no failure of the test.
  if [ -z "${KAVREL_TEST_KEEP:-}" ]; then
    for _ in $(seq 50); do rm -rf "$dir" 2>/dev/null && break; sleep 0.1; done
  fi
  true
}

kavrel_installation() {
  local dir=$1 build=$2 work
  shift 2
  # The build's font set (the DejaVu fonts only), as in the test programs: clicks and pictures
  # do not hang on the machine's other fonts.
  export FONTCONFIG_FILE=$build/tests/fonts.conf
  local works=$build/shipped_root/c/Larkmoor/Works
  mkdir -p "$dir/bin" "$dir/lib" "$dir/works" "$dir/root" "$dir/run" "$dir/data" "$build/tests/pane_output"
  cp "$build/bin/kavrel" "$build/bin/vldr_setup" "$dir/bin/"
  own_programs "$dir" "$build" tests/preferences_dump
  for library in "$build"/lib/*.so; do ln -s "$library" "$dir/lib/"; done
  printf '1\n1\n1\n1\n1\n1\n1\n0\n1\n' > "$dir/bin/VLDRMO.CFG"
  for work in "$@" Veldrin.KDR Settings.KDR; do cp "$works/$work" "$dir/works/"; done
  ln -s "$build/data/glyphs" "$dir/data/glyphs"
}

kavrel_register() {
  export LARKMOOR_ROOT=$1/root
  "$1/bin/vldr_setup" --data-path "$2/data" --book-names "$2/data/book_names.txt" --works "$1/works" >/dev/null
  "$1/tests/preferences_dump" --store "$1/VAK.DAT" --set "Confirm exit=0" >/dev/null
}

# The usual start of a run script: build (the build folder given), a work folder of its own
# (dir) with the KJV installed and registered.
kavrel_kjv_run() {
  build=$(cd "$1" && pwd)
  kavrel_work_folder
  kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
  kavrel_register "$dir" "$build"
}

kavrel_shipped_run() {
  build=$(cd "$1" && pwd)
  kavrel_work_folder
  kavrel_installation "$dir" "$build"
  rm -f "$dir"/works/*
  export LARKMOOR_ROOT=$dir/root
  # The data folder: the build's, with the font-size scheme templates run.sh installs into it.
  local entry
  for entry in "$build"/data/* "$build"/shipped/data/*.KSR; do
    [ -e "$dir/data/${entry##*/}" ] || ln -s "$entry" "$dir/data/"
  done
  "$dir/bin/vldr_setup" --data-path "$dir/data" --book-names "$build/data/book_names.txt" >/dev/null
  works=$dir/root/c/Larkmoor/Works
  mkdir -p "$works"
  local shipped=$build/shipped_root/c/Larkmoor/Works file
  for file in "$shipped"/*.KSR "$shipped"/*.KIX "$build"/shipped/guide/*; do
    [ -e "$file" ] || continue
    ln "$file" "$works/" 2>/dev/null || cp "$file" "$works/"
  done
  for file in "$shipped"/*.KDR; do cp "$file" "$works/"; done
}

# The start of a reader's-road script: the KJV installed and registered (kavrel_kjv_run BUILD),
# the pictures' folder (pictures: BUILD/tests/reader_road), the message log (log), fail=0 and an
# X server of the run's own at 1024x768.
reader_road_start() {
  kavrel_kjv_run "$1"
  pictures=$build/tests/reader_road
  mkdir -p "$pictures"
  log=$dir/root/windows/MESSAGES.LOG
  fail=0
  kavrel_x_server "$dir" 1024x768x24
}

# One offscreen run of kavrel ($dir/bin/kavrel, in $dir/run) on a start-up macro: the picture's
# file, the run's name, then the macro's lines. The main window is grabbed into the picture once
# the macro has ended and the window then closes as by File, Exit; the classic arrangement unless
# arrangement says otherwise (empty: the tabbed one). The message log ($log) is kept as
# $dir/NAME.messages; a run that fails sets fail=1. Test hooks' variables are set on the call.
kavrel_macro_run() {
  local picture=$1 name=$2
  shift 2
  printf '%s\n' "@ $name @" "$@" > "$dir/run/$name.mac"
  rm -f "$log" "$picture"
  # shellcheck disable=SC2086
  (cd "$dir/run" && QT_QPA_PLATFORM=offscreen VELDARO_SNAPSHOT=$picture VELDARO_SNAPSHOT_EXIT=1 \
    timeout 180 dbus-run-session -- "$dir/bin/kavrel" "@$name.mac" ${arrangement-/CLASSIC} >"$dir/out.txt" 2>&1) || {
    echo "$name: kavrel ended with $?"; cat "$dir/out.txt"; fail=1; }
  cp "$log" "$dir/$name.messages" 2>/dev/null || true
}

# kavrel_macro_run (picture, name, macro lines after the third argument), then what every such
# run must show: the macro ended, the log lacks the text given third and the picture was taken.
kavrel_checked_run() {
  local picture=$1 name=$2 refused=$3
  shift 3
  kavrel_macro_run "$picture" "$name" "$@"
  grep -q '^Start-up macro ended' "$log" || { echo "$name: the start-up macro did not end"; fail=1; }
  refuse "$name" "$refused"
  [ -s "$picture" ] || { echo "$name: no picture at $picture"; fail=1; }
}

# A run's message log ($log) holds, or does not hold, a text; the first argument names the run.
expect() { grep -aqF -- "$2" "$log" || { echo "$1: the log lacks: $2"; fail=1; }; }
refuse() { ! grep -aqF -- "$2" "$log" || { echo "$1: the log has: $2"; fail=1; }; }

# The picture of a run, which must have been taken.
kavrel_expect_picture() {
  [ -s "$1" ] || { echo "no picture at $1"; fail=1; }
  echo "picture $1"
}

kavrel_x_server() {
  local dir=$1 size=$2
  if [ -n "${VELDARO_XVFB_DISPLAY:-}" ]; then
    Xvfb ":$VELDARO_XVFB_DISPLAY" -screen 0 "$size" -nolisten tcp >"$dir/xvfb.txt" 2>&1 &
    echo "$VELDARO_XVFB_DISPLAY" > "$dir/display"
  else
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp >"$dir/xvfb.txt" 2>&1 3>"$dir/display" &
  fi
  xvfb_pid=$!
  # A loaded machine can take a while to start the server: up to a minute for each step, and a
  # server that never answers is said, rather than left for the program to fail on.
  for _ in $(seq 600); do [ -s "$dir/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 "$dir/display" 2>/dev/null)
  for _ in $(seq 600); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "the X server on display $DISPLAY did not answer within a minute"
  cat "$dir/xvfb.txt" 2>/dev/null || true
}

kavrel_main_window() {
  local candidate width
  window=""
  # Two minutes at most: a start on a loaded machine (the suite beside builds) can take over one.
  for _ in $(seq 1 600); do
    for candidate in $(xdotool search --onlyvisible --pid "$(pgrep -P "$kavrel_pid" -f bin/kavrel | head -1)" 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null | awk -F= '$1 == "WIDTH" { print $2 }' || true)
      [ "${width:-0}" -ge 800 ] && { window=$candidate; break; }
    done
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || return 1
  x_take_keys "$window"
}

x_new_window() {
  local found=""
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-none}" | tail -1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

x_window_gone() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Takes the first hit the Pathmark hit chooser offers (its window named like the pattern in $1)
# with a click on its first row, below the column headings; the command in $2 (a picture, say)
# runs first, while the chooser shows. When no chooser comes, says $3 with the log's last count
# of matches and fails the run (status 1); a chooser that stays fails the run too.
x_take_first_hit() {
  local chooser X Y
  chooser=$(x_new_window "$1")
  if [ -z "$chooser" ]; then
    echo "$3: $(grep -a 'matches\|match in' "$log" | tail -1)"
    fail=1
    return 1
  fi
  $2
  eval "$(xdotool getwindowgeometry --shell "$chooser")"
  xdotool mousemove $((X + 35)) $((Y + 26)) click 1
  x_window_gone "$chooser" || { echo "the hit chooser stayed"; fail=1; }
}

x_take_keys() {
  for _ in $(seq 50); do
    xdotool windowfocus "$1" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.2
  done
}

# Escape in the print dialog a printer-less job offered: the message whose title matches $1 (a
# window other than $2) must show; it is pictured into $3 and taken with Return. Sets fail=1 when
# it does not show or does not go.
x_nothing_printed() {
  xdotool key Escape
  local message
  message=$(x_new_window "$1" "$2")
  if [ -n "$message" ]; then
    import -window root "$3" || fail=1
    x_take_keys "$message"
    xdotool key Return
    x_window_gone "$message" || { echo "the message stayed"; fail=1; }
  else
    echo "Escape in the offered print dialog showed no message"
    fail=1
  fi
}

kavrel_bus_start() {
  rm -f "$dir/kavrel.pid" "$dir/kavrel.bus"
  (cd "$dir/run" && timeout 180 dbus-run-session -- bash -c \
    'echo "$DBUS_SESSION_BUS_ADDRESS" > "$1/kavrel.bus"; d=$1; shift; "$d/bin/kavrel" "$@" & echo $! > "$d/kavrel.pid"; wait $!' \
    sh "$dir" "$@" >"$dir/out.txt" 2>&1) &
  kavrel_pid=$!
}

kavrel_bus_stop() {
  DBUS_SESSION_BUS_ADDRESS=$(cat "$dir/kavrel.bus" 2>/dev/null) dbus-send --session --type=method_call --print-reply \
    --dest=com.larkmoor.Kavrel /Automation com.larkmoor.Kavrel.Automation.Macro string:HALT >/dev/null 2>&1 ||
    kill "$(cat "$dir/kavrel.pid")" 2>/dev/null || true
  wait "$kavrel_pid" 2>/dev/null || true
  kavrel_pid=""
}

kavrel_log_wait() {
  local name=$1 pattern=$2 found
  for _ in $(seq $((${3:-60} * 5))); do
    found=$(grep -a -- "$pattern" "$log" 2>/dev/null | tail -1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  echo "$name: the log has no line like: $pattern" >&2
  fail=1
  return 1
}

# wait_until NAME CONDITION [SECONDS]
#   runs the command CONDITION (through eval) every tenth of a second until it succeeds, at most
#   the seconds given (30 by default); otherwise says under NAME what it waited for, sets fail=1
#   and returns 1.
# holds_for NAME SECONDS CONDITION
#   for something the program does not report the end of (a background search that finds
#   nothing): checks the command CONDITION every tenth of a second for the seconds given; the first
#   time it fails says so under NAME, sets fail=1 and returns 1.
# x_shown_windows
#   how many windows the X server shows (the run's server: the program's windows and open menus).
# x_more_windows COUNT, x_fewer_windows COUNT
#   waits (up to 30 seconds) until more (fewer) than COUNT windows are shown: a menu or a dialog
#   came (went); returns 1 otherwise.
wait_until() {
  local end=$((SECONDS + ${3:-30}))
  until eval "$2"; do
    if [ "$SECONDS" -ge "$end" ]; then
      echo "$1: waited in vain for: $2"
      fail=1
      return 1
    fi
    sleep 0.1
  done
}

holds_for() {
  for _ in $(seq $(($2 * 10))); do
    eval "$3" || { echo "$1: no longer true: $3"; fail=1; return 1; }
    sleep 0.1
  done
}

x_shown_windows() {
  xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null | wc -l
}

x_more_windows() {
  for _ in $(seq 300); do
    [ "$(x_shown_windows)" -gt "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

x_fewer_windows() {
  for _ in $(seq 300); do
    [ "$(x_shown_windows)" -lt "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# x_settled_picture FILE
#   the screen into FILE once it has stopped changing, for what the program draws without saying
#   it has finished: the root window is pictured until two pictures in a row show the same pixels
#   (ten seconds at most).
x_settled_picture() {
  local before="" now
  for _ in $(seq 50); do
    import -window root "$1" 2>/dev/null || return 1
    now=$(convert "$1" rgba:- 2>/dev/null | cksum)
    [ "$now" = "$before" ] && return 0
    before=$now
  done
}

# log_count PATTERN
#   how many lines of the message log ($log) match the pattern (grep's basic regular expression).
log_count() {
  local count
  count=$(grep -ac -- "$1" "$log" 2>/dev/null || true)
  echo "${count:-0}"
}
