#!/bin/bash
# Printing from the print preview of the running lectoplan on an X server of the test's own, on a
# machine without printers, as a reader does it with the keys: a seven-day plan of Ruth (made by
# lectoplan_probe) is the last plan the program opens; Ctrl+Tab shows "Print / Fonts", Alt+V the
# preview, Alt+P its "Print". With no printer the print dialog is offered: "Print to File (PDF)" is
# its printer, the test's file is typed into "Output file" and Return prints; the PDF, read back
# with pdftotext, holds the plan's seven days. Escape in the offered dialog writes nothing and
# leaves the message that nothing was printed on the screen. Pictures:
# build/tests/reader_road/print_lectoplan_*.png.
set -euo pipefail
source "$(dirname "$0")/../../../app/kavrel/tests/kavrel_installation.sh"
build=$(cd "$1" && pwd)
kavrel_work_folder
pictures=$build/tests/reader_road
mkdir -p "$pictures" "$dir/root/windows" "$dir/home"
fail=0
export LARKMOOR_ROOT=$dir/root HOME=$dir/home
"$build/tests/lectoplan_probe" --day-based --days 7 --out "$dir/ruth.pln" Ruth >/dev/null
printf '[Files]\r\nLast=%s\r\n' "$dir/ruth.pln" > "$dir/root/windows/lectoplan.ini"
kavrel_x_server "$dir" 1024x768x24

# The program stops with the test (the work folder's end stops the process named kavrel_pid).
QT_QPA_PLATFORM=xcb dbus-run-session -- "$build/bin/lectoplan" >"$dir/out.txt" 2>&1 &
kavrel_pid=$!
main=$(x_new_window "ruth.pln")
[ -n "$main" ] || { echo "lectoplan showed no window with the plan"; cat "$dir/out.txt"; exit 1; }
x_take_keys "$main"
xdotool key ctrl+Tab
sleep 0.5
xdotool key alt+v
preview=$(x_new_window '^Print Preview$')
[ -n "$preview" ] || { echo "Alt+V showed no preview"; exit 1; }

# The preview's Print: the dialog offered for want of a printer; sets `dialog`.
print_from_preview() {
  x_take_keys "$preview"
  xdotool key alt+p
  dialog=$(x_new_window '^Print$')
  [ -n "$dialog" ] || { echo "the preview's Print offered no print dialog"; fail=1; return 1; }
  x_take_keys "$dialog"
}

if print_from_preview; then
  xdotool key Tab ctrl+a
  xdotool type --delay 20 "$dir/plan.pdf"
  sleep 0.3
  import -window root "$pictures/print_lectoplan_dialog.png" || fail=1
  xdotool key Return
  for _ in $(seq 300); do pdfinfo "$dir/plan.pdf" >/dev/null 2>&1 && x_window_gone "$dialog" && break; sleep 0.1; done
  text=$(pdftotext "$dir/plan.pdf" - 2>/dev/null | tr '\n' ' ' || true)
  for day in "Day 1" "Ruth 1:1 - 1:12" "Day 7" "Ruth 4:10 - 4:22"; do
    case "$text" in *"$day"*) ;; *) echo "the printed plan lacks \"$day\": $text"; fail=1 ;; esac
  done
fi
if print_from_preview; then
  x_nothing_printed '^Lectoplan$' "$main" "$pictures/print_lectoplan_nothing_printed.png"
  written=$(find "$dir/home" -name '*.pdf' | head -1)
  [ -z "$written" ] || { echo "a print without a file wrote $written"; fail=1; }
fi
import -window root "$pictures/print_lectoplan_preview.png" || fail=1
echo "pictures in $pictures/print_lectoplan_*.png"
exit $fail
