#!/bin/bash
# Bible references in an article of Nave's Topical Bible followed by a reader, in the real kavrel
# (classic arrangement) on an X server of the test's own: the encyclopedia window at "FAITH", the
# KJV beside the article at John 3:16, where the KJV window opened just before stands. A double click on a reference of the article moves that Bible pane to
# it; Ctrl+Home, Ctrl+Right (the next reference) and Enter move it to the article's first
# reference. The encyclopedia pane's work box names Nave's and its key box the topic; "GRACE"
# typed in the topic list that a click on the key box opens, and Enter, show the topic it finds.
# Pictures: BUILD/tests/panes/encyclopedia_reference_*.png.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
source "$(dirname "$0")/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX Nave.KSR Nave.KIX
screens=$build/tests/panes
mkdir -p "$screens"
screens_x 1024x768
printf '%s\n' "@ faith @" 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
  'OPEN "DICTIONARIES AND ENCYCLOPEDIAS", "Nave", DK_ENCYCLOPEDIA, "FAITH"' >"$dir/run/faith.mac"
screens_start @faith.mac /CLASSIC
wait_shown 'pane "Encyclopedia Pane"' '"FAITH"*' || true
# The Bible beside the article stands where the reader was: at the verse the KJV window opened at.
wait_shown 'pane "Bible Pane"' '"John 3 (KJV)"*' || true
wait_settled
# The Bible pane beside the article, and no other, moves to the verse.
bible_moves_to() {
  wait_shown 'pane "Bible Pane"' "\"$2 (KJV)\"*" || { picture "encyclopedia_reference_$1"; return 0; }
  [ "$(grep -ac '^pane "Bible Pane" ' "$dump")" = 1 ] || { echo "$1: another Bible pane opened"; fail=1; }
  kavrel_log_wait "$1" "Bible Pane caption \"$2 (KJV)\": KJV at $3\$" 10 >/dev/null || true
  picture "encyclopedia_reference_$1"
}

# The article's lines stand where the fixed font and window put them: the line below "See FAITH
# IN CHRIST" reads "-> ENJOINED Ex 14:13; Nu 21:34; De 1:21-31; 3:2,22; ...", and the double click
# falls on "3:2,22" (after a click that puts the keyboard in the article).
article=$(rect 'pane "Encyclopedia Pane"')
read -r ax ay _ <<<"$article"
click "$article"
wait_settled
xdotool mousemove $((ax + 440)) $((ay + 262)) mousedown 1 mouseup 1 mousedown 1 mouseup 1
bible_moves_to double_click "Deuteronomy 3" "Deuteronomy 3:22"

# The keys, after a click on the article's words "INSTANCES OF" that takes the keyboard back from
# the Bible pane: to the article's start, to its next Bible reference ("2Sa 22:31"), carried out.
xdotool mousemove $((ax + 60)) $((ay + 414)) click 1
wait_settled
# The program takes the keys in their order: no wait between them.
xdotool key ctrl+Home ctrl+Right Return
bible_moves_to keys "2 Samuel 22" "2 Samuel 22:31"

# The encyclopedia pane's work box and key box on the toolbar, once a click on the article's
# words makes it the pane worked in: Nave's, the one encyclopedia, and the topic. A click on the
# key box asks for a topic; "GRACE" typed and Enter show the topic found in the pane, the key box
# following.
xdotool mousemove $((ax + 60)) $((ay + 414)) click 1
wait_shown work_box "\"Nave's Topical Bible\" 1 *" || true
wait_shown key_box '"FAITH" 1 *' || true
picture encyclopedia_reference_boxes
click "$(rect key_box)"
# The topic list is captioned with the work's name.
wait_dialog VLDR_Selection_Box_Dialog "Topical Bible" || true
type_into VLDR_Selection_Box_Dialog Select_Edit_Box GRACE || true
picture encyclopedia_reference_topic_box
xdotool key Return
wait_shown "dialog VLDR_Selection_Box_Dialog" none || true
wait_shown 'pane "Encyclopedia Pane"' '"GRACE*' || true
xdotool mousemove $((ax + 60)) $((ay + 20)) click 1
wait_shown key_box '"GRACE*" 1 *' || true
picture encyclopedia_reference_topic
screens_quit
if [ "$fail" != 0 ]; then
  grep -a '^pane ' "$dump" || true
  grep -a 'caption' "$log" | tail -20
fi
exit "$fail"
