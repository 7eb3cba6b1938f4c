#!/usr/bin/env bash
# kavrel against the two SWORD front ends a user would otherwise open, BibleTime and Xiphos, under
# one Xvfb, in alternating rounds (the order turns each round so that a drifting machine slows all
# alike). Each program starts from a throwaway home of its own, set to open the King James Version
# at John 3:16: kavrel over the installation that scripts/run.sh made, with a start-up macro;
# BibleTime with its default Bible set and --open-default-bible; Xiphos with a sword:// address.
# Each round of a program times, in one run of it:
#   start    start-up to the first painted Bible window (John 3:16);
#   memory   the proportional (Pss) and resident (Rss) memory of the program's processes two
#            seconds later, after John 3;
#   chapter  opening John 3 again at its first verse: kavrel in a new Bible window from a macro
#            (OPEN ... "John 3:1" through its automation channel's Macro method), BibleTime by its
#            Change location field (Ctrl+L, the reference, Enter), Xiphos by the sword:// address
#            that xiphos-nav hands it (its D-Bus method setCurrentReference);
#   scroll   going through John 1-21 a chapter at a time: from John 1:1 each next chapter is
#            asked for once the one before is painted, until John 21 is painted (kavrel: OPEN ...
#            EXISTING moving its window; the peers as for a chapter). A step counts as painted
#            when the screen has changed from the step before and holds still (two grabs in a row
#            alike, timed at the first): a program's screen at a chapter need not be the same
#            from one run to the next (where the view settles), so no reference is awaited here.
# "Painted" is measured the same way for all three: a reference picture of each settled screen
# (after the start, after the chapter, after each of John 1-21, the last ones only to check that
# every step changes the screen) is taken once per program after a long wait, then each timed
# start and chapter polls the screen until it differs from its reference in fewer than LIMIT
# pixels (a blinking caret or a clock stays under it). A reference that differs from
# the one before it by no more than LIMIT would end its poll at once, so the benchmark stops with
# a message instead. The poll itself costs about 0.1 s, the resolution of the figures.
#   bash bench/windows/bible_window_vs_peers.sh [BUILD] [ROUNDS]
# BUILD is the build folder (default build) whose bin/kavrel runs over the installation under
# $LARKMOOR_ROOT (default ~/.local/share/larkmoor, as scripts/run.sh makes it); ROUNDS defaults
# to 5. Needs Xvfb, xdotool, ImageMagick's import and compare, gdbus, bibletime and xiphos
# (Debian's xvfb xdotool imagemagick libglib2.0-bin bibletime xiphos) and the SWORD module
# engKJV2006eb (sword-text-kjv).
set -euo pipefail
trap 'echo "stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
for tool in Xvfb xdotool import compare gdbus bibletime xiphos dbus-run-session setsid; do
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
printf '%s\n' '@ Opens the King James Version at John 3:16. @' 'OPEN BIBLES, "KJV", DK_BIBLE, "John 3:16"' \
  >"$build/bench-john316.mac"

