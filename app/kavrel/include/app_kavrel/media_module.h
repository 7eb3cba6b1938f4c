#pragma once
// The start-up video and sound, and the music panes' song player, live in a module of their own, libkavrel_media.so beside the
// program's libraries, with Qt Multimedia and the audio and video libraries under it. The module
// is loaded only when the program folder holds the video or the sound file: a start without
// them (the usual one, as neither is shipped) does not pay for loading those libraries.
//
// A module that cannot be loaded plays nothing and stops nothing: it is written to the message
// log (category Other) as a failed splash or sound, under the line that names the file.
#include <string>

namespace kavrel {

// The video's file: the program folder followed by "Larkmoor.avi".
std::string Video_Splash_File();
// Shows the splash modally when the file is there (TAvi_Splash_Form); nothing otherwise.
void Show_Video_Splash();

// The sound's file: the program folder followed by "Larkmoor.wav".
std::string Start_Sound_File();
// Starts the sound when the file is there; nothing otherwise.
void Play_Start_Sound();
// Stops the sound and frees its player (before the application object ends); nothing when no
// sound was started.
void Stop_Start_Sound();

// Registers the module's song player as the music panes' player (app_panes/song_player.h): the
// module is loaded at the first song; when it cannot be, no player is made and that is written
// to the message log once.
void Register_Song_Player();

}  // namespace kavrel
