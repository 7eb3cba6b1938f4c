// The download store's lookup (global command 270) over a fetcher of the test's own: the exchange's
// "key=value" lines, fetched once per run; the store's address handed to the program starter; the
// messages when the exchange cannot be reached or names no store. The HTTP fetch itself (through the
// network module of the build) against a local "python3 -m http.server" and a server of the test's
// own that answers garbage, and one that sends a byte a second: the lookup ends at the time limit
// of its setting with a clear message, and the Cancel of its window ends it at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/program_launch.h"
#include "app_dialogs/download_store.h"
#include "app_script/global_commands.h"
#include "offscreen_application.h"

namespace {

struct Recording_Box final : app_core::TMessage_Box_Face {
  std::vector<std::string> shown;
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t,
                           bool&, int32_t) override {
    shown.push_back(text);
    return app_core::RESULT_OK;
  }
};

struct Recording_Starter final : app_core::TProgram_Starter {
  std::vector<std::string> opened;
  void Open(const std::string& file, const std::string& parameters, const std::string&) override {
    opened.push_back(file + (parameters.empty() ? "" : " " + parameters));
  }
};

class Download_Store : public testing::Test {
 protected:
  void SetUp() override {
    previous_box = app_core::Set_Message_Box_Face(&box);
    previous_starter = app_core::Set_Program_Starter(&starter);
    app_dialogs::Reset_Download_List();
    app_dialogs::Start_Download_Store();
  }
  void TearDown() override {
    app_dialogs::Finish_Download_Store();
    app_dialogs::Set_Download_Fetcher(nullptr);
    app_dialogs::Reset_Download_List();
    app_core::Set_Program_Starter(previous_starter);
    app_core::Set_Message_Box_Face(previous_box);
  }
  // Fetches `body`, counting the fetches and keeping the address asked for.
  void serve(const std::string& body) {
    app_dialogs::Set_Download_Fetcher([this, body](const std::string& address) {
      ++fetches;
      asked = address;
      return body;
    });
  }
  static void run() {
    app_script::TScript_Cell cell = 0;
    app_script::Execute_Global_Script(270, nullptr, cell);
  }

  Recording_Box box;
  Recording_Starter starter;
  app_core::TMessage_Box_Face* previous_box = nullptr;
  app_core::TProgram_Starter* previous_starter = nullptr;
  int fetches = 0;
  std::string asked;
};

TEST_F(Download_Store, TheStoreNamedByTheExchangeIsOpenedAndTheDocumentFetchedOnce) {
  serve("Version=4\r\nzelvodownloadstore=\"https://store.example/?a=1&b=2\"\r\nZelvoDownloadStore=second\r\n\r\nLast=x");
  run();
  run();
  EXPECT_EQ(fetches, 1);
  // Without a setting (no settings at all here) the maker's exchange is asked.
  EXPECT_EQ(asked, "http://exchange.larkmoor.com/documents/zelvoupload.txt");
  // Any letter case of the key; the quotes dropped; everything after the first "=" kept; the
  // first line of the key wins.
  EXPECT_EQ(starter.opened, (std::vector<std::string>{"https://store.example/?a=1&b=2", "https://store.example/?a=1&b=2"}));
  EXPECT_TRUE(box.shown.empty());
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {{"VERSION", "4"}, {"Last", "x"}, {"Missing", ""}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(app_dialogs::Find_Download_Value(c.key), c.value) << c.key;
}

TEST_F(Download_Store, NoAnswerSaysCannotConnectThenEveryLaterTryFindsNoStore) {
  // The exchange answers nothing.
  serve("");
  run();
  fetches = 0;
  serve("ZelvoDownloadStore=https://store.example/");
  run();
  EXPECT_EQ(fetches, 0);  // the empty list stands for the rest of the run
  EXPECT_EQ(box.shown, (std::vector<std::string>{"Cannot connect to Zelvo",
                                                 "Cannot retrieve configuration data from Larkmoor Authoring System Exchange"}));
  EXPECT_TRUE(starter.opened.empty());
  // A document without the store, with an empty value, or naming a store that is no web address
  // (a program, a file of this machine, another scheme): nothing is handed to the opener.
  for (const char* body : {"Other=1\r\n", "ZelvoDownloadStore=\r\n", "ZelvoDownloadStore=\"\"",
                           "ZelvoDownloadStore=/usr/bin/xterm", "ZelvoDownloadStore=file:///etc/passwd",
                           "ZelvoDownloadStore=C:\\tools\\setup.exe", "ZelvoDownloadStore=javascript:alert(1)",
                           "ZelvoDownloadStore=https:"}) {
    SCOPED_TRACE(body);
    app_dialogs::Reset_Download_List();
    box.shown.clear();
    serve(body);
    run();
    EXPECT_EQ(box.shown, std::vector<std::string>{"Cannot retrieve configuration data from Larkmoor Authoring System Exchange"});
    EXPECT_TRUE(starter.opened.empty());
  }
}

// A free port of this machine: one the system hands out, then let go.
quint16 free_port() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// Waits until something listens on the port (at most the seconds given).
bool listening(quint16 port, int seconds) {
  const QDeadlineTimer deadline(seconds * 1000);
  while (!deadline.hasExpired()) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (socket.waitForConnected(200)) return true;
    QThread::msleep(20);
  }
  return false;
}

