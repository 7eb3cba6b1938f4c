/*
 * Checks a MIDI song, renders it to 16-bit stereo sound with FluidSynth, and stores sound in a WAV
 * file. Reading hands the file's bytes to the check, which measures the time of the last channel
 * event and keeps the bytes in the song once everything has passed; rendering refuses a song
 * without them. The renderer passes each block of sound to a callback, which may hand it to the
 * writer. The writer needs Create, then Append as often as wanted, then Finish; a file that is not
 * finished is deleted by Discard or the destructor.
 */
#include "app_kavrel/song_render.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kavrel {

namespace {

// A block counts as quiet when no sample rises above this.
constexpr int32_t QUIET_LEVEL = 8;
constexpr double SONG_GAIN = 0.5;
// A crotchet lasts half a second until the song sets its tempo.
constexpr uint32_t DEFAULT_TEMPO_US = 500000;

// These deleters let unique_ptr own the FluidSynth objects. In the renderer they are declared
// settings, synth, player, so they are destroyed in the reverse order: each goes before the object
// it was made from.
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
  // A static's initializer runs once even when several threads arrive together, so rendering
  // threads may all call this.
  static const bool done = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    return true;
  }();
  (void)done;
}

// MIDI numbers are stored high byte first; building them from single bytes works on any host byte
// order and alignment.
uint32_t big32(const uint8_t* at) { return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]; }
uint16_t big16(const uint8_t* at) { return uint16_t(at[0] << 8 | at[1]); }

// A variable-length number of at most four bytes that ends before END.
bool read_number(const uint8_t* data, size_t end, size_t& at, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= end) return false;
    const uint8_t byte = data[at++];
    // Each byte adds seven bits, and a set top bit says another follows: 0x81 0x48 gives 1 * 128 +
    // 72 = 200.
    value = value << 7 | (byte & 0x7F);
    if (!(byte & 0x80)) return true;
  }
  return false;
}

// A tempo change at an absolute tick, counted from the start of its track.
struct Ttempo {
  uint64_t Tick;
  uint32_t Us_Per_Crotchet;
};

// Reads the events of one track, from BEGIN to END; "" when the track is sound, else what is wrong.
std::string read_track(const uint8_t* data, size_t begin, size_t end, std::vector<Ttempo>& tempos, int32_t& notes,
                       uint64_t& last_tick) {
  uint64_t tick = 0;
  // No status is remembered yet, so a track whose first event starts with a data byte is refused.
  uint8_t running = 0;
  size_t at = begin;
  while (at < end) {
    uint32_t delta = 0;
    if (!read_number(data, end, at, delta)) return "an event time runs past its track's end or is too long";
    tick += delta;
    if (at >= end) return "a track is cut off after an event time";
    uint8_t status = data[at];
    // Without the top bit this byte is already the event's first data byte: the last status is
    // used again and the position stays where it is.
    if (status & 0x80) {
      ++at;
    } else {
      if (!(running & 0x80)) return "an event has no status";
      status = running;
    }
    running = status;
    if (status == 0xFF || status == 0xF0 || status == 0xF7) {
      uint8_t type = 0;
      if (status == 0xFF) {
        if (at >= end) return "a track is cut off in a meta event";
        type = data[at++];
      }
      uint32_t length = 0;
      // The position never passes the end here, so the subtraction cannot wrap, and a huge length
      // is caught before it is added.
      if (!read_number(data, end, at, length) || length > end - at) return "an event's length runs past its track's end";
      if (status == 0xFF && type == 0x51) {
        if (length != 3) return "a tempo event has the wrong length";
        // Three bytes, high first, give microseconds per crotchet: 0x07 0xA1 0x20 is 500000, or
        // 120 crotchets a minute.
        const uint32_t tempo = uint32_t(data[at]) << 16 | uint32_t(data[at + 1]) << 8 | data[at + 2];
        if (tempo == 0) return "a tempo is zero";
        tempos.push_back({tick, tempo});
      }
      // The end-of-track event is the one way to succeed. Bytes after it in the chunk are ignored,
      // since the caller moves on by the chunk's length.
      if (status == 0xFF && type == 0x2F) return "";
      at += length;
      continue;
    }
    if (status >= 0xF0) return "an event is of no known kind";
    const uint8_t kind = status & 0xF0;
    // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
    // events two.
    const size_t needed = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    if (end - at < needed) return "a track is cut off in a note event";
    // A note-on with velocity zero means note-off, so it is not counted as a note.
    if (kind == 0x90 && data[at + 1] > 0) ++notes;
    // Meta and system exclusive events have already continued the loop, so a late text or
    // end-of-track event does not lengthen the song. The maximum runs over all tracks, as the
    // caller passes the same variable for each.
    last_tick = std::max(last_tick, tick);
    at += needed;
  }
  return "a track never ends";
}