# Starts program NAME in its own session with a fresh home; its session id is in $work/NAME.pid
# and the address of its session bus in $work/NAME.bus.
start() {
  local name=$1 home="$work/home-$1"
  rm -rf "$home" && cp -a "$work/$name" "$home"
  rm -f "$work/$name.bus"
  # The program runs on a bus of its own; the shell that starts it leaves the bus's address and
  # goes to the program's folder (kavrel runs in the build folder, as scripts/run.sh starts it:
  # its configuration store is there).
  local keep='echo "$DBUS_SESSION_BUS_ADDRESS" >"$0"; cd "$1" || exit; shift; exec "$@"'
  case $name in
    kavrel)
      (HOME="$home" LARKMOOR_ROOT="$root" setsid dbus-run-session -- sh -c "$keep" "$work/$name.bus" "$build" \
        "$build/bin/kavrel" @bench-john316.mac /CLASSIC >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
    bibletime)
      (HOME="$home" setsid dbus-run-session -- sh -c "$keep" "$work/$name.bus" "$home" bibletime --open-default-bible \
        "John 3:16" >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
    xiphos)
      (HOME="$home" setsid dbus-run-session -- sh -c "$keep" "$work/$name.bus" "$home" xiphos \
        "sword://engKJV2006eb/John 3:16" >/dev/null 2>&1 & echo $! >"$work/$name.pid") ;;
  esac
}
# Asks program NAME for chapter CHAPTER of John at its first verse; with "new" kavrel opens it in a
# new Bible window, else it moves the window it has.
go_to() {
  local name=$1 chapter=$2 mode=${3:-}
  local bus
  bus=$(cat "$work/$name.bus")
  case $name in
    kavrel)
      local existing=', EXISTING'
      [ "$mode" = new ] && existing=''
      DBUS_SESSION_BUS_ADDRESS=$bus gdbus call --session --dest com.larkmoor.Kavrel --object-path /Automation \
        --method com.larkmoor.Kavrel.Automation.Macro "'OPEN BIBLES, \"KJV\", DK_BIBLE, \"John $chapter:1\"$existing'" \
        >/dev/null ;;
    bibletime)
      local window
      window=$(xdotool search --onlyvisible --class bibletime | head -n 1)
      xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+l ctrl+a
      xdotool type --delay 0 "John $chapter:1"
      xdotool key Return ;;
    xiphos)
      # What xiphos-nav asks of a running Xiphos, on the bus of this one.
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
# Pixels that differ between the screen now and the reference picture NAME (NAME.ref.png).
difference() {
  import -display "$display" -window root "$work/now.png" 2>/dev/null
  compare -metric AE -fuzz 8% "$work/now.png" "$work/$1.ref.png" null: 2>&1 | awk '{ print int($1) }'
}
# Pixels that differ between two reference pictures.
apart() { compare -metric AE -fuzz 8% "$work/$1.ref.png" "$work/$2.ref.png" null: 2>&1 | awk '{ print int($1) }'; }
# Takes the settled screen as the reference picture NAME; it must differ from the reference BEFORE.
reference() {
  import -display "$display" -window root "$work/$1.ref.png"
  if [ -n "${2:-}" ] && [ "$(apart "$1" "$2")" -le "$LIMIT" ]; then
    echo "$1 shows no change from $2 on the screen: nothing to time" >&2
    exit 3
  fi
}
# Pixels that differ between two pictures (files).
pixels() { compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 | awk '{ print int($1) }'; }
# Polls until the screen differs from the picture FROM (a file) in more than LIMIT pixels and then
# holds still (two grabs in a row within LIMIT of each other); keeps that screen as the file KEEP
# and prints the moment of the first of the two grabs. The wait ends after 60 s from BEGIN.
moved() {
  local from=$1 keep=$2 begin=$3 at="" t
  while :; do
    import -display "$display" -window root "$work/grab.png" 2>/dev/null
    t=$EPOCHREALTIME
    if [ "$(pixels "$work/grab.png" "$from")" -gt "$LIMIT" ]; then
      if [ -n "$at" ] && [ "$(pixels "$work/grab.png" "$work/last.png")" -lt "$LIMIT" ]; then
        cp "$work/grab.png" "$keep"
        echo "$at"
        return
      fi
      cp "$work/grab.png" "$work/last.png"
      at=$t
    else
      at=""
    fi
    awk -v s="$begin" -v e="$t" 'BEGIN { exit !(e - s > 60) }' && { echo "no settled change of the screen in 60 s" >&2; exit 3; }
  done
}
# Polls until the screen matches the reference NAME; prints the seconds since BEGIN.
painted() {
  local name=$1 begin=$2 ready=""
  while [ -z "$ready" ]; do
    [ "$(difference "$name")" -lt "$LIMIT" ] && ready=$EPOCHREALTIME
    awk -v s="$begin" -v e="$EPOCHREALTIME" 'BEGIN { exit !(e - s > 60) }' && { echo "$name not painted in 60 s" >&2; exit 3; }
  done
  awk -v s="$begin" -v e="$ready" 'BEGIN { printf "%.3f", e - s }'
}
# A first start of each program (caches, Xiphos's settings file) kept as its template home, then
# the reference pictures of its settled screens: after the start, after John 3 opened, after each
# of John 1-21.
for name in kavrel bibletime xiphos; do
  start "$name"; sleep 20; stop "$name"
  [ "$name" = xiphos ] && cp -a "$work/home-xiphos/." "$work/xiphos/"
  start "$name"; sleep 20
  reference "$name.start"
  pgrep -s "$(cat "$work/$name.pid")" >/dev/null || { echo "$name ended before its window settled" >&2; exit 3; }
  go_to "$name" 3 new; sleep 8
  reference "$name.chapter" "$name.start"
  before=$name.chapter
  for chapter in $(seq 1 21); do
    go_to "$name" "$chapter"; sleep 4
    reference "$name.john$chapter" "$before"
    before=$name.john$chapter
  done
  stop "$name"
  # Kept for the person running the benchmark: each program's settled screens.
  cp "$work/$name.start.ref.png" "$build/bench-window-$name.png"
  cp "$work/$name.chapter.ref.png" "$build/bench-window-$name-chapter.png"
  cp "$work/$name.john21.ref.png" "$build/bench-window-$name-john21.png"
