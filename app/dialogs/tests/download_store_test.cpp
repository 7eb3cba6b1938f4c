// The download store's lookup (global command 270) over a fetcher of the test's own: the exchange's
// "key=value" lines, fetched once per run; the store's address handed to the program starter; the
// messages when the exchange cannot be reached or names no store. The HTTP fetch itself (through the
// network module of the build) against a local "python3 -m http.server" and a server of the test's
// own that answers garbage.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <vector>

#include "app_core/message_boxes.h"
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

}  // namespace
