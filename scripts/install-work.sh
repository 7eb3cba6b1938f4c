#!/usr/bin/env bash
# Installs a reference work's files into a works folder, each taking its name in one step:
#   bash scripts/install-work.sh FOLDER FILE...
# Each file, in the order given, is copied beside its place as NAME.part, written through to the
# disk, and renamed over NAME; the folder is written through after each rename. A file equal to
# the one installed is left alone. make-work.sh installs a static work's index (.KIX) before the
# work (.KSR): an index names the work it was built from, and the engine uses none beside another
# work, so a process killed between the two renames leaves the old work, searched without an
# index, and the next install completes the pair.
# Exit status: 0 installed; 1 a bad command line; 3 a copy, write or rename failed.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: bash scripts/install-work.sh FOLDER FILE..." >&2; exit 1; }
folder=$1
shift
[ -d "$folder" ] || { echo "install-work.sh: no folder $folder" >&2; exit 1; }
for file in "$@"; do
  target=$folder/$(basename "$file")
  if cmp -s "$file" "$target"; then continue; fi
  part=$target.part
  if ! { rm -f "$part" && cp "$file" "$part" && sync "$part" && mv -f "$part" "$target" && sync "$folder"; }; then
    rm -f "$part"
    echo "install-work.sh: $file could not be installed as $target" >&2
    exit 3
  fi
done
