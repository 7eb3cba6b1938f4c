#!/bin/bash
# The interlinear in the running kavrel (tabbed arrangement) on an X server of the test's own, over
# an installation with the KJV, its Strong's numbers and word mapping and the two Strong's
# lexicons, driven with the mouse and the keyboard (xdotool) through the navigation panel and the
# menus; the panes' texts and places are read from the program's dumps (VELDARO_SCREEN_PLACES,
# VELDARO_PANE_VIEWS) and the message log. Shows:
#   1. Greek/Hebrew, By Verse, the word mapping, "John 1:1" and Enter open the interlinear (nothing
#      "Unimplemented"): under each English word its number, the lexicon's lemma and its
#      transliteration, the KJV's verse in the header pane above;
#   2. Interlinear Pane, Next word moves the highlight from word to word, painted in the word's
#      block (the pictures compared); at "Word" (G3056) Show
#      Strong's definition opens the Greek lexicon's article of NT:3056;
#   3. John 3:16 typed into the pane's key box: Next word to "loved" and Show Strong's definition
#      reach NT:25;
#   4. Genesis 1:1 shows the Hebrew lemmas with "Show Hebrew Right to Left"; Reverse Hebrew
#      direction turns it off (its check mark goes);
#   5. Options: "Original Greek/Hebrew" moved below "English Translation" with the list's buttons,
#      "Save as New Preferences", OK: the pane shows the English line above the lemmas, and so does
#      the interlinear opened after a restart;
#   6. Greek/Hebrew, By Verse, "Strong's Greek/Hebrew Dictionary (by verse)", "John 1:1" and Enter:
#      the window "Strong's Dictionary" shows one line per word, each word's Strong's number with
#      its English (no lemma lines), under the KJV's verse; Next word goes line by line to "Word"
#      (G3056) and Show Strong's definition opens the Greek lexicon's article of NT:3056; each line's
#      English stands apart from its number, the English words in one column;
#   7. in that window the KJV header holds John 1:1 alone and the word lines end with the verse;
#      Ctrl+D in the word lines moves both to John 1:2 (its words only, the header its verse
#      only), Ctrl+U back to John 1:1.
# Pictures in tests/interlinear/running_*.png.
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX KJV_englishmans.KSR KJV_englishmans.KIX KJV_mapping.KSR KJV_mapping.KIX \
  StrongsGreek.KSR StrongsGreek.KIX StrongsHebrew.KSR StrongsHebrew.KIX
screens=$build/tests/interlinear
mkdir -p "$screens"
screens_x 1280x900
kavrel_env=(VELDARO_PANE_VIEWS=Word)

