# Sourced after screens_dump.sh by the tests that drive the Preferences dialog of the running
# kavrel with the mouse:
#   preferences_open WHAT           Options, Preferences...; waits (a minute at most) for the dialog
#                                   on the screen with the keyboard
#   preferences_type_delay SECONDS  the hint delay typed into its edit on the first page
#   preferences_node NAME           the first node of the name in the dialog's tree chosen by a
#                                   click, the mouse wheel turned over the tree until it shows;
#                                   waits until it is the current node
#   preferences_close BUTTON WHAT   a click on the dialog's button (OK_Button saves,
#                                   Cancel_Button cancels); waits until the dialog has gone
#   preferences_check BOX FROM TO   the check box shown in state FROM clicked once the page holds
#                                   still; waits for state TO (a box not in FROM is left alone)
# WHAT names the step in what a failure says; a failure sets fail=1 and answers 1.

preferences_open() {
  choose_menu Options "Preferences..."
  wait_dialog Preferences_Dialog "^Preferences" && return 0
  echo "$1: the Preferences dialog did not come"
  return 1
}

# The hint delay typed into its edit on the first page's Hints (the tree turned to its top first:
# the advanced page has Hints too).
preferences_type_delay() {
  preferences_node Clipboard
  preferences_node Hints
  wait_present "edit Hint_Delay" || return 1
  type_into Preferences_Dialog Hint_Delay "$1"
}

# The rectangle of the dump's first line that starts with the text.
preferences_first_rect() { grep -a "^$1" "$dump" | head -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' || true; }

preferences_node() {
  local step wheel=5 found x y w h
  for step in $(seq 1 40); do
    found=$(preferences_first_rect "tree_item \"$1\" ")
    if [ -n "$found" ]; then
      click "$found"
      for _ in $(seq 1 100); do grep -aq "^tree_item \"$1\" current " "$dump" && return 0; sleep 0.1; done
      # The click came before the tree had settled: once more.
      wait_settled
      continue
    fi
    # Down the tree first, then back up for a node above the part shown.
    [ "$step" = 20 ] && wheel=4
    read -r x y w h <<<"$(preferences_first_rect 'tree_item ')"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$wheel"
    wait_settled
  done
  echo "no node $1 in the tree"
  fail=1
  return 1
}

preferences_close() {
  click "$(rect "button $1")"
  for _ in $(seq 1 600); do grep -aq "^dialog Preferences_Dialog " "$dump" || return 0; sleep 0.1; done
  echo "$2: the Preferences dialog did not go"
  fail=1
  return 1
}

preferences_check() {
  wait_shown "check $1" "$2 *" || return 0
  local bx by bw bh
  # The page's controls may still be moving into the dialog's view.
  wait_settled
  read -r bx by bw bh <<<"$(rect "check $1")"
  xdotool mousemove $((bx + 8)) $((by + bh / 2)) click 1
  wait_shown "check $1" "$3 *" || true
}
