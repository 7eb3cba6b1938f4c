#!/bin/bash
# Songs whose music is hostile, in the real kavrel (classic arrangement) on an X server of the
# test's own, over a copy of the installation run.sh makes with a hymnal of the test's own added
# (two songs of a few dozen bytes each), read through the screen dumps and the message log and
# driven with xdotool; message boxes are answered OK and logged (VELDARO_MESSAGE_BOX_ANSWERS).
#   broken   "Broken Tune" (a tempo of zero) opened by a start-up macro: Music Pane > Play tells
#            the reader that its music cannot be played and why; no sound file is made.
#   long     "Long Night" (a chord held for fourteen minutes, 72 bytes): the window shows the song
#            while its sound file is still being made; Music Pane > Play plays it; the file never
#            grows beyond the song's own length and a two-second tail;
#            Stop sets the time back, and File, Exit ends the rendering and leaves no song file.
# Pictures: tests/music/music_hostile_broken.png, music_hostile_long.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_shipped_setup "$1" music

# The hymnal: two songs, each with its text and its music.
mkdir -p "$dir/hymnal"
python3 - "$dir/hymnal" <<'PYTHON'
import struct
import sys

out = sys.argv[1]


def number(value):
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(data)


def song(events):
    events += number(0) + b"\xFF\x2F\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(events)) + events


# A tempo of zero before the first note: no time would ever pass.
broken = song(number(0) + b"\xFF\x51\x03\x00\x00\x00" + number(0) + b"\x90\x3C\x64" + number(480) + b"\x80\x3C\x40")
# A chord of twelve organ notes held for fourteen minutes at 120 crotchets a minute (960 ticks a
# second), the notes after the first in running status: a few seconds of the synthesizer's work.
chord = number(0) + b"\x90\x30\x64" + b"".join(number(0) + bytes([0x30 + 3 * n, 0x64]) for n in range(1, 12))
long_night = song(number(0) + b"\xC0\x13" + chord + number(960 * 14 * 60) + b"\x80\x30\x40")
assert len(broken) < 60 and len(long_night) < 80
for name, data in (("broken", broken), ("longnight", long_night)):
    with open(f"{out}/{name}.mid", "wb") as f:
        f.write(data)
PYTHON
cat > "$dir/hymnal/HostileHymnal.KTX" <<'SOURCE'
#REM: Two songs whose music is hostile.
#SET_FULL_NAME: Hostile Hymnal
#SET_SHORT_NAME: HHymns
#SET_AUTHOR: Veldaro test fixtures
#DEFINE_SONG: Broken Tune, broken.mid
#DEFINE_SONG: Long Night, longnight.mid
#BEGIN_SONG: Broken Tune
A tune whose tempo is zero.
#BEGIN_SONG: Long Night
One chord, all night long.
SOURCE
(cd "$dir/hymnal" && kavrel_compile "$dir/hymnal/HostileHymnal")
cp "$dir/hymnal/HostileHymnal.KDR" "$works/"
# The first run's set-up helper and the question at the end are not what this test is about.
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set-integer "Have Run Application=1" --set "Confirm exit=0" >/dev/null
songs=$dir/tmp
mkdir -p "$songs"
said_file=$dir/screen_dump.txt
kavrel_env=("TMPDIR=$songs" "VELDARO_SCREEN_DUMP=$said_file" "VELDARO_MESSAGE_BOX_ANSWERS=ok")

said() { grep -a "^$1 " "$said_file" 2>/dev/null | tail -1 | cut -d' ' -f2- || true; }
wait_said() {
  local now=""
  for _ in $(seq 1 600); do
    now=$(said "$1")
    # shellcheck disable=SC2053
    [[ $now == $2 ]] && return 0
    sleep 0.1
  done
  echo "$3: the screen dump's $1 is '$now', not '$2'"
  fail=1
  return 1
}
seconds() { said music_time | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }'; }
song_macro() {
  printf '%s\n' "@ $1 @" 'MAIN.NORMAL = 1' 'MAIN.LEFT = 0' 'MAIN.TOP = 0' 'MAIN.WIDTH = 1000' 'MAIN.HEIGHT = 740' \
    "OPEN HYMNALS, \"HHymns\", DK_SONG_TEXT, \"$1\""
}
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }

# ---- broken
song_macro "Broken Tune" > "$dir/run/broken.mac"
screens_x 1024x768
screens_start @broken.mac /CLASSIC
wait_said pane '* Music Pane "Broken Tune"' broken
wait_present 'menu "Music Pane"'
choose_menu "Music Pane" Play
kavrel_log_wait broken 'Message box answered: WARNING | The music of "Broken Tune" cannot be played: a tempo is zero\. |' >/dev/null || true
picture music_hostile_broken
! ls "$songs"/VLDR*.wav >/dev/null 2>&1 || { echo "broken: a sound file was made: $(ls -l "$songs")"; fail=1; }
grep -aq 'Music: playing Broken Tune' "$log" && { echo "broken: the damaged song played"; fail=1; }
screens_quit

# ---- long
song_macro "Long Night" > "$dir/run/long.mac"
screens_start @long.mac /CLASSIC
wait_said pane '* Music Pane "Long Night"' long
wave=""
for _ in $(seq 1 100); do
  wave=$(ls "$songs"/VLDR*.wav 2>/dev/null | head -1 || true)
  [ -n "$wave" ] && break
  sleep 0.1
done
[ -n "$wave" ] || { echo "long: no sound file beside the song"; fail=1; }
# The whole sound: fourteen minutes and at most two seconds of tail, 16-bit stereo at 44.1 kHz.
whole=$((44 + (14 * 60 + 2) * 44100 * 4))
before=$(size_of "$wave")
echo "long: the sound file held $before bytes when the window showed the song; whole $whole"
[ "$before" -lt "$whole" ] || { echo "long: the sound was whole before the window showed the song"; fail=1; }
choose_menu "Music Pane" Play
kavrel_log_wait long 'Music: playing Long Night (0:14:0[0-2]) from 0:00:0[01]' >/dev/null || true
for _ in $(seq 1 100); do [ "$(seconds)" -ge 2 ] && break; sleep 0.1; done
[ "$(seconds)" -ge 2 ] || { echo "long: the elapsed time does not count: $(said music_time)"; fail=1; }
picture music_hostile_long
choose_menu "Music Pane" Stop
wait_said music_time 0:00:00 stop
# The rendering goes on to the song's end, never beyond it.
for _ in $(seq 1 1200); do
  [ "$(size_of "$wave")" -ge $((44 + 14 * 60 * 44100 * 4)) ] && break
  sleep 0.1
done
final=$(size_of "$wave")
[ "$final" -ge $((44 + 14 * 60 * 44100 * 4)) ] && [ "$final" -le "$whole" ] ||
  { echo "long: the sound file holds $final bytes, not the song's 14 minutes and a tail of at most two seconds"; fail=1; }
screens_quit
left=$(ls "$songs" | grep '^VLDR' || true)
[ -z "$left" ] || { echo "exit: song files are left: $left"; fail=1; }
for p in "$screens"/music_hostile_*.png; do echo "picture $p"; done
exit "$fail"