std::string time_text(double seconds) {
  // Rounding up keeps a song just over the limit from being reported as exactly the limit; 3725.2
  // seconds becomes 1:02:06.
  const int64_t whole = int64_t(std::ceil(seconds));
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", (long long)(whole / 3600), (long long)(whole / 60 % 60),
                (long long)(whole % 60));
  return text;
}

bool quiet(const int16_t* samples, int32_t frames) {
  // A frame is a left and a right sample, hence twice the count. Widening before abs keeps -32768
  // representable.
  for (int32_t i = 0; i < 2 * frames; ++i)
    if (std::abs(int32_t(samples[i])) > QUIET_LEVEL) return false;
  return true;
}

// WAV numbers are stored low byte first, the opposite of MIDI.
void put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += char((value >> (8 * i)) & 0xFF);
}
void put16(std::string& out, uint16_t value) {
  out += char(value & 0xFF);
  out += char(value >> 8);
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    // A write may take fewer bytes than asked or be interrupted by a signal; both go round again
    // with what is left.
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= size_t(written);
  }
  return true;
}

std::string wave_header(uint32_t data_size) {
  std::string header = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's head make 36. The whole header is 44 bytes whatever the data size, which
  // lets Finish overwrite it in place.
  put32(header, 36 + data_size);
  header += "WAVEfmt ";
  put32(header, 16);
  put16(header, 1);  // PCM
  put16(header, 2);
  put32(header, SONG_SAMPLE_RATE);
  // Bytes per second: two channels of two bytes make four bytes a frame, the block size written
  // next.
  put32(header, SONG_SAMPLE_RATE * 4);
  put16(header, 4);
  put16(header, 16);
  header += "data";
  put32(header, data_size);
  return header;
}

}  // namespace

int64_t TMidi_Song::Event_Frames() const {
  // Adding 999999 rounds up, so a last event that falls within a frame still has that frame
  // rendered.
  return (Last_Event_Us * SONG_SAMPLE_RATE + 999999) / 1000000;
}

int64_t TMidi_Song::Most_Frames() const { return Event_Frames() + int64_t(SONG_TAIL_SECONDS) * SONG_SAMPLE_RATE; }

