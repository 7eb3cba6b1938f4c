#!/bin/bash
# The music window as a reader meets it, in the real kavrel (classic arrangement) on an X server of
# the test's own (1024x768, no window manager), over an installation of its own with the KJV and
# the fixture hymnal (fixtures/make_hymnal.sh), its temporary folder the test's own. Read through
# the screen dumps (screens_dump.sh, VELDARO_SCREEN_DUMP) and the message log, driven with xdotool.
#   play       "Old Hundredth" opened by a start-up macro: the music pane shows the hymn's text
#              beside a Bible pane; Music Pane > Play renders the tune: its WAV beside the song in
#              the temporary folder lasts its 23 seconds and at most 3.5 more of the notes ringing
#              out, and is neither silent nor clipped; the toolbar's elapsed time counts; Skip
#              ahead and Skip back move it ten seconds on and back; Music Pane > Stop sets it back
#              to 0:00:00 and disables Pause. The program is then killed, its song files left.
#   repeat     a new start clears the killed program's song files; "Amen" opened, Repeat mode
#              ticked in Music Pane > Playback options..., Play: at the end of the 3-second song
#              the next song of the sorted list, "Old Hundredth", loads and plays on by itself.
#              File, Exit leaves no song file.
#   tabbed     the same hymn in the tabbed arrangement: the music window's own tool panel along
#              its bottom holds the player buttons; its Play plays, its Stop sets the time back.
#   macro      offscreen, a start-up macro opens "St. Anne" and runs EXECUTE PLAY: it plays.
# Pictures: tests/music/music_playing.png, music_stopped.png, music_repeat.png, music_tabbed.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_setup "$1" KJV.KSR KJV.KIX
screens=$build/tests/music
mkdir -p "$screens"
bash "$here/fixtures/make_hymnal.sh" "$build" "$dir/hymnal" >"$dir/hymnal.txt" 2>&1 ||
  { echo "the hymnal did not compile"; cat "$dir/hymnal.txt"; exit 1; }
cp "$dir/hymnal/FixtureHymnal.KDR" "$dir/works/"
kavrel_register "$dir" "$build"
songs=$dir/tmp
mkdir -p "$songs"
said_file=$dir/screen_dump.txt
kavrel_env=("TMPDIR=$songs" "VELDARO_SCREEN_DUMP=$said_file")

# The screen dump's last line that starts with the word, without it.
said() { grep -a "^$1 " "$said_file" 2>/dev/null | tail -1 | cut -d' ' -f2- || true; }
# Waits (a minute at most) until the screen dump's line of the word matches the shell pattern.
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
# The elapsed time in seconds.
seconds() { said music_time | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }'; }
# The marks of an item of the Music Pane menu ("d" disabled).
marks() { grep -a "^item Music Pane>$1	" "$said_file" | tail -1 | cut -f3; }
song_macro() {
  local song=$1
  shift
  printf '%s\n' "@ $song @" 'MAIN.NORMAL = 1' 'MAIN.LEFT = 0' 'MAIN.TOP = 0' 'MAIN.WIDTH = 1000' 'MAIN.HEIGHT = 740' \
    "OPEN HYMNALS, \"FHymns\", DK_SONG_TEXT, \"$song\"" "$@"
}
program_pid() { pgrep -f "^$dir/bin/kavrel" | head -1; }

# ---- play
song_macro "Old Hundredth" > "$dir/run/play.mac"
screens_x 1024x768
screens_start @play.mac /CLASSIC
wait_said pane '* Music Pane "Old Hundredth"' play
wait_present 'menu "Music Pane"'
grep -aq "Unimplemented Music" "$log" && { echo "play: the log has an unimplemented music command"; fail=1; }
# The hymn's text fills the music pane, the Bible pane stands beside it.
wait_said focus_text '*All people that on earth do dwell,\\nSing to the Lord with cheerful voice.*' play
ls "$songs"/VLDR*.mid >/dev/null 2>&1 || { echo "play: the song's file is not in the temporary folder"; fail=1; }
[ "$(marks Pause)" = d ] || { echo "play: Pause is not disabled before Play: $(marks Pause)"; fail=1; }
choose_menu "Music Pane" Play
kavrel_log_wait play 'Music: playing Old Hundredth (0:00:' >/dev/null || true
for _ in $(seq 1 100); do [ "$(seconds)" -ge 3 ] && break; sleep 0.1; done
[ "$(seconds)" -ge 3 ] || { echo "play: the elapsed time does not count: $(said music_time)"; fail=1; }
[ "$(marks Pause)" = - ] || { echo "play: Pause is not enabled while playing: $(marks Pause)"; fail=1; }
picture music_playing
wave=$(ls "$songs"/VLDR*.wav 2>/dev/null | head -1 || true)
if [ -n "$wave" ]; then
  python3 - "$wave" <<'PYTHON' || fail=1
import array, math, sys, wave
with wave.open(sys.argv[1]) as w:
    assert w.getnchannels() == 2 and w.getsampwidth() == 2 and w.getframerate() == 44100, "not 16-bit stereo 44.1 kHz"
    frames = w.getnframes()
    samples = array.array("h", w.readframes(frames))
seconds = frames / 44100
rms = math.sqrt(sum(s * s for s in samples) / len(samples))
peak = max(abs(s) for s in samples)
clipped = sum(1 for s in samples if abs(s) >= 32767) / len(samples)
print(f"the tune: {seconds:.1f} s, RMS {rms:.0f}, peak {peak}, clipped {clipped:.4f}")
assert 23 <= seconds <= 26.5, f"the tune lasts {seconds:.1f} s"
assert rms >= 600, f"the tune is nearly silent (RMS {rms:.0f})"
assert clipped < 0.001, f"the tune is clipped ({clipped:.4f})"
# Sound all through: every second but the last holds notes.
for second in range(int(seconds) - 1):
    part = samples[second * 88200:(second + 1) * 88200]
    assert max(abs(s) for s in part) > 1000, f"second {second} is silent"
