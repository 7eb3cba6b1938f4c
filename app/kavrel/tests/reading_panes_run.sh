# Sourced by the reading-pane run tests (kavrel_book_window_test.sh, kavrel_treasury_window_test.sh):
# the real kavrel on an X server of the script's own over an installation with the KJV and the
# works of fixtures/make_reading_works.sh (general books, one with a map, and a writable treasury), read through
# its screen dump (screens_dump.sh) and driven with xdotool. Pictures go to BUILD/tests/panes.
#
# reading_setup BUILD          the run's folder, installation, compiled fixtures, registration
#                              and X server ($dir, $build, $dump, $log, $screens, fail=0); the
#                              treasury is filed in the category $treasury_category names, if set
# reading_start NAME LINE...   starts kavrel on a start-up macro of the lines, in the tabbed
#                              arrangement or the one $arrangement names (/CLASSIC)
# pane_caption TEMPLATE        the caption of the current window's pane of that template
# wait_pane TEMPLATE PATTERN   waits until that caption matches the shell pattern
# pane_item KIND "TEXT"        the rectangle of the window's tree item or list line of that text
#                              (KIND tree_item or list_item NAME)
# dialog_item "TEXT"           the rectangle of a dialog's tree item of that text
# wait_dump "TEXT"             waits until a line of the screen dump holds the text; false when
#                              none does within 30 seconds (wait_dump_gone: until none does)
# reading_end                  File, Exit; the script's status
source "$(dirname "${BASH_SOURCE[0]}")/kavrel_installation.sh"
source "$(dirname "${BASH_SOURCE[0]}")/screens_dump.sh"

reading_setup() {
  build=$(cd "$1" && pwd)
  kavrel_work_folder
  trap screens_end_of_run EXIT
  kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
  bash "$(dirname "${BASH_SOURCE[0]}")/fixtures/make_reading_works.sh" "$dir/fixture" ${treasury_category:+"$treasury_category"}
  kavrel_compile "$dir/fixture/ReadingBook"
  kavrel_compile "$dir/fixture/ReadingTreasury"
  kavrel_compile "$dir/fixture/MappedBook"
  cp "$dir/fixture/ReadingBook.KDR" "$dir/fixture/ReadingTreasury.KDR" "$dir/fixture/MappedBook.KDR" "$dir/works/"
  kavrel_register "$dir" "$build"
  dump=$dir/screen.txt
  nav=$dir/navigation.txt
  log=$dir/root/windows/MESSAGES.LOG
  screens=$build/tests/panes
  mkdir -p "$screens"
  fail=0
  openbox_pid=""
  kavrel_env=()
  screens_x 1024x768
}

reading_start() {
  local name=$1
  shift
  printf '%s\n' "@ $name @" "$@" >"$dir/run/$name.mac"
  screens_start "@$name.mac" ${arrangement:+"$arrangement"}
}

pane_caption() {
  grep -a "^pane \"$1\" " "$dump" 2>/dev/null | tail -1 | sed 's/^pane "[^"]*" "\(.*\)" [-0-9]* [-0-9]* [0-9]* [0-9]*$/\1/'
}

wait_pane() { wait_match 30 "$2" "the $1 is captioned" pane_caption "$1"; }

pane_item() {
  local found=""
  for _ in $(seq 1 100); do
    found=$(grep -aF "pane_$1 \"$2\" " "$dump" 2>/dev/null | tail -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "no $1 \"$2\" in the window" >&2; fail=1; }
  echo "$found"
}


dialog_item() {
  local found=""
  for _ in $(seq 1 100); do
    found=$(grep -aF "tree_item \"$1\" " "$dump" 2>/dev/null | grep -v "^pane_" | tail -1 |
      awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "no tree item \"$1\" in a dialog" >&2; fail=1; }
  echo "$found"
}

wait_dump() { dump_holds yes "$1"; }
wait_dump_gone() { dump_holds no "$1"; }
# Waits until whether the dump holds the text ($2) is the answer wanted ($1: yes or no).
dump_holds() {
  local end=$((SECONDS + 30)) held
  while :; do
    if grep -aqF -- "$2" "$dump" 2>/dev/null; then held=yes; else held=no; fi
    [ "$held" = "$1" ] && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

reading_end() {
  screens_quit
  if [ "$fail" != 0 ]; then
    grep -a -v '^CN_USER\|^ *CN_USER' "$log" | tail -40
    tail -60 "$dump"
  fi
  exit "$fail"
}