std::string Song_Sound_Font() {
  // The first readable font in this order is taken; an empty result means there is none.
  for (const char* font : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                           "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
    if (::access(font, R_OK) == 0) return font;
  return "";
}

bool Check_Midi_Song(std::string bytes, TMidi_Song& song, std::string& failure) {
  // The song is reset first and gets its bytes last, so after a failure it has none and
  // Render_Midi_Song refuses it.
  song = TMidi_Song();
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  if (int64_t(size) > MAX_SONG_FILE_BYTES) {
    failure = "the song is larger than " + std::to_string(MAX_SONG_FILE_BYTES / 1024) + " KiB";
    return false;
  }
  // 14 bytes are the 8-byte chunk head and the 6-byte header body, so the fixed reads below stay
  // inside the data and size - 8 cannot wrap.
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) {
    failure = "the song is no MIDI file";
    return false;
  }
  const uint32_t header_length = big32(data + 4);
  if (header_length < 6 || header_length > size - 8) {
    failure = "the song's header length runs past the file's end";
    return false;
  }
  const uint16_t format = big16(data + 8), tracks = big16(data + 10), division = big16(data + 12);
  // A set top bit in the division means SMPTE timing rather than ticks per crotchet, which the
  // duration sum below relies on.
  if (format > 2 || tracks == 0 || division == 0 || (division & 0x8000)) {
    failure = format > 2        ? "the song's format is unknown"
              : tracks == 0     ? "the song holds no tracks"
              : division == 0   ? "the song's time division is zero"
                                : "the song is timed in SMPTE frames, which cannot be played";
    return false;
  }
  std::vector<Ttempo> tempos;
  uint64_t last_tick = 0;
  size_t at = 8 + size_t(header_length);
  // Chunks of other kinds are skipped without being counted. Every pass moves at least 8 bytes on
  // and never past the end, so the loop finishes even when tracks are missing.
  for (uint32_t found = 0; found < tracks;) {
    if (size - at < 8) {
      failure = "the song names " + std::to_string(tracks) + " tracks but holds " + std::to_string(found);
      return false;
    }
    const uint32_t length = big32(data + at + 4);
    if (length > size - at - 8) {
      failure = "a chunk's length runs past the file's end";
      return false;
    }
    for (int i = 0; i < 4; ++i)
      if (data[at + i] < 0x20 || data[at + i] > 0x7E) {
        failure = "a chunk has no name";
        return false;
      }
    if (std::memcmp(data + at, "MTrk", 4) == 0) {
      const std::string wrong = read_track(data, at + 8, at + 8 + length, tempos, song.Notes, last_tick);
      if (!wrong.empty()) {
        failure = wrong;
        return false;
      }
      ++found;
    }
    at += 8 + size_t(length);
  }
  if (song.Notes == 0) {
    failure = "the song holds no notes";
    return false;
  }
  // The time of the last event through the tempo changes of all tracks, in the order of their ticks.
  std::stable_sort(tempos.begin(), tempos.end(), [](const Ttempo& a, const Ttempo& b) { return a.Tick < b.Tick; });
  double us = 0;
  uint64_t tick = 0;
  uint32_t tempo = DEFAULT_TEMPO_US;
  for (const Ttempo& change : tempos) {
    // A change at or after the last event cannot move it.
    if (change.Tick >= last_tick) break;
    // Each stretch is timed at the tempo in force before the change. With 480 ticks a crotchet, a
    // change to 250000 at tick 480 and a last event at tick 960, this adds 500000 and the final
    // stretch 250000, 0.75 seconds in all.
    us += double(change.Tick - tick) * tempo / division;
    tick = change.Tick;
    tempo = change.Us_Per_Crotchet;
  }
  us += double(last_tick - tick) * tempo / division;
  // The sum is a double because huge tick counts could overflow an integer product; this limit is
  // tested before the conversion to int64_t below.
  if (us > double(MAX_SONG_SECONDS) * 1e6) {
    failure = "the song would last " + time_text(us / 1e6) + ", longer than the " +
              std::to_string(MAX_SONG_SECONDS / 60) + " minutes a song may last";
    return false;
  }
  song.Last_Event_Us = int64_t(std::ceil(us));
  song.Bytes = std::move(bytes);
  return true;
}

bool Read_Midi_Song(const std::string& file, TMidi_Song& song, std::string& failure) {
  song = TMidi_Song();
  // Only a plain file is read: a pipe or a device named in its place could block or never end.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    failure = file + ": " + std::strerror(errno);
    return false;
  }
  struct stat facts {};
  // The open descriptor is examined rather than the name, so the file checked is the very one
  // read.
  if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
    ::close(fd);
    failure = file + " is no plain file";
    return false;
  }
  std::string bytes;
  char block[65536];
  bool read_failed = false;
  // One byte more than the largest song tells a larger file.
  while (int64_t(bytes.size()) <= MAX_SONG_FILE_BYTES) {
    const ssize_t got = ::read(fd, block, std::min<size_t>(sizeof block, size_t(MAX_SONG_FILE_BYTES + 1) - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) read_failed = true;
    if (got <= 0) break;
    bytes.append(block, size_t(got));
  }
  // The close below may change errno, so the read's error is kept first.
  const int saved = errno;
  ::close(fd);
  if (read_failed) {
    failure = file + ": " + std::strerror(saved);
    return false;
  }
  return Check_Midi_Song(std::move(bytes), song, failure);
}

