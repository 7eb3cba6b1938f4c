#!/usr/bin/env bash
# Draws the maps and photos that the tests open, and writes the compiler source of their works:
#   bash scripts/make-map-fixtures.sh FOLDER
# FOLDER receives:
#   HolyLandMaps.KTX   a map work (window type MAPS): the map "Holy Land" drawn twice (large and
#                      small, for the main picture and the overview), its scale, legend and hot
#                      spots, and the topic texts of the places with their Bible references; a
#                      second, small map "Sinai" with two places;
#   HolyLandMoreMaps.KTX a second set of maps that holds the map "Holy Land" alone, drawn as in
#                      the first with a legend of its own (a map that two works hold);
#   HolyLandPhotos.KTX a photo work (window type PHOTOS): two drawn photos with labelled regions,
#                      "Temple Mount" and "Gate Detail" (the Golden Gate is on both);
#   holyland-, sinai-, temple- and gate-large.bmp and -small.bmp: the pictures;
#   places.txt         one line a place: name, latitude, longitude, x and y in the large map's
#                      pixels (the tests measure between these points).
# The places stand at their public latitude and longitude, projected onto the large map with a
# plain equirectangular projection about the map's middle latitude at a scale of SCALE miles a
# pixel (so Jerusalem to Bethlehem, 5.3 miles or 8.6 km as the crow flies, is 43 pixels).
# Needs ImageMagick's convert. Exit status: 0; 1 a bad command line or no convert.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: bash scripts/make-map-fixtures.sh FOLDER" >&2; exit 1; }
command -v convert >/dev/null || { echo "make-map-fixtures.sh: ImageMagick's convert is missing" >&2; exit 1; }
out=$1
mkdir -p "$out"
# The labels' font: DejaVu Sans, which every installation of the project has (ImageMagick's own
# default font may be missing).
font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || true)
[ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# The map's frame: latitudes NORTH..SOUTH, longitudes WEST..EAST, SCALE miles a pixel; the small
# map is SHRINK times smaller.
NORTH=33.0 SOUTH=31.3 WEST=34.6 EAST=35.8 SCALE=0.125 SHRINK=5
# Miles a degree of latitude, and of longitude at the equator.
LAT_MILES=69.05 LON_MILES=69.17

# x and y (large map pixels, rounded) of a latitude and longitude.
project() {
  awk -v lat="$1" -v lon="$2" -v n=$NORTH -v s=$SOUTH -v w=$WEST -v scale=$SCALE \
      -v latm=$LAT_MILES -v lonm=$LON_MILES 'BEGIN {
    mid = (n + s) / 2 * 3.14159265358979 / 180
    x = (lon - w) * lonm * cos(mid) / scale
    y = (n - lat) * latm / scale
    printf "%d %d\n", x + 0.5, y + 0.5 }'
}

read -r width height < <(project $SOUTH $EAST)
small_width=$((width / SHRINK)) small_height=$((height / SHRINK))

# name|latitude|longitude|half size of the hot spot (pixels)|names after the first|Bible references
places=(
  "Jerusalem|31.7789|35.2256|9|Zion;Salem|Psalm 76:2;2 Samuel 5:7"
  "Bethlehem|31.7047|35.2006|7|Ephrath|Micah 5:2;Genesis 35:19"
  "Jericho|31.8667|35.4500|7|City of Palms|Joshua 6:20;Deuteronomy 34:3"
  "Hebron|31.5326|35.0998|7|Kirjath-arba|Genesis 23:2"
  "Nazareth|32.7019|35.3033|7||Luke 1:26"
  "Capernaum|32.8803|35.5733|6||Matthew 4:13"
)
# Regions that hold places (nested hot spots): name|north|west|south|east|names|references
regions=(
  "Judaea|31.95|34.95|31.45|35.55|Judea|Luke 1:65"
  "Sea of Galilee|32.90|35.50|32.70|35.66|Lake of Gennesaret;Sea of Tiberias|Luke 5:1;John 6:1"
  "Galilee|33.00|35.05|32.55|35.70||Matthew 4:23"
)

