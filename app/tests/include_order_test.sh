#!/bin/bash
# The include-order check (include_order.sh) over the program's own libraries, which must pass,
# and over small trees of the test's own: each place that reaches above its library is named and
# fails the check; includes of the library's own and lower headers, and higher names in comments,
# pass.
#   bash include_order_test.sh APP_FOLDER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/include_order.sh
fail=0

if ! out=$(bash "$check" "$1" 2>&1); then
  echo "the program's libraries break the include order:"
  echo "$out"
  fail=1
fi

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# case: FILE (under the tree), its one line, the status wanted, the line the check prints ("" none)
cases=(
  "script/probe/probe.cpp|#include \"app_shell/window_list.h\"|1|script/probe/probe.cpp:1: script reaches up to shell"
  "panes/tests/pane_test.cpp|  #  include <app_dialogs/message_box.h>|1|panes/tests/pane_test.cpp:1: panes reaches up to dialogs"
  "core/src/a.h|#include \"app_display/display.h\"|1|core/src/a.h:1: core reaches up to display"
  "script/tests/CMakeLists.txt|target_link_libraries(t PRIVATE app_shell)|1|script/tests/CMakeLists.txt:1: script reaches up to shell"
  "panes/tests/CMakeLists.txt|target_include_directories(t PRIVATE \${CMAKE_SOURCE_DIR}/app/shell/tests)|1|panes/tests/CMakeLists.txt:1: panes reaches up to shell"
  "shell/tests/a_test.cpp|#include \"app_panes/bible_pane.h\"|0|"
  "dialogs/src/a.cpp|#include \"app_dialogs/a.h\"|0|"
  "kavrel/src/main.cpp|#include \"app_dialogs/a.h\"|0|"
  "script/tests/CMakeLists.txt|# The shell's tests (app/shell/tests) link app_shell.|0|"
  "script/tests/CMakeLists.txt|veldaro_test(app_script_tests SOURCES a.cpp LIBS app_script app_core)|0|"
  "display/src/a.cpp|// includes \"app_shell/x.h\" only in a comment|0|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line want printed <<<"$c"
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/app/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/app/$file"
  got=$(bash "$check" "$tree/app" 2>&1)
  status=$?
  got=${got//"$tree/app/"/}
  if [ "$status" != "$want" ] || [ "$got" != "$printed" ]; then
    echo "'$line' in $file: status $status, printed '$got'; wanted $want, '$printed'"
    fail=1
  fi
done

bash "$check" "$tree/missing" >/dev/null 2>&1
[ $? = 2 ] || { echo "a missing folder is not a bad command line"; fail=1; }
exit $fail
