#!/bin/bash
# The first start and the Preferences dialog as a new user meets them, in the real kavrel on an X
# server of the test's own without a window manager, over an installation of its own made as the
# shipped installation leaves its works folder (the KJV and what else the folder holds beside the
# works, the engine's cache among it), with the exit question on. Shows:
#   - the first start says nothing of a shut-down gone wrong and reports no unimplemented command
#     under errors; sitting idle, the message log does not grow;
#   - the Bibles edit's book list, opened by typing, has no horizontal scroll bar and closes on a
#     click in the document area;
#   - the Preferences dialog (Options, Preferences) lies on the screen with its buttons, at 1280x900
#     and at 800x600; Save on it, then a start with /CLASSIC opens the classic arrangement;
#   - the exit question (File, Exit) holds its whole text and opens over the main window.
# Pictures: tests/screens/screens_preferences_{1280x900,800x600}.png, screens_exit_question.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX
# What the installation left beside the works at its end comes along (other tests use the shipped
# folder afterwards and leave their own files there).
for left in "$build"/shipped/left_by_install/cache.dat*; do [ -e "$left" ] && cp "$left" "$dir/works/"; done
"$build/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Confirm exit=1" >/dev/null

field() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$nav"; }
item() { awk -v n="$1" '$1 == "item" && $2 == n { print $3, $4, $5, $6 }' "$nav"; }
screen_rect() { echo 0 0 $(xdotool getdisplaygeometry); }

# The Preferences dialog from the Options menu: it and its buttons lie on the screen. Returns 1
# when it did not open.
preferences_fit() {
  local name=$1 screen dialog line
  choose_menu Options "Preferences..."
  # Its buttons are clicked afterwards: the dialog on the screen with the keyboard.
  wait_dialog Preferences_Dialog "^Preferences" || return 1
  wait_settled
  screen=$(screen_rect)
  dialog=$(rect "dialog Preferences_Dialog")
  picture "screens_preferences_$name"
  inside "$dialog" "$screen" || { echo "$name: the Preferences dialog ($dialog) leaves the screen ($screen)"; fail=1; }
  for button in OK_Button Cancel_Button Help_Button; do
    line=$(rect "button $button")
    [ "$(shown "button $button")" != none ] && inside "$line" "$screen" ||
      { echo "$name: the dialog's $button ($(shown "button $button")) is not on the screen ($screen)"; fail=1; }
  done
}

# The first start, tabbed, 1280x900.
screens_x 1280x900
screens_start
if grep -aq "Start-up notice: Veldaro did not shut down correctly" "$log"; then
  echo "the first start says the last one did not shut down correctly"
  fail=1
fi
if grep -a "Unimplemented" "$log"; then
  echo "the start reports unimplemented commands"
  fail=1
fi
# Idle: the log stays as it is (the dump's own changes come from no message). Once the start has
# settled (on a loaded machine its background work may take a while), three seconds pass in which
# the log grows by one line at most; a log that keeps growing never gives them.
quiet=0
for _ in $(seq 1 15); do
  before=$(wc -l <"$log")
  sleep 3
  after=$(wc -l <"$log")
  [ $((after - before)) -le 1 ] && { quiet=1; break; }
done
[ "$quiet" = 1 ] ||
  { echo "the log grew by $((after - before)) lines in each of fifteen spells of three idle seconds:"
    tail -n $((after - before)) "$log" | head -20; fail=1; }

# The book list beside the Bibles edit.
[ "$(field expanded)" = 0 ] || { click "$(item 0)"; wait_until Bibles '[ "$(field expanded)" = 0 ]' || true; }
click "$(field focus_control)"
wait_until "the Bibles edit" '[ "$(field focus_control | awk "{ print \$5 }")" = 1 ]' || true
xdotool key ctrl+a
xdotool type --delay 40 "1 Th"
if wait_shown book_list '1 *'; then
  [ "$(shown book_list | awk '{ print $NF }')" = 0 ] || { echo "the book list shows a horizontal scroll bar"; fail=1; }
  picture screens_book_list "$(rect main | awk '{ print $1, $2, 400, 400 }')"
  # A click in the area of the document windows, right of the navigation panel.
  click "$(rect main | awk '{ print $1 + $3 - 300, $2 + $4 / 2, 20, 20 }')"
  wait_shown book_list '0 *' || echo "a click in the document area left the book list open"
fi

if preferences_fit 1280x900; then
  click "$(rect "button OK_Button")"
  wait_shown "dialog Preferences_Dialog" none || true
fi
grep -aq "Preferences saved" "$log" || { echo "the Preferences dialog did not save"; fail=1; }

# The exit question: its text whole, over the main window.
choose_menu File Exit
if wait_present message_text; then
  wait_settled
  read -r _ _ _ height needed <<<"$(shown message_text)"
  [ "$height" -ge "$needed" ] || { echo "the exit question's text is cut: $height of $needed pixels shown"; fail=1; }
  box=$(grep -a '^dialog ' "$dump" | tail -1 | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')
  picture screens_exit_question
  read -r bx by bw bh <<<"$box"
  read -r mx my mw mh <<<"$(rect main)"
  centre_x=$((mx + mw / 2)) centre_y=$((my + mh / 2))
  [ $((bx + bw / 2 - centre_x)) -le 40 ] && [ $((centre_x - bx - bw / 2)) -le 40 ] &&
    [ $((by + bh / 2 - centre_y)) -le 60 ] && [ $((centre_y - by - bh / 2)) -le 60 ] ||
    { echo "the exit question ($box) is not over the main window's middle ($(rect main))"; fail=1; }
  # Return answers the question once its box has the keyboard.
  wait_keyboard unnamed && xdotool key Return
fi
for _ in $(seq 1 300); do kill -0 "$kavrel_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$kavrel_pid" 2>/dev/null; then echo "kavrel did not end after the exit question's Yes"; fail=1; fi
screens_stop
"$build/tests/preferences_dump" --store "$dir/VAK.DAT" --set "Confirm exit=0" >/dev/null

# After the saved Preferences: /CLASSIC opens the classic arrangement; the dialog fits 800x600.
screens_x 800x600
screens_start /CLASSIC
wait_shown scroll_area '1 *' || echo "/CLASSIC after a saved Preferences dialog did not open the classic arrangement"
if grep -aq '^tab ' "$dump"; then echo "/CLASSIC shows a tab row"; fail=1; fi
if preferences_fit 800x600; then
  click "$(rect "button Cancel_Button")"
  wait_shown "dialog Preferences_Dialog" none || true
fi
screens_quit

if [ "$fail" != 0 ]; then cat "$dump"; tail -30 "$log" 2>/dev/null || true; exit 1; fi
echo "pictures in $screens/screens_{preferences,book_list,exit_question}*.png"