nav_field() { awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' "$nav"; }
nav_item() { awk -v n="$1" '$1 == "item" && $2 == n { print $3, $4, $5, $6 }' "$nav"; }
tree_node() { awk -v c="$1" '$1 == "tree_node" && index($0, c) { print $2, $3, $4, $5; exit }' "$nav"; }
# Waits for a log line (a basic regular expression) and prints it.
log_line() { kavrel_log_wait "$@"; }
# The log from line $log_start on (the message log runs on over the runs of the script).
log_start=1
log_since() { tail -n "+$log_start" "$log"; }
# The last text the interlinear pane showed (its pane view line).
view() { log_since | grep -a '^ *Pane view: Interlinear Pane ' | tail -1; }
# The last text the KJV header showed.
header_view() { log_since | grep -a '^ *Pane view: Fixed Bible Pane ' | tail -1; }
# Waits for the header to show the first text and not the second.
wait_header() {
  for _ in $(seq 1 300); do
    text=$(header_view)
    [[ $text == *"$1"* && $text != *"$2"* ]] && return 0
    sleep 0.2
  done
  echo "$3: the header shows no \"$1\" alone: $(header_view | cut -c1-300)"
  fail=1
  return 1
}
wait_view() {
  for _ in $(seq 1 300); do view | grep -q -F -- "$1" && return 0; sleep 0.2; done
  echo "$2: the interlinear shows no \"$1\": $(view | cut -c1-300)"
  fail=1
  return 1
}
# The highlighted word painted: between two pictures of the interlinear pane (its rectangle
# cropped), the widest stretch of changed columns is one word's block: more than a few hundred
# changed pixels, less than a word block wide. Prints their count and first and last column.
highlight_span() {
  local area=$1 before=$2 after=$3 x y w h
  read -r x y w h <<<"$area"
  convert "$screens/$before.png" -crop "${w}x${h}+${x}+${y}" -colorspace Gray -depth 8 "gray:$screens/before.raw"
  convert "$screens/$after.png" -crop "${w}x${h}+${x}+${y}" -colorspace Gray -depth 8 "gray:$screens/after.raw"
  python3 - "$screens/before.raw" "$screens/after.raw" "$w" <<'PY'
import sys
before = open(sys.argv[1], 'rb').read()
after = open(sys.argv[2], 'rb').read()
width = int(sys.argv[3])
columns = [0] * width
for i, (a, b) in enumerate(zip(before, after)):
    if abs(a - b) > 48:
        columns[i % width] += 1
# The widest stretch of changed columns, gaps of a few columns bridged (the caret's move is a
# column or two).
best, left, last = (-1, -2), -1, -10
for x, n in enumerate(columns):
    if n == 0:
        continue
    if x - last > 4:
        left = x
    last = x
    if last - left > best[1] - best[0]:
        best = (left, last)
print(sum(columns[best[0]:best[1] + 1]) if best[0] >= 0 else 0, best[0], best[1])
PY
  rm -f "$screens/before.raw" "$screens/after.raw"
}
# Sets highlight_left to the first column of the highlighted block.
check_highlight() {
  local count last
  read -r count highlight_left last <<<"$(highlight_span "$@")"
  if [ "$count" -lt 300 ] || [ "$highlight_left" -lt 0 ] || [ $((last - highlight_left)) -gt 250 ]; then
    echo "$3: no word's block shows the highlight ($count pixels changed, columns $highlight_left to $last)"
    fail=1
  fi
}
show_failure() { grep -a -v '^ *CN_USER' "$log" | cut -c1-300 | tail -40; exit 1; }
# The columns of a picture's pane rectangle (its left 400 columns, the scroll bar left out) that
# hold ink: prints the last column of the first inked stretch and the first column of ink after a
# blank band of 20 columns or more (0 when there is none).
column_gap() {
  local area=$1 name=$2 x y w h
  read -r x y w h <<<"$area"
  [ "$w" -gt 400 ] && w=400
  convert "$screens/$name.png" -crop "${w}x${h}+${x}+${y}" -colorspace Gray -depth 8 "gray:$screens/gap.raw"
  python3 - "$screens/gap.raw" "$w" <<'PY'
import sys
pixels = open(sys.argv[1], 'rb').read()
width = int(sys.argv[2])
ink = [False] * width
for i, value in enumerate(pixels):
    if value < 128:
        ink[i % width] = True
first = next((x for x in range(width) if ink[x]), width)
end = first
while end + 1 < width and ink[end + 1]:
    end += 1
blank, start = 0, 0
for x in range(end + 1, width):
    if ink[x]:
        if blank >= 20:
            start = x
            break
        end, blank = x, 0
    else:
        blank += 1
print(end, start)
PY
  rm -f "$screens/gap.raw"
}
# Waits (a minute at most) for a line of the log since $log_start like the pattern.
new_log_line() {
  for _ in $(seq 1 300); do log_since | grep -a -q -- "$2" && return 0; sleep 0.2; done
  echo "$1: the log has no line like: $2"
  fail=1
}
# Next word until the highlighted word is the number, at most 30 steps.
next_word_to() {
  for _ in $(seq 1 30); do
    log_since | grep -a -q "Interlinear word $1\$" && return 0
    choose_menu "Interlinear Pane" "Next word"
    sleep 0.3
  done
  echo "Next word never reached $1"
  fail=1
}

# The navigation panel's Greek/Hebrew, By Verse, the work whose caption holds the text (the word
# mapping without one); the verse typed, Enter; waits for the interlinear built there (the step's
# name for the failure).
open_word_mapping() {
  local work=${3:-word mapping} verse=$2
  click "$(nav_item 4)"
  for _ in $(seq 1 100); do [ -n "$(tree_node "$work")" ] && break; sleep 0.1; done
  click "$(tree_node "$work")"
  for _ in $(seq 1 100); do [ "$(nav_field greek_hebrew_label)" = "Type a reference" ] && break; sleep 0.1; done
  # The keys go to the edit once it has the keyboard; Return once it reads the verse.
  click "$(nav_field focus_control)"
  wait_until "$1: the Greek/Hebrew edit" '[ "$(nav_field focus_control | awk "{ print \$5 }")" = 1 ]' || true
  xdotool key ctrl+a
  xdotool type --delay 40 "$2"
  wait_until "$1: the typed verse" '[ "$(nav_field focus_text)" = "$verse" ]' || true
  xdotool key Return
  log_line "$1" "Interlinear Pane built: KJVMAP at $2" >/dev/null || show_failure
}

screens_start /TABBED
# 1. The navigation panel: Greek/Hebrew, By Verse, the word mapping; the verse typed, Enter.
open_word_mapping opened "John 1:1"
wait_view "lo/goj" opened || true
for part in "Word," "3056" "l$(printf '\xF3')gos" "beginning" "746"; do
  view | grep -q -F -- "$part" || { echo "opened: the interlinear lacks \"$part\""; fail=1; }
done
! grep -a -q 'Unimplemented' "$log" || { echo "opened: the log says Unimplemented"; fail=1; }
grep -a -q '^ *Pane view: Fixed Bible Pane .*In the beginning was the Word' "$log" ||
  { echo "opened: the KJV's header shows no John 1:1"; fail=1; }
wait_settled
picture running_john_1_1
[ "$fail" = 0 ] || show_failure

# 2. Next word moves the highlight; at "Word" Show Strong's definition opens G3056.
pane_area=$(rect 'pane "Interlinear Pane"')
[ "$pane_area" != none ] || { echo "next: the screen dump has no interlinear pane"; fail=1; }
choose_menu "Interlinear Pane" "Next word"
log_line next 'Interlinear word G1722$' >/dev/null || true
wait_settled
picture running_first_word
choose_menu "Interlinear Pane" "Next word"
log_line next 'Interlinear word G746$' >/dev/null || true
wait_settled
picture running_next_word
# Each highlighted word shows in its block; the second lies right of the first.
check_highlight "$pane_area" running_john_1_1 running_first_word
first_word=$highlight_left
check_highlight "$pane_area" running_john_1_1 running_next_word
next_word=$highlight_left
[ "$next_word" -gt "$first_word" ] || { echo "next: the highlight did not move right ($first_word, $next_word)"; fail=1; }
next_word_to G3056
choose_menu "Interlinear Pane" "Show Strong's definition"
log_line strongs 'Strongs Enhanced Pane caption "NT:3056": StrongsGreek at NT:3056' >/dev/null || true
wait_settled
picture running_word_g3056
[ "$fail" = 0 ] || show_failure
screens_stop

# 3. From "loved" in John 3:16 to G25: the interlinear opened at the verse, Next word to "loved",
# Show Strong's definition.
screens_start /TABBED
open_word_mapping loved "John 3:16"
wait_view "loved" loved || true
next_word_to G25
choose_menu "Interlinear Pane" "Show Strong's definition"
log_line loved 'Strongs Enhanced Pane caption "NT:25": StrongsGreek at NT:25' >/dev/null || true
wait_settled
picture running_loved_g25
[ "$fail" = 0 ] || show_failure
screens_stop

# 4. Genesis 1:1: the Hebrew lemmas right to left; the toggle turns the direction.
screens_start /TABBED
open_word_mapping hebrew "Genesis 1:1"
wait_view "rav[yt" hebrew || true
wait_settled
picture running_genesis_1_1_right_to_left
choose_menu "Interlinear Pane" "Reverse Hebrew direction"
log_line hebrew 'Interlinear Hebrew right to left off' >/dev/null || true
wait_settled
picture running_genesis_1_1_left_to_right

# 5. Options: "Original Greek/Hebrew" below "English Translation"; the pane follows, and after a
# restart too.
choose_menu "Interlinear Pane" "Options..."
options=$(x_new_window "^Interlinear Display Options$")
[ -n "$options" ] || { echo "options: the dialog did not open"; show_failure; }
wait_settled
wait_present "list_item Interlinear_Selected \"Original Greek/Hebrew\"" || true
click "$(rect "list_item Interlinear_Selected \"Original Greek/Hebrew\"")"
click "$(rect "button Interlinear_Deselect")"
wait_present "list_item Interlinear_Available \"Original Greek/Hebrew\"" || true
click "$(rect "list_item Interlinear_Available \"Original Greek/Hebrew\"")"
click "$(rect "button Interlinear_Select")"
wait_shown "list Interlinear_Selected" "*\"English Translation\"*\"Original Greek/Hebrew\"*" || true
picture running_options
# "Save as New Preferences" keeps the order for the panes to come; OK applies it to this one.
click "$(rect "button Apply_To_Global_Button")"
click "$(rect "button Interlinear_OK_Button")"
log_line options 'Interlinear options: English Translation|Strong.s Numbers|Transliterated Greek/Hebrew|Original Greek/Hebrew|' >/dev/null || true
for _ in $(seq 1 100); do
  text=$(view)
  english=${text%%beginning7225*}
  lemma=${text%%rav[yt*}
  [ "${#english}" -lt "${#lemma}" ] && break
  sleep 0.2
done
[ "${#english}" -lt "${#lemma}" ] || { echo "options: the English line is not above the lemmas: $(echo "$text" | cut -c1-200)"; fail=1; }
wait_settled
picture running_options_applied
screens_quit

screens_start /TABBED
open_word_mapping restart "John 1:1"
wait_view "lo/goj" restart || true
text=$(view)
english=${text%%In1722*}
lemma=${text%%e)n*}
[ "${#english}" -lt "${#lemma}" ] || { echo "restart: the English line is not above the lemmas: $(echo "$text" | cut -c1-200)"; fail=1; }
picture running_after_restart
screens_quit

