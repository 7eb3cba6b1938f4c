#!/usr/bin/env bash
# Draws the timeline that the tests open, and writes the compiler source of its work:
#   bash scripts/make-timeline-fixtures.sh FOLDER
# FOLDER receives:
#   BibleTimeline.KTX  a timeline work (window type TIMELINE, laid left to right): a header with
#                      the lanes' titles and three periods, each a strip 100 pixels wide, with the
#                      kings of Israel and Judah at their conventional dates and the life of Christ
#                      as hot spots, and the topic texts of the events with their Bible references;
#                      offered on the timelines' shelf and by their Pathmark tools;
#   BibleTimelineDown.KTX the same timeline laid top to bottom (the header on top, the strips one
#                      below the other);
#   BibleTimelineHeader.KTX a timeline of the header alone, without periods;
#   header.bmp, strip0.bmp, strip1.bmp, strip2.bmp: the pictures;
#   spots.txt          one line a hot spot: strip, left, top, right, bottom, then its names joined
#                      by ", " (the tests click and look for these rectangles).
# Each picture has a background colour of its own (header #F0E6C8, strips #D8E8F8, #E0F4D0 and
# #F8E0D8) and a dark line down the middle of each strip (x = 50), so that a test can tell from a
# screen's pixels which part of which strip is in sight.
# Needs ImageMagick's convert. Exit status: 0; 1 a bad command line or no convert.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: bash scripts/make-timeline-fixtures.sh FOLDER" >&2; exit 1; }
command -v convert >/dev/null || { echo "make-timeline-fixtures.sh: ImageMagick's convert is missing" >&2; exit 1; }
out=$1
mkdir -p "$out"
font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || true)
[ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# Strip pictures: WIDTH by HEIGHT; the header is HEADER_WIDTH wide and as high.
WIDTH=100 HEIGHT=160 HEADER_WIDTH=80
colours=('#D8E8F8' '#E0F4D0' '#F8E0D8')
periods=("The United Kingdom, 1050-930 BC" "The Divided Kingdom, 930-586 BC" "The Life of Christ, 5 BC-AD 30")
# strip|left|top|right|bottom|names (;)|Bible references (;)|label drawn on the picture
events=(
  "0|5|15|45|35|Saul|1 Samuel 10:1|Saul"
  "0|50|15|95|35|David;Son of Jesse|2 Samuel 5:4|David"
  "0|5|55|95|75|Solomon|1 Kings 11:42|Solomon 970"
  "0|5|95|60|115|Jerusalem;City of David|2 Samuel 5:7|Zion taken"
  "0|5|125|95|150|Jeroboam I;Son of Nebat|1 Kings 12:20|Jeroboam 931"
  "1|5|15|45|35|Ahab|1 Kings 16:29|Ahab"
  "1|50|15|95|35|Jehu|2 Kings 10:36|Jehu"
  "1|5|55|95|75|Hezekiah's Tunnel;Jerusalem|2 Kings 20:20|Tunnel 701"
  "1|5|95|95|115|Fall of Samaria|2 Kings 17:6|Samaria 722"
  "1|5|125|95|150|Fall of Jerusalem;Exile|2 Kings 25:9|Exile 586"
  "2|5|15|45|35|Birth of Jesus;Nativity|Luke 2:7|Birth"
  "2|50|55|95|75|Baptism of Jesus|Matthew 3:16|Baptism"
  "2|5|95|95|115|Jerusalem|Matthew 21:10|Entry AD 30"
  "2|5|125|95|150|Crucifixion;Calvary;Golgotha|John 19:18|Cross AD 30"
)

convert -size "${HEADER_WIDTH}x${HEIGHT}" xc:'#F0E6C8' -font "$font" -fill black -pointsize 10 \
  -draw "text 4,28 'Rulers'" -draw "text 4,68 'Kings'" -draw "text 4,108 'Events'" -draw "text 4,140 'Later'" \
  -fill '#8a7446' -draw "line $((HEADER_WIDTH - 2)),0 $((HEADER_WIDTH - 2)),$HEIGHT" \
  -type TrueColor "BMP3:$out/header.bmp"

: >"$out/spots.txt"
hot_spots=("" "" "") topic_texts=()
draws=("" "" "")
for event in "${events[@]}"; do
  IFS='|' read -r strip left top right bottom names refs label <<<"$event"
  IFS=';' read -ra list <<<"$names"
  tags=""
  for name in "${list[@]}"; do tags+="<TOPIC:$name>"; done
  hot_spots[$strip]+="<RECTANGLE:$left,$top,$right,$bottom>$tags"$'\n'
  draws[$strip]+="rectangle $left,$top $right,$bottom;text $((left + 2)),$((bottom - 6)) '$label';"
  joined=$(IFS=,; echo "${list[*]}" | sed 's/,/, /g')
  echo "$strip $left $top $right $bottom $joined" >>"$out/spots.txt"
  IFS=';' read -ra references <<<"$refs"
  text="#BEGIN_TOPIC_TEXT: ${list[0]}"$'\n'"${list[0]}"
  [ ${#list[@]} -lt 2 ] || text+=", also called ${joined#*, }"
  text+=". See"
  for reference in "${references[@]}"; do text+=" <BIBLE:$reference>;"; done
  topic_texts+=("${text%;}.")
  for other in "${list[@]:1}"; do
    # A second name may stand for events of several strips ("Jerusalem"): one topic text each.
    printf '%s\n' "${topic_texts[@]}" | grep -qx "#BEGIN_TOPIC_TEXT: $other" ||
      topic_texts+=("#BEGIN_TOPIC_TEXT: $other"$'\n'"$other: see ${list[0]}.")
  done
done
for strip in 0 1 2; do
  draw_args=()
  IFS=';' read -ra parts <<<"${draws[$strip]}"
  for part in "${parts[@]}"; do
    case "$part" in
      rectangle*) draw_args+=(-fill none -stroke '#404040' -draw "$part") ;;
      text*) draw_args+=(-stroke none -fill black -draw "$part") ;;
    esac
  done
  convert -size "${WIDTH}x${HEIGHT}" "xc:${colours[$strip]}" -font "$font" -pointsize 9 \
    -fill '#202020' -draw "rectangle 50,0 50,4" -draw "rectangle 50,$((HEIGHT - 5)) 50,$HEIGHT" \
    "${draw_args[@]}" -type TrueColor "BMP3:$out/strip$strip.bmp"
done

# The source of the timeline: its file's base name, its full and short names, its orientation and
# how many of the periods it holds.
write_source() {
  {
    echo "#REM: A timeline drawn by scripts/make-timeline-fixtures.sh: three periods of $WIDTH pixels."
    echo "#SET_FULL_NAME: $2"
    echo "#SET_SHORT_NAME: $3"
    echo "#SET_VERSION: 1.0.0"
    echo "#SET_TIMELINE_ORIENTATION: $4"
    echo "#DEFINE_INSTALL_INFORMATION: Timeline"
    echo "WINDOW_TYPE: TIMELINE"
    echo "MENU_ITEM_TEXT: $2"
    echo "ENABLED_HINT: Open the sample timeline"
    # Offered by the timelines' Pathmark tools too, for a passage that names one of its events.
    echo "#DEFINE_PATHMARKER_ITEM: Timeline"
    echo "WINDOW_TYPE: TIMELINE"
    echo "MENU_ITEM_TEXT: $2"
    echo "ENABLED_HINT: Events of the sample timeline named in \$r"
    echo "#SET_BITMAP: TimelineHeader, header.bmp"
    for strip in 0 1 2; do echo "#SET_BITMAP: Strip$strip, strip$strip.bmp"; done
    echo "#BEGIN_TIMELINE_DEFINITION: Timeline Header"
    echo "<BITMAP:TimelineHeader><SCALE:$HEADER_WIDTH,$HEIGHT>"
    for ((strip = 0; strip < $5; strip++)); do
      echo "#BEGIN_TIMELINE_DEFINITION: ${periods[$strip]}"
      echo "<BITMAP:Strip$strip><SCALE:$WIDTH,$HEIGHT>"
      printf '%s' "${hot_spots[$strip]}"
    done
    printf '%s\n' "${topic_texts[@]}" | awk '/^#BEGIN_TOPIC_TEXT: / { skip = ($0 in seen); seen[$0] = 1 } !skip'
  } >"$out/$1.KTX"
}
write_source BibleTimeline "Bible Sample Timeline" BTimeline HORIZONTAL 3
write_source BibleTimelineDown "Bible Sample Timeline Downwards" BTimelineDown VERTICAL 3
write_source BibleTimelineHeader "Bible Sample Timeline Header" BTimelineHeader HORIZONTAL 0
