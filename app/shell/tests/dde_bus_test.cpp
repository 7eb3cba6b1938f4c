// The main window's DDE topics on a session bus of the test's own (the test runs under
// dbus-run-session): script_probe --serve puts them beside the automation object over the shipped
// works, and the test pokes and requests items with QtDBus as another program would.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include <unistd.h>

#include "app_shell/dde_server.h"
#include "probe_server.h"

namespace {

using probe_server::App;
using probe_server::Tserver;

const char* const SERVICE = "com.larkmoor.Kavrel";
const char* const DDE = "com.larkmoor.Kavrel.DDE";
const std::string CRLF = "\r\n";
const std::string TRUNCATED = "NOTE: This text has been truncated to the maximum allowable by copyright.";

QDBusMessage Send(const char* topic, const char* method, const QList<QVariant>& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, QString("/DDE/") + topic, DDE, method);
  call.setArguments(arguments);
  return QDBusConnection::sessionBus().call(call, QDBus::Block, 60000);
}

// Pokes the text into the item and answers what the item then holds (or the error's name).
std::string Poke_Then_Request(const char* topic, const char* item, const QString& text) {
  const QDBusMessage poke = Send(topic, "Poke", {item, text});
  if (poke.type() != QDBusMessage::ReplyMessage) return "poke error " + poke.errorName().toStdString();
  const QDBusMessage reply = Send(topic, "Request", {item});
  if (reply.type() != QDBusMessage::ReplyMessage) return "request error " + reply.errorName().toStdString();
  return reply.arguments().value(0).toString().toStdString();
}

std::string Request(const char* topic, const char* item) {
  const QDBusMessage reply = Send(topic, "Request", {item});
  if (reply.type() != QDBusMessage::ReplyMessage) return "request error " + reply.errorName().toStdString();
  return reply.arguments().value(0).toString().toStdString();
}

