#pragma once
// The media module's song player (song_player.cpp): MIDI songs rendered with FluidSynth, kept as a
// WAV file beside the song while it is open and played through Qt Multimedia; the position runs
// on the clock, with or without an audio device.
#include "app_dialogs/song_player.h"

namespace kavrel {

// A new player, owned by the caller.
app_dialogs::TSong_Player* New_Module_Song_Player();

}  // namespace kavrel
