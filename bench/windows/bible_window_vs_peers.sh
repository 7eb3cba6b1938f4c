#!/usr/bin/env bash
# kavrel against the SWORD front ends a user would otherwise open, BibleTime and Xiphos (those of
# them installed; PEERS names others), under one Xvfb, in alternating rounds (the order turns
# each round so that a drifting machine slows all alike). Every program opens the King James
# Version at John 3:16: kavrel over an installation of the benchmark's own (the KJV of the test
# build's shipped works) with a start-up macro, BibleTime with its default Bible set and
# --open-default-bible, Xiphos with a sword:// address.
#
# Homes are warm for all: each program's home (for kavrel its whole installation, configuration
# store included) is made by a first start that is ended as the user ends it, then kept as a
# template and copied afresh to the same place before every timed start.
#
# What is on screen is watched in a small region (REGION_<program>="X Y W H", by default 320x200
# pixels in the middle of the program's main window, where the text is), read with one XGetImage
# every 10 ms by screen_watch.cpp; the mean cost of one poll is printed (it must stay under 20 ms).
# Each round of a program times, in one run of it:
#   start    from the start to the first poll that shows the region as the settled start showed
#            it (John 3:16);
#   memory   the proportional (Pss) and resident (Rss) memory of the program's processes two
#            seconds later;
#   chapter  opening John 3 again at its first verse, to the first poll that shows the region as
#            the settled chapter did: kavrel in a new Bible window from a macro (OPEN ... "John
#            3:1" through its automation channel's Macro method), BibleTime by its Change location
#            field (Ctrl+L, the reference, Enter, timed from Enter), Xiphos by the sword:// address
#            that xiphos-nav hands it (its D-Bus method setCurrentReference);
#   scroll   John 2-21 a chapter at a time from John 1:1: each step from its request to the last
#            change of the region before it stays still for QUIET ms (500 by default), summed;
#            the quiet time itself is not counted (kavrel: OPEN ... EXISTING moving its window;
#            the peers as for a chapter).
# A change is more than LIMIT differing pixels (100 by default; a blinking caret stays under it).
# The settled screens of the reference start are kept as BUILD/bench-window-PROGRAM{,-chapter}.png.
#   bash bench/windows/bible_window_vs_peers.sh [BUILD] [ROUNDS]
# BUILD is the build folder (default build) with the shipped-works fixture (ctest --test-dir build
# -R shipped_works_setup); ROUNDS defaults to 5. Needs Xvfb, xdotool, ImageMagick's import, gdbus,
# g++ with the X11 headers and the peers (Debian's xvfb xdotool imagemagick libglib2.0-bin
# libx11-dev bibletime xiphos) and the SWORD module engKJV2006eb (sword-text-kjv).
set -euo pipefail
trap 'echo "stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."
source=$PWD
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
LIMIT=${LIMIT:-100}
QUIET=${QUIET:-500}
for tool in Xvfb xdotool import gdbus dbus-run-session setsid g++; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
[ -x "$build/bin/kavrel" ] || { echo "no $build/bin/kavrel: build first" >&2; exit 2; }
[ -f "$build/shipped_root/c/Larkmoor/Works/KJV.KSR" ] ||
  { echo "no shipped works: run ctest --test-dir $build -R shipped_works_setup first" >&2; exit 2; }
[ -f /usr/share/sword/mods.d/engKJV2006eb.conf ] || { echo "sword-text-kjv is not installed" >&2; exit 2; }
programs=(kavrel)
for peer in ${PEERS:-bibletime xiphos}; do
  if command -v "$peer" >/dev/null; then programs+=("$peer"); else echo "$peer is not installed: left out"; fi
done

