#!/bin/bash
# Printing as a reader prints, in the running kavrel (tabbed arrangement) on an X server of the
# test's own, over an installation with the KJV, on a machine without printers (Qt's printer then
# writes PDF files only, once one is named). A start-up macro opens John 3:16; everything after is
# done with the keys and clicks a reader uses: File > Print... (a click on File, the item reached
# with the arrow keys), a choice of the print dialog ("Selection" after Shift+Down in the text,
# "Article", "Page"), then the print dialog that a job without a printer offers: "Print to File
# (PDF)" is its printer, the test's file is typed into "Output file" and Return prints (each key
# once the program's screen dump says the dialog and its box have the keyboard). Each PDF,
# read back with pdftotext, holds John 3's text for its choice. Escape in that dialog writes
# nothing and leaves the message "Nothing printed" on the screen (its line in the message log too);
# the next print still reaches its file. Pictures: build/tests/reader_road/print_*.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
reader_road_start "$1"
# The program's screen dump: which dialog and box have the keyboard, the choice's boxes, the
# typed file name.
dump=$dir/places.txt
# The print dialog proposes its files in the home folder: the test's own.
export HOME=$dir/home
mkdir -p "$HOME"

# Waits (at most 30 seconds) until the log holds the text.
wait_log() {
  for _ in $(seq 300); do grep -aqF -- "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  echo "the log lacks: $1"
  fail=1
  return 1
}
# File > Print..., then the print choice at the index (0 Selection, 1 Page, 2 Article) with the
# arrow keys; the choice's picture when a name is given. Sets `choice` to its window.
choose_print() {
  x_take_keys "$window"
  local windows
  windows=$(x_shown_windows)
  xdotool mousemove --window "$window" 19 8 click 1
  x_more_windows "$windows" || { echo "a click on File opened no menu"; fail=1; return 1; }
  # From the menu's end: Exit, Printer setup..., Print...
  xdotool key Up Up Up Return
  choice=$(x_new_window '^Print')
  [ -n "$choice" ] || { echo "File > Print... showed no print choice"; fail=1; return 1; }
  x_take_keys "$choice"
  # The arrow keys go to the choice's boxes once the dialog has the keyboard; Return once the
  # box wanted is chosen.
  wait_keyboard PrintOptionsDlg || return 1
  for _ in $(seq "$1"); do xdotool key Down; done
  local boxes=(Selection Page Article)
  wait_shown "check ${boxes[$1]}" '1 *' || return 1
  [ -z "${2:-}" ] || import -window root "$pictures/print_$2.png" || fail=1
  xdotool key Return
  x_window_gone "$choice" || { echo "the print choice stayed"; fail=1; return 1; }
}
# The print dialog offered for want of a printer; sets `dialog` to it.
offered_dialog() {
  dialog=$(x_new_window '^Print' "$choice")
  [ -n "$dialog" ] || { echo "no print dialog was offered"; fail=1; return 1; }
  x_take_keys "$dialog"
  # Qt's print dialog has no name.
  wait_keyboard unnamed
}
# The offered dialog prints to the file: Tab from the printer's name to "Output file", the name
# typed over the proposed one, Return. Waits until the PDF is whole.
print_to() {
  offered_dialog || return 1
  xdotool key Tab
  type_into unnamed filename "$1" || return 1
  [ -z "${2:-}" ] || import -window root "$pictures/print_$2.png" || fail=1
  xdotool key Return
  for _ in $(seq 600); do pdfinfo "$1" >/dev/null 2>&1 && x_window_gone "$dialog" && return 0; sleep 0.1; done
  echo "nothing was printed to $1"
  fail=1
  return 1
}
# The PDF's text holds the first text and not the second (empty: no such check).
expect_pdf() {
  local text
  text=$(pdftotext "$1" - 2>/dev/null | tr '\n' ' ' || true)
  case "$text" in *"$2"*) ;; *) echo "$1 lacks \"$2\": $text"; fail=1 ;; esac
  [ -z "${3:-}" ] || case "$text" in *"$3"*) echo "$1 holds \"$3\": $text"; fail=1 ;; esac
}

printf '%s\n' '@ John 3:16 @' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' > "$dir/run/start.mac"
cd "$dir/run"
QT_QPA_PLATFORM=xcb VELDARO_SCREEN_PLACES=$dump dbus-run-session -- "$dir/bin/kavrel" @start.mac >"$dir/out.txt" 2>&1 &
kavrel_pid=$!
wait_log 'Start-up macro ended' || { cat "$dir/out.txt"; exit 1; }
kavrel_main_window || { echo "kavrel's window was not found"; exit 1; }
wait_log 'Document window ' || true

# Selection: the first line of John 3:16 selected with Shift+Down from the caret at the verse.
x_take_keys "$window"
# The X server hands the program the key before the clicks that follow.
xdotool key shift+Down
choose_print 0 && print_to "$dir/selection.pdf" && expect_pdf "$dir/selection.pdf" "For God so loved" "everlasting life"
# Article: the verse under the caret, under its reference, with the work's source line.
choose_print 2 choice_article && print_to "$dir/article.pdf" dialog_article &&
  expect_pdf "$dir/article.pdf" "For God so loved the world" "condemned"
expect_pdf "$dir/article.pdf" "John 3:16"
expect_pdf "$dir/article.pdf" "everlasting life"
expect_pdf "$dir/article.pdf" "PUBLIC DOMAIN"
# No printer and no file: Escape in the offered dialog. The message is on the screen, nothing is
# written (not even the file the dialog proposed), and the log says so.
if choose_print 2 && offered_dialog; then
  x_nothing_printed '^Nothing printed' "$dialog" "$pictures/print_nothing_printed.png"
fi
wait_log 'Print job: nothing printed' || true
written=$(find "$HOME" "$dir/run" -name '*.pdf' | head -1)
[ -z "$written" ] || { echo "a print without a file wrote $written"; fail=1; }
# Page: the page the pane shows, John 3:16 on to verse 23 at this size; the printer is not left
# stuck by the job that could not begin.
choose_print 1 && print_to "$dir/page.pdf" && expect_pdf "$dir/page.pdf" "For God so loved the world" &&
  expect_pdf "$dir/page.pdf" "Salim"
import -window "$window" "$pictures/print_after.png" || fail=1
echo "pictures in $pictures/print_*.png"
exit $fail
