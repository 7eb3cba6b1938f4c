#pragma once
// The calls that reach the program's objects on the session bus, answered one at a time in the
// order they arrived. A call is answered only while no macro runs (a macro handles the program's
// messages between its statements, and so the bus) and while no other call is being answered;
// otherwise the queue looks again 20 ms later. Each call carries the routine that makes its
// answer; what that routine returns is sent back on the call's connection.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <deque>
#include <functional>

namespace app_script {

class TBus_Call_Queue final : public QObject {
 public:
  using TAnswer = std::function<QDBusMessage(const QDBusMessage& call, const QDBusConnection& connection)>;

  // Queues the call and answers what may be answered now.
  void Add(const QDBusMessage& call, const QDBusConnection& connection, TAnswer answer);
  // No call is being answered or waiting.
  bool Idle() const { return waiting_.empty() && !serving_; }

 private:
  struct TCall {
    QDBusMessage message;
    QDBusConnection connection;
    TAnswer answer;
  };
  void Serve();

  std::deque<TCall> waiting_;
  bool serving_ = false;
  bool retry_pending_ = false;
};

}  // namespace app_script
