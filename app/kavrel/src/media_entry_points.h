#pragma once
// The media module's entry points, found by name when the module is loaded (media_module.h).
// Each takes the file's path as UTF-8.
extern "C" {
using kavrel_media_play_fn = void (*)(const char* file);
using kavrel_media_stop_fn = void (*)();
}

namespace kavrel {

inline constexpr const char* MEDIA_MODULE = "kavrel_media";
inline constexpr const char* MEDIA_VIDEO_SPLASH = "kavrel_media_video_splash";
inline constexpr const char* MEDIA_START_SOUND = "kavrel_media_start_sound";
inline constexpr const char* MEDIA_STOP_SOUND = "kavrel_media_stop_sound";

}  // namespace kavrel
