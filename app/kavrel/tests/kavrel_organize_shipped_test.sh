#!/bin/bash
# Organize Reference Works on the installation run.sh makes, whose works folder is stored as
# "C:\Larkmoor\Works" and mapped below LARKMOOR_ROOT; driven on a virtual X server with xdotool,
# read through the program's screen dump; pictures in build/tests/organize_shipped/.
#   keep     the first start's set-up helper closed with Esc; Options > Reorganize existing
#            material..., the second category moved below the third (Home, Down, Alt+Down) and
#            the dialog closed (Return): the category file is written into the mapped works folder
#            and nowhere else. After File > Exit (the exit question answered with Return) and a new
#            start, the dialog and the bookshelf list the categories in the new order.
#   refused  a folder in the place of Category.cfg: Close after a change shows the user a message
#            that names the file; Return closes it, and the categories stay as they were.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
screens_shipped_setup "$1" organize_shipped
rm -f "$screens"/*.png
fail=0
openbox_pid=""
kavrel_env=()
screens_x 1024x768

# Options > Reorganize existing material...: waits for the dialog, gives it the keyboard and sets
# organize (its window) and categories (its top-level captions in order, as it logged them shown).
open_organize() {
  local before line
  before=$(grep -ac 'Organize: shown, ' "$log" || true)
  choose_menu Options "Reorganize existing material..."
  wait_until organize "[ \$(grep -ac 'Organize: shown, ' \"\$log\" || true) -gt $before ]" 60 || return 1
  organize=$(x_new_window '^Organize Reference Works')
  [ -n "$organize" ] || { echo "organize: the dialog did not show"; fail=1; return 1; }
  x_take_keys "$organize"
  wait_keyboard Organize_Dialog
  line=$(grep -a 'Organize: shown, ' "$log" | tail -1)
  mapfile -t categories < <(printf '%s\n' "${line#*: shown, * categories, tag *: }" | sed 's/ | /\n/g')
}

# Whether the outline's third node is the category moved there, and current.
third_is_moved() { grep -a '^tree_item "' "$dump" | sed -n 3p | grep -aqF "tree_item \"${first[1]}\" current "; }

# The categories in the order the bookshelf dump lists them.
shelf_categories() { grep -a '^category "' "$1" | sed 's/^category "\(.*\)" kind .*/\1/'; }

# ---- keep ----
screens_start
helper=$(x_new_window 'Setup Helper')
if [ -n "$helper" ]; then
  x_take_keys "$helper"
  xdotool key Escape
  x_window_gone "$helper" || { echo "keep: the set-up helper stayed"; fail=1; }
fi
open_organize || exit 1
first=("${categories[@]}")
[ "${#first[@]}" -ge 4 ] || { echo "keep: too few categories: ${first[*]}"; exit 1; }
expected=("${first[0]}" "${first[2]}" "${first[1]}" "${first[@]:3}")
xdotool key Home Down alt+Down
wait_until keep third_is_moved 10 || true
picture organize_shipped_moved
xdotool key Return
kavrel_log_wait keep "Organize: category file written" 30 >/dev/null || true
x_window_gone "$organize" || { echo "keep: the dialog stayed"; fail=1; }
[ -f "$works/Category.cfg" ] || { echo "keep: no Category.cfg in the mapped works folder $works"; fail=1; }
elsewhere=$(find "$dir" -iname '*Category.cfg*' -not -path "$works/Category.cfg" 2>/dev/null || true)
[ -z "$elsewhere" ] || { echo "keep: a category file outside the works folder: $elsewhere"; fail=1; }
choose_menu File Exit
if wait_present message_text; then
  wait_keyboard unnamed && xdotool key Return
fi
for _ in $(seq 1 300); do kill -0 "$kavrel_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$kavrel_pid" 2>/dev/null && { echo "keep: kavrel did not end after File, Exit"; fail=1; }
screens_stop

kavrel_env=("VELDARO_BOOKSHELF_DUMP=$dir/shelf.txt")
screens_start
open_organize || exit 1
[ "${categories[*]}" = "${expected[*]}" ] ||
  { echo "keep: after the new start the dialog shows: ${categories[*]}; wanted: ${expected[*]}"; fail=1; }
picture organize_shipped_kept
mapfile -t shelf < <(shelf_categories "$dir/shelf.txt")
[ "${shelf[*]}" = "${expected[*]}" ] ||
  { echo "keep: after the new start the bookshelf holds: ${shelf[*]}; wanted: ${expected[*]}"; fail=1; }
xdotool key Escape
x_window_gone "$organize" || { echo "keep: Esc left the dialog"; fail=1; }

# ---- refused ----
rm -f "$works/Category.cfg"
mkdir "$works/Category.cfg"
open_organize || exit 1
xdotool key Home Down alt+Down Return
if wait_present message_text; then
  wait_shown "label Message_Text" "* \"Error writing to file: $works/Category.cfg: *" ||
    echo "refused: the message: $(shown 'label Message_Text')"
  picture organize_shipped_refused
  wait_keyboard unnamed && xdotool key Return
  wait_shown message_text none || true
else
  echo "refused: no message told that the category file was not written"
fi
kavrel_log_wait refused "Organize: category file not written" 30 >/dev/null || true
x_window_gone "$organize" || { echo "refused: the dialog stayed"; fail=1; }
open_organize || exit 1
[ "${categories[*]}" = "${expected[*]}" ] ||
  { echo "refused: the dialog now shows: ${categories[*]}; wanted as before: ${expected[*]}"; fail=1; }
xdotool key Escape
screens_stop
[ "$fail" -eq 0 ] && echo "organize on the shipped installation: passed"
exit "$fail"
