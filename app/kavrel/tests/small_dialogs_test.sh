#!/bin/bash
# Two small dialogs as a reader meets them, in the real kavrel (classic arrangement) on an X server
# of the test's own (1024x768, without a window manager) over an installation of its own with the
# KJV and the study notes, read through its screen dump (screens_dump.sh) and driven with xdotool.
# A start-up macro sets each stage:
#   windows    ten Bible windows open; Window > More Windows... shows "Select Window" with the ten
#              captions in their order, the first chosen; Down, Down and Enter bring "Leviticus 1
#              (KJV)" forward; the dialog is gone.
#   word count the study note "a b" CR LF "c" at John 3:16 open and taken into editing (a click into
#              it and Ctrl+E); Edit > Word count... shows the
#              form with 3 words, 5 characters without spaces, those with spaces as the count
#              logged them, 1 paragraph, each beside its name; Enter closes it.
# Pictures: tests/dialogs/select_window_list.png, select_window_chosen.png, word_count_note.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX
screens=$build/tests/dialogs
mkdir -p "$screens"
cp "$build/tests/script_probe" "$dir/bin/"
printf 'a b\r\nc' > "$dir/count.txt"
QT_QPA_PLATFORM=offscreen "$dir/bin/script_probe" --note new begin load "$dir/count.txt" save end >"$dir/probe.txt" 2>&1 ||
  { echo "the note could not be made"; cat "$dir/probe.txt"; exit 1; }

# Waits (a minute at most) until the dump has no line starting with the text.
wait_gone() {
  for _ in $(seq 1 600); do grep -aq "^$1" "$dump" 2>/dev/null || return 0; sleep 0.1; done
  echo "$2: '$1' is still shown"
  fail=1
}

# ---- windows
books=(Genesis Exodus Leviticus Numbers Deuteronomy Joshua Judges Ruth Psalms Isaiah)
{
  printf '%s\n' '@ Ten windows @' 'MAIN.NORMAL = 1' 'MAIN.LEFT = 0' 'MAIN.TOP = 0' 'MAIN.WIDTH = 1000' 'MAIN.HEIGHT = 740'
  for book in "${books[@]}"; do printf 'OPEN BIBLES, "KJV", DK_BIBLE, "%s 1:1"\n' "$book"; done
} > "$dir/run/windows.mac"
screens_x 1024x768
screens_start @windows.mac /CLASSIC
wait_shown document_window '1 *"Isaiah 1 (KJV)"'
wait_present 'menu "Window"'
choose_menu Window "More Windows..."
# The keys below go to the window list: the dialog has the keyboard there.
wait_dialog Select_Window_Dialog "^Select Window( —.*)?\$" || echo "windows: Select Window did not show"
wait_keyboard Select_Window_Dialog Window_List
expected="list Window_List"
first=1
for book in "${books[@]}"; do
  if [ "$first" = 1 ]; then mark='*'; first=0; else mark=''; fi
  expected+=" $mark\"$book 1 (KJV)\""
done
listed=$(grep -a '^list Window_List ' "$dump" | tail -1 | sed 's/^list Window_List [0-9-]* [0-9-]* [0-9]* [0-9]* /list Window_List /' || true)
[ "$listed" = "$expected" ] || { echo "windows: the list is not the ten captions in order:"; echo "  $listed"; echo "  $expected"; fail=1; }
# The list and the buttons lie inside the dialog.
inside "$(grep -a '^list Window_List ' "$dump" | tail -1 | awk '{ print $3, $4, $5, $6 }')" "$(rect 'dialog Select_Window_Dialog')" ||
  { echo "windows: the list lies outside the dialog"; fail=1; }
inside "$(rect 'button OK_Button')" "$(rect 'dialog Select_Window_Dialog')" || { echo "windows: OK lies outside the dialog"; fail=1; }
picture select_window_list
xdotool key Down Down Return
wait_gone "dialog Select_Window_Dialog" windows
wait_shown document_window '1 *"Leviticus 1 (KJV)"'
picture select_window_chosen
grep -aq "Global command 192: activating Leviticus 1 (KJV)" "$log" || { echo "windows: the log does not say Leviticus was chosen"; fail=1; }
screens_quit