work=$(mktemp -d)
xvfb=""
trap 'for n in "${programs[@]}"; do [ -s "$work/$n.pid" ] && stop "$n"; done; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/screen_watch" "$source/bench/windows/screen_watch.cpp" -lX11
watch() { "$work/screen_watch" "$@" 2>>"$work/polls.txt"; }
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 3>"$work/display" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# kavrel's installation, as the script tests make theirs, without the log's switch file (a user's
# defaults: nothing written to a file).
source "$source/app/kavrel/tests/kavrel_installation.sh"
kavrel_installation "$work/home-kavrel" "$build" KJV.KSR KJV.KIX
kavrel_register "$work/home-kavrel" "$build"
rm -f "$work/home-kavrel/bin/VLDRMO.CFG"
printf '%s\n' '@ Opens the King James Version at John 3:16. @' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
  >"$work/home-kavrel/run/bench-john316.mac"
mkdir -p "$work/home-bibletime/.bibletime" "$work/home-xiphos"
cat >"$work/home-bibletime/.bibletime/bibletimerc" <<'EOF'
[General]
btconfig_api_version=1

[GUI]
booknameLanguage=en_US
showTipAtStartup=false

[settings]
defaults\standardBible=engKJV2006eb

[sessions]
0\name=Default Session
currentSession=0
EOF

