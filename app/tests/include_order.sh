#!/bin/bash
# The include order of the main program's libraries: each library's sources, headers, probes and
# tests include only its own headers and those of the libraries below it, and its build files
# name no library above it (no link, no include folder of a higher library's tests).
#   bash include_order.sh APP_FOLDER
# APP_FOLDER holds one folder a library: core, display, script, panes, shell, dialogs, kavrel, in
# that order from the bottom; each library's headers are included as "app_NAME/...". Prints one
# line for each place that reaches above its library ("FILE:LINE: LIBRARY reaches up to NAME") and
# exits 1 when there is one; 0 otherwise; 2 on a bad command line.
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: bash include_order.sh APP_FOLDER" >&2; exit 2; }
app=$1
libraries=(core display script panes shell dialogs kavrel)
found=0
for ((level = 0; level < ${#libraries[@]}; ++level)); do
  library=${libraries[level]}
  [ -d "$app/$library" ] || continue
  # The names of the libraries above this one, as an alternation for grep.
  above=$(IFS='|'; echo "${libraries[*]:level+1}")
  [ -n "$above" ] || continue
  # Sources and headers: an include of a higher library's header.
  while IFS= read -r hit; do
    echo "$hit" | sed -E "s/^([^:]*:[0-9]+):.*app_($above)\/.*/\1: $library reaches up to \2/"
    found=1
  done < <(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' \
             "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]app_($above)/" "$app/$library" || true)
  # Build files: a higher library's target or folder named outside a comment.
  while IFS= read -r hit; do
    echo "$hit" | sed -E "s/^([^:]*:[0-9]+):.*(\<app_|app\/)($above)\>.*/\1: $library reaches up to \3/"
    found=1
  done < <(grep -rnE --include='CMakeLists.txt' --include='*.cmake' \
             "^[^#]*(\<app_($above)\>|app/($above)/)" "$app/$library" || true)
done
exit $found
