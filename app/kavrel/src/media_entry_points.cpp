// The media module's exported functions (the names of media_entry_points.h, kept by exports.map).
#include <string>

#include "app_kavrel/song_player.h"
#include "app_kavrel/start_sound.h"
#include "app_kavrel/video_splash.h"

extern "C" {

// A null path becomes an empty string here, because building a std::string from a null pointer is
// undefined.
__attribute__((visibility("default"))) void kavrel_media_video_splash(const char* file) {
  kavrel::Play_Video_Splash(file ? file : "");
}

__attribute__((visibility("default"))) void kavrel_media_start_sound(const char* file) {
  kavrel::Start_Sound_Player(file ? file : "");
}

__attribute__((visibility("default"))) void kavrel_media_stop_sound() { kavrel::Stop_Sound_Player(); }

// The caller casts this straight back to app_dialogs::TSong_Player*, so the pointer converted here
// must have exactly that type.
__attribute__((visibility("default"))) void* kavrel_media_song_player() {
  return static_cast<void*>(kavrel::New_Module_Song_Player());
}

}