PYTHON
else
  echo "play: no WAV of the tune beside the song"
  fail=1
fi
# Skip ahead goes 10 seconds on, Skip back 10 seconds back.
before=$(seconds)
choose_menu "Music Pane" "Skip ahead"
for _ in $(seq 1 30); do [ "$(seconds)" -ge $((before + 10)) ] && break; sleep 0.1; done
[ "$(seconds)" -ge $((before + 10)) ] || { echo "skip: Skip ahead from $before s shows $(said music_time)"; fail=1; }
ahead=$(seconds)
choose_menu "Music Pane" "Skip back"
for _ in $(seq 1 30); do [ "$(seconds)" -le $((ahead - 8)) ] && break; sleep 0.1; done
[ "$(seconds)" -le $((ahead - 8)) ] || { echo "skip: Skip back from $ahead s shows $(said music_time)"; fail=1; }
choose_menu "Music Pane" Stop
wait_said music_time 0:00:00 stop
for _ in $(seq 1 50); do [ "$(marks Pause)" = d ] && break; sleep 0.1; done
[ "$(marks Pause)" = d ] || { echo "stop: Pause is still enabled: $(marks Pause)"; fail=1; }
picture music_stopped
killed=$(program_pid)
kill -KILL "$killed"
screens_stop
ls "$songs"/VLDR"$killed"-* >/dev/null 2>&1 || { echo "kill: the killed program left no song files to clear"; fail=1; }

# ---- repeat
song_macro "Amen" > "$dir/run/repeat.mac"
screens_start @repeat.mac /CLASSIC
wait_said pane '* Music Pane "Amen"' repeat
! ls "$songs"/VLDR"$killed"-* >/dev/null 2>&1 || { echo "repeat: the killed program's song files are still there"; fail=1; }
choose_menu "Music Pane" "Playback options..."
wait_dialog Music_Options_Dialog "Music playback options" || echo "repeat: the playback options did not show"
# The first box, "Repeat mode", has the keyboard: Space ticks it, Enter is OK.
wait_keyboard Music_Options_Dialog Repeat_Mode
xdotool key space
wait_shown 'check Repeat_Mode' '1 *'
xdotool key Return
x_window_gone "$dialog_window" || { echo "repeat: the options stayed"; fail=1; }
choose_menu "Music Pane" Play
kavrel_log_wait repeat 'Music: playing Amen (0:00:0' >/dev/null || true
kavrel_log_wait repeat 'Music: playing Old Hundredth (0:00:2[0-9]) next' >/dev/null || true
wait_said pane '* Music Pane "Old Hundredth"' repeat
for _ in $(seq 1 100); do [ "$(seconds)" -ge 2 ] && break; sleep 0.1; done
[ "$(seconds)" -ge 2 ] || { echo "repeat: the next song does not play: $(said music_time)"; fail=1; }
picture music_repeat
screens_quit
left=$(ls "$songs" | grep '^VLDR' || true)
[ -z "$left" ] || { echo "exit: song files are left: $left"; fail=1; }

# ---- tabbed
song_macro "Old Hundredth" > "$dir/run/tabbed.mac"
screens_start @tabbed.mac
wait_said pane '* Music Pane "Old Hundredth"' tabbed
# The rectangle of the window's own player button with that hint, "d" after it when disabled.
player_button() { { grep -a "^music_button .* \"$1\"" "$said_file" || true; } | tail -1 | awk '{ print $2, $3, $4, $5, $NF }'; }
play=""
for _ in $(seq 1 100); do
  play=$(player_button "Play the song")
  [ -n "$play" ] && break
  sleep 0.1
done
if [ -z "$play" ]; then
  echo "tabbed: the music window has no Play button of its own"
  fail=1
else
  # The panel runs along the window's bottom, below the music pane.
  read -r _ pane_y _ pane_h _ <<<"$(said pane | awk '{ print $1, $2, $3, $4 }')"
  read -r _ play_y _ _ _ <<<"$play"
  [ "$play_y" -ge $((pane_y + pane_h)) ] || { echo "tabbed: Play ($play) is not below the music pane"; fail=1; }
  [ "$(player_button "Pause the song" | awk '{ print $NF }')" = d ] ||
    { echo "tabbed: Pause is enabled before Play"; fail=1; }
  click "$play"
  for _ in $(seq 1 100); do [ "$(seconds)" -ge 2 ] && break; sleep 0.1; done
  [ "$(seconds)" -ge 2 ] || { echo "tabbed: Play does not play: $(said music_time)"; fail=1; }
  [ "$(player_button "Pause the song" | awk '{ print $NF }')" != d ] ||
    { echo "tabbed: Pause stays disabled while playing"; fail=1; }
  picture music_tabbed
  click "$(player_button "Stop the song")"
  wait_said music_time 0:00:00 "tabbed stop"
fi
screens_quit

# ---- macro
arrangement=/CLASSIC
song_macro "St. Anne" "EXECUTE PLAY" > "$dir/macro_lines.txt"
mapfile -t lines < <(tail -n +2 "$dir/macro_lines.txt")
TMPDIR=$songs kavrel_macro_run "$screens/music_macro.png" macro "${lines[@]}"
expect macro "Music: playing St. Anne (0:00:"
refuse macro "Unknown or contextually illegal"
left=$(ls "$songs" | grep '^VLDR' || true)
[ -z "$left" ] || { echo "macro: song files are left: $left"; fail=1; }

exit "$fail"
