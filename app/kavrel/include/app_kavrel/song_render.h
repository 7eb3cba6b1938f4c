#pragma once
// The sound of a MIDI song: rendered with FluidSynth over a General MIDI sound font into 16-bit
// stereo samples at 44 100 a second, and written as a WAV file.
#include <cstdint>
#include <string>
#include <vector>

namespace kavrel {

inline constexpr int32_t SONG_SAMPLE_RATE = 44100;

// The sound font the songs are rendered with: the first of the system's General MIDI fonts that
// exists; "" when none does.
std::string Song_Sound_Font();

// Renders the MIDI file into interleaved stereo samples (the notes' release included); false
// with the reason when the file is no MIDI song, no sound font is there or nothing sounds.
bool Render_Midi_Song(const std::string& file, std::vector<int16_t>& samples, std::string& failure);

// Writes the samples as a 16-bit stereo WAV file, made anew: an existing file of that name is
// left alone and answers false with the reason, as does a failed write (whose file is removed).
bool Write_Wave_File(const std::string& file, const std::vector<int16_t>& samples, std::string& failure);

}  // namespace kavrel
