/*
 * Plays the start-up video and sound, and supplies song players, through a module loaded at run
 * time. Each use goes through Entry_Point, which loads the module when needed and finds a function
 * by name; when starting something fails, the reason goes to the log and the program carries on.
 * The flag sound_started_ links Play_Start_Sound to Stop_Start_Sound.
 */
#include "app_kavrel/media_module.h"

#include "app_dialogs/song_player.h"
#include "foundation/message_log.h"
#include "foundation/startup.h"
#include "foundation/utility_system.h"
#include "media_entry_points.h"
#include "platform/loader.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The module, loaded at its first use and kept to the end of the process (the sound's player
// lives in it); nullptr when it cannot be loaded.
platform::LibraryHandle media_module_ = nullptr;
// Spares Stop_Start_Sound from loading the module when no sound was ever handed to it.
bool sound_started_ = false;

// The module's entry point NAME; nullptr with TEXT saying why when the module or the name is
// missing.
void* Entry_Point(const char* name, std::string& text) {
  // A failed load leaves the handle null, so the next request tries again.
  if (!media_module_) media_module_ = platform::load_library(MEDIA_MODULE);
  void* entry = media_module_ ? platform::get_proc_address(media_module_, name) : nullptr;
  if (!entry) text = "the media module cannot be loaded: " + platform::last_loader_message();
  return entry;
}

}  // namespace

std::string Video_Splash_File() { return foundation::Program_Directory() + "Larkmoor.avi"; }

void Show_Video_Splash() {
  const std::string file = Video_Splash_File();
  // Without the file nothing is logged and the module is not loaded.
  if (!foundation::utility::File_Exists_Quiet(file)) return;
  std::string failure;
  if (auto play = reinterpret_cast<kavrel_media_play_fn>(Entry_Point(MEDIA_VIDEO_SPLASH, failure))) {
    play(file.c_str());
    return;
  }
  Log("Start: video splash " + file);
  Log("Start: video splash failed: " + failure);
}

std::string Start_Sound_File() { return foundation::Program_Directory() + "Larkmoor.wav"; }

void Play_Start_Sound() {
  const std::string file = Start_Sound_File();
  if (!foundation::utility::File_Exists_Quiet(file)) return;
  std::string failure;
  if (auto play = reinterpret_cast<kavrel_media_play_fn>(Entry_Point(MEDIA_START_SOUND, failure))) {
    play(file.c_str());
    sound_started_ = true;
    return;
  }
  Log("Start-up sound " + file);
  Log("Start-up sound failed: " + failure);
}

void Register_Song_Player() {
  app_dialogs::Set_Song_Player_Maker([]() -> std::unique_ptr<app_dialogs::TSong_Player> {
    // Shared by all calls of the maker: the first failure is logged, later ones return null
    // silently.
    static bool told = false;
    std::string failure;
    if (auto make = reinterpret_cast<kavrel_media_song_player_fn>(Entry_Point(MEDIA_SONG_PLAYER, failure)))
      return std::unique_ptr<app_dialogs::TSong_Player>(static_cast<app_dialogs::TSong_Player*>(make()));
    if (!told) Log("Music: no player: " + failure);
    told = true;
    return nullptr;
  });
}

void Stop_Start_Sound() {
  if (!sound_started_) return;
  std::string failure;
  // A failed lookup is not logged here, and the flag is cleared either way.
  if (auto stop = reinterpret_cast<kavrel_media_stop_fn>(Entry_Point(MEDIA_STOP_SOUND, failure))) stop();
  sound_started_ = false;
}

}  // namespace kavrel
