#pragma once
// The player a music pane plays its songs with: a song file opened by name, play, pause and
// resume, stop, seek, and the position and length in milliseconds. The program's player lives in
// the media module (it renders MIDI and plays the sound); the program registers a maker for it
// at start, and without one a music pane shows its songs' texts and plays nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace app_dialogs {

class TSong_Player {
 public:
  virtual ~TSong_Player() = default;
  // Opens the file in place of the song open before; false with the reason when it cannot be
  // played (no song is open then).
  virtual bool Open(const std::string& file, std::string& failure) = 0;
  // Why the song last given to Open was refused as unreadable or damaged ("" when it was not, or
  // when it failed for a reason of this machine, such as a missing sound font).
  virtual std::string Refusal() const { return std::string(); }
  // Lets go of the song and of every file the player made from it.
  virtual void Close() = 0;
  // Plays from the position (from the start once the end was reached); false without a song.
  virtual bool Play() = 0;
  // Pauses while playing, resumes while paused.
  virtual void Pause() = 0;
  // Stops and rewinds to 0.
  virtual void Stop() = 0;
  // Goes to the position (within the song), playing on from there when it played.
  virtual void Seek(int64_t position) = 0;
  // The position and the length, -1 without a song.
  virtual int64_t Position() const = 0;
  virtual int64_t Length() const = 0;
  // Started and neither paused nor stopped (the end reached counts as playing until stopped).
  virtual bool Is_Playing() const = 0;
};

using TSong_Player_Maker = std::function<std::unique_ptr<TSong_Player>()>;
// Registers the maker of the players (an empty one: none).
void Set_Song_Player_Maker(TSong_Player_Maker maker);
// A new player; nullptr without a maker or when the maker cannot make one.
std::unique_ptr<TSong_Player> New_Song_Player();

}  // namespace app_dialogs