// "python3 -m http.server" over a folder holding the exchange's document.
class Http_Fetch : public Download_Store {
 protected:
  void SetUp() override {
    shell_test::Offscreen_Application();
    Download_Store::SetUp();
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkpath("documents");
    port = free_port();
    server.setProgram("python3");
    server.setArguments({"-m", "http.server", QString::number(port), "--bind", "127.0.0.1", "--directory", folder.path()});
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start();
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(listening(port, 30)) << "the HTTP server did not start";
  }
  void TearDown() override {
    server.terminate();
    server.waitForFinished(5000);
    Download_Store::TearDown();
  }
  void document(const QByteArray& body, const QString& name = "zelvoupload.txt") {
    QFile file(folder.path() + "/documents/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
  }
  std::string address(const char* path = app_dialogs::DOWNLOAD_DOCUMENT_PATH) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  QTemporaryDir folder;
  QProcess server;
  quint16 port = 0;
};

TEST_F(Http_Fetch, TheDocumentComesOverHttpAndOnlyFromAWebAddress) {
  document("Version=4\r\nZelvoDownloadStore=https://store.example/veldaro\r\n");
  EXPECT_EQ(app_dialogs::Http_Fetch(address()), "Version=4\r\nZelvoDownloadStore=https://store.example/veldaro\r\n");
  const std::string local = folder.path().toStdString() + "/documents/zelvoupload.txt";
  struct Case {
    std::string address;
    const char* why;
  } refused[] = {
      {address("/documents/missing.txt"), "an error status"},
      {"http://127.0.0.1:" + std::to_string(free_port()) + "/documents/zelvoupload.txt", "nobody listens"},
      {"file://" + local, "no web address"},
      {local, "a plain file name"},
      {"ftp://127.0.0.1:" + std::to_string(port) + "/documents/zelvoupload.txt", "another scheme"},
  };
  for (const Case& c : refused) EXPECT_EQ(app_dialogs::Http_Fetch(c.address), "") << c.why;
  // 64 KiB come whole; one byte more and nothing is taken.
  document(QByteArray(64 * 1024, 'x'), "largest.txt");
  document(QByteArray(64 * 1024 + 1, 'x'), "larger.txt");
  EXPECT_EQ(app_dialogs::Http_Fetch(address("/documents/largest.txt")), std::string(64 * 1024, 'x'));
  EXPECT_EQ(app_dialogs::Http_Fetch(address("/documents/larger.txt")), "");
  // The command over the fetch: the store named is handed to the opener.
  const std::string at = address();
  app_dialogs::Set_Download_Fetcher([at](const std::string&) { return app_dialogs::Http_Fetch(at); });
  run();
  EXPECT_EQ(starter.opened, std::vector<std::string>{"https://store.example/veldaro"});
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(Http_Fetch, AGarbageAnswerGivesAClearMessage) {
  // A document of noise: no store in it.
  document(QByteArray("\x89PNG\r\n\x1a\n\0\0garbage=\xff\xfe<html>", 26));
  const std::string at = address();
  app_dialogs::Set_Download_Fetcher([at](const std::string&) { return app_dialogs::Http_Fetch(at); });
  run();
  EXPECT_EQ(box.shown, std::vector<std::string>{"Cannot retrieve configuration data from Larkmoor Authoring System Exchange"});
  // A server that answers bytes that are no HTTP at all: nothing was fetched.
  QTcpServer noise;
  ASSERT_TRUE(noise.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&noise, &QTcpServer::newConnection, &noise, [&noise] {
    QTcpSocket* socket = noise.nextPendingConnection();
    socket->write("\x01\x02 not a web server\r\n\r\n");
    socket->disconnectFromHost();
  });
  const std::string garbage = "http://127.0.0.1:" + std::to_string(noise.serverPort()) + "/documents/zelvoupload.txt";
  EXPECT_EQ(app_dialogs::Http_Fetch(garbage, 10), "");
  app_dialogs::Reset_Download_List();
  box.shown.clear();
  app_dialogs::Set_Download_Fetcher([garbage](const std::string&) { return app_dialogs::Http_Fetch(garbage, 10); });
  run();
  EXPECT_EQ(box.shown, std::vector<std::string>{"Cannot connect to Zelvo"});
  EXPECT_TRUE(starter.opened.empty());
}

// The exchange's settings in a store of the test's own.
struct Setting_Store final : app_core::TOption_Store {
  std::string address;
  int32_t limit = 0;
  bool Read_Value(int32_t, int32_t, const std::string& name, int32_t& type, std::string& bytes) override {
    if (name == app_dialogs::EXCHANGE_ADDRESS_SETTING) {
      type = app_core::STORED_TEXT;
      bytes = address;
      return true;
    }
    if (name == app_dialogs::EXCHANGE_TIME_LIMIT_SETTING && limit != 0) {
      type = app_core::STORED_INTEGER;
      bytes.clear();
      for (int i = 0; i < 4; ++i) bytes += char(uint32_t(limit) >> (8 * i));
      return true;
    }
    return false;
  }
  void Write_Boolean(int32_t, int32_t, const std::string&, bool) override {}
  void Write_Integer(int32_t, int32_t, const std::string&, int32_t) override {}
  void Write_String(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Write_Binary(int32_t, int32_t, const std::string&, const std::string&) override {}
  void Delete_Value(int32_t, int32_t, const std::string&) override {}
};

// An exchange that answers the document's headers at once and then a byte of its body a second,
// never falling silent long enough for a time-out between bytes.
class Slow_Exchange : public Download_Store {
 protected:
  void SetUp() override {
    shell_test::Offscreen_Application();
    Download_Store::SetUp();
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
      QTcpSocket* socket = server.nextPendingConnection();
      ++connections;
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 20\r\n\r\n");
      auto* trickle = new QTimer(socket);
      QObject::connect(trickle, &QTimer::timeout, socket, [this, socket] {
        socket->write("x");
        ++sent;
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top->objectName() == "Download_Wait_Dialog" && top->isVisible()) {
            waiting = top;
            seen_waiting = true;
          }
        if (on_byte) on_byte();
      });
      trickle->start(1000);
    });
    store.address = "http://127.0.0.1:" + std::to_string(server.serverPort());
    app_core::Use_Option_Store(&store);
  }
  void TearDown() override {
    app_core::Use_Option_Store(nullptr);
    Download_Store::TearDown();
  }

