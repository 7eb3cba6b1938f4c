#!/usr/bin/env bash
# Exports a SWORD module that Debian packages with SWORD's mod2imp into the import text the tests
# read: for each entry a line "$$$<key>" and its text. The number of entries is checked, so that a
# missing or different module is a clear error rather than a short fixture.
# Usage: export_module.sh OUTPUT MODULE PACKAGE MIN_ENTRIES [MAX_ENTRIES]
set -euo pipefail
out=$1 module=$2 package=$3 min=$4 max=${5:-1000000000}
command -v mod2imp >/dev/null || { echo "export_module: mod2imp (libsword-utils) is missing" >&2; exit 1; }
tmp="$out.part"
mod2imp "$module" > "$tmp" 2>/dev/null
entries=$(grep -c '^\$\$\$' "$tmp" || true)
if [ "$entries" -lt "$min" ] || [ "$entries" -gt "$max" ]; then
  echo "export_module: $module has $entries entries, not $min to $max (is $package installed?)" >&2
  rm -f "$tmp"
  exit 1
fi
mv "$tmp" "$out"
