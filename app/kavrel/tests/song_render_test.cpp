// The songs' check and rendering over small songs made here: damaged ones (lying lengths, a track
// without its end, a tempo of zero, an absurd length, ...) are refused with the reason; sound ones
// are rendered for their own length and a short tail, piece by piece, however long their file says
// they go on; the WAV file is written piece by piece with the sizes set at its end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app_kavrel/song_render.h"

namespace {

using kavrel::SONG_SAMPLE_RATE;

std::string big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string big16(uint32_t v) { return {char(v >> 8), char(v)}; }
std::string number(uint32_t v) {
  std::string out(1, char(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), char(0x80 | (v & 0x7F)));
  return out;
}
std::string header(uint16_t format, uint16_t tracks, uint16_t division) {
  return "MThd" + big32(6) + big16(format) + big16(tracks) + big16(division);
}
std::string track(const std::string& events) { return "MTrk" + big32(uint32_t(events.size())) + events; }
std::string tempo(uint32_t us) { return number(0) + "\xFF\x51\x03" + std::string{char(us >> 16), char(us >> 8), char(us)}; }
std::string note_on(uint32_t delta) { return number(delta) + "\x90\x3C\x64"; }
std::string note_off(uint32_t delta) { return number(delta) + std::string("\x80\x3C\x00", 3); }
// The end of a track, the ticks given after the event before it.
std::string end_after(uint32_t delta) { return number(delta) + "\xFF\x2F" + std::string(1, '\0'); }
const std::string END = end_after(0);

// One crotchet at 120 a minute (480 ticks): half a second.
std::string one_note() { return header(0, 1, 480) + track(tempo(500000) + note_on(0) + note_off(480) + END); }

TEST(SongCheck, DamagedSongsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  std::string lying_track = header(0, 1, 480) + "MTrk" + big32(0x7FFFFFFF) + note_on(0) + note_off(480) + END;
  std::string lying_header = "MThd" + big32(0xFFFFFFF0) + big16(0) + big16(1) + big16(480) + track(note_on(0) + END);
  const Case cases[] = {
      {"empty", "", "is no MIDI file"},
      {"no MIDI", "RIFF\x10\0\0\0WAVEfmt data", "is no MIDI file"},
      {"a track's length lies", lying_track, "a chunk's length runs past the file's end"},
      {"the header's length lies", lying_header, "header length runs past the file's end"},
      {"a track never ends", header(0, 1, 480) + track(note_on(0) + note_off(480)), "a track never ends"},
      {"a track cut in a note", header(0, 1, 480) + track(note_on(0) + number(0) + "\x80\x3C"),
       "cut off in a note event"},
      {"a tempo of zero", header(0, 1, 480) + track(tempo(0) + note_on(0) + note_off(480) + END), "a tempo is zero"},
      {"an absurd length", header(0, 1, 1) + track(tempo(0xFFFFFF) + note_on(0) + note_off(0x0FFFFFFF) + END),
       "longer than the 15 minutes a song may last"},
      {"just too long", header(0, 1, 480) + track(note_on(0) + note_off(480 * 2 * (15 * 60 + 1)) + END),
       "would last 0:15:01"},
      {"more tracks named than held", header(1, 2, 480) + track(note_on(0) + note_off(480) + END), "names 2 tracks but holds 1"},
      {"no tracks", header(0, 0, 480), "holds no tracks"},
      {"SMPTE timing", header(0, 1, 0xE728) + track(note_on(0) + note_off(480) + END), "SMPTE"},
      {"a division of zero", header(0, 1, 0) + track(note_on(0) + note_off(480) + END), "time division is zero"},
      {"no notes", header(0, 1, 480) + track(tempo(500000) + END), "holds no notes"},
      {"a data byte first", header(0, 1, 480) + track(number(0) + "\x3C\x64" + END), "an event has no status"},
      {"a five-byte time", header(0, 1, 480) + track("\x81\x81\x81\x81\x01\x90\x3C\x64" + END), "too long"},
      {"an unknown event", header(0, 1, 480) + track(note_on(0) + number(0) + "\xF4" + END), "no known kind"},
      {"a chunk without a name", header(0, 1, 480) + "\x01\x02\x03\x04" + big32(0) + track(note_on(0) + END),
       "a chunk has no name"},
      {"too large", one_note() + std::string(kavrel::MAX_SONG_FILE_BYTES, '\0'), "larger than 1024 KiB"},
  };
  for (const Case& c : cases) {
    kavrel::TMidi_Song song;
    std::string failure;
    EXPECT_FALSE(kavrel::Check_Midi_Song(c.bytes, song, failure)) << c.what;
    EXPECT_NE(failure.find(c.reason), std::string::npos) << c.what << ": " << failure;
    EXPECT_TRUE(song.Bytes.empty()) << c.what;
  }
}

TEST(SongCheck, TheLengthFollowsTheTempoChangesOfAllTracksAndTheLastNoteEvent) {
  // Track 1: one beat at 120 a minute, then 60 a minute for four beats; track 2: a note ending
  // at beat 5 (0.5 s + 4 s), then an end of track a day of ticks later.
  const std::string song_bytes =
      header(1, 2, 480) + track(tempo(500000) + number(480) + "\xFF\x51\x03\x0F\x42\x40" + END) +
      track(note_on(0) + note_off(480 * 5) + end_after(0x0FFFFFFF));
  kavrel::TMidi_Song song;
  std::string failure;
  ASSERT_TRUE(kavrel::Check_Midi_Song(song_bytes, song, failure)) << failure;
  EXPECT_EQ(song.Notes, 1);
  EXPECT_EQ(song.Last_Event_Us, 4500000);
  EXPECT_EQ(song.Event_Frames(), SONG_SAMPLE_RATE * 9 / 2);
  EXPECT_EQ(song.Most_Frames(), SONG_SAMPLE_RATE * 9 / 2 + 2 * SONG_SAMPLE_RATE);
}

TEST(SongCheck, AFileIsReadNoFurtherThanTheLargestSong) {
  const std::string file = ::testing::TempDir() + "song_check_large.mid";
  {
    std::ofstream out(file, std::ios::binary);
    out << one_note();
    for (int i = 0; i < 4; ++i) out << std::string(kavrel::MAX_SONG_FILE_BYTES, '\0');
  }
  kavrel::TMidi_Song song;
  std::string failure;
  EXPECT_FALSE(kavrel::Read_Midi_Song(file, song, failure));
  EXPECT_NE(failure.find("larger than"), std::string::npos) << failure;
  EXPECT_FALSE(kavrel::Read_Midi_Song(file + ".missing", song, failure));
  EXPECT_NE(failure.find("No such file"), std::string::npos) << failure;
  // A pipe in a song's place is not waited on.
  const std::string pipe = file + ".fifo";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(kavrel::Read_Midi_Song(pipe, song, failure));
  EXPECT_NE(failure.find("is no plain file"), std::string::npos) << failure;
  std::remove(pipe.c_str());
  std::remove(file.c_str());
}

class SongRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kavrel::Song_Sound_Font().empty()) GTEST_SKIP() << "no General MIDI sound font";
  }
  // Renders the song, counting its pieces and the loudest sample.
  bool render(const std::string& bytes, const std::atomic<bool>* cancel = nullptr) {
    kavrel::TMidi_Song song;
    EXPECT_TRUE(kavrel::Check_Midi_Song(bytes, song, failure)) << failure;
    most = song.Most_Frames();
    pieces = 0;
    largest_piece = 0;
    loudest = 0;
    handed = 0;
    return kavrel::Render_Midi_Song(
        song,
        [&](const int16_t* samples, int32_t count) {
          ++pieces;
          handed += count;
          largest_piece = std::max(largest_piece, count);
          for (int32_t i = 0; i < 2 * count; ++i) loudest = std::max(loudest, std::abs(int32_t(samples[i])));
          return true;
        },
        frames, failure, cancel);
  }
  std::string failure;
  int64_t frames = 0, most = 0, handed = 0;
  int32_t pieces = 0, largest_piece = 0, loudest = 0;
};

