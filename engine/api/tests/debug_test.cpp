/*
 * Checks the debug helpers' message boxes by swapping the platform's box handler for a recorder.
 * The fixture installs the recorder before a test and puts the earlier handler back afterwards.
 * Tests then read the recorded boxes, and steer the helpers through the answer that the recorder
 * returns. Since the recorder is a plain function, its record and answer live at namespace scope
 * and have to be reset in SetUp.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/debug.h"
#include "engine_api/exceptions.h"
#include "platform/msgbox.h"
#include "test_root.h"

namespace {

struct Shown {
  std::string text;
  std::string caption;
  uint32_t flags;
};
std::vector<Shown> shown;
int answer = platform::IDOK;

int record_box(const char* text, const char* caption, uint32_t flags) {
  shown.push_back({text, caption, flags});
  return answer;
}

class DebugTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    shown.clear();
    answer = platform::IDOK;
    previous_ = platform::set_message_box_handler(record_box);
    Tdll_exception::clear();
  }
  void TearDown() override {
    platform::set_message_box_handler(previous_);
    TempRootTest::TearDown();
  }
  platform::MessageBoxHandler previous_ = nullptr;
};

TEST_F(DebugTest, WhenEachCheckShowsItsBox) {
  debug_assert(true, "x > 0", "f.cpp", 1, "never");
  debug_error_if(false, "x > 0", "f.cpp", 1, "never");
  // Seven characters of text give no box here, while the eight characters passed further down do.
  debug_todo("f.cpp", 1, "1234567");
  EXPECT_TRUE(shown.empty());

  debug_assert(false, "x > 0", "f.cpp", 10, "assert text");
  debug_error("f.cpp", 11, "error text");
  debug_error_if(true, "y", "f.cpp", 12, "error-if text");
  debug_pause("f.cpp", 13, "");
  debug_todo("f.cpp", 14, "12345678");
  // A wrong count ends the test here, because the lines below index all five entries.
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].caption, "ASSERT");
  EXPECT_EQ(shown[0].text, "File: f.cpp, Line: 10\n\nExpression: (x > 0)\n\nassert text\n");
  EXPECT_EQ(shown[0].flags, platform::MB_OKCANCEL);
  EXPECT_EQ(shown[1].caption, "ERROR");
  EXPECT_EQ(shown[1].text, "File: f.cpp, Line: 11\n\nerror text\n");
  EXPECT_EQ(shown[2].caption, "ERROR_IF");
  EXPECT_EQ(shown[2].text, "File: f.cpp, Line: 12\n\nExpression: (y)\n\nerror-if text\n");
  EXPECT_EQ(shown[3].caption, "PAUSE");
  EXPECT_EQ(shown[3].text, "File: f.cpp, Line: 13\n\nPress Enter to continue.\n");
  EXPECT_EQ(shown[4].caption, "TODO");
  // OK goes on without touching the error state.
  EXPECT_EQ(Tdll_exception::error_type(), -1);
}

TEST_F(DebugTest, CancelRaisesTheEngineException) {
  answer = platform::IDCANCEL;
  // Cancel makes the helper throw, and the throw leaves its text in both the error message and the
  // log.
  EXPECT_THROW(debug_error("f.cpp", 3, "stop here"), Xlarkmoor);
  EXPECT_EQ(Tdll_exception::error_type(), 0);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nstop here");
  EXPECT_NE(read_file("c/except.log").find(": stop here"), std::string::npos);
}

TEST_F(DebugTest, BoxTextIsCutToItsBuffer) {
  // Of the 5000 characters offered 1023 remain, which together with a terminating NUL makes 1024
  // bytes.
  const std::string text = debug_box_text("f.cpp", 1, nullptr, std::string(5000, 'z').c_str());
  EXPECT_EQ(text.size(), 1023u);
}

TEST_F(DebugTest, HeadlessBoxAnswersTheDefaultButton) {
  // Takes the recorder out so that the headless answer decides; TearDown still restores the
  // handler saved in SetUp.
  platform::set_message_box_handler(nullptr);
  platform::set_headless_answer(0);
  // OK is the default button of OK/Cancel: the check goes on.
  EXPECT_NO_THROW(debug_error("f.cpp", 1, "headless"));
}

}  // namespace
