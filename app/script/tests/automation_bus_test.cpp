// The automation object on a session bus of the test's own (the test runs under dbus-run-session):
// script_probe --serve registers it over the shipped works (the copy in the shipped installation,
// build/shipped, whose settings name them), and the test calls it with QtDBus
// as another program would; what the probe printed (the message log's lines, the main window's
// part) is read back once its input has closed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "probe_server.h"

namespace {

using probe_server::App;
using probe_server::Tserver;

const char* const SERVICE = "com.larkmoor.Kavrel";
const char* const PATH = "/Automation";
const char* const INTERFACE = "com.larkmoor.Kavrel.Automation";

QDBusMessage Call(const char* method, const QList<QVariant>& arguments = {}, const char* interface = INTERFACE) {
  QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, interface, method);
  call.setArguments(arguments);
  return QDBusConnection::sessionBus().call(call, QDBus::Block, 60000);
}

std::string Text_Answer(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage) return "error " + reply.errorName().toStdString();
  if (reply.arguments().size() != 1 || reply.signature() != "s") return "not one string: " + reply.signature().toStdString();
  return reply.arguments()[0].toString().toStdString();
}

class Automation_Bus : public ::testing::Test {
 protected:
  explicit Automation_Bus(const std::vector<std::string>& start_up = {}) : server(start_up) {
    App();
    EXPECT_TRUE(server.Wait_For("serving")) << server.out;
  }
  Tserver server;
};

// Calls Validate_Verse_Range while a macro runs: not answered while it runs; once the probe's
// input closes the macro is asked to stop, and then the call is answered.
void Validate_While_A_Macro_Runs(Tserver& server) {
  QDBusMessage validate = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, "Validate_Verse_Range");
  validate.setArguments({"Gen 1:1-3"});
  QDBusPendingCall waiting = QDBusConnection::sessionBus().asyncCall(validate, 60000);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_FALSE(waiting.isFinished());
  EXPECT_EQ(server.Close(), 0);
  waiting.waitForFinished();
  ASSERT_FALSE(waiting.isError()) << waiting.error().message().toStdString();
  EXPECT_EQ(waiting.reply().arguments().value(0).toInt(), 3);
}

// A start-up macro that runs until it is asked to stop: it includes a file that loops.
std::vector<std::string> Endless_Start_Up() {
  const std::string folder = testing::TempDir() + "endless_" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/loop.mac") << "TOP: GOTO TOP\n";
  std::ofstream(folder + "/start.BSM") << "INCLUDE " << folder << "/loop.mac\n";
  return {"@" + folder + "/start"};
}

class Automation_Bus_At_Start_Up : public Automation_Bus {
 protected:
  Automation_Bus_At_Start_Up() : Automation_Bus(Endless_Start_Up()) {}
};

TEST_F(Automation_Bus, TheMethodsAnswerOverTheInstalledWorksAndLogTheirLines) {
  struct Tcase {
    const char* method;
    QList<QVariant> arguments;
    std::string answer;
  } cases[] = {
      {"Get_Bible_Text", {"no verse"}, "no verse is not a valid reference"},
      {"Macro", {"VERSION"}, PROBE_VERSION_TEXT},
      {"Macro", {"Frobnicate"}, "Error: Illegal command: FROBNICATE"},
      {"Macro", {"INCLUDE /etc/passwd"}, "Error: Illegal command: INCLUDE"},
      {"Macro", {"$A = 1"}, ""},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.arguments[0].toString().toStdString());
    EXPECT_EQ(Text_Answer(Call(c.method, c.arguments)), c.answer);
  }
  // A range of three verses, and a text that is no verse range; the answer is a 32-bit integer.
  for (const auto& [range, verses] : std::vector<std::pair<QString, int>>{{"Gen 1:1-3", 3}, {"no verse", 0}}) {
    const QDBusMessage reply = Call("Validate_Verse_Range", {range});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.signature(), "i");
    EXPECT_EQ(reply.arguments().value(0).toInt(), verses) << range.toStdString();
  }
  const std::string john = Text_Answer(Call("Get_Bible_Text", {"John 3:16"}));
  // The heading, the verse of the installed KJV with its paragraph mark, the work's notice.
  EXPECT_EQ(john,
            "John 3:16\r\n16 \u00b6 For God so loved the world, that he gave his only begotten Son, that whosoever "
            "believeth in him should not perish, but have everlasting life. \r\nPUBLIC DOMAIN");
  // Nave's Topical Bible answers for the topic, with its notice at the end.
  const std::string faith = Text_Answer(Call("Get_Topic", {"Faith"}));
  EXPECT_EQ(faith.rfind("Faith\r\n-> General scriptures concerning 2Sa 22:31; Ps 2:12;", 0), 0u) << faith;
  EXPECT_EQ(faith.substr(faith.size() - std::min<size_t>(faith.size(), 15)), "\r\nPublic Domain");
  EXPECT_EQ(Text_Answer(Call("Get_Topic", {"Nowhere"})), "Nowhere was not found!");
  EXPECT_EQ(Call("Bring_To_Front").type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(Call("Set_Bible_Text_To_View", {"Nowhere 9"}).type(), QDBusMessage::ReplyMessage);
  // The close-all command reaches the command road, where no window answers it yet.
  EXPECT_EQ(Call("CloseAllWindows").type(), QDBusMessage::ReplyMessage);

  EXPECT_EQ(server.Close(), 0);
  EXPECT_EQ(server.Lines("log "),
            (std::vector<std::string>{
                "OLE Get_Bible_Text", "    Ref = \"no verse\"", "OLE Macro: VERSION", "OLE Macro: Frobnicate",
                "OLE Macro: INCLUDE /etc/passwd", "OLE Macro: $A = 1", "OLE Validate_Verse_Range",
                "    Verse_Range = \"Gen 1:1-3\"", "OLE Validate_Verse_Range", "    Verse_Range = \"no verse\"",
                "OLE Get_Bible_Text", "    Ref = \"John 3:16\"", "OLE Get_Topic", "    Topic = \"Faith\"", "OLE Get_Topic", "    Topic = \"Nowhere\"",
                "OLE Bring_To_Front", "OLE Set_Bible_Text_To_View", "    Ref = \"Nowhere 9\"",
                "    Application error: Nowhere 9 is not a valid verse or verse range!", "OLE CloseAllWindows",
                "    Unimplemented Specials Script: Script_172 (Script_User + 16)"}));
  EXPECT_EQ(server.Lines("front "), (std::vector<std::string>{"forced", "set"}));
}