: >"$out/places.txt"
draw_places=() hot_spots=() topic_texts=()
topic_block() { # name, other names, references
  local refs=() ref
  IFS=';' read -ra refs <<<"$3"
  local text="#BEGIN_TOPIC_TEXT: $1"$'\n'"$1"
  [ -z "$2" ] || text+=", also called ${2//;/, }"
  text+=". See"
  for ref in "${refs[@]}"; do text+=" <BIBLE:$ref>;"; done
  topic_texts+=("${text%;}.")
  # Every other name is a topic of its own that leads to the first.
  local other others=()
  IFS=';' read -ra others <<<"$2"
  for other in "${others[@]}"; do topic_texts+=("#BEGIN_TOPIC_TEXT: $other"$'\n'"$other: another name of $1.") ; done
}
topic_tags() { # name, other names
  local tags="<TOPIC:$1>" other
  local others=()
  IFS=';' read -ra others <<<"$2"
  for other in "${others[@]}"; do tags+="<TOPIC:$other>"; done
  printf '%s' "$tags"
}
# Regions first: the picture draws them under the towns, and the list holds the larger spots
# before the smaller ones inside them.
for region in "${regions[@]}"; do
  IFS='|' read -r name north west south east others refs <<<"$region"
  read -r left top < <(project "$north" "$west")
  read -r right bottom < <(project "$south" "$east")
  hot_spots+=("<RECTANGLE:$left,$top,$right,$bottom>$(topic_tags "$name" "$others")")
  topic_block "$name" "$others" "$refs"
done
for place in "${places[@]}"; do
  IFS='|' read -r name lat lon half others refs <<<"$place"
  read -r x y < <(project "$lat" "$lon")
  echo "$name $lat $lon $x $y" >>"$out/places.txt"
  draw_places+=(-fill '#7a1f1f' -draw "circle $x,$y $((x + 3)),$y" -fill black
                -draw "text $((x + 6)),$((y + 4)) '$name'")
  hot_spots+=("<RECTANGLE:$((x - half)),$((y - half)),$((x + half)),$((y + half))>$(topic_tags "$name" "$others")")
  topic_block "$name" "$others" "$refs"
done

# The coast (longitude at latitude), the lakes and the Jordan, as points of the large map.
polygon() { local point out_points=""; for point in "$@"; do out_points+="$(project ${point/,/ } | tr ' ' ',') "; done; echo "$out_points"; }
sea=$(polygon "$NORTH,$WEST" "$NORTH,35.10" "32.82,35.02" "32.50,34.90" "32.00,34.74" "31.60,34.55" "$SOUTH,$WEST")
jordan=$(polygon "32.70,35.57" "32.50,35.57" "32.20,35.55" "31.95,35.55" "31.76,35.55")
read -r gx gy < <(project 32.80 35.59)
read -r dx dy < <(project 31.55 35.50)
read -r bar_x bar_y < <(project 31.38 34.95)
bar=$(awk -v s=$SCALE 'BEGIN { printf "%d", 10 / s + 0.5 }')

convert -size "${width}x${height}" xc:'#e8d9a8' \
  -fill '#8fb8d8' -stroke '#5a86a8' -draw "polygon $sea" \
  -draw "ellipse $gx,$gy 10,18 0,360" -draw "ellipse $dx,$dy 12,$((height / 14)) 0,360" \
  -fill none -strokewidth 2 -draw "polyline $jordan" -stroke none -strokewidth 1 \
  -font "$font" -fill '#b58b4a' -pointsize 12 "${draw_places[@]}" \
  -fill black -draw "rectangle $bar_x,$bar_y $((bar_x + bar)),$((bar_y + 3))" \
  -draw "text $bar_x,$((bar_y - 4)) '10 miles'" \
  -type TrueColor "BMP3:$out/holyland-large.bmp"
convert "$out/holyland-large.bmp" -resize "${small_width}x${small_height}!" -type TrueColor \
  "BMP3:$out/holyland-small.bmp"

# The second map: the Sinai peninsula in outline, with its two places.
sinai_w=300 sinai_h=360
convert -size "${sinai_w}x${sinai_h}" xc:'#e9d3a0' -fill '#8fb8d8' -stroke '#5a86a8' \
  -draw "polygon 0,0 60,0 120,200 150,340 0,360" -draw "polygon 300,0 300,360 170,340 240,120" -stroke none \
  -font "$font" -fill '#7a1f1f' -draw "circle 150,260 153,260" -draw "circle 180,50 183,50" -fill black \
  -pointsize 12 -draw "text 158,264 'Mount Sinai'" -draw "text 188,54 'Kadesh Barnea'" \
  -type TrueColor "BMP3:$out/sinai-large.bmp"