// Calls the callback on the caller's thread with interleaved samples that are valid during the
// call, since the block is reused. A false from it stops the rendering, and a reason it has put in
// failure is kept. The frames count covers accepted pieces, also after a failure.
bool Render_Midi_Song(const TMidi_Song& song, const TSong_Piece& piece, int64_t& frames, std::string& failure,
                      const std::atomic<bool>* cancel) {
  frames = 0;
  failure.clear();
  quiet_fluidsynth();
  if (song.Bytes.empty() || song.Notes == 0) {
    failure = "the song was not checked";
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
  // The player's time advances with the samples rendered instead of the system clock, so a song
  // can be rendered faster than it plays without shifting its notes.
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
  if (!player || fluid_player_add_mem(player.get(), song.Bytes.data(), song.Bytes.size()) != FLUID_OK ||
      fluid_player_play(player.get()) != FLUID_OK) {
    failure = "the synthesizer cannot play the song";
    return false;
  }
  int16_t block[2 * SONG_PIECE_FRAMES];
  // One piece: false when it cannot be made or is refused.
  auto render = [&](int32_t count) {
    // Cancelling takes effect between pieces, so a caller that waits for the end waits for one
    // piece at most.
    if (cancel && cancel->load()) {
      failure = "the rendering was given up";
      return false;
    }
    // Both channels go into one buffer: left from index 0 and right from index 1, each in steps of
    // 2.
    if (fluid_synth_write_s16(synth.get(), count, block, 0, 2, block, 1, 2) != FLUID_OK) {
      failure = "the synthesizer failed";
      return false;
    }
    if (!piece(block, count)) {
      if (failure.empty()) failure = "the sound cannot be kept";
      return false;
    }
    frames += count;
    return true;
  };
  // The song's events up to its last one, whatever the file says after it.
  const int64_t event_frames = song.Event_Frames();
  while (frames < event_frames)
    if (!render(int32_t(std::min<int64_t>(SONG_PIECE_FRAMES, event_frames - frames)))) return false;
  // Stopping the player keeps later events from sounding in the tail; channel -1 then releases the
  // notes on all channels.
  fluid_player_stop(player.get());
  fluid_synth_all_notes_off(synth.get(), -1);
  // The notes ring on until a piece is quiet, for the tail's time at most.
  for (int64_t tail = 0; tail < int64_t(SONG_TAIL_SECONDS) * SONG_SAMPLE_RATE; tail += SONG_PIECE_FRAMES) {
    if (!render(SONG_PIECE_FRAMES)) return false;
    // The test comes after the piece was handed over, so the quiet piece is part of the sound.
    if (quiet(block, SONG_PIECE_FRAMES)) break;
  }
  return true;
}

TWave_Writer::~TWave_Writer() { Discard(); }

bool TWave_Writer::Create(const std::string& file, std::string& failure) {
  Discard();
  // O_EXCL refuses a name that already exists, so nobody's file is overwritten and Discard deletes
  // just what this writer made.
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    failure = file + ": " + std::strerror(errno);
    return false;
  }
  file_ = file;
  data_bytes_ = 0;
  // The sizes are set once the sound is whole.
  const std::string header = wave_header(0);
  if (!write_all(fd_, header.data(), header.size())) {
    // The message is built before Discard, whose calls may change errno.
    failure = file + ": " + std::strerror(errno);
    Discard();
    return false;
  }
  return true;
}

bool TWave_Writer::Append(const int16_t* samples, int32_t frames, std::string& failure) {
  if (fd_ < 0) return false;
  const size_t bytes = size_t(frames) * 2 * sizeof(int16_t);
  if (!write_all(fd_, reinterpret_cast<const char*>(samples), bytes)) {
    failure = file_ + ": " + std::strerror(errno);
    return false;
  }
  // Counted after the whole piece is written, so a reader told this size finds that many bytes
  // behind the header.
  data_bytes_ += int64_t(bytes);
  return true;
}

bool TWave_Writer::Finish(std::string& failure) {
  if (fd_ < 0) return false;
  const std::string header = wave_header(uint32_t(data_bytes_));
  bool whole = true;
  for (size_t done = 0; whole && done < header.size();) {
    // Writing at a given offset replaces the placeholder header without touching the sound after
    // it.
    const ssize_t written = ::pwrite(fd_, header.data() + done, header.size() - done, off_t(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) whole = false;
    else done += size_t(written);
  }
  const int saved = errno;
  // A close can report a write error that came late, so its result decides too.
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!whole || !closed) {
    failure = file_ + ": " + std::strerror(whole ? errno : saved);
    ::unlink(file_.c_str());
    file_.clear();
    return false;
  }
  // With the descriptor and name cleared, the destructor leaves the finished file alone.
  file_.clear();
  return true;
}

// May be called repeatedly or with nothing open; it deletes a file only while its descriptor is
// held.
void TWave_Writer::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(file_.c_str());
  }
  fd_ = -1;
  file_.clear();
}

}  // namespace kavrel
