#!/usr/bin/env bash
# scripts/make-bitmap.sh over small pictures of its own: the bitmap file's bytes (headers, rows
# bottom-up in blue, green, red order, each padded to four bytes) for widths that need no padding,
# one, two and three bytes of it; remarks, blank lines and carriage returns left out; a second run
# leaves an unchanged bitmap untouched; each fault of a picture refused with status 2 and its line,
# the earlier bitmap left as it was; a bad command line refused with status 1.
# Prints "N passed, M failed".
#   bash data/works/tests/make_bitmap_test.sh
set -uo pipefail
script=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/make-bitmap.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
passed=0 failed=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); printf 'FAILED %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"; fi
}
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
le32() { printf '%02x%02x%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
# The two headers of a 24-bit picture WIDTH x HEIGHT whose rows take ROW bytes each.
headers() {
  local width=$1 height=$2 row=$3
  echo "424d$(le32 $((54 + row * height)))0000000036000000" \
    "28000000$(le32 "$width")$(le32 "$height")01001800""00000000$(le32 $((row * height)))130b0000130b00000000000000000000" | tr -d ' '
}

# name | pixel lines ("/" between lines) | width height row-bytes | the rows' bytes, bottom row first
cases=(
  "one pixel, one byte of padding|r = FF0000/r|1 1 4|0000ff00"
  "two by two, two bytes of padding|r = FF0000/g = 00FF00/b = 0000FF/w = FFFFFF/rg/bw|2 2 8|ff0000ffffff00000000ff00ff000000"
  "three wide, three bytes of padding, a remark and a blank line|a = 102030/b = 405060/; a remark//aba|3 1 12|302010605040302010000000"
  "four wide, no padding, lower-case digits|x = abcdef/y = 000000/xyyx|4 1 12|efcdab000000000000efcdab"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name lines size rows <<<"$entry"
  read -r width height row <<<"$size"
  tr '/' '\n' <<<"$lines" >"$dir/picture.pixels"
  bash "$script" "$dir/picture.pixels" "$dir/picture.bmp"
  check "$name" "$(headers "$width" "$height" "$row")$rows" "$(hex "$dir/picture.bmp")"
done

# Carriage returns at the line ends are left out.
printf 'r = FF0000\r\n\r\nr\r\n' >"$dir/crlf.pixels"
bash "$script" "$dir/crlf.pixels" "$dir/crlf.bmp"
check "carriage returns" "$(headers 1 1 4)0000ff00" "$(hex "$dir/crlf.bmp")"

touch -d @1000 "$dir/crlf.bmp"
bash "$script" "$dir/crlf.pixels" "$dir/crlf.bmp"
check "an unchanged bitmap is left alone" 1000 "$(stat -c %Y "$dir/crlf.bmp")"

# picture ("/" between lines) | what the message says after "make-bitmap.sh: FILE"
faults=(
  "; only a remark|: holds no row of pixels"
  "r = FF0000/r/rr| line 3: the row is 2 pixels wide, the first row 1"
  "r = FF0000/rx| line 2: the character 'x' has no colour"
  "r = FF000G/r| line 1: the colour of 'r' is not six hexadecimal digits: FF000G"
  "r = FF0000/r = 00FF00/r| line 2: the colour of 'r' is given twice"
  "  = FF0000/r| line 1: a blank cannot name a colour"
)
for fault in "${faults[@]}"; do
  IFS='|' read -r lines said <<<"$fault"
  tr '/' '\n' <<<"$lines" >"$dir/bad.pixels"
  echo "earlier" >"$dir/bad.bmp"
  message=$(bash "$script" "$dir/bad.pixels" "$dir/bad.bmp" 2>&1)
  status=$?
  check "$lines" "2 make-bitmap.sh: $dir/bad.pixels$said|earlier|no new file" \
    "$status $message|$(cat "$dir/bad.bmp")|$([ -e "$dir/bad.bmp.new" ] && echo a new file || echo no new file)"
done
printf '%s\n' "r = FF0000" "$(printf 'r%.0s' $(seq 1025))" >"$dir/wide.pixels"
message=$(bash "$script" "$dir/wide.pixels" "$dir/wide.bmp" 2>&1)
check "a row too wide" "2 make-bitmap.sh: $dir/wide.pixels line 2: the row is 1025 pixels wide, more than 1024 no file" \
  "$? $message $([ -e "$dir/wide.bmp" ] && echo file || echo no file)"
message=$(bash "$script" "$dir/none.pixels" "$dir/none.bmp" 2>&1)
check "no picture" "2 make-bitmap.sh: $dir/none.pixels: cannot be read" "$? $message"
message=$(bash "$script" "$dir/crlf.pixels" 2>&1)
check "one argument" "1 usage: bash scripts/make-bitmap.sh PIXELS BITMAP" "$? $message"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
