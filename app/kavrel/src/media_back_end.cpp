/*
 * Selects Qt's FFmpeg media back end unless the environment already names one.
 */
#include "app_kavrel/media_back_end.h"

#include <cstdlib>

namespace kavrel {

void Choose_Media_Back_End() { ::setenv("QT_MEDIA_BACKEND", "ffmpeg", 0); }

}  // namespace kavrel
