/*
 * Tests what a program learns about itself and its machine (name, clock, uptime, memory), how it
 * starts other programs, and what a message box does when there is no window. The box's answer
 * comes from an installed handler, else from the answer the program has set, else from
 * VELDARO_MSGBOX_ANSWER, else from the default button. Handler, set answer and variable all belong
 * to the whole process, so the test that changes them also puts them back.
 */
#include <gtest/gtest.h>

#include "platform/msgbox.h"
#include "platform/process.h"

#include <fstream>

using namespace platform;

TEST(Process, Facts) {
  // The executable's own file name is expected here, so renaming the test program means changing
  // these texts.
  EXPECT_EQ(program_name(), "platform_tests");
  EXPECT_EQ(program_path(), program_dir() + "/platform_tests");
  EXPECT_EQ(process_id(), static_cast<uint32_t>(getpid()));
  LocalTime t = local_time();
  EXPECT_GE(t.year, 2020);
  EXPECT_GT(utc_seconds(), 1600000000);
  uint64_t a = tick_count_ms();
  sleep_ms(5);
  // One millisecond of slack: with a start at 1000, any reading from 1004 on passes.
  EXPECT_GE(tick_count_ms(), a + 4);
}

TEST(Process, LogTimeTexts) {
  // The fields run year, month counted from 1, then the day of the month in fourth place (3), hour
  // 0, minute 7, second 5.
  LocalTime t{2026, 12, 0, 3, 0, 7, 5, 0};
  EXPECT_EQ(date_text_dd_mon_yyyy(t), "03-Dec-2026");
  // Hour 0 is written as 12 AM, and the hour has no leading zero; below, 13 becomes 1 PM while 12
  // stays 12 PM.
  EXPECT_EQ(time_text_h_mm_ampm(t), "12:07 AM");
  EXPECT_EQ(time_text_hh_mm_ss(t), "00:07:05");
  EXPECT_EQ(timestamp_text(t), "2026-12-03 00:07:05");
  t.hour = 13;
  EXPECT_EQ(time_text_h_mm_ampm(t), "1:07 PM");
  t.hour = 12;
  EXPECT_EQ(time_text_h_mm_ampm(t), "12:07 PM");
}