# 6. The Strong's dictionary by verse at John 1:1: one line per word under the KJV's verse; Next
# word to "Word" and Show Strong's definition.
log_start=$(($(wc -l <"$log") + 1))
screens_start /TABBED
open_word_mapping dictionary "John 1:1" "(by verse)"
new_log_line dictionary "Interlinear Pane built: KJVMAP at John 1:1 in the Strong's dictionary layout"
wait_view "3056" dictionary || true
text=$(view)
for part in "Word" "beginning" "746"; do
  [[ $text == *"$part"* ]] || { echo "dictionary: the lines lack \"$part\": $(echo "$text" | cut -c1-300)"; fail=1; }
done
[[ $text != *"lo/goj"* ]] || { echo "dictionary: a lemma line is shown: $(echo "$text" | cut -c1-300)"; fail=1; }
log_since | grep -a -q '^ *Pane view: Fixed Bible Pane .*In the beginning was the Word' ||
  { echo "dictionary: the KJV's header shows no John 1:1"; fail=1; }
wait_settled
picture running_dictionary_john_1_1
# The number and its English stand apart: in the pane's left 400 columns a band of 20 or more
# blank columns parts the numbers' column from the English words' column (run together, the lines
# "1722In", "746beginning" leave no such band before the ink ends).
read -r number_end english_start <<<"$(column_gap "$(rect 'pane "Interlinear Pane"')" running_dictionary_john_1_1)"
[ "${english_start:-0}" -gt 0 ] ||
  { echo "dictionary: the lines' numbers and English run together (no blank band after column $number_end)"; fail=1; }