convert "$out/sinai-large.bmp" -resize "$((sinai_w / SHRINK))x$((sinai_h / SHRINK))!" -type TrueColor \
  "BMP3:$out/sinai-small.bmp"

{
  echo "#REM: Maps drawn by scripts/make-map-fixtures.sh: the Holy Land, $SCALE miles a pixel."
  echo "#SET_FULL_NAME: Holy Land Sample Maps"
  echo "#SET_SHORT_NAME: HLMaps"
  echo "#SET_VERSION: 1.0.0"
  echo "#DEFINE_INSTALL_INFORMATION: Maps"
  echo "WINDOW_TYPE: MAPS"
  echo "MENU_ITEM_TEXT: Holy Land &Maps"
  echo "ENABLED_HINT: Open the sample maps of the Holy Land"
  echo "#SET_BITMAP: HolyLandLarge, holyland-large.bmp"
  echo "#SET_BITMAP: HolyLandSmall, holyland-small.bmp"
  echo "#SET_MAP_SCALE: Holy Land, $SCALE"
  echo "#BEGIN_MAP_LEGEND: Holy Land"
  echo "The Holy Land from Galilee to Hebron. The bar in the south is 10 miles long. Red dots are towns; the blue shapes are the Mediterranean, the Sea of Galilee, the Jordan and the Dead Sea. Hold Shift and drag to measure a distance."
  echo "#BEGIN_MAP_DEFINITION"
  echo "<BITMAP:HolyLandLarge><BITMAP:HolyLandSmall><SCALE:$width,$height>"
  printf '%s\n' "${hot_spots[@]}"
  printf '%s\n' "${topic_texts[@]}"
  # A second map, so that the legend's key selector has another entry to choose.
  echo "#SET_BITMAP: SinaiLarge, sinai-large.bmp"
  echo "#SET_BITMAP: SinaiSmall, sinai-small.bmp"
  echo "#SET_MAP_SCALE: Sinai, 1"
  echo "#BEGIN_MAP_LEGEND: Sinai"
  echo "The wilderness of Sinai, where Israel wandered (a sketch, 1 mile a pixel)."
  echo "#BEGIN_MAP_DEFINITION"
  echo "<BITMAP:SinaiLarge><BITMAP:SinaiSmall><SCALE:$sinai_w,$sinai_h>"
  echo "<RECTANGLE:140,250,160,270><TOPIC:Mount Sinai><TOPIC:Horeb>"
  echo "<RECTANGLE:170,40,190,60><TOPIC:Kadesh Barnea>"
  echo "#BEGIN_TOPIC_TEXT: Mount Sinai"
  echo "Mount Sinai, also called Horeb. See <BIBLE:Exodus 19:20>."
  echo "#BEGIN_TOPIC_TEXT: Horeb"
  echo "Horeb: another name of Mount Sinai."
  echo "#BEGIN_TOPIC_TEXT: Kadesh Barnea"
  echo "Kadesh Barnea. See <BIBLE:Numbers 32:8>."
} >"$out/HolyLandMaps.KTX"
# The second set: the first set's "Holy Land" under names and a legend of its own, without Sinai.
awk '/^#SET_BITMAP: SinaiLarge/ { exit }
     /^#SET_FULL_NAME:/ { print "#SET_FULL_NAME: Holy Land Sample Maps, Second Set"; next }
     /^#SET_SHORT_NAME:/ { print "#SET_SHORT_NAME: HLMaps2"; next }
     /^MENU_ITEM_TEXT:/ { print "MENU_ITEM_TEXT: Holy Land Maps, &Second Set"; next }
     /^ENABLED_HINT:/ { print "ENABLED_HINT: Open the second set of sample maps"; next }
     /^The Holy Land from Galilee/ { print "The Holy Land in the second set of sample maps."; next }
     { print }' "$out/HolyLandMaps.KTX" >"$out/HolyLandMoreMaps.KTX"

