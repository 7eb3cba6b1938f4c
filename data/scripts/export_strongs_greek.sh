#!/usr/bin/env bash
# Exports Debian's Strong's Greek dictionary (sword-dict-strongs-greek) with SWORD's mod2imp into
# the import text the store's tests read: for each entry a line "$$$<number>" and its text.
# Usage: export_strongs_greek.sh OUTPUT
set -euo pipefail
out=$1
command -v mod2imp >/dev/null || { echo "export_strongs_greek: mod2imp (libsword-utils) is missing" >&2; exit 1; }
tmp="$out.part"
mod2imp StrongsGreek > "$tmp" 2>/dev/null
entries=$(grep -c '^\$\$\$' "$tmp" || true)
if [ "$entries" -ne 5624 ]; then
  echo "export_strongs_greek: $entries entries, not 5624 (is sword-dict-strongs-greek installed?)" >&2
  rm -f "$tmp"
  exit 1
fi
mv "$tmp" "$out"
