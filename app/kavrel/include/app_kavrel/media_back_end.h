#pragma once
// The media back end of the start-up video and sound: Qt's FFmpeg back end, unless the user
// chose one in QT_MEDIA_BACKEND. The GStreamer back end ends the whole process with a crash on a
// system that lacks GStreamer's base plug-ins, and the video and sound are optional extras that
// must never stop the start. Called before any media object is made.
namespace kavrel {

void Choose_Media_Back_End();

}  // namespace kavrel