TEST(MessageBox, HeadlessAnswers) {
  // The answer the test program was started with comes back afterwards, for the tests after this one.
  struct Tkept {
    const char* value = ::getenv("VELDARO_MSGBOX_ANSWER");
    // The text is copied because the pointer from getenv may not outlive a later setenv.
    // Afterwards the pointer only tells an unset variable from an empty one.
    std::string text = value ? value : "";
    ~Tkept() { value ? ::setenv("VELDARO_MSGBOX_ANSWER", text.c_str(), 1) : ::unsetenv("VELDARO_MSGBOX_ANSWER"); }
  } kept;
  ::unsetenv("VELDARO_MSGBOX_ANSWER");
  // 0 means that the program has set no answer, so the environment or the default button decides.
  set_headless_answer(0);
  struct Case {
    uint32_t flags;
    int want;
  } defaults[] = {{MB_OK, IDOK},
                  {MB_OKCANCEL, IDOK},
                  {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                  {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                  {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                  {MB_YESNO | MB_DEFBUTTON3, IDYES}};  // no third button: the first
  for (const auto& c : defaults) EXPECT_EQ(message_box("text", "ASSERT", c.flags), c.want) << c.flags;

  ::setenv("VELDARO_MSGBOX_ANSWER", "cancel", 1);
  // OK is this box's default, so getting IDCANCEL proves that the variable was read.
  EXPECT_EQ(message_box("t", "ERROR", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(message_box("t", "ERROR", MB_YESNO), IDYES);  // not offered: the default button
  set_headless_answer(IDNO);  // the program's own setting wins over the environment
  EXPECT_EQ(message_box("t", "ERROR", MB_YESNO), IDNO);
  set_headless_answer(0);
  ::unsetenv("VELDARO_MSGBOX_ANSWER");

  MessageBoxHandler handler = [](const char*, const char* caption, uint32_t) -> int {
    return caption[0] == 'P' ? IDRETRY : IDABORT;
  };
  // The setter returns the handler it replaces; nullptr shows that none was installed before.
  EXPECT_EQ(set_message_box_handler(handler), nullptr);
  // The handler's result is passed on unchecked: IDRETRY comes back although an MB_OK box has no
  // such button.
  EXPECT_EQ(message_box("t", "PAUSE", MB_OK), IDRETRY);
  EXPECT_EQ(set_message_box_handler(nullptr), handler);
  EXPECT_EQ(message_box("t", "PAUSE", MB_OK), IDOK);
}

// Without a window the box writes its stored texts to the terminal, in UTF-8.
TEST(Process, AHeadlessBoxWritesItsTextsInUtf8) {
  // The stored bytes are Windows-1252, so 0x93 and 0x94 are curly quotes. The literal is split
  // after \x93 because the E of Ephrath would otherwise be read as another hex digit.
  const struct {
    const char* stored;
    const char* terminal;
  } cases[] = {{"\xB6 12", "\u00B6 12"}, {"\x93" "Ephrath\x94", "\u201CEphrath\u201D"}, {"Caf\xE9", "Caf\u00E9"}};
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    message_box(c.stored, c.stored, MB_OK);
    // Caption and text are the same string, so one line shows that both are converted.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[" + std::string(c.terminal) + "] " + c.terminal + "\n");
  }
}

TEST(Process, CommandLineSystemAndPrograms) {
  auto words = command_line_words();
  ASSERT_FALSE(words.empty());
  // The first word may carry a folder before the name, so it is searched and not compared whole.
  EXPECT_NE(words[0].find("platform_tests"), std::string::npos);
  EXPECT_EQ(os_name(), "Linux");
  EXPECT_NE(os_version().find('.'), std::string::npos);
  // 99 is no expected result, so the 0 below shows that success also writes the error.
  uint32_t err = 99;
  EXPECT_TRUE(start_program({"true"}, &err));
  EXPECT_EQ(err, 0u);
  EXPECT_FALSE(start_program({"no-such-program-anywhere"}, &err));
  // 2 is the code for a file not found; an empty word list gives the same.
  EXPECT_EQ(err, 2u);
  EXPECT_FALSE(start_program({}, &err));
  EXPECT_EQ(err, 2u);
}

TEST(Process, MeminfoFields) {
  // The text gives kB and the results are bytes: 10 kB becomes 10240. For a refused text only the
  // return value is checked.
  struct Case {
    const char* text;
    bool ok;
    uint64_t total, available;
  } cases[] = {
      {"MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    4000000 kB\n", true, 16000000ull * 1024,
       4000000ull * 1024},
      // A field whose name ends another's is not taken for it.
      {"XMemTotal: 5 kB\nMemTotal: 10 kB\nMemAvailable: 7 kB\n", true, 10240, 7168},
      {"MemTotal:\t10 kB\nMemAvailable:\t 7 kB\n", true, 10240, 7168},  // tabs, as /proc/self/status has
      {"MemTotal: 10 kB\n", false, 0, 0},                              // no MemAvailable (old kernels)
      {"MemTotal: 10 kB\nMemAvailable: 11 kB\n", false, 0, 0},         // more available than there is
      {"MemTotal: abc kB\nMemAvailable: 1 kB\n", false, 0, 0},         // not a number
      {"MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n", false, 0, 0},  // does not fit
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    uint64_t total = 0, available = 0;
    EXPECT_EQ(parse_meminfo(c.text, total, available), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(total, c.total) << c.text;
      EXPECT_EQ(available, c.available) << c.text;
    }
  }
}

TEST(Process, MemoryAndUptime) {
  MemoryStatus status;
  ASSERT_TRUE(memory_status(status));
  EXPECT_GT(status.physical_available, 0u);
  EXPECT_LE(status.physical_available, status.physical_total);
  EXPECT_GT(status.virtual_available, 0u);
  EXPECT_LT(status.virtual_available, status.virtual_total);  // this process uses some of it
  // The machine started before this process did.
  const uint64_t uptime = system_uptime_ms();
  std::ifstream stat("/proc/uptime");
  double seconds = 0;
  stat >> seconds;
  EXPECT_GT(uptime, 0u);
  // The two readings are taken one after the other, hence the tolerance of five seconds.
  EXPECT_NEAR(double(uptime) / 1000, seconds, 5.0);
}
