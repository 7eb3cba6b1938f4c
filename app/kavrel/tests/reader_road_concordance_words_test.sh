#!/bin/bash
# The concordance as a new reader uses it, over a copy of the installation run.sh makes (every
# shipped work, no stored preference: "Hide search" on), kavrel started as run.sh starts it (the
# classic arrangement, the start-up macro john316.mac), the first start's set-up helper closed with
# Escape:
# - File > Bookshelf > Concordance..., "god", Return: the hits hold 2 Corinthians 3:4 ("to
#   God-ward", one word in the text) as well as 1 Thessalonians 1:8 (where "God" and "-ward" are
#   written apart); "God-ward" finds both as well.
# - The concordance of "begotten": each row of the hit list shows one line of its context, the
#   hit in the middle of it; below the line the row is blank (no part of the next line shows in
#   the bottom pixels of a row).
# What the windows show is read from the message log (the caption and hits of each concordance,
# the hit list's place and row height) and the screen. Pictures:
# BUILD/tests/screens/concordance_words_*.png.
#   bash reader_road_concordance_words_test.sh BUILD
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_shipped_setup "$1"
rm -f "$screens"/concordance_words_*.png
cp "$here/../../../data/kavrel/john316.mac" "$dir/run/"


# The concordance of a word, from File > Bookshelf, typed into its dialog as a reader types it.
concordance() {
  x_take_keys "$window"
  menu_path File Bookshelf "Concordance..." || true
  wait_present "dialog TSearch_Dialog" || true
  wait_keyboard TSearch_Dialog || true
  xdotool type --delay 40 "$1"
  xdotool key Return
}

screens_x 1280x900
rm -f "$log"
screens_start @john316.mac /CLASSIC
helper=$(x_new_window '^Veldaro v4  Setup Helper$')
[ -n "$helper" ] || { echo "the set-up helper of the first start did not show"; fail=1; }
x_take_keys "$helper"
xdotool key Escape
wait_until "the set-up helper closed" '! xdotool search --onlyvisible --name "Setup Helper" >/dev/null 2>&1'
wait_log 'Bible Pane caption' '*: KJV at John 3:16'

# A word finds the compound that begins with it, held as one word or written apart.
for word in god God-ward; do
  concordance "$word"
  wait_log 'Concordance Window caption' "*for \"$word\"\"* hits: *"
  hits=$(last_line 'Concordance Window caption')
  for verse in "2 Corinthians 3:4" "1 Thessalonians 1:8"; do
    case "$hits" in
      *"hits: $verse;"* | *"; $verse;"* | *"; $verse") ;;
      *) echo "the concordance of \"$word\" lacks $verse: ${hits:0:200}"; fail=1 ;;
    esac
  done
  picture "concordance_words_$word"
done

# The rows of "begotten": one line each, nothing of the next line at the row's bottom.
concordance begotten
wait_log 'Concordance Window caption' '*for "begotten""* hits: *Hosea 5:7*'
wait_until "the hit list" '[ -n "$(hit_list)" ]' || true
x_take_keys "$window"
wait_settled
read -r x y w h row <<<"$(hit_list)"
picture concordance_words_begotten "$x $y $w $h"
# The bottom three pixel rows of every whole row shown, in the middle of the context column (the
# reference column at the left, the lexicon column at the right stay out), hold nothing dark: no
# top of the next line. The first row is left out (the window selects its hit), and so is a row
# whose line is as tall as the row (the yellow mark of its hit, as tall as its line, reaches the
# row's bottom: a line with a raised Strong's number).
left=$((w * 35 / 100)) right=$((w * 65 / 100))
rows=$((h / row))
[ "$rows" -ge 10 ] || { echo "the hit list shows $rows rows"; fail=1; }
strip() {
  local r=$1
  shift
  convert "$screens/concordance_words_begotten.png" +repage -crop "$((right - left))x3+$left+$(((r + 1) * row - 3))" "$@"
}
for ((r = 1; r < rows; r++)); do
  marked=$(strip "$r" -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0)
  [ "$marked" = 0 ] || continue
  dark=$(strip "$r" -colorspace Gray -threshold 70% -negate -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo -1)
  [ "$dark" = 0 ] || { echo "row $r: $dark dark pixels at its bottom (the next line shows)"; fail=1; }
done

screens_stop
exit $fail
