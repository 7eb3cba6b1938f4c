#pragma once
// The media module's entry points, found by name when the module is loaded (media_module.h).
// Each takes the file's path as UTF-8; the song player's maker answers a new player that the
// caller owns (app_panes/song_player.h).
extern "C" {
using kavrel_media_play_fn = void (*)(const char* file);
using kavrel_media_stop_fn = void (*)();
}

// The song player comes as an untyped pointer across the C boundary: an app_dialogs::TSong_Player.
extern "C" {
using kavrel_media_song_player_fn = void* (*)();
}

namespace kavrel {

inline constexpr const char* MEDIA_MODULE = "kavrel_media";
inline constexpr const char* MEDIA_VIDEO_SPLASH = "kavrel_media_video_splash";
inline constexpr const char* MEDIA_START_SOUND = "kavrel_media_start_sound";
inline constexpr const char* MEDIA_STOP_SOUND = "kavrel_media_stop_sound";
inline constexpr const char* MEDIA_SONG_PLAYER = "kavrel_media_song_player";

}  // namespace kavrel