bool Ends_With(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class DDE_Topics : public ::testing::Test {
 protected:
  explicit DDE_Topics(const std::vector<std::string>& options = {}) : server(options) {
    App();
    EXPECT_TRUE(server.Wait_For("serving")) << server.out;
  }
  Tserver server;
};

class DDE_Topics_Starting_Up : public DDE_Topics {
 protected:
  DDE_Topics_Starting_Up() : DDE_Topics({"--starting-up"}) {}
};

class DDE_Topics_Of_Another_User : public DDE_Topics {
 protected:
  DDE_Topics_Of_Another_User() : DDE_Topics({"--owner-uid", "4242"}) {}
};

TEST_F(DDE_Topics, PassagesFromTheInstalledBible) {
  // The item's first text, before any poke.
  EXPECT_EQ(Request("GetBCV", "RefData"), "Mary had a little lamb");

  // The reference line (the whole chapter named as such), the six verses one after another, the
  // work's closing notice.
  EXPECT_EQ(Poke_Then_Request("GetBCV", "RefData", "Ps 23:1-6"),
            "Psalms 23" + CRLF +
                "1 A Psalm of David. The LORD is my shepherd; I shall not want. " + CRLF +
                "2 He maketh me to lie down in green pastures: he leadeth me beside the still waters. " + CRLF +
                "3 He restoreth my soul: he leadeth me in the paths of righteousness for his name\u2019s sake. " +
                CRLF +
                "4 Yea, though I walk through the valley of the shadow of death, I will fear no evil: for thou art "
                "with me; thy rod and thy staff they comfort me. " + CRLF +
                "5 Thou preparest a table before me in the presence of mine enemies: thou anointest my head with "
                "oil; my cup runneth over. " + CRLF +
                "6 Surely goodness and mercy shall follow me all the days of my life: and I will dwell in the house "
                "of the LORD for ever. " + CRLF + "PUBLIC DOMAIN");

  // Genesis has 1533 verses: the 705th is Genesis 26:12, after which the text stops with the note.
  const std::string long_range = Poke_Then_Request("GetBCV", "RefData", "Gen 1:1-Exo 40:38");
  EXPECT_EQ(long_range.substr(0, long_range.find(CRLF)), "Genesis 1:1 - Exodus 40:38");
  EXPECT_TRUE(Ends_With(long_range, "the LORD blessed him. " + CRLF + "PUBLIC DOMAIN" + CRLF + TRUNCATED + CRLF))
      << long_range.substr(long_range.size() - std::min<size_t>(400, long_range.size()));
  EXPECT_NE(long_range.find(CRLF + "Genesis 26:1 "), std::string::npos);
  EXPECT_NE(long_range.find("12 Then Isaac sowed in that land"), std::string::npos);
  EXPECT_EQ(long_range.find("13 And the man waxed great"), std::string::npos);

  // Texts that are no verse range.
  for (const char* text : {"Hezekiah 3:1", "", "Gen 1:1-\u00e9"})
    EXPECT_EQ(Poke_Then_Request("GetBCV", "RefData", text), std::string(text) + " is not a valid verse or verse range!")
        << text;
}

// The other two topics: a reference opened through the program's open route (here with no window
// to open it in: an application error in the message log for a text that is no verse range), and
// macros run with their output in the item.
TEST_F(DDE_Topics, AReferenceToShowAndMacrosToRun) {
  EXPECT_EQ(Request("SetBCV", "BCVData"), "");
  EXPECT_EQ(Request("Macros", "Macro"), "");
  EXPECT_EQ(Poke_Then_Request("SetBCV", "BCVData", "Nowhere 9"), "Nowhere 9");
  struct Tcase {
    const char* macro;
    std::string output;
  } cases[] = {
      {"VERSION", PROBE_VERSION_TEXT},
      {"USERNAME = \"Poked\"", ""},
      {"USERNAME", "POKED"},
      {"Frobnicate", "Error: Illegal command: FROBNICATE"},
      {"INCLUDE /etc/passwd", "Error: Illegal command: INCLUDE"},
  };
  for (const Tcase& c : cases) EXPECT_EQ(Poke_Then_Request("Macros", "Macro", c.macro), c.output) << c.macro;
  EXPECT_EQ(server.Close(), 0);
  EXPECT_EQ(server.Lines("log "),
            std::vector<std::string>{"Application error: Nowhere 9 is not a valid verse or verse range!"});
}

// Before the main form is complete a macro poke is refused and runs nothing; the other topics
// answer.
TEST_F(DDE_Topics_Starting_Up, AMacroPokeIsRefusedAndRunsNothing) {
  EXPECT_EQ(Poke_Then_Request("Macros", "Macro", "USERNAME = \"Poked\""), "?Application statup not yet complete");
  QDBusMessage name = QDBusMessage::createMethodCall(SERVICE, "/Automation", "com.larkmoor.Kavrel.Automation", "Macro");
  name.setArguments({"USERNAME"});
  const QDBusMessage reply = QDBusConnection::sessionBus().call(name, QDBus::Block, 60000);
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_NE(reply.arguments().value(0).toString().toStdString(), "POKED");
  EXPECT_EQ(Poke_Then_Request("GetBCV", "RefData", "Hezekiah 3:1"), "Hezekiah 3:1 is not a valid verse or verse range!");
}

// Macros are taken only from programs of the user the program runs for; a caller of another user
// still reads passages.
TEST_F(DDE_Topics_Of_Another_User, AMacroPokeFromAnotherUserIsRefused) {
  EXPECT_EQ(Poke_Then_Request("Macros", "Macro", "USERNAME = \"Poked\""),
            "?Macros are run only for programs of the user's own session");
  EXPECT_EQ(Poke_Then_Request("Macros", "Macro", "USERNAME"),
            "?Macros are run only for programs of the user's own session");
  EXPECT_EQ(Poke_Then_Request("GetBCV", "RefData", "Hezekiah 3:1"), "Hezekiah 3:1 is not a valid verse or verse range!");
}

// A poke of more than 64 KiB is refused in every topic; one of exactly 64 KiB is handled.
TEST_F(DDE_Topics, OverLongPokesAndWrongCallsAreRefused) {
  const QString longest(65536, QChar('a'));
  const QString too_long(65537, QChar('a'));
  // A character of two bytes on the bus makes a text of 32,769 characters too long.
  const QString wide(32769, QChar(0x00e9));
  struct Tcase {
    const char* topic;
    const char* item;
    QString text;
    std::string answer;
  } cases[] = {
      {"GetBCV", "RefData", too_long, "?The poked text is longer than 65536 bytes"},
      {"GetBCV", "RefData", wide, "?The poked text is longer than 65536 bytes"},
      {"SetBCV", "BCVData", too_long, "?The poked text is longer than 65536 bytes"},
      {"Macros", "Macro", too_long, "?The poked text is longer than 65536 bytes"},
      {"GetBCV", "RefData", longest, longest.toStdString() + " is not a valid verse or verse range!"},
  };
  for (const Tcase& c : cases)
    EXPECT_EQ(Poke_Then_Request(c.topic, c.item, c.text), c.answer) << c.topic << " " << c.text.size();

  // Each topic has its own item only; wrong methods and arguments are bus errors.
  EXPECT_EQ(Poke_Then_Request("SetBCV", "RefData", "Gen 1:1"), "poke error org.freedesktop.DBus.Error.InvalidArgs");
  EXPECT_EQ(Request("Macros", "BCVData"), "request error org.freedesktop.DBus.Error.InvalidArgs");
  EXPECT_EQ(Send("GetBCV", "Poke", {"RefData"}).errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
  EXPECT_EQ(Send("GetBCV", "Execute", {"RefData"}).errorName(), "org.freedesktop.DBus.Error.UnknownMethod");
  const QDBusMessage description = QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall(SERVICE, "/DDE/Macros", "org.freedesktop.DBus.Introspectable", "Introspect"));
  const std::string xml = description.arguments().value(0).toString().toStdString();
  EXPECT_NE(xml.find("<interface name=\"com.larkmoor.Kavrel.DDE\">"), std::string::npos) << xml;
  EXPECT_EQ(server.Close(), 0);
}

// A poke whose handler raises fails that call alone: here the topics are served by the test's own
// process, where no engine is loaded, so opening a reference raises. The call comes from a second
// connection of the same process and is waited for with the events handled.
TEST(DDE_Topics_In_Process, APokeWhoseHandlerRaisesFailsTheCallAlone) {
  App();
  app_shell::TDDE_Server server([] { return true; }, ::getuid());
  ASSERT_TRUE(server.Register());
  QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "dde_client");
  ASSERT_TRUE(client.isConnected());
  const auto call = [&](const char* topic, const char* method, const QList<QVariant>& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                          QString("/DDE/") + topic, DDE, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = client.asyncCall(message, 20000);
    QElapsedTimer clock;
    clock.start();
    while (!pending.isFinished() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return pending.reply();
  };
  const QDBusMessage failed = call("SetBCV", "Poke", {"BCVData", "Gen 1:1"});
  EXPECT_EQ(failed.errorName(), "com.larkmoor.Kavrel.Error.Failed");
  // The server goes on answering.
  const QDBusMessage text = call("SetBCV", "Request", {"BCVData"});
  ASSERT_EQ(text.type(), QDBusMessage::ReplyMessage) << text.errorMessage().toStdString();
  EXPECT_EQ(text.arguments().value(0).toString().toStdString(), "Gen 1:1");
  EXPECT_TRUE(server.Idle());
  server.Unregister();
  QDBusConnection::disconnectFromBus("dde_client");
}

}  // namespace
