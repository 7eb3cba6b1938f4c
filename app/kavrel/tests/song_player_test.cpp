// The media module's song player on songs made here: a long song of a few bytes is rendered on a
// thread of its own while the caller's event loop goes on, and stops being rendered when closed;
// a damaged song is refused with the reason and leaves no sound file; a short song's WAV file
// lasts the song and its tail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "app_kavrel/song_player.h"
#include "app_kavrel/song_render.h"

namespace {

using kavrel::SONG_SAMPLE_RATE;

std::string big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string number(uint32_t v) {
  std::string out(1, char(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), char(0x80 | (v & 0x7F)));
  return out;
}
// A format 0 song of one track, 480 ticks a crotchet, 120 crotchets a minute until it says otherwise.
std::string song(const std::string& events) {
  const std::string end = std::string(1, '\0') + "\xFF\x2F" + std::string(1, '\0');
  return "MThd" + big32(6) + std::string("\0\0\0\x01\x01\xE0", 6) + "MTrk" + big32(uint32_t(events.size() + 4)) +
         events + end;
}
// One note held for the seconds given.
std::string held_note(uint32_t seconds) { return song(number(0) + "\x90\x3C\x64" + number(960 * seconds) + "\x80\x3C\x40"); }

int64_t file_size(const std::string& file) {
  struct stat facts {};
  return ::stat(file.c_str(), &facts) == 0 ? int64_t(facts.st_size) : -1;
}

// The sound's size in the WAV file's header; 0 until the rendering has set it.
int64_t data_size(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char size[4] = {};
  in.seekg(40);
  if (!in.read(reinterpret_cast<char*>(size), 4)) return 0;
  return int64_t(size[0]) | int64_t(size[1]) << 8 | int64_t(size[2]) << 16 | int64_t(size[3]) << 24;
}

class SongPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kavrel::Song_Sound_Font().empty()) GTEST_SKIP() << "no General MIDI sound font";
    folder = ::testing::TempDir() + "song_player_" + std::to_string(::getpid()) + "/";
    ::mkdir(folder.c_str(), 0700);
    player.reset(kavrel::New_Module_Song_Player());
  }
  void TearDown() override {
    player.reset();
    std::remove((folder + "song.mid").c_str());
    ::rmdir(folder.c_str());
  }
  std::string write(const std::string& bytes) {
    std::ofstream(folder + "song.mid", std::ios::binary) << bytes;
    return folder + "song.mid";
  }
  static int argc;
  static char* argv[2];
  QCoreApplication application{argc, argv};
  std::string folder;
  std::unique_ptr<app_dialogs::TSong_Player> player;
};
int SongPlayer::argc = 1;
char* SongPlayer::argv[2] = {const_cast<char*>("song_player_test"), nullptr};

TEST_F(SongPlayer, ALongSongOfAFewBytesIsRenderedWhileTheEventLoopGoesOn) {
  const std::string bytes = held_note(14 * 60);
  ASSERT_LT(bytes.size(), 60u);
  std::string failure;
  ASSERT_TRUE(player->Open(write(bytes), failure)) << failure;
  const std::string wave = folder + "song.wav";
  const int64_t whole = kavrel::WAVE_HEADER_BYTES + int64_t(14 * 60 + 2) * SONG_SAMPLE_RATE * 4;
  EXPECT_GE(player->Length(), 14 * 60 * 1000);
  EXPECT_LE(player->Length(), (14 * 60 + 2) * 1000);
  // The event loop answers while the sound is still being made, and the sound grows meanwhile.
  int64_t first = -1, later = -1;
  int ticks = 0;
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (++ticks == 1) first = file_size(wave);
    later = file_size(wave);
    if (later > first + 4 * SONG_SAMPLE_RATE || ticks == 3000) loop.quit();
  });
  tick.start(1);
  loop.exec();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, whole) << "the song was rendered whole before the event loop ran";
  EXPECT_GT(later, first) << "the sound did not grow while the event loop ran";
  ASSERT_TRUE(player->Play());
  EXPECT_TRUE(player->Is_Playing());
  // Closed, the rendering stops and its file goes.
  player->Close();
  EXPECT_EQ(file_size(wave), -1);
  EXPECT_EQ(player->Length(), -1);
}

TEST_F(SongPlayer, ADamagedSongIsRefusedWithTheReasonAndMakesNoSound) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  std::string lying = held_note(1);
  lying.replace(18, 4, big32(0x7FFFFFF0));
  const Case cases[] = {
      {"a tempo of zero", song(std::string(1, '\0') + "\xFF\x51\x03" + std::string(3, '\0') + number(0) + "\x90\x3C\x64"),
       "a tempo is zero"},
      {"a track's length lies", lying, "a chunk's length runs past the file's end"},
      {"an absurd length", held_note(3 * 3600), "would last 3:00:00"},
  };
  for (const Case& c : cases) {
    std::string failure;
    EXPECT_FALSE(player->Open(write(c.bytes), failure)) << c.what;
    EXPECT_NE(player->Refusal().find(c.reason), std::string::npos) << c.what << ": " << player->Refusal();
    EXPECT_NE(failure.find(c.reason), std::string::npos) << c.what << ": " << failure;
    EXPECT_EQ(file_size(folder + "song.wav"), -1) << c.what;
    EXPECT_FALSE(player->Play()) << c.what;
    EXPECT_EQ(player->Length(), -1) << c.what;
  }
  // A sound song after them is taken again, without a refusal.
  std::string failure;
  EXPECT_TRUE(player->Open(write(held_note(1)), failure)) << failure;
  EXPECT_EQ(player->Refusal(), "");
}

TEST_F(SongPlayer, AShortSongsSoundLastsTheSongAndItsTail) {
  std::string failure;
  ASSERT_TRUE(player->Open(write(held_note(3)), failure)) << failure;
  // Once rendered (the WAV header names its sound's size), the length is that of the sound.
  const std::string wave = folder + "song.wav";
  const QDeadlineTimer deadline(60000);
  while (data_size(wave) == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  const int64_t bytes = file_size(wave);
  EXPECT_EQ(data_size(wave), bytes - kavrel::WAVE_HEADER_BYTES);
  EXPECT_GE(bytes, kavrel::WAVE_HEADER_BYTES + 3 * SONG_SAMPLE_RATE * 4);
  EXPECT_LE(bytes, kavrel::WAVE_HEADER_BYTES + (3 + 2) * SONG_SAMPLE_RATE * 4);
  EXPECT_EQ(player->Length(), (bytes - kavrel::WAVE_HEADER_BYTES) / 4 * 1000 / SONG_SAMPLE_RATE);
  player->Close();
  EXPECT_EQ(file_size(folder + "song.wav"), -1);
}

}  // namespace
