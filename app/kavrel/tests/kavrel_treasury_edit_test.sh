#!/bin/bash
# Editing and copying a treasury's reference list in the real kavrel (classic arrangement) over the
# fixture treasury "Reading Treasury" (fixtures/make_reading_works.sh), by keyboard and mouse
# (reading_panes_run.sh), the X clipboard read and written with xclip as another program would:
#   delete    Ctrl+Del on the last reference of "For God so loved" asks first; Yes deletes it and
#             the new last entry is selected.
#   step      Ctrl+Enter (the next-reference step) on the first entry of the list just filled shows
#             it in the Bible pane beside the lists; on the last entry it shows nothing: the Bible
#             pane stays where it was.
#   paste     Ctrl+P pastes lines that end with LF alone (as a Linux clipboard holds them) and lines
#             that end with CR LF; a line that is no reference is skipped and the count told.
#   copy      Ctrl+L puts the list of references on the clipboard, one a line; Ctrl+A the Bible
#             text of every reference, each under its reference.
# Pictures: BUILD/tests/panes/treasury_edit_*.png.
set -euo pipefail
source "$(dirname "$0")/reading_panes_run.sh"
reading_setup "$1"
arrangement=/CLASSIC
mark=$(printf '\302\244')
open_line='OPEN "CROSS-REFERENCE TOOLS", "RTreas", DK_TREASURY, "John 3:16"'

listed() { wait_dump "pane_list_item List $1" || { echo "$2"; fail=1; }; }
# The clipboard as another program reads it (CR shown as \r).
clipboard() { timeout 10 xclip -o -selection clipboard 2>/dev/null | sed 's/\r/\\r/g' || true; }
# Puts the text (printf's format) on the clipboard as another program does.
# It holds the text once it answers a request for its formats (the second request is the paste's).
offer() {
  printf "$1" | timeout 10 xclip -i -selection clipboard -loops 2 &
  wait_until "the clipboard offers the text" 'xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1' 10 || true
}
# Answers the paste's report (an OK box) once it says the text; false when it did not come.
paste_report() {
  wait_dump "$1" || { echo "$2: the report '$1' did not come"; fail=1; return 1; }
  xdotool key Return
  wait_dump_gone "$1" || true
}
# The messages a copy shows while "Clipboard\Message" is on (this installation has it) are answered.
# This installation appends copies and asks first when the clipboard holds text: Yes.
copy_told() {
  for _ in $(seq 1 50); do
    if grep -aq 'set to Append Mode' "$dump" 2>/dev/null; then
      xdotool key Return
      wait_dump_gone 'set to Append Mode' || true
    fi
    if grep -aq 'clipboard complete' "$dump" 2>/dev/null; then
      xdotool key Return
      wait_dump_gone 'clipboard complete' || true
      return 0
    fi
    sleep 0.1
  done
}
# Waits until the clipboard holds the text (grep -F), saying what failed otherwise.
clipboard_holds() {
  local now=""
  for _ in $(seq 1 100); do
    now=$(clipboard)
    grep -qF -- "$1" <<<"$now" && return 0
    sleep 0.1
  done
  echo "$2: the clipboard holds '$now'"
  fail=1
}

reading_start treasury_edit "$open_line"
wait_pane "Phrase Pane" "*phrases*" || true
click "$(pane_item "list_item List" "For God so loved")"
wait_pane "RefList Pane" "For God so loved*" || true

# ---- delete: the last entry, after the question.
click "$(pane_item "list_item List" " Ephesians 2:4")"
listed '" Ephesians 2:4" current' "delete: the last reference is not selected"
xdotool key ctrl+Delete
wait_dump "Are you sure you want to delete this reference" || { echo "delete: no question came"; fail=1; }
picture treasury_edit_delete_question
xdotool key alt+y
wait_dump_gone 'pane_list_item List " Ephesians 2:4"' || { echo "delete: Yes left the reference listed"; fail=1; }
listed "\"${mark}1 John 4:9\" current" "delete: the new last entry is not selected"

# ---- step: Ctrl+Enter shows the first entry of the list just filled; on the last it goes nowhere.
# The verse the Bible pane beside the lists stands at, as the message log has it last.
bible_at() { grep -a 'Bible Pane caption' "$log" | tail -1 | sed 's/.*: KJV at //'; }
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key ctrl+Return
wait_match 30 "Romans 5:8" "step: the Bible pane after Ctrl+Enter on the first entry is at" bible_at || true
click "$(pane_item "list_item List" "${mark}1 John 4:9")"
listed "\"${mark}1 John 4:9\" current" "step: the last entry is not selected"
xdotool key ctrl+Return
holds_for "step: Ctrl+Enter on the last entry moved the Bible" 2 '[ "$(bible_at)" = "Romans 5:8" ]' || true
listed "\"${mark}1 John 4:9\" current" "step: the last entry is no longer selected"
picture treasury_edit_step

# ---- copy list and copy all.
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key ctrl+l
copy_told
clipboard_holds 'Romans 5:8\r' "copy list"
list=$(clipboard)
expected='Romans 5:8\r
1 John 4:9\r'
# (In append mode what was there before stays in front.)
[[ "$list" == *"$expected" ]] || { echo "copy list: the clipboard holds '$list'"; fail=1; }
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key ctrl+a
copy_told
clipboard_holds "But God commendeth his love toward us" "copy all"
all=$(clipboard)
for text in "Romans 5:8" "1 John 4:9" "In this was manifested the love of God toward us"; do
  grep -qF -- "$text" <<<"$all" || { echo "copy all: '$text' is not on the clipboard"; fail=1; }
done
picture treasury_edit_copied

# ---- paste (the program copied before, so Paste is offered): LF lines, then CR LF lines.
offer 'Psalm 23:1\nnot a verse\nJohn 1:3\n'
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key ctrl+p
paste_report "There were 2 references pasted" "paste (LF)" || true
listed '" Psalms 23:1"' "paste (LF): Psalm 23:1 is not listed"
listed '" John 1:3"' "paste (LF): John 1:3 is not listed"
offer 'Genesis 1:2\r\nJohn 1:4\r\n'
click "$(pane_item "list_item List" " Romans 5:8")"
xdotool key ctrl+p
paste_report "There were 2 references pasted" "paste (CR LF)" || true
listed '" Genesis 1:2"' "paste (CR LF): Genesis 1:2 is not listed"
listed '" John 1:4"' "paste (CR LF): John 1:4 is not listed"
picture treasury_edit_pasted

# The changes dropped: No to the save question at the end.
choose_menu File Exit
if wait_dump "Do you want to save your changes"; then xdotool key alt+n; fi
for _ in $(seq 1 300); do kill -0 "$kavrel_pid" 2>/dev/null || break; sleep 0.1; done
screens_stop
if [ "$fail" != 0 ]; then
  grep -a -v '^CN_USER\|^ *CN_USER' "$log" | tail -40
  tail -60 "$dump"
fi
exit "$fail"
