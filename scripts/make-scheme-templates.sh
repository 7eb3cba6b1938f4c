#!/usr/bin/env bash
# Writes the sources of the font-size scheme templates "Small" and "Large" from the shipped default
# style set, the text types and paragraph types of the study-notes work VELdrin
# (data/works/fixed/Veldrin.KTX), which is itself the template of the scheme "Default":
#   bash scripts/make-scheme-templates.sh FOLDER [SOURCE]
# makes FOLDER/Small.KTX and FOLDER/Large.KTX (each written beside as .new and renamed over the
# old one only when it differs, so that an unchanged template is not compiled again).
#
# The sizes are this project's choice: each template holds the same types with the same
# attributes as the default set, every point size (a SIZE line) scaled, to 85 % for Small and to
# 125 % for Large, rounded to whole points (halves up) and never below 6 pt. Only the type
# definitions are taken over: the templates are catalogued as "VELdrin Small" and "VELdrin Large"
# (the names the scheme lookup tries), hold no text and file themselves in no category.
# scripts/make-shipped-works.sh compiles them with the project's compiler and installs them into
# the installation's data folder, where the program installs a template the first time a scheme
# asks for it.
# SOURCE (default data/works/fixed/Veldrin.KTX) is another default set, for the tests.
# Exit status: 0; 1 a bad command line; 2 the default set cannot be read or holds no SIZE line.
set -euo pipefail
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: bash scripts/make-scheme-templates.sh FOLDER [SOURCE]" >&2; exit 1; }
folder=$(realpath -m "$1")
source_file=$(realpath -m "${2:-$(dirname "$0")/../data/works/fixed/Veldrin.KTX}")
[ -r "$source_file" ] || { echo "make-scheme-templates.sh: cannot read $source_file" >&2; exit 2; }
grep -q '^SIZE:' "$source_file" || { echo "make-scheme-templates.sh: $source_file sets no point size" >&2; exit 2; }
mkdir -p "$folder"

for scheme in "Small 85" "Large 125"; do
  read -r name percent <<<"$scheme"
  target=$folder/$name.KTX
  awk -v name="$name" -v percent="$percent" '
    BEGIN {
      print "#REM: The font-size scheme template " name ", made by scripts/make-scheme-templates.sh from the"
      print "#REM: default style set of Veldrin.KTX, every point size at " percent " %."
      print "#SET_SHORT_NAME: VELdrin " name
      print "#SET_FULL_NAME: VELdrin " name
    }
    { sub(/\r$/, "") }
    /^#/ { in_type = ($0 ~ /^#DEFINE_(TEXT|PARAGRAPH)_TYPE:/); if (in_type) print; next }
    in_type && /^SIZE:[ \t]*[0-9]+[ \t]*$/ {
      size = $0; sub(/^SIZE:[ \t]*/, "", size); size += 0
      scaled = int((size * percent + 50) / 100)
      if (scaled < 6) scaled = 6
      print "SIZE: " scaled
      next
    }
    in_type { print }
  ' "$source_file" >"$target.new"
  if cmp -s "$target.new" "$target"; then rm -f "$target.new"; else mv "$target.new" "$target"; fi
done