  QTcpServer server;
  Setting_Store store;
  int connections = 0;
  int sent = 0;
  QPointer<QWidget> waiting;
  bool seen_waiting = false;
  std::function<void()> on_byte;
};

TEST_F(Slow_Exchange, TheLookupEndsAtTheTimeLimitWithAClearMessage) {
  store.limit = 3;
  EXPECT_EQ(app_dialogs::Exchange_Time_Limit(), 3);
  run();
  EXPECT_EQ(box.shown, std::vector<std::string>{"Cannot connect to Zelvo\n\nThe exchange at " + store.address +
                                                " did not answer within 3 seconds."});
  // The bytes came all the while, and the lookup ended with the limit, not with the document.
  EXPECT_GE(sent, 1);
  EXPECT_LE(sent, 4);
  EXPECT_TRUE(seen_waiting) << "no window stood over the program while the exchange was asked";
  EXPECT_FALSE(waiting) << "the waiting window stayed";
  EXPECT_EQ(app_dialogs::Last_Http_Fetch_Outcome(), app_dialogs::THttp_Outcome::Timed_Out);
  EXPECT_TRUE(starter.opened.empty());
  // The setting is held to its bounds.
  for (const auto& [stored, taken] : {std::pair{-5, 1}, std::pair{100000, app_dialogs::LONGEST_EXCHANGE_TIME_LIMIT}}) {
    store.limit = stored;
    EXPECT_EQ(app_dialogs::Exchange_Time_Limit(), taken) << stored;
  }
  store.limit = 0;
  EXPECT_EQ(app_dialogs::Exchange_Time_Limit(), app_dialogs::DEFAULT_EXCHANGE_TIME_LIMIT);
}

TEST_F(Slow_Exchange, CancelInTheWaitingWindowEndsTheLookupAtOnce) {
  store.limit = 60;
  int sent_at_click = -1;
  on_byte = [&] {
    if (sent != 2) return;
    ASSERT_TRUE(waiting) << "no window to cancel the lookup in";
    auto* cancel = waiting->findChild<QPushButton*>("Cancel_Button");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    sent_at_click = sent;
    QTest::mouseClick(cancel, Qt::LeftButton);
  };
  run();
  EXPECT_EQ(sent_at_click, 2);
  EXPECT_EQ(sent, sent_at_click) << "the lookup went on after Cancel";
  EXPECT_TRUE(box.shown.empty());
  EXPECT_TRUE(starter.opened.empty());
  EXPECT_EQ(app_dialogs::Last_Http_Fetch_Outcome(), app_dialogs::THttp_Outcome::Cancelled);
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->objectName() == "Download_Wait_Dialog" && top->isVisible()) << "the waiting window stayed";
  // A cancelled lookup is not taken for an answer: the next try asks the exchange again.
  on_byte = [&] {
    if (!waiting) return;
    QWidget* focused = waiting->focusWidget();
    QTest::keyClick(focused ? focused : waiting.data(), Qt::Key_Escape);
  };
  run();
  EXPECT_EQ(connections, 2);
  EXPECT_TRUE(box.shown.empty());
}

}  // namespace
