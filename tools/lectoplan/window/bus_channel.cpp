/*
 * Carries method calls to the main program over the session bus and supplies the host services
 * needed to find, start and wait for it. The channel keeps no state: each method fetches the
 * session bus anew and reports a missing connection as an ordinary negative result. A call's
 * outcome is reduced to three kinds: answered, no service, or failed.
 */
#include "bus_channel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "form_text.h"
#include "foundation/startup.h"
#include "platform/process.h"
#include "platform/single_instance.h"

namespace lectoplan_window {

bool TBus_Channel::Service_Running() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a connection there is no bus interface to ask.
  if (!bus.isConnected()) return false;
  return bus.interface()->isServiceRegistered(kMain_Program_Service).value();
}

bool TBus_Channel::Activate() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const QDBusReply<void> reply = bus.interface()->startService(kMain_Program_Service);
  // Only an error reply gives false; a service that was already running counts as started.
  return reply.isValid();
}

lectoplan::TChannel_Answer TBus_Channel::Call(std::string_view method, const std::optional<std::string>& argument) {
  using lectoplan::TChannel_Answer;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return {TChannel_Answer::No_Service, "", 0};
  QDBusMessage call = QDBusMessage::createMethodCall(kMain_Program_Service, kMain_Program_Path, kMain_Program_Interface,
                                                     QString::fromUtf8(method.data(), qsizetype(method.size())));
  // The main program is started on purpose, never by a call on the way.
  call.setAutoStartService(false);
  if (argument) call << Q(*argument);
  const QDBusMessage reply = bus.call(call);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    const QString error = reply.errorName();
    // These errors mean that nobody is there to answer. NoReply also covers a call that timed out.
    // Any other error, such as an unknown method, is Failed.
    const bool gone = error == "org.freedesktop.DBus.Error.ServiceUnknown" ||
                      error == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
                      error == "org.freedesktop.DBus.Error.Disconnected" || error == "org.freedesktop.DBus.Error.NoReply";
    return {gone ? TChannel_Answer::No_Service : TChannel_Answer::Failed, "", 0};
  }
  if (reply.type() != QDBusMessage::ReplyMessage) return {TChannel_Answer::Failed, "", 0};
  TChannel_Answer answer{TChannel_Answer::Answered, "", 0};
  const QList<QVariant> values = reply.arguments();
  // Only the first value is read, by its type. An empty reply or another type still counts as
  // Answered, with empty text and 0.
  if (!values.isEmpty()) {
    if (values[0].typeId() == QMetaType::Int) answer.number = values[0].toInt();
    if (values[0].typeId() == QMetaType::QString) answer.text = C(values[0].toString());
  }
  return answer;
}

// Finds out by trying to take the lock, so it briefly holds the lock itself when the main program
// isn't running.
bool TProgram_Host::Main_Program_Holds_Lock() {
  platform::SingleInstanceLock probe;
  if (!probe.acquire(lectoplan::kMain_Program_Lock, 1000)) return true;
  // Free: it does not run. The handle goes with the probe, before anything is started.
  probe.release();
  return false;
}

bool TProgram_Host::Start_Program(const std::string& path) { return platform::start_program({path}); }

std::string TProgram_Host::Program_Folder() {
  // Trailing slashes are cut, so "/opt/x//" becomes "/opt/x", while a lone "/" is kept.
  std::string folder = folder_.empty() ? foundation::Program_Directory() : folder_;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

int64_t TProgram_Host::Now_Ms() {
  // The steady clock ignores changes of the system time; only differences between two values mean
  // anything.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TProgram_Host::Pause(int32_t milliseconds) {
  // A local event loop keeps windows and timers working, so other slots may run before this
  // returns.
  QEventLoop wait;
  // A coarse timer may fire some percent early; a precise one doesn't cut the pause short.
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &wait, &QEventLoop::quit);
  wait.exec();
}

}  // namespace lectoplan_window