# ---- word count
printf '%s\n' '@ The note @' 'MAIN.NORMAL = 1' 'MAIN.LEFT = 0' 'MAIN.TOP = 0' 'MAIN.WIDTH = 1000' 'MAIN.HEIGHT = 740' \
  'OPEN COMMENTARIES, "VELdrin", DK_COMMENTARY_VERSE, "John 3:16"' > "$dir/run/note.mac"
# The note editor's state is read from its dump (the pane's editing and where the keyboard is).
notes=$dir/note_edit.txt
kavrel_env+=("VELDARO_NOTE_EDIT_DUMP=$notes")
note_state() {
  for _ in $(seq 1 600); do grep -aq "^$1" "$notes" 2>/dev/null && return 0; sleep 0.1; done
  echo "word count: the note editor's dump never read '$1'"
  fail=1
}
screens_start @note.mac /CLASSIC
wait_shown document_window '1 *"*"'
wait_present 'menu "Edit"'
# A click into the note gives it the keyboard and Ctrl+E begins editing it, which turns the
# study-note items of the menus on.
click "$(shown document_window | awk '{ print $2, $3, $4, $5 }')"
note_state "keyboard 1"
xdotool key ctrl+e
note_state "editing 1"
choose_menu Edit "Word count..."
# Enter below closes the form: it has the keyboard.
wait_dialog Word_Count_Form "^Word count( —.*)?\$" || echo "word count: the form did not show"
form=$(rect 'dialog Word_Count_Form')
# The characters with spaces are those of the text the count joins from the work's keys, which the
# message log gives.
with_spaces=$(grep -a -o 'Word count: [0-9]* words, [0-9]* paragraphs, [0-9]* characters' "$log" | tail -1 |
  sed 's/.*paragraphs, \([0-9]*\) characters/\1/')
[ -n "$with_spaces" ] && [ "$with_spaces" -ge 6 ] || { echo "word count: the log gives ${with_spaces:-no} characters with spaces"; fail=1; }
for pair in "Label2 Words:Words 3" "Label3 Characters (no spaces):Chars 5" \
  "Label4 Characters (with spaces):Chars_With_Spaces ${with_spaces:-6}" "Label5 Paragraphs:Paragraphs 1"; do
  name_part=${pair%%:*} figure_part=${pair#*:}
  name_label=${name_part%% *} name_text=${name_part#* }
  figure_label=${figure_part%% *} figure_text=${figure_part#* }
  name_line=$(grep -a "^label $name_label " "$dump" | tail -1 || true)
  figure_line=$(grep -a "^label $figure_label " "$dump" | tail -1 || true)
  [ "${name_line##* \"}" = "$name_text\"" ] || { echo "word count: $name_label reads: $name_line"; fail=1; }
  [ "${figure_line##* \"}" = "$figure_text\"" ] || { echo "word count: $figure_label reads: $figure_line"; fail=1; }
  read -r _ _ nx ny nw nh _ <<<"$name_line"
  read -r _ _ fx fy fw fh _ <<<"$figure_line"
  # The figure on its name's line, to its right, inside the form.
  [ "$fx" -ge $((nx + nw)) ] && [ $((fy + fh / 2 - ny - nh / 2)) -le 2 ] && [ $((ny + nh / 2 - fy - fh / 2)) -le 2 ] ||
    { echo "word count: $figure_label is not beside $name_label: $figure_line / $name_line"; fail=1; }
  inside "$fx $fy $fw $fh" "$form" || { echo "word count: $figure_label lies outside the form"; fail=1; }
done
picture word_count_note
xdotool key Return
wait_gone "dialog Word_Count_Form" "word count"
# Esc ends the editing of the unchanged note: the program then ends without a question.
xdotool key Escape
note_state "editing 0"
screens_quit

if [ "$fail" != 0 ]; then
  echo "---- screen"; cat "$dump" 2>/dev/null | head -80
  echo "---- log"; grep -a "Global command 192\|Word count\|Window menu" "$log" | tail -20
  exit 1
fi
