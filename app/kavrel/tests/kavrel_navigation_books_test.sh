#!/bin/bash
# The Books sub-panel of the navigation panel in the running kavrel (tabbed arrangement) on an X
# server of the test's own, over an installation of the test's own with the KJV and a small
# compiled book (app/shell/tests/fixtures/make_outline_book.sh: "Outline Book", three parts of
# three sections), which the program files under its book category by its data. Driven with
# xdotool; the panel's state is read from its dump (VELDARO_NAVIGATION_DUMP) and the program's
# log. Shows: the Books tree lists the book with a placeholder below it; expanding it shows its
# three parts, a part its sections; choosing a section enables the buttons and the first button
# (New) asks to open the book at that section's key (another section: another key), whose
# outline path the tree then marks; the empty root disables them. Leaves a picture of the panel with the open outline in the build folder
# (tests/pane_output/kavrel_navigation_books_outline.png).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "$1" && pwd)
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
bash "$source_dir/app/shell/tests/fixtures/make_outline_book.sh" "$build" "$dir/book" 3 3 >"$dir/book.txt" 2>&1 ||
  { echo "the book was not compiled"; cat "$dir/book.txt"; exit 1; }
cp "$dir/book/OutlineBook.KDR" "$dir/works/"
kavrel_register "$dir" "$build"

kavrel_x_server "$dir" 1024x768x24

dump=$dir/navigation.txt
log=$dir/root/windows/MESSAGES.LOG
fail=0
source "$(dirname "$0")/kavrel_navigation_dump.sh"
# The place of the menu item with the caption, and of the open tree's node with the caption.
item_of() {
  local index
  index=$(line items | tr '|' '\n' | awk -v c="$1" '$0 == c { print NR - 2; exit }')
  awk -v n="$index" '$1 == "item" && $2 == n { print $3, $4, $5, $6 }' "$dump"
}
tree_node() {
  awk -v c="$1" '$1 == "tree_node" {
    caption = $0
    for (i = 1; i <= 5; i++) sub(/^[^ ]* ?/, "", caption)
    if (caption == c) { print $2, $3, $4, $5; exit }
  }' "$dump"
}
# Clicks the node of the open tree and waits until the tree has it as its current node.
choose_node() {
  click_in "$(tree_node "$1")"
  wait_for tree_current "$1"
}
picture() {
  import -window "$window" "$build/tests/pane_output/kavrel_navigation_books_$1.png" || fail=1
}

start_kavrel
wait_for expanded 0 || true

# The Books sub-panel: the book with its placeholder, and the empty root.
books_index=$(line items | tr '|' '\n' | awk '$0 == "Books" { print NR - 2; exit }')
click_in "$(item_of Books)"
wait_for expanded "$books_index" || true
wait_for "tree|" "tree|Outline Book|  |" || true
# Expanding the book (the keyboard's Right on the chosen node) reads its outline; a part the same.
choose_node "Outline Book" || true
xdotool key Right
wait_for "tree|" "tree|Outline Book|  Part 1|    |  Part 2|    |  Part 3|    |" || true
choose_node "Part 2" || true
xdotool key Right
wait_for "tree|" "tree|Outline Book|  Part 1|    |  Part 2|    Section 2.1|    Section 2.2|    Section 2.3|  Part 3|    |" ||
  true
# A section chosen enables the buttons, and the first asks for the book at that section; another
# section asks for another place; the empty root disables the buttons.
opened_at() {
  grep -ao "Navigation panel: open work [0-9]* kind 5 key [0-9-]*" "$log" | tail -1 | awk '{ print $5, $9 }'
}
keys=""
for section in "Section 2.2" "Section 2.3"; do
  before=$(log_count "Navigation panel: open work")
  choose_node "$section" || true
  read -r _ _ _ _ go_enabled <<<"$(field go_button)"
  [ "$go_enabled" = 1 ] || { echo "choosing $section left the Books buttons disabled"; fail=1; }
  click_in "$(field go_button)"
  wait_until "Go on $section" '[ "$(log_count "Navigation panel: open work")" -gt "$before" ]' 5 || true
  read -r work key <<<"$(opened_at)"
  [ "${work:--1}" -ge 0 ] && [ "${key:--1}" -ge 0 ] ||
    { echo "New on $section asked for no place of the book: '$(opened_at)'"; fail=1; }
  keys="$keys $key"
done
read -r first second <<<"$keys"
[ -n "$first" ] && [ "$first" != "$second" ] || { echo "the two sections asked for the same key:$keys"; fail=1; }
# The tree marks the place asked for last: its levels under the book.
wait_for mark_path "$work Part 2|Section 2.3" || true
picture outline
choose_node "" || true
wait_until "the empty root" '[ "$(field go_button | awk "{ print \$5 }")" = 0 ]' || true
read -r _ _ _ _ go_enabled <<<"$(field go_button)"
[ "$go_enabled" = 0 ] || { echo "the empty root left the Books buttons enabled"; fail=1; }

exit $fail
