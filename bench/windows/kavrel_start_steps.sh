#!/usr/bin/env bash
# Where kavrel's start spends its time: kavrel is started RUNS times (5 by default) under an Xvfb
# of the script's own, over an installation of its own with the King James Version, opening John
# 3:16 from a start-up macro in the classic arrangement (as bench/windows/bible_window_vs_peers.sh
# starts it), with the message log's Traces switch on. Each start-up step the log names is
# printed with its median time since the process began and the median time since the step
# before; the CPU time of the whole start (user + system, read once the start-up work is done)
# is given beside them. The first start makes the home warm and is not counted.
#   bash bench/windows/kavrel_start_steps.sh [BUILD] [RUNS]
# BUILD is the build folder (default build) with the shipped-works fixture (ctest --test-dir
# build -R shipped_works_setup). Needs Xvfb, xdpyinfo, dbus-run-session and gdbus.
set -euo pipefail
trap 'echo "stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."
source=$PWD
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
for tool in Xvfb xdpyinfo dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
source "$source/app/kavrel/tests/kavrel_installation.sh"
kavrel_work_folder
kavrel_installation "$dir" "$build" KJV.KSR KJV.KIX
kavrel_register "$dir" "$build"
# Every category of the log on, Traces among them, the log written to its file.
printf '1\n1\n1\n1\n1\n1\n1\n1\n1\n' >"$dir/bin/VLDRMO.CFG"
printf '%s\n' '@ Opens the King James Version at John 3:16. @' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
  >"$dir/run/bench-john316.mac"
log=$dir/root/windows/MESSAGES.LOG
kavrel_x_server "$dir" 1024x768x24

# One start: waits for its last step, then reads the CPU time of the program and ends it.
one_start() {
  local run=$1 pid ticks
  rm -f "$log"
  kavrel_bus_start @bench-john316.mac /CLASSIC
  kavrel_log_wait "run $run" 'Start-up step: painted after the start-up work' 120 >/dev/null ||
    { echo "run $run: the start did not end" >&2; exit 3; }
  pid=$(cat "$dir/kavrel.pid")
  ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  kavrel_bus_stop
  sed -n 's/^ *Start-up step: \(.*\) at \([0-9.]*\) ms$/\1\t\2/p' "$log" >"$dir/steps-$run.txt"
  echo "$((ticks * 1000 / $(getconf CLK_TCK)))" >"$dir/cpu-$run.txt"
}

one_start warm
for run in $(seq "$runs"); do one_start "$run"; done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "kavrel's start-up steps over $runs starts (milliseconds since the process began; medians)"
printf '%-36s %10s %10s\n' step at_ms step_ms
previous=""
while IFS=$'\t' read -r step _; do
  at=$(for run in $(seq "$runs"); do awk -F'\t' -v s="$step" '$1 == s { print $2; exit }' "$dir/steps-$run.txt"; done | median)
  since=$(for run in $(seq "$runs"); do
    awk -F'\t' -v s="$step" -v p="$previous" '$1 == p { before = $2 } $1 == s { print $2 - (p == "" ? 0 : before); exit }' \
      "$dir/steps-$run.txt"; done | median)
  printf '%-36s %10s %10s\n' "$step" "$at" "$since"
  previous=$step
done <"$dir/steps-1.txt"
echo "CPU time of the whole start (ms, median): $(cat "$dir"/cpu-[0-9]*.txt | median)"