TEST_F(Automation_Bus, TheInterfaceIsDescribedAndWrongCallsAreRefused) {
  const QDBusMessage description = Call("Introspect", {}, "org.freedesktop.DBus.Introspectable");
  ASSERT_EQ(description.type(), QDBusMessage::ReplyMessage);
  const std::string xml = description.arguments().value(0).toString().toStdString();
  EXPECT_NE(xml.find("<interface name=\"com.larkmoor.Kavrel.Automation\">"), std::string::npos) << xml;
  for (const char* method : {"Get_Topic", "Get_Bible_Text", "Set_Bible_Text_To_View", "Set_Topic_To_View",
                             "CloseAllWindows", "Validate_Verse_Range", "Display_Book_Text", "Bring_To_Front", "Macro"})
    EXPECT_NE(xml.find("<method name=\"" + std::string(method) + "\""), std::string::npos) << method;
  EXPECT_EQ(Call("Format_Disk").errorName(), "org.freedesktop.DBus.Error.UnknownMethod");
  EXPECT_EQ(Call("Validate_Verse_Range", {42}).errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
  EXPECT_EQ(Call("Display_Book_Text", {"only one"}).errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
  // The name is held: a second program finds it taken and runs without automation.
  Tserver second;
  EXPECT_FALSE(second.Wait_For("serving"));
  EXPECT_EQ(second.Close(), 1);
  EXPECT_EQ(second.Lines("no_bus").size(), 1u) << second.out;
  EXPECT_EQ(server.Close(), 0);
  // Refused calls write no lines.
  EXPECT_EQ(server.Lines("log ").size(), 0u) << server.out;
}

// A call that arrives while another program's macro runs waits until it has ended.
TEST_F(Automation_Bus, ACallWaitsWhileAnotherCallsMacroRuns) {
  // Another program's endless macro runs until its limit of statements stops it; a call made
  // meanwhile is answered only after that, and the macro's caller gets the limit as an error.
  QDBusMessage endless = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, "Macro");
  endless.setArguments({"TOP: GOTO TOP"});
  QDBusPendingCall running = QDBusConnection::sessionBus().asyncCall(endless, 60000);
  QDBusMessage validate = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, "Validate_Verse_Range");
  validate.setArguments({"Gen 1:1-3"});
  QDBusPendingCall waiting = QDBusConnection::sessionBus().asyncCall(validate, 60000);
  waiting.waitForFinished();
  EXPECT_TRUE(running.isFinished());
  ASSERT_FALSE(waiting.isError()) << waiting.error().message().toStdString();
  EXPECT_EQ(waiting.reply().arguments().value(0).toInt(), 3);
  running.waitForFinished();
  ASSERT_TRUE(running.isError());
  EXPECT_NE(running.error().message().toStdString().find("Macro stopped after 100000 statements"), std::string::npos)
      << running.error().message().toStdString();
  EXPECT_EQ(server.Close(), 0);
  EXPECT_EQ(server.Lines("log "),
            (std::vector<std::string>{"OLE Macro: TOP: GOTO TOP", "    Error: Macro stopped after 100000 statements",
                                      "OLE Validate_Verse_Range", "    Verse_Range = \"Gen 1:1-3\""}));
}

// A call that arrives while the program's own start-up macro runs (the macro handles the
// program's messages, the bus among them) waits until it has ended.
TEST_F(Automation_Bus_At_Start_Up, ACallWaitsWhileTheStartUpMacroRuns) {
  Validate_While_A_Macro_Runs(server);
  const std::string aborted = "qa Macro aborted by user request\n";
  const size_t stop = server.out.find(aborted);
  ASSERT_NE(stop, std::string::npos) << server.out;
  EXPECT_NE(server.out.find("log OLE Validate_Verse_Range\n", stop), std::string::npos) << server.out;
}

}  // namespace