done
echo "settled screens: $build/bench-window-{kavrel,bibletime,xiphos}{,-chapter,-john21}.png"

declare -A seconds pss rss chapter_s scroll_s
order=(kavrel bibletime xiphos)
printf '%-6s %-10s %10s %10s %10s %10s %10s\n' round program start_s pss_mib rss_mib chapter_s scroll_s
for ((round = 1; round <= rounds; round++)); do
  for name in "${order[@]}"; do
    begin=$EPOCHREALTIME
    start "$name"
    s=$(painted "$name.start" "$begin")
    sleep 2
    read -r p r <<<"$(memory "$name")"
    [ "$p" != 0.0 ] || { echo "$name ended before its memory was read" >&2; exit 3; }
    begin=$EPOCHREALTIME
    go_to "$name" 3 new
    c=$(painted "$name.chapter" "$begin")
    go_to "$name" 1
    moved "$work/$name.chapter.ref.png" "$work/step.png" "$EPOCHREALTIME" >/dev/null
    begin=$EPOCHREALTIME
    for chapter in $(seq 2 21); do
      step=$EPOCHREALTIME
      go_to "$name" "$chapter"
      end=$(moved "$work/step.png" "$work/step.png" "$step")
    done
    g=$(awk -v s="$begin" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
    stop "$name"
    seconds[$name]+="$s " pss[$name]+="$p " rss[$name]+="$r " chapter_s[$name]+="$c " scroll_s[$name]+="$g "
    printf '%-6s %-10s %10s %10s %10s %10s %10s\n' "$round" "$name" "$s" "$p" "$r" "$c" "$g"
  done
  order=("${order[@]:1}" "${order[0]}")
done

median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo
echo "medians"
printf '%-10s %10s %10s %10s %10s %10s\n' program start_s pss_mib rss_mib chapter_s scroll_s
for name in kavrel bibletime xiphos; do
  printf '%-10s %10s %10s %10s %10s %10s\n' "$name" "$(median "${seconds[$name]}")" "$(median "${pss[$name]}")" \
    "$(median "${rss[$name]}")" "$(median "${chapter_s[$name]}")" "$(median "${scroll_s[$name]}")"
done
echo
echo "kavrel against each peer (kavrel's median / the peer's)"
printf '%-10s %10s %10s %10s %10s %10s\n' peer start pss rss chapter scroll
for name in bibletime xiphos; do
  printf '%-10s %10s %10s %10s %10s %10s\n' "$name" \
    "$(ratio "$(median "${seconds[kavrel]}")" "$(median "${seconds[$name]}")")" \
    "$(ratio "$(median "${pss[kavrel]}")" "$(median "${pss[$name]}")")" \
    "$(ratio "$(median "${rss[kavrel]}")" "$(median "${rss[$name]}")")" \
    "$(ratio "$(median "${chapter_s[kavrel]}")" "$(median "${chapter_s[$name]}")")" \
    "$(ratio "$(median "${scroll_s[kavrel]}")" "$(median "${scroll_s[$name]}")")"
done
