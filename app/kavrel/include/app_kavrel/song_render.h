#pragma once
// The sound of a MIDI song: rendered with FluidSynth over a General MIDI sound font into 16-bit
// stereo samples at 44 100 a second, and written as a WAV file.
//
// A song is read and checked whole before it is rendered: its chunks must lie within the file,
// every track must end, no tempo may be zero and its notes may last no longer than
// MAX_SONG_SECONDS. The rendering then follows the song's own length: it ends with the song's
// last note event and a release tail of at most SONG_TAIL_SECONDS, and hands its samples on in
// pieces of at most SONG_PIECE_FRAMES frames, so that nothing holds the whole sound in memory.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace kavrel {

inline constexpr int32_t SONG_SAMPLE_RATE = 44100;
// The longest song that is rendered; a song whose notes last longer is refused as damaged.
inline constexpr int32_t MAX_SONG_SECONDS = 15 * 60;
// The largest song file that is read.
inline constexpr int64_t MAX_SONG_FILE_BYTES = 1024 * 1024;
// After the last note event the notes ring on until they fall quiet, at most this long.
inline constexpr int32_t SONG_TAIL_SECONDS = 2;
// The frames (a stereo pair of samples each) handed on at once.
inline constexpr int32_t SONG_PIECE_FRAMES = 1024;

// What the check of a song found.
struct TMidi_Song {
  std::string Bytes;          // the file as it was read and checked
  int32_t Notes = 0;          // note-on events that sound
  int64_t Last_Event_Us = 0;  // the time of the last note or control event, in microseconds
  // The frames up to the last event, and the most the rendering makes (with the tail).
  int64_t Event_Frames() const;
  int64_t Most_Frames() const;
};

// The sound font the songs are rendered with: the first of the system's General MIDI fonts that
// exists; "" when none does.
std::string Song_Sound_Font();

// Checks a song held in memory; false with the reason when it is no standard MIDI file or is
// damaged (a chunk's length that runs past the file's end, a track without its end, a tempo of
// zero, a song without notes or one longer than MAX_SONG_SECONDS).
bool Check_Midi_Song(std::string bytes, TMidi_Song& song, std::string& failure);
// Reads the file (at most MAX_SONG_FILE_BYTES) and checks it.
bool Read_Midi_Song(const std::string& file, TMidi_Song& song, std::string& failure);

// Receives a piece of interleaved stereo samples; false stops the rendering.
using TSong_Piece = std::function<bool(const int16_t* samples, int32_t frames)>;

// Renders a checked song piece by piece (the notes' release included) and answers the frames
// made; false with the reason when no sound font is there, the synthesizer fails, a piece is
// refused, or CANCEL (when given) is set.
bool Render_Midi_Song(const TMidi_Song& song, const TSong_Piece& piece, int64_t& frames, std::string& failure,
                      const std::atomic<bool>* cancel = nullptr);

// A 16-bit stereo WAV file written piece by piece: made anew (an existing file of that name is
// left alone and answers false with the reason), its sizes set by Finish.
class TWave_Writer {
 public:
  TWave_Writer() = default;
  TWave_Writer(const TWave_Writer&) = delete;
  TWave_Writer& operator=(const TWave_Writer&) = delete;
  ~TWave_Writer();
  bool Create(const std::string& file, std::string& failure);
  bool Append(const int16_t* samples, int32_t frames, std::string& failure);
  // Sets the header's sizes and closes the file; a failed write or close removes the file.
  bool Finish(std::string& failure);
  // Closes and removes the file (a rendering given up).
  void Discard();
  // The sound bytes written so far (after the 44 bytes of the header).
  int64_t Data_Bytes() const { return data_bytes_; }

 private:
  int fd_ = -1;
  std::string file_;
  int64_t data_bytes_ = 0;
};

inline constexpr int64_t WAVE_HEADER_BYTES = 44;

}  // namespace kavrel