# Starts program NAME in a session of its own from its home ($work/home-NAME); the session's id is
# in $work/NAME.pid and the address of its session bus in $work/NAME.bus.
start() {
  local name=$1 home="$work/home-$1"
  rm -f "$work/$name.bus"
  local keep='echo "$DBUS_SESSION_BUS_ADDRESS" >"$0"; cd "$1" || exit; shift; exec "$@"'
  case $name in
    kavrel)
      (HOME="$home" LARKMOOR_ROOT="$home/root" setsid dbus-run-session -- sh -c "$keep" "$work/$name.bus" "$home/run" \
        "$home/bin/kavrel" @bench-john316.mac /CLASSIC >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
    bibletime)
      (HOME="$home" setsid dbus-run-session -- sh -c "$keep" "$work/$name.bus" "$home" bibletime --open-default-bible \
        "John 3:16" >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
    xiphos)
      (HOME="$home" setsid dbus-run-session -- sh -c "$keep" "$work/$name.bus" "$home" xiphos \
        "sword://engKJV2006eb/John 3:16" >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
  esac
}
# The home kept as the template is copied afresh to its place (kavrel's large program file is
# linked, not copied: it is never written).
fresh_home() {
  local home="$work/home-$1"
  rm -rf "$home"
  cp -al "$work/template-$1" "$home"
  find "$home" -type f ! -path "$home/bin/kavrel" -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f"; done' sh {} +
}
# The largest window shown by the program's processes: "ID X Y W H".
main_window() {
  local sid pid id best="" area=0 x y w h
  sid=$(cat "$work/$1.pid")
  for pid in $(pgrep -s "$sid"); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      g_WIDTH=0 g_HEIGHT=0
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/g_\1=/p')"
      if [ "$((g_WIDTH * g_HEIGHT))" -gt "$area" ]; then area=$((g_WIDTH * g_HEIGHT)) best="$id $g_X $g_Y $g_WIDTH $g_HEIGHT"; fi
    done
  done
  echo "$best"
}
# Waits (up to two minutes) for a main window at least 400 pixels wide; prints it as main_window.
wait_window() {
  local found
  for _ in $(seq 600); do
    found=$(main_window "$1")
    [ -n "$found" ] && [ "$(echo "$found" | cut -d' ' -f4)" -ge 400 ] && { echo "$found"; return; }
    sleep 0.2
  done
  echo "$1 showed no main window in two minutes" >&2
  exit 3
}
# Asks program NAME for chapter CHAPTER of John at its first verse (with "new" kavrel opens it in a
# new Bible window, else it moves the window it has); sets asked to the moment of the request.
go_to() {
  local name=$1 chapter=$2 mode=${3:-} bus window
  bus=$(cat "$work/$name.bus")
  case $name in
    kavrel)
      local existing=', EXISTING'
      [ "$mode" = new ] && existing=''
      asked=$EPOCHREALTIME
      DBUS_SESSION_BUS_ADDRESS=$bus gdbus call --session --dest com.larkmoor.Kavrel --object-path /Automation \
        --method com.larkmoor.Kavrel.Automation.Macro "'OPEN BIBLES, \"KJV\", DK_BIBLE, \"John $chapter:1\"$existing'" \
        >/dev/null ;;
    bibletime)
      window=$(main_window bibletime | cut -d' ' -f1)
      xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+l ctrl+a
      xdotool type --delay 0 "John $chapter:1"
      asked=$EPOCHREALTIME
      xdotool key Return ;;
    xiphos)
      asked=$EPOCHREALTIME
      DBUS_SESSION_BUS_ADDRESS=$bus gdbus call --session --dest org.xiphos.remote --object-path /org/xiphos/remote/ipc \
        --method org.xiphos.remote.setCurrentReference "sword://engKJV2006eb/John $chapter:1" >/dev/null ;;
  esac
}
# Ends every process of the program's session and waits until they are gone.
stop() {
  local sid
  sid=$(cat "$work/$1.pid")
  pkill -KILL -s "$sid" 2>/dev/null || true
  while pgrep -s "$sid" >/dev/null; do sleep 0.1; done
  rm -f "$work/$1.pid"
}
# Ends the program as its user does (kavrel: HALT through its automation channel; a peer: Ctrl+Q
# in its main window) and waits up to a minute before it is killed.
close() {
  local sid
  sid=$(cat "$work/$1.pid")
  case $1 in
    kavrel)
      DBUS_SESSION_BUS_ADDRESS=$(cat "$work/$1.bus") gdbus call --session --dest com.larkmoor.Kavrel \
        --object-path /Automation --method com.larkmoor.Kavrel.Automation.Macro "'HALT'" >/dev/null 2>&1 || true ;;
    *) xdotool windowfocus --sync "$(main_window "$1" | cut -d' ' -f1)" key --clearmodifiers ctrl+q 2>/dev/null || true ;;
  esac
  for _ in $(seq 600); do pgrep -s "$sid" >/dev/null || break; sleep 0.1; done
  stop "$1"
}
# The summed Pss and Rss in MiB of the program's session ("PSS RSS").
memory() {
  local sid pss=0 rss=0 kib pid
  sid=$(cat "$work/$1.pid")
  for pid in $(pgrep -s "$sid"); do
    kib=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    pss=$((pss + ${kib:-0}))
    kib=$(awk '/^Rss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    rss=$((rss + ${kib:-0}))
  done
  awk -v p="$pss" -v r="$rss" 'BEGIN { printf "%.1f %.1f", p / 1024, r / 1024 }'
}
seconds_between() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.3f", e - s }'; }

# The first start of each program makes its home warm and finds its region; the home is then kept
# as the template. A second start from the template takes the settled region after the start and
# after John 3 opened as the references the timed rounds wait for.
declare -A region
for name in "${programs[@]}"; do
  start "$name"
  read -r _ x y w h <<<"$(wait_window "$name")"
  var=REGION_$name
  region[$name]=${!var:-"$((x + w / 2 - 160)) $((y + h / 2 - 100)) 320 200"}
  # shellcheck disable=SC2086
  watch still ${region[$name]} 3000 120 "$work/$name.first.vsw"
  close "$name"
  rm -rf "$work/template-$name"
  mv "$work/home-$name" "$work/template-$name"
  fresh_home "$name"
  # shellcheck disable=SC2086
  watch save ${region[$name]} "$work/$name.empty.vsw"
  start "$name"
  watch settle "$work/$name.empty.vsw" "$LIMIT" 3000 120 "$work/$name.start.vsw" >/dev/null
  import -window root "$build/bench-window-$name.png"
  go_to "$name" 3 new
  watch settle "$work/$name.start.vsw" "$LIMIT" 3000 60 "$work/$name.chapter.vsw" >/dev/null ||
    { echo "$name: John 3 in a new window did not change the region ${region[$name]}" >&2; exit 3; }
  import -window root "$build/bench-window-$name-chapter.png"
  stop "$name"
  echo "$name: region ${region[$name]}"
done
echo "settled screens: $build/bench-window-PROGRAM{,-chapter}.png"
echo "homes: warm for all (each program's home as its first start left it, copied afresh before every start)"
: >"$work/polls.txt"

declare -A seconds pss rss chapter_s scroll_s
order=("${programs[@]}")
printf '%-6s %-10s %10s %10s %10s %10s %10s\n' round program start_s pss_mib rss_mib chapter_s scroll_s
for ((round = 1; round <= rounds; round++)); do
  for name in "${order[@]}"; do
    fresh_home "$name"
    begin=$EPOCHREALTIME
    start "$name"
    s=$(seconds_between "$begin" "$(watch match "$work/$name.start.vsw" "$LIMIT" 60)")
    sleep 2
    read -r p r <<<"$(memory "$name")"
    [ "$p" != 0.0 ] || { echo "$name ended before its memory was read" >&2; exit 3; }
    go_to "$name" 3 new
    c=$(seconds_between "$asked" "$(watch match "$work/$name.chapter.vsw" "$LIMIT" 60)")
    go_to "$name" 1
    watch settle "$work/$name.chapter.vsw" "$LIMIT" "$QUIET" 60 "$work/step.vsw" >/dev/null
    g=0
    for chapter in $(seq 2 21); do
      go_to "$name" "$chapter"
      painted=$(watch settle "$work/step.vsw" "$LIMIT" "$QUIET" 60 "$work/step.vsw")
      g=$(awk -v g="$g" -v s="$asked" -v e="$painted" 'BEGIN { printf "%.3f", g + e - s }')
    done
    stop "$name"
    seconds[$name]+="$s " pss[$name]+="$p " rss[$name]+="$r " chapter_s[$name]+="$c " scroll_s[$name]+="$g "
    printf '%-6s %-10s %10s %10s %10s %10s %10s\n' "$round" "$name" "$s" "$p" "$r" "$c" "$g"
  done
  order=("${order[@]:1}" "${order[0]}")
done

median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
awk '$1 == "polls" { n += $2; t += $2 * $4; if ($4 > m) m = $4 } END { printf "one poll: %.2f ms on average over %d polls (the worst watch %.2f ms)\n", t / n, n, m }' "$work/polls.txt"
echo
echo "medians"
printf '%-10s %10s %10s %10s %10s %10s\n' program start_s pss_mib rss_mib chapter_s scroll_s
for name in "${programs[@]}"; do
  printf '%-10s %10s %10s %10s %10s %10s\n' "$name" "$(median "${seconds[$name]}")" "$(median "${pss[$name]}")" \
    "$(median "${rss[$name]}")" "$(median "${chapter_s[$name]}")" "$(median "${scroll_s[$name]}")"
done
[ "${#programs[@]}" -gt 1 ] || exit 0
echo
echo "kavrel against each peer (kavrel's median / the peer's)"
printf '%-10s %10s %10s %10s %10s %10s\n' peer start pss rss chapter scroll
for name in "${programs[@]:1}"; do
  printf '%-10s %10s %10s %10s %10s %10s\n' "$name" \
    "$(ratio "$(median "${seconds[kavrel]}")" "$(median "${seconds[$name]}")")" \
    "$(ratio "$(median "${pss[kavrel]}")" "$(median "${pss[$name]}")")" \
    "$(ratio "$(median "${rss[kavrel]}")" "$(median "${rss[$name]}")")" \
    "$(ratio "$(median "${chapter_s[kavrel]}")" "$(median "${chapter_s[$name]}")")" \
    "$(ratio "$(median "${scroll_s[kavrel]}")" "$(median "${scroll_s[$name]}")")"
done
