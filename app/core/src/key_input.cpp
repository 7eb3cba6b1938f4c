#include "app_core/key_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "app_core/preferences.h"
#include "app_core/program_globals.h"

namespace app_core {

int32_t Pane_Key_Message_Char(const foundation::utility::TKey_Message& message, bool check_key_scan,
                              bool keypad_digits) {
  constexpr int32_t CTRL_AS_TYPED = 2, CTRL_DOWN = 1;
  int32_t code = foundation::utility::Key_Message_Char(message, check_key_scan, keypad_digits, CTRL_AS_TYPED);
  if (Ctrl_Mode && !Preferences().Require_Control_Keys && code < 128 && code != 27)
    code = foundation::utility::Key_Message_Char(message, check_key_scan, keypad_digits, CTRL_DOWN);
  return code;
}

namespace {

bool is_input(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// Holds back the input met while a look runs, and counts the key presses queued again until
// they are delivered.
class Tkey_watch final : public QObject {
 public:
  struct Theld {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  struct Trequeued {
    const QEvent* event;
    QPointer<QObject> receiver;
  };
  bool holding = false;
  std::vector<Theld> held;
  std::vector<Trequeued> requeued_keys;

  bool eventFilter(QObject* receiver, QEvent* event) override {
    for (auto it = requeued_keys.begin(); it != requeued_keys.end(); ++it)
      if (it->event == event) {
        requeued_keys.erase(it);
        break;
      }
    if (!holding || !is_input(event->type())) return false;
    held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
  }

  // A key queued again whose receiver went away is never delivered: it no longer counts.
  bool key_waiting() {
    std::erase_if(requeued_keys, [](const Trequeued& key) { return key.receiver.isNull(); });
    return !requeued_keys.empty();
  }
};

Tkey_watch* watch() {
  static Tkey_watch* filter = nullptr;
  if (!filter && QCoreApplication::instance()) {
    filter = new Tkey_watch;
    filter->moveToThread(QCoreApplication::instance()->thread());
    QCoreApplication::instance()->installEventFilter(filter);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
      delete filter;
      filter = nullptr;
    });
  }
  return filter;
}

}  // namespace

bool Key_Down_Pending() {
  Tkey_watch* filter = watch();
  if (!filter) return false;
  if (filter->key_waiting()) return true;
  // A look started while one runs (a timer that fired during it) sees nothing new.
  if (filter->holding) return false;
  filter->holding = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  filter->holding = false;
  std::vector<Tkey_watch::Theld> held = std::move(filter->held);
  filter->held.clear();
  bool key_down = false;
  for (Tkey_watch::Theld& input : held) {
    if (input.receiver.isNull()) continue;
    if (input.event->type() == QEvent::KeyPress) {
      key_down = true;
      filter->requeued_keys.push_back({input.event.get(), input.receiver});
    }
    QCoreApplication::postEvent(input.receiver, input.event.release());
  }
  return key_down;
}

}  // namespace app_core
