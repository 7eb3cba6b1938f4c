#pragma once
// The optional start-up sound: when the status window shows and the program folder holds
// "Larkmoor.wav" (never looked for in the current folder), the sound is played once in the
// background while the start goes on. A file that cannot be played (damaged, no audio device)
// plays nothing and stops nothing. The sound file is not part of the system: without it there
// is no sound.
//
// Written to the message log (category Other): "Start-up sound FILE", and "Start-up sound
// failed" when the player reports an error.
#include <string>

namespace kavrel {

// Starts the sound of the file, with its log line. Lives in the media module (media_module.h).
void Start_Sound_Player(const std::string& file);
// Stops the sound and frees its player (before the application object ends).
void Stop_Sound_Player();

}  // namespace kavrel