# The photo: the city wall seen from the east, with a dome, a gate and the sky as regions.
pw=480 ph=320
convert -size "${pw}x${ph}" gradient:'#9cc7ee-#e9f2fa' \
  -fill '#c9b27c' -draw "rectangle 0,200 $pw,$ph" \
  -fill '#d8c48e' -stroke '#8a7446' -draw "rectangle 40,150 440,230" \
  -fill '#d4a017' -draw "ellipse 240,150 40,36 180,360" \
  -fill '#6b5a33' -draw "rectangle 330,185 360,230" -stroke none \
  -font "$font" -fill black -pointsize 13 -draw "text 200,100 'Dome'" -draw "text 315,250 'Golden Gate'" \
  -draw "text 60,175 'Temple Mount'" -type TrueColor "BMP3:$out/temple-large.bmp"
convert "$out/temple-large.bmp" -resize "$((pw / 4))x$((ph / 4))!" -type TrueColor "BMP3:$out/temple-small.bmp"
# The second photo: the gate close up, its two arches walled up.
gw=360 gh=280
convert -size "${gw}x${gh}" gradient:'#9cc7ee-#e9f2fa' -fill '#d8c48e' -stroke '#8a7446' \
  -draw "rectangle 0,50 $gw,$gh" -fill '#b49a62' -draw "rectangle 110,60 250,240" \
  -fill '#8a7446' -draw "ellipse 145,150 25,60 180,360" -draw "ellipse 215,150 25,60 180,360" -stroke none \
  -font "$font" -fill black -pointsize 13 -draw "text 135,262 'Golden Gate'" \
  -type TrueColor "BMP3:$out/gate-large.bmp"
convert "$out/gate-large.bmp" -resize "$((gw / 4))x$((gh / 4))!" -type TrueColor "BMP3:$out/gate-small.bmp"
{
  echo "#REM: A photo drawn by scripts/make-map-fixtures.sh."
  echo "#SET_FULL_NAME: Holy Land Sample Photos"
  echo "#SET_SHORT_NAME: HLPhotos"
  echo "#SET_VERSION: 1.0.0"
  echo "#DEFINE_INSTALL_INFORMATION: Photos"
  echo "WINDOW_TYPE: PHOTOS"
  echo "MENU_ITEM_TEXT: Holy Land &Photos"
  echo "ENABLED_HINT: Open the sample photos of the Holy Land"
  echo "#SET_BITMAP: TempleLarge, temple-large.bmp"
  echo "#SET_BITMAP: TempleSmall, temple-small.bmp"
  echo "#SET_BITMAP: GateLarge, gate-large.bmp"
  echo "#SET_BITMAP: GateSmall, gate-small.bmp"
  echo "#BEGIN_PHOTO_DESCRIPTION: Temple Mount"
  echo "The wall of Jerusalem from the Mount of Olives (a drawing). See <BIBLE:Matthew 24:1>."
  echo "#BEGIN_PHOTO_DEFINITION"
  echo "<BITMAP:TempleLarge><BITMAP:TempleSmall><SCALE:$pw,$ph>"
  echo "<RECTANGLE:40,150,440,230><TOPIC:Temple Mount><TOPIC:Mount Moriah>"
  echo "<RECTANGLE:200,114,280,150><TOPIC:Dome>"
  echo "<RECTANGLE:330,185,360,230><TOPIC:Golden Gate><TOPIC:Eastern Gate>"
  # A second photo of the gate alone: a search for the gate finds both photos.
  echo "#BEGIN_PHOTO_DESCRIPTION: Gate Detail"
  echo "The Golden Gate in the east wall, walled up (a drawing)."
  echo "#BEGIN_PHOTO_DEFINITION"
  echo "<BITMAP:GateLarge><BITMAP:GateSmall><SCALE:$gw,$gh>"
  echo "<RECTANGLE:110,60,250,240><TOPIC:Golden Gate><TOPIC:Eastern Gate>"
  echo "#BEGIN_TOPIC_TEXT: Temple Mount"
  echo "Temple Mount, also called Mount Moriah. See <BIBLE:2 Chronicles 3:1>."
  echo "#BEGIN_TOPIC_TEXT: Mount Moriah"
  echo "Mount Moriah: another name of the Temple Mount. See <BIBLE:Genesis 22:2>."
  echo "#BEGIN_TOPIC_TEXT: Dome"
  echo "The dome over the rock."
  echo "#BEGIN_TOPIC_TEXT: Golden Gate"
  echo "Golden Gate, also called the Eastern Gate. See <BIBLE:Ezekiel 44:1>."
  echo "#BEGIN_TOPIC_TEXT: Eastern Gate"
  echo "Eastern Gate: another name of the Golden Gate."
} >"$out/HolyLandPhotos.KTX"
