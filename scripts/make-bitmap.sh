#!/usr/bin/env bash
# Makes a Windows bitmap file (24 bits a pixel, rows bottom-up, each padded to four bytes) from a
# picture written as text, so that the pictures of the project's works are kept readable:
#   bash scripts/make-bitmap.sh PIXELS BITMAP
# In PIXELS a line "C = RRGGBB" gives the colour of the character C (any character but a blank and
# ";"), a line that starts with ";" is a remark, blank lines are left out, and every other line is
# one row of pixels from the top, one character a pixel; all rows are as wide. BITMAP is written
# beside as BITMAP.new and renamed over the old file only when it differs, so that a work made from
# an unchanged picture is not compiled again.
# Exit status: 0; 1 a bad command line; 2 PIXELS cannot be read or is not a picture (the message
# gives the line), and BITMAP is left as it was.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: bash scripts/make-bitmap.sh PIXELS BITMAP" >&2; exit 1; }
pixels=$1 bitmap=$2
fail() { echo "make-bitmap.sh: $pixels${2:+ line $2}: $1" >&2; exit 2; }
[ -f "$pixels" ] && [ -r "$pixels" ] || fail "cannot be read"
# Rows wider or taller than this are not a picture of a work's text.
limit=1024

declare -A colour=()
rows=() row_lines=()
number=0
while IFS= read -r line || [ -n "$line" ]; do
  number=$((number + 1))
  line=${line%$'\r'}
  case "$line" in
    "" | ";"*) continue ;;
  esac
  if [[ "$line" == ?" = "* ]]; then
    name=${line:0:1} value=${line:4}
    [ "$name" != " " ] || fail "a blank cannot name a colour" "$number"
    [[ "$value" =~ ^[0-9A-Fa-f]{6}$ ]] || fail "the colour of '$name' is not six hexadecimal digits: $value" "$number"
    [ -z "${colour[$name]+set}" ] || fail "the colour of '$name' is given twice" "$number"
    colour[$name]=$value
  else
    rows+=("$line")
    row_lines+=("$number")
  fi
done <"$pixels"

height=${#rows[@]}
[ "$height" -gt 0 ] || fail "holds no row of pixels"
[ "$height" -le "$limit" ] || fail "holds $height rows, more than $limit"
width=${#rows[0]}
[ "$width" -le "$limit" ] || fail "the row is $width pixels wide, more than $limit" "${row_lines[0]}"

# The bytes as printf escapes: \xHH each.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
padding=$(((4 - width * 3 % 4) % 4))
image_size=$(((width * 3 + padding) * height))
data=""
for ((y = height - 1; y >= 0; y--)); do
  row=${rows[y]}
  [ ${#row} -eq "$width" ] || fail "the row is ${#row} pixels wide, the first row $width" "${row_lines[y]}"
  for ((x = 0; x < width; x++)); do
    c=${row:x:1}
    [ -n "${colour[$c]+set}" ] || fail "the character '$c' has no colour" "${row_lines[y]}"
    value=${colour[$c]}
    data+="\\x${value:4:2}\\x${value:2:2}\\x${value:0:2}"
  done
  for ((p = 0; p < padding; p++)); do data+='\x00'; done
done

# File header (14 bytes) and information header (40 bytes): 24 bits a pixel, uncompressed, 2835
# pixels a metre (72 a inch).
header="BM$(le32 $((54 + image_size)))$(le32 0)$(le32 54)"
header+="$(le32 40)$(le32 "$width")$(le32 "$height")$(le16 1)$(le16 24)$(le32 0)$(le32 "$image_size")"
header+="$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)"
# shellcheck disable=SC2059  # the format is made of escapes only
printf "$header$data" >"$bitmap.new"
if cmp -s "$bitmap.new" "$bitmap"; then rm -f "$bitmap.new"; else mv "$bitmap.new" "$bitmap"; fi
