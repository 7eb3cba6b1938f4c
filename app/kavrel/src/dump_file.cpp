/*
 * Polls a text on a timer and rewrites the file named by an environment variable when the text has
 * changed.
 */
#include "app_kavrel/dump_file.h"

#include <QSaveFile>
#include <QTimer>
#include <memory>

namespace kavrel {

void Start_Dump_File(const char* variable, QObject* parent, int interval,
                     std::function<std::optional<std::string>()> text) {
  const QString file = qEnvironmentVariable(variable);
  if (file.isEmpty()) return;
  auto* timer = new QTimer(parent);
  // Changes only after a successful commit, so a failed write is tried again at the next tick; an
  // empty first text writes nothing.
  auto last = std::make_shared<std::string>();
  QObject::connect(timer, &QTimer::timeout, timer, [file, last, text = std::move(text)] {
    const std::optional<std::string> now = text();
    if (!now || *now == *last) return;
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(now->data(), qint64(now->size())) >= 0 && out.commit()) *last = *now;
  });
  timer->start(interval);
}

}  // namespace kavrel
