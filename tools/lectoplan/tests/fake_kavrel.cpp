// lectoplan_fake_kavrel: a stand-in for the main program's automation object on the session bus,
// for the reading-plan program's tests of what a real main program does not show on demand: an
// answer of -2 while its main window is made, a start by the bus or from the program folder,
// and the exact texts sent.
//
// Environment:
//   LECTOPLAN_FAKE_BUSY=N   the first N calls of Validate_Verse_Range answer -2
//   LECTOPLAN_FAKE_LOG=FILE each call is added to FILE as "Method|argument" when it arrives
// Answers: Validate_Verse_Range 3 for a text with a digit, else 0; Get_Bible_Text "Text of " and
// the reference; Get_Topic "Article on " and the topic; the others nothing. CloseAllWindows ends
// the program after its answer, as does a minute without calls. Prints "serving" once the name
// is on the bus; exit status 1 when it cannot take the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

class TFake_Automation final : public QDBusVirtualObject {
 public:
  TFake_Automation() {
    busy_ = std::getenv("LECTOPLAN_FAKE_BUSY") ? std::atoi(std::getenv("LECTOPLAN_FAKE_BUSY")) : 0;
    if (const char* log = std::getenv("LECTOPLAN_FAKE_LOG")) log_.setFileName(log);
    idle_.setSingleShot(true);
    idle_.start(60000);
    QObject::connect(&idle_, &QTimer::timeout, [] { QCoreApplication::quit(); });
  }
  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    idle_.start(60000);
    const QString method = message.member();
    const QString argument = message.arguments().isEmpty() ? QString() : message.arguments()[0].toString();
    if (log_.open(QIODevice::Append)) {
      log_.write((method + "|" + argument + "\n").toUtf8());
      log_.close();
    }
    QDBusMessage reply = message.createReply();
    if (method == "Validate_Verse_Range") {
      const bool has_digit = std::any_of(argument.begin(), argument.end(), [](QChar c) { return c.isDigit(); });
      reply = message.createReply(busy_ > 0 ? -2 : has_digit ? 3 : 0);
      if (busy_ > 0) --busy_;
    } else if (method == "Get_Bible_Text") {
      reply = message.createReply("Text of " + argument);
    } else if (method == "Get_Topic") {
      reply = message.createReply("Article on " + argument);
    } else if (method == "CloseAllWindows") {
      QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    }
    connection.send(reply);
    return true;
  }

 private:
  int busy_ = 0;
  QFile log_;
  QTimer idle_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  TFake_Automation automation;
  if (!bus.isConnected() || !bus.registerVirtualObject("/Automation", &automation) ||
      !bus.registerService("com.larkmoor.Kavrel")) {
    std::printf("no_bus\n");
    return 1;
  }
  std::printf("serving\n");
  std::fflush(stdout);
  return QCoreApplication::exec();
}