# 7. One verse: the header holds John 1:1 alone, the lines end with its last word (no "same" of
# John 1:2); Ctrl+D in the lines moves both to John 1:2, Ctrl+U back.
wait_header "In the beginning was the Word" "The same was in the beginning" one_verse || true
text=$(view)
text=${text#*; text \"}
[[ $text == *"God."* && $text != *"same"* ]] ||
  { echo "one_verse: the lines do not end with John 1:1: $(echo "$text" | cut -c1-300)"; fail=1; }
read -r px py pw ph <<<"$(rect 'pane "Interlinear Pane"')"
click "$((px + 40)) $((py + 20)) 1 1"
xdotool key ctrl+d
new_log_line next_verse "Pane view: Interlinear Pane .* at John 1:2;"
wait_header "The same was in the beginning with God" "In the beginning was the Word" next_verse || true
wait_view "3778" next_verse || true
# The pane's text (after the place of the watched word "Word").
text=$(view)
text=${text#*; text \"}
[[ $text == *"same"* && $text != *"Word"* && $text != *"things"* ]] ||
  { echo "next_verse: the lines are not John 1:2's alone: $(echo "$text" | cut -c1-300)"; fail=1; }
wait_settled
picture running_dictionary_john_1_2
xdotool key ctrl+u
wait_header "In the beginning was the Word" "The same was in the beginning" previous_verse || true
wait_settled
picture running_dictionary_back_john_1_1
[ "$fail" = 0 ] || show_failure
next_word_to G3056
choose_menu "Interlinear Pane" "Show Strong's definition"
new_log_line dictionary 'Strongs Enhanced Pane caption "NT:3056": StrongsGreek at NT:3056'
wait_settled
picture running_dictionary_word_g3056
screens_quit
! grep -a -q '\[Exception\]' "$log" || { echo "an exception is logged"; fail=1; }
[ "$fail" = 0 ] || show_failure
echo "pictures $screens/running_*.png"
