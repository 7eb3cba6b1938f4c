#!/usr/bin/env bash
# Exports Debian's Scofield Reference Notes (sword-comm-scofield) with SWORD's mod2imp into the
# import text the text compiler's tests read: for each entry a line "$$$<reference>" and its
# OSIS text.
# Usage: export_scofield.sh OUTPUT
set -euo pipefail
out=$1
command -v mod2imp >/dev/null || { echo "export_scofield: mod2imp (libsword-utils) is missing" >&2; exit 1; }
tmp="$out.part"
mod2imp Scofield > "$tmp" 2>/dev/null
entries=$(grep -c '^\$\$\$' "$tmp" || true)
if [ "$entries" -lt 4000 ]; then
  echo "export_scofield: $entries entries (is sword-comm-scofield installed?)" >&2
  rm -f "$tmp"
  exit 1
fi
mv "$tmp" "$out"
