#!/usr/bin/env bash
# Writes app/kavrel/startup_functions.txt: the functions of kavrel and of the project's libraries that
# a start runs, from the start to John 3:16 painted and on through the chapters of John (the window
# benchmark's steps), found by running them under valgrind's callgrind. The build links those functions first, one after
# another (cmake/StartupOrder.cmake), so that a start maps only the pages that hold them instead of
# pages spread over the whole program.
#
#   scripts/startup-functions.sh [BUILD]      (BUILD: build/ by default; needs valgrind)
#
# Run it again when the start's code has changed much: functions it no longer finds are only left
# where the linker would have put them anyway (startup_order_tests says when most are gone).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
out=$source_dir/app/kavrel/startup_functions.txt
command -v valgrind >/dev/null || { echo "valgrind is needed: apt-get install valgrind" >&2; exit 1; }
source "$source_dir/app/kavrel/tests/kavrel_installation.sh"

kavrel_kjv_run "$build"
rm -f "$dir/bin/VLDRMO.CFG"
printf '%s\n' '@ Opens the King James Version at John 3:16. @' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
  >"$dir/run/startup-john316.mac"
kavrel_x_server "$dir" 1024x768x24
# The program's home is the installation's, as in the window benchmark.
export HOME=$dir

# Waits until the program answers on its bus, then until its process has used no processor time
# for three seconds running (the start, the macro and the painting are over).
settled() {
  local pid ticks last="" still=0
  for _ in $(seq 1800); do
    pid=$(cat "$dir/kavrel.pid" 2>/dev/null || true)
    if [ -n "$pid" ] && DBUS_SESSION_BUS_ADDRESS=$(cat "$dir/kavrel.bus" 2>/dev/null) dbus-send --session \
      --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:com.larkmoor.Kavrel 2>/dev/null | grep -q true; then
      ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo gone)
      if [ "$ticks" = "$last" ]; then still=$((still + 1)); else still=0; fi
      last=$ticks
      [ "$still" -ge 3 ] && return 0
    fi
    sleep 1
  done
  echo "kavrel did not settle within half an hour" >&2
  return 1
}

# The first start makes the home warm, as the benchmark's template home is.
kavrel_bus_start @startup-john316.mac /CLASSIC
settled
kavrel_bus_stop
# The second runs under callgrind; its output names the functions (as linked) of every object.
cp "$dir/bin/kavrel" "$dir/bin/kavrel.real"
printf '#!/bin/sh\nexec valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no --callgrind-out-file=%s "%s" "$@"\n' \
  "$dir/callgrind.out" "$dir/bin/kavrel.real" >"$dir/bin/kavrel"
kavrel_bus_start @startup-john316.mac /CLASSIC
settled
cp "/proc/$(cat "$dir/kavrel.pid")/maps" "$dir/maps"
# Then what a reader does next, as the window benchmark does: John 3 in a new window, then the
# chapters of John one after another in it.
macro() {
  DBUS_SESSION_BUS_ADDRESS=$(cat "$dir/kavrel.bus") dbus-send --session --print-reply --reply-timeout=600000 \
    --dest=com.larkmoor.Kavrel /Automation com.larkmoor.Kavrel.Automation.Macro "string:$1" >/dev/null
}
macro 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:1"'
for chapter in $(seq 1 21); do macro "OPEN BIBLES, \"KJV\", DK_BIBLE, \"John $chapter:1\", EXISTING"; done
settled
kavrel_bus_stop
[ -s "$dir/callgrind.out" ] || { echo "callgrind wrote nothing" >&2; cat "$dir/out.txt" >&2; exit 1; }

# Each object's functions as callgrind names them. Valgrind puts the functions of a linked-first
# section under no object ("ob=???"), some of them unnamed ("fn=0x" and the address in the
# process): the object's place in the process (kept while it ran) and its own symbols name those,
# and only names that the objects define are kept below.
for object in "$dir/bin/kavrel.real" "$build"/lib/*.so; do
  base=$(basename "$object")
  load=$(awk -v base="$base" '{ n = split($6, path, "/") } path[n] == base && $3 == "00000000" { split($1, r, "-"); print r[1]; exit }' "$dir/maps")
  nm -t d -n -S --defined-only "$object" | awk -v base="$base" -v load="0x$load" '
    function decimal(hex,   i, n) { n = 0; hex = tolower(substr(hex, 3))
      for (i = 1; i <= length(hex); i++) n = n * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
      return n }
    function named(a,   lo, hi, mid) { lo = 1; hi = count
      while (lo < hi) { mid = int((lo + hi + 1) / 2); if (start[mid] <= a) lo = mid; else hi = mid - 1 }
      if (count && start[lo] <= a && a < end[lo]) print name[lo] }
    FNR == NR { if (NF == 4 && $3 ~ /^[tTwW]$/) { start[++count] = $1 + 0; end[count] = $1 + $2; name[count] = $4 }; next }
    FNR == 1 { origin = decimal(load); last = end[count] }
    /^ob=/ { n = split($0, path, "/"); object = (path[n] == base) ? 1 : ($0 == "ob=???") ? 2 : 0; next }
    object == 1 && /^fn=0x/ { named(decimal(substr($0, 4))); next }
    object == 1 && /^fn=/ { print substr($0, 4); next }
    object == 2 && /^fn=0x/ { a = decimal(substr($0, 4)) - origin; if (a >= 0 && a < last) named(a); next }
    object == 2 && /^fn=/ { print substr($0, 4) }' - "$dir/callgrind.out"
done | grep -E '^[A-Za-z_.$][A-Za-z0-9_.$]*$' | LC_ALL=C sort -u >"$dir/names"
{
  echo "# The functions a start of kavrel to John 3:16 and the chapters of John run, in kavrel and the"
  echo "# project's libraries: the linker places them first. Written by scripts/startup-functions.sh; do not edit."
  # With each function, the other names of its code: the compiler merges identical functions and
  # makes one constructor the other's alias, and the section carries only one of the names.
  for object in "$dir/bin/kavrel.real" "$build"/lib/*.so; do
    nm --defined-only "$object" | awk 'FNR == NR { want[$1] = 1; next }
      $2 ~ /^[tTwW]$/ { at[$1] = at[$1] " " $3; if ($3 in want) hit[$1] = 1 }
      END { for (a in hit) { n = split(at[a], names, " "); for (i = 1; i <= n; i++) print names[i] } }' "$dir/names" -
  done | grep -E '^[A-Za-z_.$][A-Za-z0-9_.$]*$' | LC_ALL=C sort -u
} >"$out"
echo "$(grep -vc '^#' "$out") functions written to $out"
