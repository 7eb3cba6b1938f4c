#!/bin/bash
# What a start of the real kavrel loads, on an X server of the test's own over an installation with
# the KJV opened at John 3:16 by a start-up macro, with the window given the keyboard (the program
# activated): the process has mapped neither Qt Network nor the network module, which the first
# download loads (kavrel_organize_test.sh fetches through them).
set -euo pipefail
source "$(dirname "$0")/kavrel_installation.sh"
kavrel_kjv_run "$1"
log=$dir/root/windows/MESSAGES.LOG
fail=0
kavrel_x_server "$dir" 1024x768x24
printf '%s\n' '@ John 3:16 @' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' > "$dir/run/start.mac"
(cd "$dir/run" && QT_QPA_PLATFORM=xcb exec dbus-run-session -- "$dir/bin/kavrel" @start.mac /CLASSIC >"$dir/out.txt" 2>&1) &
kavrel_pid=$!
kavrel_log_wait start 'Start-up macro ended' 120 >/dev/null || { cat "$dir/out.txt"; exit 1; }
kavrel_main_window || { echo "kavrel's window did not show"; cat "$dir/out.txt"; exit 1; }
program=$(pgrep -P "$kavrel_pid" -f bin/kavrel | head -1)
[ -r "/proc/$program/maps" ] || { echo "kavrel's process is gone"; exit 1; }
for library in libQt6Network libkavrel_network; do
  ! grep -qF -- "$library" "/proc/$program/maps" || { echo "the start loaded $library"; fail=1; }
done
# What the start did load, so that the check above is known to have read the right process.
grep -qF -- libQt6Widgets "/proc/$program/maps" || { echo "no Qt Widgets in the maps of process $program"; fail=1; }
exit "$fail"
