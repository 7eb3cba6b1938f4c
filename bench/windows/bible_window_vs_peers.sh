#!/usr/bin/env bash
# Start-up to the first painted Bible window and the memory it then holds: kavrel against the two
# SWORD front ends a user would otherwise open, BibleTime and Xiphos, under one Xvfb, in
# alternating rounds (the order turns each round so that a drifting machine slows all alike).
# Each program starts from a throwaway home of its own, set to open the King James Version at
# John 3:16: kavrel over the installation that scripts/run.sh made, with a start-up macro;
# BibleTime with its default Bible set and --open-default-bible; Xiphos with a sword:// address.
#
# "Painted" is measured the same way for all three: a reference picture of the settled screen is
# taken once per program (after a long wait), then each timed start polls the screen until it
# differs from that reference in fewer than LIMIT pixels (a blinking caret or a clock stays
# under it). The poll itself costs about 0.1 s, the resolution of the figures. Memory is the
# proportional set size (Pss) of every process of the program's session (Xiphos draws its text in
# WebKit processes of its own), read two seconds after the window was painted.
#   bash bench/windows/bible_window_vs_peers.sh [BUILD] [ROUNDS]
# BUILD is the build folder (default build) whose bin/kavrel runs over the installation under
# $LARKMOOR_ROOT (default ~/.local/share/larkmoor, as scripts/run.sh makes it); ROUNDS defaults
# to 5. Needs Xvfb, xdotool, ImageMagick's import and compare, bibletime and xiphos (Debian's
# xvfb xdotool imagemagick bibletime xiphos) and the SWORD module engKJV2006eb (sword-text-kjv).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
for tool in Xvfb xdotool import compare bibletime xiphos dbus-run-session setsid; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
[ -x "$build/bin/kavrel" ] || { echo "no $build/bin/kavrel: build first (bash scripts/run.sh)" >&2; exit 2; }
[ -f /usr/share/sword/mods.d/engKJV2006eb.conf ] || { echo "sword-text-kjv is not installed" >&2; exit 2; }
root=${LARKMOOR_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/larkmoor}
[ -d "$root" ] || { echo "no installation under $root: run bash scripts/run.sh first" >&2; exit 2; }

work=$(mktemp -d)
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
sleep 1
LIMIT=${LIMIT:-1500}

# The template homes, copied afresh for every start.
mkdir -p "$work/kavrel" "$work/bibletime/.bibletime" "$work/xiphos"
cat >"$work/bibletime/.bibletime/bibletimerc" <<'EOF'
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
# kavrel runs in the build folder, as scripts/run.sh starts it (its configuration store is there).
printf '%s\n' '@ Opens the King James Version at John 3:16. @' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
  >"$build/bench-john316.mac"

# Starts program NAME in its own session with a fresh home; its session id is in $work/NAME.pid.
start() {
  local name=$1 home="$work/home-$1"
  rm -rf "$home" && cp -a "$work/$name" "$home"
  case $name in
    kavrel)
      (cd "$build" || exit; HOME="$home" LARKMOOR_ROOT="$root" setsid dbus-run-session "$build/bin/kavrel" @bench-john316.mac /CLASSIC \
        >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
    bibletime)
      (HOME="$home" setsid dbus-run-session bibletime --open-default-bible "John 3:16" \
        >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
    xiphos)
      (HOME="$home" setsid dbus-run-session xiphos "sword://engKJV2006eb/John 3:16" \
        >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
  esac
}
# Ends every process of the program's session and waits until they are gone.
stop() {
  local sid
  sid=$(cat "$work/$1.pid")
  pkill -KILL -s "$sid" 2>/dev/null || true
  while pgrep -s "$sid" >/dev/null; do sleep 0.1; done
}
# The summed Pss in MiB of the program's session.
memory() {
  local sid total=0 kib pid
  sid=$(cat "$work/$1.pid")
  for pid in $(pgrep -s "$sid"); do
    kib=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    total=$((total + ${kib:-0}))
  done
  awk -v k="$total" 'BEGIN { printf "%.1f", k / 1024 }'
}
# Pixels that differ between the screen now and the program's reference picture.
difference() {
  import -display "$display" -window root "$work/now.png" 2>/dev/null
  compare -metric AE -fuzz 8% "$work/now.png" "$work/$1.ref.png" null: 2>&1 | awk '{ print int($1) }'
}

# A first start of each program (caches, Xiphos's settings file) kept as its template home, then
# the reference picture of its settled window.
for name in kavrel bibletime xiphos; do
  start "$name"; sleep 20; stop "$name"
  [ "$name" = xiphos ] && cp -a "$work/home-xiphos/." "$work/xiphos/"
  start "$name"; sleep 20
  import -display "$display" -window root "$work/$name.ref.png"
  pgrep -s "$(cat "$work/$name.pid")" >/dev/null || { echo "$name ended before its window settled" >&2; exit 3; }
  stop "$name"
  # Kept for the person running the benchmark: each program's settled screen.
  cp "$work/$name.ref.png" "$build/bench-window-$name.png"
done
echo "settled screens: $build/bench-window-{kavrel,bibletime,xiphos}.png"

declare -A seconds mib
order=(kavrel bibletime xiphos)
printf '%-6s %-10s %10s %10s\n' round program start_s pss_mib
for ((round = 1; round <= rounds; round++)); do
  for name in "${order[@]}"; do
    begin=$EPOCHREALTIME
    start "$name"
    ready=""
    while [ -z "$ready" ]; do
      [ "$(difference "$name")" -lt "$LIMIT" ] && ready=$EPOCHREALTIME
      awk -v s="$begin" -v e="$EPOCHREALTIME" 'BEGIN { exit !(e - s > 60) }' && { echo "$name not painted in 60 s" >&2; exit 3; }
    done
    s=$(awk -v s="$begin" -v e="$ready" 'BEGIN { printf "%.3f", e - s }')
    sleep 2
    m=$(memory "$name")
    [ "$m" != 0.0 ] || { echo "$name ended before its memory was read" >&2; exit 3; }
    stop "$name"
    seconds[$name]+="$s " mib[$name]+="$m "
    printf '%-6s %-10s %10s %10s\n' "$round" "$name" "$s" "$m"
  done
  order=("${order[@]:1}" "${order[0]}")
done

median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
printf '%-10s %10s %10s %18s %18s\n' program start_s pss_mib start_vs_bibletime pss_vs_bibletime
for name in kavrel bibletime xiphos; do
  s=$(median "${seconds[$name]}") m=$(median "${mib[$name]}")
  printf '%-10s %10s %10s %18s %18s\n' "$name" "$s" "$m" \
    "$(awk -v a="$s" -v b="$(median "${seconds[bibletime]}")" 'BEGIN { printf "%.3f", a / b }')" \
    "$(awk -v a="$m" -v b="$(median "${mib[bibletime]}")" 'BEGIN { printf "%.3f", a / b }')"
done
