#include "app_kavrel/song_render.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kavrel {

namespace {

// A song longer than this is cut there: a damaged file cannot make the rendering endless.
constexpr int64_t MAX_SONG_FRAMES = int64_t(SONG_SAMPLE_RATE) * 60 * 30;
// After the last event the notes ring on until a block is this quiet, at most two seconds.
constexpr int32_t QUIET_LEVEL = 8;
constexpr int32_t BLOCK_FRAMES = 1024;
constexpr double SONG_GAIN = 0.5;

struct Tsettings_free {
  void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct Tsynth_free {
  void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct Tplayer_free {
  void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
};

// FluidSynth's own reports would go to the program's output; the caller hears of failures.
void quiet_fluidsynth() {
  static const bool done = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    return true;
  }();
  (void)done;
}

bool render_block(fluid_synth_t* synth, std::vector<int16_t>& samples) {
  int16_t block[2 * BLOCK_FRAMES];
  if (fluid_synth_write_s16(synth, BLOCK_FRAMES, block, 0, 2, block, 1, 2) != FLUID_OK) return false;
  samples.insert(samples.end(), block, block + 2 * BLOCK_FRAMES);
  return true;
}

bool quiet_tail(const std::vector<int16_t>& samples) {
  for (size_t i = samples.size() - 2 * BLOCK_FRAMES; i < samples.size(); ++i)
    if (std::abs(int32_t(samples[i])) > QUIET_LEVEL) return false;
  return true;
}

void put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += char((value >> (8 * i)) & 0xFF);
}
void put16(std::string& out, uint16_t value) {
  out += char(value & 0xFF);
  out += char(value >> 8);
}

}  // namespace

std::string Song_Sound_Font() {
  for (const char* font : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                           "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
    if (::access(font, R_OK) == 0) return font;
  return "";
}

bool Render_Midi_Song(const std::string& file, std::vector<int16_t>& samples, std::string& failure) {
  samples.clear();
  quiet_fluidsynth();
  if (!fluid_is_midifile(file.c_str())) {
    failure = file + " is no MIDI file";
    return false;
  }
  const std::string font = Song_Sound_Font();
  if (font.empty()) {
    failure = "no General MIDI sound font is installed";
    return false;
  }
  std::unique_ptr<fluid_settings_t, Tsettings_free> settings(new_fluid_settings());
  if (!settings) {
    failure = "the synthesizer cannot start";
    return false;
  }
  fluid_settings_setnum(settings.get(), "synth.sample-rate", double(SONG_SAMPLE_RATE));
  fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
  // FluidSynth's default gain (0.2) leaves a single voice faint; this one keeps full chords clear
  // of clipping.
  fluid_settings_setnum(settings.get(), "synth.gain", SONG_GAIN);
  std::unique_ptr<fluid_synth_t, Tsynth_free> synth(new_fluid_synth(settings.get()));
  if (!synth || fluid_synth_sfload(synth.get(), font.c_str(), 1) == FLUID_FAILED) {
    failure = "the sound font " + font + " cannot be loaded";
    return false;
  }
  std::unique_ptr<fluid_player_t, Tplayer_free> player(new_fluid_player(synth.get()));
  if (!player || fluid_player_add(player.get(), file.c_str()) != FLUID_OK || fluid_player_play(player.get()) != FLUID_OK) {
    failure = file + " cannot be played";
    return false;
  }
  while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING &&
         int64_t(samples.size() / 2) < MAX_SONG_FRAMES)
    if (!render_block(synth.get(), samples)) break;
  const size_t end_of_events = samples.size();
  for (int32_t blocks = 0; blocks < 2 * SONG_SAMPLE_RATE / BLOCK_FRAMES; ++blocks)
    if (!render_block(synth.get(), samples) || quiet_tail(samples)) break;
  if (end_of_events == 0) {
    samples.clear();
    failure = file + " holds no notes";
    return false;
  }
  return true;
}

bool Write_Wave_File(const std::string& file, const std::vector<int16_t>& samples, std::string& failure) {
  const uint32_t data_size = uint32_t(samples.size() * sizeof(int16_t));
  std::string header = "RIFF";
  put32(header, 36 + data_size);
  header += "WAVEfmt ";
  put32(header, 16);
  put16(header, 1);  // PCM
  put16(header, 2);
  put32(header, SONG_SAMPLE_RATE);
  put32(header, SONG_SAMPLE_RATE * 4);
  put16(header, 4);
  put16(header, 16);
  header += "data";
  put32(header, data_size);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    failure = file + ": " + std::strerror(errno);
    return false;
  }
  auto write_all = [fd](const char* data, size_t size) {
    while (size > 0) {
      const ssize_t written = ::write(fd, data, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      data += written;
      size -= size_t(written);
    }
    return true;
  };
  const bool whole = write_all(header.data(), header.size()) &&
                     write_all(reinterpret_cast<const char*>(samples.data()), data_size);
  const int saved = errno;
  if (::close(fd) != 0 || !whole) {
    failure = file + ": " + std::strerror(whole ? errno : saved);
    ::unlink(file.c_str());
    return false;
  }
  return true;
}

}  // namespace kavrel
