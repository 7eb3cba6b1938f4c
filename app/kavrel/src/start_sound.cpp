#include "app_kavrel/start_sound.h"

#include <QSoundEffect>
#include <QUrl>
#include <memory>

#include "foundation/message_log.h"
#include "foundation/startup.h"
#include "foundation/utility_system.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The player lives past the status window that starts it, so the sound plays to its end.
std::unique_ptr<QSoundEffect> sound;

}  // namespace

std::string Start_Sound_File() { return foundation::Program_Directory() + "Larkmoor.wav"; }

void Play_Start_Sound() {
  const std::string file = Start_Sound_File();
  if (!foundation::utility::File_Exists_Quiet(file)) return;
  Log("Start-up sound " + file);
  sound = std::make_unique<QSoundEffect>();
  QSoundEffect* player = sound.get();
  // Played once the file is loaded; an error only leaves a line in the log.
  QObject::connect(player, &QSoundEffect::statusChanged, player, [player] {
    if (player->status() == QSoundEffect::Ready) player->play();
    if (player->status() == QSoundEffect::Error) Log("Start-up sound failed");
  });
  player->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
}

void Stop_Start_Sound() {
  if (sound) sound->stop();
  sound.reset();
}

}  // namespace kavrel
