# Printing in the running kavrel over a copy of the installation run.sh makes, for the print run
# tests (sourced after kavrel_installation.sh and screens_dump.sh, with screens_shipped_setup done):
#   start_on MACRO_LINE WHAT PANE   kavrel started on a one-line start-up macro, the set-up helper
#                                   finished, the pane shown and the screen settled
#   alive WHAT                      whether the kavrel started last still runs
#   print_to FILE WHAT              the offered print dialog prints to FILE, a whole PDF

# kavrel started on a start-up macro of one line (the window the step works in), its message log
# afresh. A new user's first start shows the set-up helper: Finish is clicked, as a reader would.
start_on() {
  screens_stop
  rm -f "$log"
  printf '%s\n' '@ start @' "$1" >"$dir/run/start.mac"
  screens_start @start.mac
  kavrel_log_wait "$2: the start-up macro" 'Start-up macro ended' >/dev/null || return 1
  if grep -aq 'Start-up welcome: the set-up helper runs' "$log"; then
    local finish
    finish=$(kavrel_log_wait "$2: the set-up helper" 'Setup helper: control finish=Finish at ' | sed 's/.* at //')
    [ -z "$finish" ] || click "$finish"
  fi
  wait_present 'pane "'"$3"'"' || return 1
  wait_settled
}
# The kavrel started last still runs.
alive() {
  pgrep -f "^$dir/bin/kavrel" >/dev/null || { echo "$1: kavrel has ended"; tail -5 "$dir/out.txt"; fail=1; return 1; }
}
# The print dialog offered for want of a printer prints to the file: Tab from the printer's name to
# "Output file", the name typed over the proposed one, Return; waits until the PDF is whole.
print_to() {
  local offered
  offered=$(x_new_window '^Print')
  [ -n "$offered" ] || { echo "$2: no print dialog was offered"; fail=1; return 1; }
  x_take_keys "$offered"
  # Qt's print dialog has no name.
  wait_keyboard unnamed || return 1
  xdotool key Tab
  type_into unnamed filename "$1" || return 1
  xdotool key Return
  for _ in $(seq 600); do pdfinfo "$1" >/dev/null 2>&1 && x_window_gone "$offered" && return 0; sleep 0.1; done
  echo "$2: nothing was printed to $1"
  fail=1
  return 1
}
