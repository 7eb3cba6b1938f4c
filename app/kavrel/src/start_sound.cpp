#include "app_kavrel/start_sound.h"

#include <QSoundEffect>
#include <QUrl>
#include <memory>

#include "foundation/message_log.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The player lives past the status window that starts it, so the sound plays to its end.
std::unique_ptr<QSoundEffect> sound;

}  // namespace

void Start_Sound_Player(const std::string& file) {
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

void Stop_Sound_Player() {
  if (sound) sound->stop();
  sound.reset();
}

}  // namespace kavrel
