#!/usr/bin/env bash
# The last step of an installation whose tools ran the engine (make-work.sh's presearch, the
# listing of the installed works): the reference-work cache they left in the works folder,
# cache.dat with its journal, is removed.
#   bash scripts/drop-install-cache.sh WORKS_FOLDER
# No run of the main program has marked a clean shut-down after those tools, so the program's
# next start would take their cache for the remains of a crash and say "did not shut down
# correctly last time"; without one it builds it anew and says so.
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: bash scripts/drop-install-cache.sh WORKS_FOLDER" >&2; exit 1; }
rm -f -- "$1/cache.dat" "$1/cache.dat-journal"