TEST_F(SongRender, ASongIsRenderedForItsOwnLengthInSmallPieces) {
  struct Case {
    const char* what;
    std::string bytes;
    double seconds;  // up to the last note event
  };
  const Case cases[] = {
      {"one crotchet", one_note(), 0.5},
      // The end of the track comes 2^28 ticks of the slowest tempo after the note: years.
      {"an end of track far after the last note",
       header(0, 1, 1) + track(tempo(500000) + note_on(0) + note_off(2) + tempo(0xFFFFFF) + end_after(0x0FFFFFFF)), 1.0},
      // A note never let go: the sound ends with the song's last event and the tail.
      {"a note held without its end", header(0, 1, 480) + track(note_on(0) + number(480 * 4) + "\xB0\x07\x64" + END), 2.0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(render(c.bytes)) << c.what << ": " << failure;
    EXPECT_EQ(frames, handed) << c.what;
    EXPECT_GE(frames, int64_t(c.seconds * SONG_SAMPLE_RATE)) << c.what;
    EXPECT_LE(frames, int64_t(c.seconds * SONG_SAMPLE_RATE) + 2 * SONG_SAMPLE_RATE + kavrel::SONG_PIECE_FRAMES) << c.what;
    EXPECT_LE(frames, most + kavrel::SONG_PIECE_FRAMES) << c.what;
    EXPECT_LE(largest_piece, kavrel::SONG_PIECE_FRAMES) << c.what;
    EXPECT_GT(loudest, 1000) << c.what << ": nothing sounds";
  }
}

TEST_F(SongRender, ACancelledRenderingStopsAtOnce) {
  // Fourteen minutes of one held note.
  const std::string long_song = header(0, 1, 480) + track(note_on(0) + note_off(480 * 2 * 60 * 14) + END);
  std::atomic<bool> cancel{false};
  kavrel::TMidi_Song song;
  ASSERT_TRUE(kavrel::Check_Midi_Song(long_song, song, failure)) << failure;
  int32_t pieces_seen = 0;
  EXPECT_FALSE(kavrel::Render_Midi_Song(
      song,
      [&](const int16_t*, int32_t) {
        if (++pieces_seen == 10) cancel.store(true);
        return true;
      },
      frames, failure, &cancel));
  EXPECT_EQ(pieces_seen, 10);
  EXPECT_EQ(frames, 10 * kavrel::SONG_PIECE_FRAMES);
  // A piece refused (a full disk) stops it too, with the reason.
  EXPECT_FALSE(kavrel::Render_Midi_Song(song, [](const int16_t*, int32_t) { return false; }, frames, failure));
  EXPECT_EQ(frames, 0);
  EXPECT_FALSE(failure.empty());
}

TEST(WaveWriter, TheFileIsWrittenInPiecesWithItsSizesAtTheEnd) {
  const std::string file = ::testing::TempDir() + "wave_writer_" + std::to_string(::getpid()) + ".wav";
  std::remove(file.c_str());
  std::string failure;
  {
    kavrel::TWave_Writer writer;
    ASSERT_TRUE(writer.Create(file, failure)) << failure;
    const int16_t piece[8] = {1, -1, 2, -2, 3, -3, 4, -4};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.Append(piece, 4, failure)) << failure;
    EXPECT_EQ(writer.Data_Bytes(), 48);
    ASSERT_TRUE(writer.Finish(failure)) << failure;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), size_t(kavrel::WAVE_HEADER_BYTES + 48));
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(4, 4), std::string("\x54\0\0\0", 4));   // 36 + 48
  EXPECT_EQ(bytes.substr(40, 4), std::string("\x30\0\0\0", 4));  // 48
  // An existing file is left alone; a writer given up removes its file.
  kavrel::TWave_Writer again;
  EXPECT_FALSE(again.Create(file, failure));
  EXPECT_NE(failure.find("exists"), std::string::npos) << failure;
  std::remove(file.c_str());
  {
    kavrel::TWave_Writer dropped;
    ASSERT_TRUE(dropped.Create(file, failure));
  }
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

}  // namespace
