#!/usr/bin/env bash
# Writes the compiler source of a hymnal from readable text, with its tunes, into a folder:
#   bash scripts/make-hymnal-source.sh OUT_DIR [FILE_STEM FULL_NAME SHORT_NAME]
# Three public-domain hymns, each with its text and its tune as a standard MIDI file that this
# script writes (format 0, one organ voice, 120 crotchets a minute):
#   "Old Hundredth": William Kethe's "All people that on earth do dwell" (1561), the Genevan
#     melody of 1551, 32 notes in 46 crotchets: 23 seconds;
#   "St. Anne": Isaac Watts's "O God, our help in ages past" (1719), William Croft's melody of
#     1708, 35 crotchets: 17.5 seconds;
#   "Amen": a two-chord close of 3 seconds, the shortest song, to see a song's end soon.
# OUT_DIR receives FILE_STEM.KTX (SampleHymnal.KTX, the work "Sample Hymnal", SHymns, unless
# told otherwise) and oldhundredth.mid, stanne.mid, amen.mid, which the source names.
set -euo pipefail
out=$1
stem=${2:-SampleHymnal}
full_name=${3:-Sample Hymnal}
short_name=${4:-SHymns}
mkdir -p "$out"
python3 - "$out" <<'PYTHON'
import struct
import sys

out = sys.argv[1]
TICKS = 480  # per crotchet
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    # "G4", "F#4", "Bb3": the note's MIDI number (middle C is C4, 60).
    base = NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base, rest = base + 1, rest[1:]
    elif rest.startswith("b"):
        base, rest = base - 1, rest[1:]
    return 12 * (int(rest) + 1) + base


def var_len(value):
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(data)


def midi(chords):
    # chords: (list of note names, length in crotchets); each chord sounds for its length.
    events = bytearray()
    events += var_len(0) + bytes([0xFF, 0x51, 3]) + (500000).to_bytes(3, "big")  # 120 a minute
    events += var_len(0) + bytes([0xC0, 19])  # church organ
    for notes, beats in chords:
        numbers = [pitch(n) for n in notes]
        for n in numbers:
            events += var_len(0) + bytes([0x90, n, 100])
        for i, n in enumerate(numbers):
            events += var_len(int(beats * TICKS) if i == 0 else 0) + bytes([0x80, n, 0])
    events += var_len(0) + bytes([0xFF, 0x2F, 0])
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS)
    return header + b"MTrk" + struct.pack(">I", len(events)) + bytes(events)


def melody(text):
    # "G4:2 G4 F#4": notes with their lengths in crotchets (1 when not given).
    chords = []
    for word in text.split():
        name, _, beats = word.partition(":")
        chords.append(([name], float(beats) if beats else 1.0))
    return chords


old_hundredth = melody(
    "G4:2 G4 F#4 E4 D4:2 G4 A4 B4:2 "
    "B4:2 B4 B4 A4 G4:2 C5 B4 A4:2 "
    "G4:2 A4 B4 A4 G4:2 E4 F#4 G4:2 "
    "D5:2 B4 G4 A4 C5:2 B4 A4 G4:4")
st_anne = melody(
    "G4 E4 A4 G4 C5 C5 B4 C5:2 "
    "E4 G4 F4 E4 D4 D4 C4:2 "
    "G4 E4 F4 G4 A4 G4 F#4 G4:2 "
    "E4 A4 G4 C5 C5 B4 C5:2")
amen = [(["F3", "A4", "C5", "F5"], 1.5), (["C3", "G4", "C5", "E5"], 1.5)]
for name, chords in (("oldhundredth", old_hundredth), ("stanne", st_anne), ("amen", amen)):
    with open(f"{out}/{name}.mid", "wb") as f:
        f.write(midi(chords))
PYTHON
{
  echo "#REM: Three hymns with their tunes: the texts are public domain (1561, 1719)."
  echo "#SET_FULL_NAME: $full_name"
  echo "#SET_SHORT_NAME: $short_name"
  echo "#SET_AUTHOR: Veldaro samples"
  cat <<'SOURCE'
#DEFINE_SONG: Old Hundredth, oldhundredth.mid
#DEFINE_SONG: St. Anne, stanne.mid
#DEFINE_SONG: Amen, amen.mid
#BEGIN_SONG: Old Hundredth
All people that on earth do dwell,
Sing to the Lord with cheerful voice.
Him serve with mirth, his praise forth tell;
Come ye before him and rejoice.

The Lord, ye know, is God indeed;
Without our aid he did us make;
We are his folk, he doth us feed,
And for his sheep he doth us take.

O enter then his gates with praise;
Approach with joy his courts unto;
Praise, laud, and bless his name always,
For it is seemly so to do.

William Kethe, 1561. Tune: Old Hundredth, Genevan Psalter, 1551.
#BEGIN_SONG: St. Anne
O God, our help in ages past,
Our hope for years to come,
Our shelter from the stormy blast,
And our eternal home.

Under the shadow of thy throne
Thy saints have dwelt secure;
Sufficient is thine arm alone,
And our defence is sure.

Isaac Watts, 1719. Tune: St. Anne, William Croft, 1708.
#BEGIN_SONG: Amen
Amen.
SOURCE
} > "$out/$stem.KTX"
