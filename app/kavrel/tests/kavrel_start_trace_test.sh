#!/bin/bash
# kavrel's start-up steps in its message log, over an installation of the test's own with the KJV,
# offscreen, a start-up macro opening John 3 (pictures: tests/pane_output/kavrel_start_trace_*.png):
#   traced     the Traces switch on: every step of the start, once each, in the order the start
#              takes them, the paints after the steps that cause them, the times (milliseconds
#              since the process began) never going back;
#   untraced   the switch off: no step at all, the start otherwise the same.
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
log=$dir/root/windows/MESSAGES.LOG
fail=0
arrangement=/CLASSIC

# The steps the start always takes, in order; the paints are checked apart (their place among the
# later steps depends on when the window system asks for them).
steps='program entered
application made
units started
program parts started
configuration store checked
status window shown
instance lock taken
automation registered
engine started
menus built
central control built
catalogue loaded
bookshelf installed
toolbars restored
main window made
start-up scripts run
start-up finished
main window shown
first idle pass
start-up macro run
start-up work done'

# The switch file's lines: every category but Traces, or all of them, the log written to its file.
switches() { printf '1\n1\n1\n1\n1\n1\n1\n%s\n1\n' "$1" > "$dir/bin/VLDRMO.CFG"; }
# The traced steps of the last run, one "NAME<TAB>MS" a line, in the log's order.
traced_steps() { sed -n 's/^ *Start-up step: \(.*\) at \([0-9.]*\) ms$/\1\t\2/p' "$log"; }

switches 1
picture=$build/tests/pane_output/kavrel_start_trace_traced.png
kavrel_macro_run "$picture" traced 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
kavrel_expect_picture "$picture"
expect traced "Start-up macro ended"
traced_steps > "$dir/traced.txt"
cat "$dir/traced.txt"
if ! diff <(echo "$steps") <(grep -v painted "$dir/traced.txt" | cut -f1); then
  echo "traced: the steps are not the start's, in its order"; fail=1
fi
# Each step's place in the log (its line number among the steps), 0 when it is missing.
place() { awk -F'\t' -v s="$1" '$1 == s { print NR; found = 1; exit } END { if (!found) print 0 }' "$dir/traced.txt"; }
for pair in "main window painted:main window shown" "painted after the start-up work:start-up work done"; do
  paint=${pair%%:*} cause=${pair#*:}
  [ "$(grep -c "^$paint	" "$dir/traced.txt")" = 1 ] || { echo "traced: not one \"$paint\""; fail=1; }
  [ "$(place "$paint")" -gt "$(place "$cause")" ] || { echo "traced: \"$paint\" is not after \"$cause\""; fail=1; }
done
awk -F'\t' 'NR > 1 && $2 + 0 < last { print "traced: " $1 " at " $2 " ms, before the step above it"; bad = 1 }
  { last = $2 + 0 } END { exit bad }' "$dir/traced.txt" || fail=1
awk -F'\t' 'NR == 1 && !($2 > 0) { print "traced: the first step is at no time after the start"; exit 1 }' "$dir/traced.txt" || fail=1

switches 0
picture=$build/tests/pane_output/kavrel_start_trace_untraced.png
kavrel_macro_run "$picture" untraced 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"'
kavrel_expect_picture "$picture"
expect untraced "Start-up macro ended"
refuse untraced "Start-up step:"

exit $fail
