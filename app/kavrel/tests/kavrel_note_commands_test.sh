#!/bin/bash
# The study-note editing commands in the real kavrel (classic interface, on a virtual X server of
# its own) over an installation of the test's own with the installed study-notes work, holding one
# note at John 3:16 made beforehand by script_probe. A start-up macro opens the note, begins
# editing it and runs the commands through their script names; each dialog they open is answered
# with the keyboard (xdotool) as it comes; each command leaves a "Note command" line with the note's
# text and source in the message log, which the checks read:
#   load       the note takes a two-paragraph file's text;
#   Bible      "Rom 5:8" selected and marked: the source holds it as a Bible reference link;
#   text type  a selection across the paragraph start takes the first text type: both paragraphs
#              keep their words;
#   topic      with no selection and the name left empty: nothing changes;
#   save/load  the note saved to a file and loaded back is the same, and so is the file;
#   count      a note "a b" CR LF "c" saved and counted: 3 words, 1 paragraph, 6 and 5 characters.
# The picture of the main window is left in tests/pane_output/kavrel_note_commands.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
# The note to open, made in the installed study notes by the probe beside the program.
cp "$build/tests/script_probe" "$dir/bin/"
printf 'Grace see Rom 5:8 today\r\npeace follows' > "$dir/grace.txt"
printf 'a b\r\nc' > "$dir/count.txt"
QT_QPA_PLATFORM=offscreen "$dir/bin/script_probe" --note new begin load "$dir/count.txt" save end >"$dir/probe.txt" 2>&1 ||
  { echo "the note could not be made"; cat "$dir/probe.txt"; exit 1; }
right_words() { for _ in $(seq "$1"); do echo 'EXECUTE COMMAND_CARET_RIGHT_WORD'; done; }
{
  printf '%s\n' '@ The study-note commands @' 'MAIN.NORMAL = 1' 'MAIN.WIDTH = 1000' 'MAIN.HEIGHT = 700' \
    'OPEN COMMENTARIES, "VELdrin", DK_COMMENTARY_VERSE, "John 3:16"' 'EXECUTE SCRIPT_WORD_COUNT' \
    'EXECUTE SCRIPT_EDIT_TEXT' \
    'EXECUTE SCRIPT_LOAD_FROM_FILE' 'EXECUTE SCRIPT_SAVE_KEY_TO_FILE' 'EXECUTE SCRIPT_LOAD_FROM_FILE' \
    'EXECUTE COMMAND_TOP' 'EXECUTE SCRIPT_INSERT_TOPIC' 'EXECUTE COMMAND_TOP'
  # "today" to "peace", over the paragraph start.
  right_words 4
  echo 'EXECUTE COMMAND_START_SELECTION'
  right_words 1
  printf '%s\n' 'EXECUTE COMMAND_CARET_RIGHT' 'EXECUTE COMMAND_CARET_RIGHT' 'EXECUTE COMMAND_EXTEND_SELECTION' \
    'EXECUTE SCRIPT_INSERT_TEXT_TYPE' 'EXECUTE COMMAND_KILL_SELECTION' 'EXECUTE COMMAND_TOP'
  # "Rom 5:8".
  right_words 2
  echo 'EXECUTE COMMAND_START_SELECTION'
  right_words 2
  printf '%s\n' 'EXECUTE COMMAND_EXTEND_SELECTION' 'EXECUTE SCRIPT_INSERT_BIBLE'
} > "$dir/run/notes.mac"
kavrel_x_server "$dir" 1280x1024x24
log=$dir/root/windows/MESSAGES.LOG
picture=$build/tests/pane_output/kavrel_note_commands.png
rm -f "$picture"
(cd "$dir/run" && QT_QPA_PLATFORM=xcb VELDARO_SNAPSHOT=$picture VELDARO_SNAPSHOT_EXIT=1 \
  exec timeout 180 dbus-run-session -- "$dir/bin/kavrel" @notes.mac /CLASSIC >"$dir/out.txt" 2>&1) &
kavrel_pid=$!
# The dialogs in the order the macro opens them: the window's title, then what is typed before Enter.
answer() {
  local title=$1 typed=$2 window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$title( —.*)?\$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "no dialog \"$title\" came"; import -window root "$dir/stuck.png" 2>/dev/null || true
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "window [$(xdotool getwindowname "$w")]"; done; return 1; }
  x_take_keys "$window"
  [ -z "$typed" ] || xdotool type --delay 10 "$typed"
  xdotool key Return
  # Gone before the next one is looked for (two dialogs may share a title).
  for _ in $(seq 100); do xdotool search --onlyvisible --name "^$title( —.*)?\$" >/dev/null 2>&1 || break; sleep 0.1; done
}
fail=0
{
  answer 'Word count' '' &&
  answer 'Open' "$dir/grace.txt" &&
  answer 'Save As' "$dir/saved.txt" &&
  answer 'Open' "$dir/saved.txt" &&
  answer 'Insert Topic' '' &&
  answer 'Text type' 'Italic' &&
  # The window closes after its picture as by File, Exit, which asks for the note being edited.
  answer 'Confirm' ''
} || fail=1
wait "$kavrel_pid" || { echo "kavrel ended with $?"; cat "$dir/out.txt"; fail=1; }
kavrel_pid=""
cp "$log" "$dir/messages.txt" 2>/dev/null || true
# The "Note command" line of a command (its Nth when given), from the note's text on.
note_line() { grep -a "Note command $1 " "$log" | sed -n "${2:-1}p" | sed 's/.*: [a-z ]*text /text /'; }
check() { grep -qF -- "$2" <<<"$3" || { echo "$1: \"$2\" not in: $3"; fail=1; }; }
grace='text "Grace see Rom 5:8 today\r\npeace follows" source "<PARAGRAPH:Normal>Grace see Rom 5:8 today\r\n<PARAGRAPH:Normal>peace follows"'
check "word count" 'Word count: 3 words, 1 paragraphs, ' "$(grep -a 'Word count:' "$log" || true)"
check "word count" ' characters with blanks, 5 without' "$(grep -a 'Word count:' "$log" || true)"
check "load" "$grace" "$(note_line 125 1)"
check "save" "$grace" "$(note_line 124)"
# The file holds the two paragraphs, each ended by a line end.
[ "$(tr '\r' '\n' < "$dir/saved.txt" | sed '/^$/d')" = "$(printf 'Grace see Rom 5:8 today\npeace follows')" ] ||
  { echo "save: the file does not hold the note's two paragraphs"; od -c "$dir/saved.txt" | head; fail=1; }
check "load back" "$grace" "$(note_line 125 2)"
check "topic" "$grace" "$(note_line 141)"
check "text type" '<BEGIN_TEXT_TYPE:Italic>today\r\n<PARAGRAPH:Normal><BEGIN_TEXT_TYPE:Italic>pe<END_TEXT_TYPE>ace follows' "$(note_line 116)"
check "Bible" 'Grace see <BIBLE:Rom 5:8> <BEGIN_TEXT_TYPE:Italic>today<END_TEXT_TYPE>' "$(note_line 115)"
# Re-making the first paragraph leaves no empty paragraph between it and the second.
case "$(note_line 115)" in *'\r\n\r\n'*) echo "Bible: an empty paragraph is left: $(note_line 115)"; fail=1 ;; esac
[ -s "$picture" ] || { echo "no picture at $picture"; fail=1; }
if [ "$fail" != 0 ]; then grep -a '^ *Note \|^ *Word count\|Start-up macro' "$log" | cut -c1-400; exit 1; fi
echo "picture $picture"
