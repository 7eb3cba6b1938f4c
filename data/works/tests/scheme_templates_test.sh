#!/usr/bin/env bash
# scripts/make-scheme-templates.sh over a small default set of its own: each template keeps the
# type definitions with their attributes and nothing else of the source (no remarks, no install
# information, its own names), every SIZE scaled to 85 % (Small) or 125 % (Large), rounded to whole
# points with halves up and never below 6; a second run leaves unchanged templates untouched; a set
# without a SIZE line is refused with status 2. Prints "N passed, M failed".
#   bash data/works/tests/scheme_templates_test.sh
set -uo pipefail
script=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/make-scheme-templates.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
passed=0 failed=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); printf 'FAILED %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"; fi
}
printf '%s\n' '#REM: a default set' '#SET_SHORT_NAME: Notes' '#SET_FULL_NAME: Notes Work' \
  '#DEFINE_INSTALL_INFORMATION: COMMENTARY' 'WINDOW_TYPE: COMMENTARY' \
  '#DEFINE_TEXT_TYPE: Tiny' 'SIZE: 4' '#DEFINE_TEXT_TYPE: Seven' 'SIZE: 7' 'ITALIC: ON' \
  '#DEFINE_TEXT_TYPE: Normal' 'SIZE: 12' '#DEFINE_TEXT_TYPE: Heading' 'BOLD: ON' 'SIZE: 14' \
  '#DEFINE_TEXT_TYPE: Plain' '#DEFINE_PARAGRAPH_TYPE: Centred' 'ALIGNMENT: CENTER' 'SIZE: 16' \
  '#BEGIN_VERSE_COMMENTARY: John 3:16' 'A note.' >"$dir/set.KTX"
bash "$script" "$dir/out" "$dir/set.KTX" || failed=$((failed + 1))
# The definitions of each template, one line each, "|" between its lines.
definitions() { grep -v '^#REM' "$1" | paste -sd'|'; }
# scheme | sizes of Tiny, Seven, Normal, Heading, Centred
for row in "Small|6|6|10|12|14" "Large|6|9|15|18|20"; do
  IFS='|' read -r name tiny seven normal heading centred <<<"$row"
  check "$name" "#SET_SHORT_NAME: VELdrin $name|#SET_FULL_NAME: VELdrin $name|#DEFINE_TEXT_TYPE: Tiny|SIZE: $tiny|#DEFINE_TEXT_TYPE: Seven|SIZE: $seven|ITALIC: ON|#DEFINE_TEXT_TYPE: Normal|SIZE: $normal|#DEFINE_TEXT_TYPE: Heading|BOLD: ON|SIZE: $heading|#DEFINE_TEXT_TYPE: Plain|#DEFINE_PARAGRAPH_TYPE: Centred|ALIGNMENT: CENTER|SIZE: $centred" \
    "$(definitions "$dir/out/$name.KTX")"
done
touch -d @1000 "$dir/out/Small.KTX"
bash "$script" "$dir/out" "$dir/set.KTX"
check "an unchanged template is left alone" 1000 "$(stat -c %Y "$dir/out/Small.KTX")"
printf '%s\n' '#DEFINE_TEXT_TYPE: Normal' 'BOLD: ON' >"$dir/sizeless.KTX"
bash "$script" "$dir/sizeless" "$dir/sizeless.KTX" 2>/dev/null
check "a set without sizes" "2 no templates" "$? $([ -e "$dir/sizeless/Small.KTX" ] && echo templates || echo no templates)"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
