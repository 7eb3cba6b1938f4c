// The scrolling list box: its line limit, the newest line kept in sight at the bottom, the log
// file, and what it does when a line cannot be added. The box runs on Qt's offscreen platform
// and leaves its picture in build/tests/display_output.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_display/scrolling_listbox.h"
#include "display_test_support.h"
#include "foundation/message_log.h"
#include "platform/test_support.h"

using namespace display;

namespace {

std::vector<std::string> Lines_Of(const TScrolling_ListBox& box) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < box.count(); ++i) lines.push_back(box.Line(i));
  return lines;
}

std::string File_Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A box whose adding fails a number of times (-1: always), and that may add a line while adding.
class Tfailing_box : public TScrolling_ListBox {
 public:
  int32_t Failures = 0;
  int32_t Attempts = 0;
  bool Nested = false;

 protected:
  void Append_Item(const std::string& text) override {
    ++Attempts;
    if (Nested) Add_Line("nested");
    if (Failures != 0) {
      if (Failures > 0) --Failures;
      throw std::bad_alloc();
    }
    TScrolling_ListBox::Append_Item(text);
  }
};

// Collects what the message log shows.
class Tmessage_window : public foundation::TMessage_Window {
 public:
  void Add_Line(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

}  // namespace

TEST(ScrollingListBox, TheLimitKeepsTheNewestLines) {
  display_test::App();
  TScrolling_ListBox box;
  EXPECT_EQ(box.Limit(), INT_MAX);
  for (const char* line : {"a", "b", "c", "d", "e"}) box.Add_Line(line);
  for (const int32_t bad : {0, -1}) {
    try {
      box.Set_Limit(bad);
      ADD_FAILURE() << "limit " << bad;
    } catch (const EScrolling_ListBox& e) {
      EXPECT_STREQ(e.what(), "Invalid line limit");
    }
  }
  EXPECT_EQ(box.count(), 5);
  box.Set_Limit(3);
  EXPECT_EQ(Lines_Of(box), (std::vector<std::string>{"c", "d", "e"}));
}

TEST(ScrollingListBox, AFullBoxDropsTheOldestLineAndShowsTheNewestAtTheBottom) {
  display_test::App();
  TScrolling_ListBox box;
  box.Set_Limit(3);
  box.Add_Line("first");
  const int32_t row = box.sizeHintForRow(0);
  ASSERT_GT(row, 0);
  // Room for two lines.
  box.resize(220, 2 * row + 2 * box.frameWidth() + 2);
  box.show();
  for (const char* line : {"second", "third", "fourth", "fifth \xE9"}) box.Add_Line(line);
  EXPECT_EQ(Lines_Of(box), (std::vector<std::string>{"third", "fourth", "fifth \xE9"}));
  EXPECT_EQ(box.item(2)->text(), QString::fromUtf8("fifth \u00E9")) << "lines are Windows-1252 text";
  const int32_t fit = box.viewport()->height() / row;
  ASSERT_EQ(fit, 2);
  EXPECT_EQ(box.Top_Index(), box.count() - fit);
  const QRect last = box.visualItemRect(box.item(box.count() - 1));
  EXPECT_TRUE(box.viewport()->rect().contains(last)) << "the newest line is in sight";
  EXPECT_GT(last.bottom() + row, box.viewport()->height()) << "at the bottom";
  QDir().mkpath(DISPLAY_OUTPUT_DIR);
  box.grab().save(QString(DISPLAY_OUTPUT_DIR) + "/scrolling_listbox.png");
}

TEST(ScrollingListBox, WithLoggingOnEveryLineReachesTheLogOnce) {
  platform::TempRoot root;
  std::filesystem::create_directories(root.native("c"));
  display_test::App();
  TScrolling_ListBox box;
  EXPECT_EQ(box.Log_File_Name(), "C:\\MESSAGES.LOG");
  box.Add_Line("before logging");
  box.Set_Logging(true);
  box.Set_Limit(2);
  for (const char* line : {"one", "two", "three"}) box.Add_Line(line);
  EXPECT_EQ(File_Text(root.native("c/MESSAGES.LOG")), "one\r\ntwo\r\nthree\r\n")
      << "made when missing; lines dropped from the box stay logged";

  // A link at the log's name is not written through; the box goes on.
  const std::string target = root.native("elsewhere.log");
  std::ofstream(target) << "kept\n";
  std::filesystem::remove(root.native("c/MESSAGES.LOG"));
  std::filesystem::create_symlink(target, root.native("c/MESSAGES.LOG"));
  box.Add_Line("four");
  EXPECT_EQ(File_Text(target), "kept\n");
  EXPECT_EQ(box.Line(box.count() - 1), "four");
}

TEST(ScrollingListBox, AddingThatFailsDropsOldLinesAndGivesUpAfterABoundedNumberOfTries) {
  display_test::App();
  Tmessage_window messages;
  foundation::Set_Message_Window(&messages);
  {
    Tfailing_box box;
    for (const char* line : {"a", "b", "c"}) box.Add_Line(line);
    box.Failures = 2;
    box.Add_Line("d");
    EXPECT_EQ(Lines_Of(box), (std::vector<std::string>{"c", "d"})) << "two failures drop the two oldest lines";
    EXPECT_TRUE(messages.lines.empty());
  }
  {
    Tfailing_box box;
    for (const char* line : {"a", "b"}) box.Add_Line(line);
    box.Failures = -1;
    box.Attempts = 0;
    box.Add_Line("never");
    EXPECT_EQ(box.Attempts, TScrolling_ListBox::ADD_ATTEMPTS);
    EXPECT_EQ(box.count(), 0);
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_NE(messages.lines[0].find("could not be added"), std::string::npos) << messages.lines[0];
  }
  {
    Tfailing_box box;
    box.Nested = true;
    box.Add_Line("outer");
    EXPECT_EQ(Lines_Of(box), (std::vector<std::string>{"outer"})) << "a line added while adding is ignored";
    box.Nested = false;
    box.Add_Line("after");
    EXPECT_EQ(box.count(), 2) << "the flag is cleared again";
  }
  foundation::Forget_Message_Window();
}
