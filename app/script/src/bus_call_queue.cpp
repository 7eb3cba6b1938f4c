#include "app_script/bus_call_queue.h"

#include <QTimer>
#include <utility>

#include "app_script/macro_language.h"

namespace app_script {

void TBus_Call_Queue::Add(const QDBusMessage& call, const QDBusConnection& connection, TAnswer answer) {
  waiting_.push_back({call, connection, std::move(answer)});
  Serve();
}

void TBus_Call_Queue::Serve() {
  while (!waiting_.empty()) {
    if (serving_ || Macro_Running()) {
      if (!retry_pending_) {
        retry_pending_ = true;
        QTimer::singleShot(20, this, [this] {
          retry_pending_ = false;
          Serve();
        });
      }
      return;
    }
    TCall call = std::move(waiting_.front());
    waiting_.pop_front();
    serving_ = true;
    struct TDone {
      bool& flag;
      ~TDone() { flag = false; }
    } done{serving_};
    call.connection.send(call.answer(call.message, call.connection));
  }
}

}  // namespace app_script
