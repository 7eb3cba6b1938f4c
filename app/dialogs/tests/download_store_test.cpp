// The download store's lookup (global command 270) over a fetcher of the test's own: the exchange's
// "key=value" lines, fetched once per run; the store's address handed to the program starter; the
// messages when the exchange cannot be reached or names no store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_core/message_boxes.h"
#include "app_core/program_launch.h"
#include "app_dialogs/download_store.h"
#include "app_script/global_commands.h"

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
  // Without a fetcher (this build has no HTTP client) the exchange answers nothing.
  run();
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

}  // namespace
