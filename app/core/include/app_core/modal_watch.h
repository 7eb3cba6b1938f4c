#pragma once
// Modal dialogs that tests answer: a test registers a watcher for a dialog, which is handed the
// dialog as soon as its modal loop runs. Without a watcher on the offscreen platform nobody could
// answer the dialog, so it is not shown at all.
#include <QGuiApplication>
#include <QTimer>
#include <functional>
#include <string>

#include "foundation/message_log.h"

namespace app_core {

// Call just before the dialog's exec: true when the dialog may be shown (a watcher, if any, is
// queued for it); false on the offscreen platform without a watcher, after logging `not_shown`.
template <typename Dialog>
bool Modal_May_Show(Dialog& dialog, const std::function<void(Dialog&)>& watcher, const std::string& not_shown) {
  if (watcher) {
    QTimer::singleShot(0, &dialog, [&dialog, watcher] { watcher(dialog); });
    return true;
  }
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) return true;
  foundation::Log_Message(not_shown, foundation::LOG_Other);
  foundation::Log_Outdent();
  return false;
}

}  // namespace app_core
