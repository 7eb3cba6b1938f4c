/*
 * Runs the trace log against real files named by the CCLOG environment variable and checks the
 * lines it leaves. The form functions are tested directly; the other tests set CCLOG, start the
 * foundation, write lines and read the file back. Ordinary lines keep going to the file known at
 * start-up, while master lines follow CCLOG as it changes, so CCLOG must be set before
 * Foundation_Start. The foundation's state outlives a test, hence the fixture's stop before and
 * restart after each one.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/trace.h"
#include "foundation/units.h"
#include "platform/process.h"
#include "platform/test_support.h"

using namespace foundation;

namespace {

std::vector<std::string> read_lines(const std::string& file) {
  // Binary mode keeps the CR and getline removes only the LF, so the CR can be checked and taken
  // off below. A file that does not exist gives no lines.
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r') << "lines end with CR LF";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Sets CCLOG for the life of the object.
class Cclog {
 public:
  explicit Cclog(const std::string& file) { ::setenv("CCLOG", file.c_str(), 1); }
  ~Cclog() { ::unsetenv("CCLOG"); }
};

// Each test starts with the units ended (so that nothing is written before it sets CCLOG) and
// leaves them started again without CCLOG.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("CCLOG");
    Foundation_Stop();
  }
  void TearDown() override {
    ::unsetenv("CCLOG");
    // CCLOG is gone by now, so the units end and start without writing. StartAndEndOrder has
    // already stopped them, so a second Foundation_Stop in a row has to be accepted.
    Foundation_Stop();
    Foundation_Start();
    Set_Application_Name("");
    Set_Application_Version("");
  }
  platform::TempRoot root;
};

bool digits(std::string_view s) {
  // Empty text is refused here, because all_of alone would be true for it.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "05-Dec-2026"
bool is_date_text(std::string_view s) {
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (s.size() != 11 || s[2] != '-' || s[6] != '-') return false;
  size_t m = months.find(s.substr(3, 3));
  // A hit counts only at a multiple of 3: "Feb" is found at 3, but "anF" at 1 is no month. With a
  // 64-bit size_t npos is itself a multiple of 3, so it needs its own check.
  return digits(s.substr(0, 2)) && m != std::string::npos && m % 3 == 0 && digits(s.substr(7));
}

// "1:30 PM"
bool is_time_text(std::string_view s) {
  size_t colon = s.find(':');
  // The colon, two minute digits, a blank and AM or PM make six characters: "1:30 PM" has its
  // colon at 1 and is 7 long.
  if (colon == std::string_view::npos || colon < 1 || colon > 2 || s.size() != colon + 6) return false;
  std::string_view hour = s.substr(0, colon);
  // The digits check comes first so that stoi gets a plain number and cannot throw.
  if (!digits(hour) || hour[0] == '0' || std::stoi(std::string(hour)) > 12) return false;
  std::string_view minute = s.substr(colon + 1, 2);
  return digits(minute) && minute[0] <= '5' && s[colon + 3] == ' ' &&
         (s.substr(colon + 4) == "AM" || s.substr(colon + 4) == "PM");
}

// " 4.60030000000000E+0004"
bool is_master_number(std::string_view s) {
  // Sign, digit, point, 14 decimals, E, exponent sign and 4 digits make 23; a positive number has
  // a blank for its sign.
  return s.size() == 23 && (s[0] == ' ' || s[0] == '-') && digits(s.substr(1, 1)) &&
         s[2] == '.' && digits(s.substr(3, 14)) && s[17] == 'E' &&
         (s[18] == '+' || s[18] == '-') && digits(s.substr(19, 4));
}

// Splits 'prefix on DATE at TIME: text' and checks each part.
struct Line {
  std::string prefix, date, time, text;
};
bool split_line(const std::string& line, Line& out) {
  size_t on = line.find(" on ");
  if (on == std::string::npos) return false;
  size_t at = line.find(" at ", on + 4);
  if (at == std::string::npos) return false;
  // The blank after the colon is part of the search, so the colon in "1:30 PM" is passed over and
  // the first ": " ends the time.
  size_t colon = line.find(": ", at + 4);
  if (colon == std::string::npos) return false;
  out.prefix = line.substr(0, on);
  // Just the four characters of " on " are skipped, so the blank that stands for a master number's
  // plus sign stays in the date.
  out.date = line.substr(on + 4, at - on - 4);
  out.time = line.substr(at + 4, colon - at - 4);
  out.text = line.substr(colon + 2);
  return true;
}

void expect_line(const std::string& line, const std::string& prefix, bool master,
                 const std::string& text) {
  Line parts;
  ASSERT_TRUE(split_line(line, parts)) << line;
  EXPECT_EQ(parts.prefix, prefix) << line;
  if (master) {
    EXPECT_TRUE(is_master_number(parts.date)) << line;
    EXPECT_TRUE(is_master_number(parts.time)) << line;
  } else {
    EXPECT_TRUE(is_date_text(parts.date)) << line;
    EXPECT_TRUE(is_time_text(parts.time)) << line;
  }
  EXPECT_EQ(parts.text, text) << line;
}

}  // namespace

TEST(Trace, DateTimeAndNumberForms) {
  struct Date_Case {
    int year, month, day;
    // A year longer than four digits is cut to its first four, 12345 to 1234.
    const char* text;
  } dates[] = {{2026, 12, 5, "05-Dec-2026"}, {1999, 1, 31, "31-Jan-1999"},
               {2026, 6, 10, "10-Jun-2026"}, {12345, 2, 1, "01-Feb-1234"}};
  for (const Date_Case& c : dates) EXPECT_EQ(Format_Date_Text(c.year, c.month, c.day), c.text);

  struct Time_Case {
    int hour, minute;
    const char* text;
  } times[] = {{0, 5, "12:05 AM"}, {1, 30, "1:30 AM"}, {11, 59, "11:59 AM"},
               {12, 0, "12:00 PM"}, {13, 30, "1:30 PM"}, {23, 7, "11:07 PM"}};
  for (const Time_Case& c : times) EXPECT_EQ(Format_Time_Text(c.hour, c.minute), c.text);

  struct Number_Case {
    double value;
    const char* text;
  } numbers[] = {{46003.0, " 4.60030000000000E+0004"},
                 {0.5, " 5.00000000000000E-0001"},
                 {0.0, " 0.00000000000000E+0000"},
                 {-1.5, "-1.50000000000000E+0000"},
                 {46003.5416666667, " 4.60035416666667E+0004"}};
  for (const Number_Case& c : numbers) {
    EXPECT_EQ(Format_Master_Number(c.value), c.text);
    EXPECT_EQ(Format_Master_Number(c.value).size(), 23u);
  }
}

TEST_F(TraceTest, LineFormatUnderCclog) {
  const std::string file = root.native("trace.log");
  Cclog cclog(file);
  Foundation_Start();  // the start-up unit reads CCLOG afresh
  Set_Application_Name("Kavrel");
  Set_Application_Version("4.0C");
  Write_Trace_Line("Hello there");
  Write_Trace_Line_As("Kvx.DLL", "1.1", "Entering KVL.initialization");
  Write_Master_Trace("Master line");
  Set_Application_Name("");
  Set_Application_Version("");
  Write_Trace_Line("bare");

  std::vector<std::string> lines = read_lines(file);
  // Four lines come from start-up and four from the calls above. ASSERT stops the test here, so
  // that the indexes below stay inside the vector.
  ASSERT_EQ(lines.size(), 8u);
  // Lines written before the names were set carry no prefix.
  expect_line(lines[0], "", true, "Entering ErrMastr.Initialize_Unit");
  expect_line(lines[1], "", true, "Exiting ErrMastr.Initialize_Unit");
  expect_line(lines[2], "", false, "Entering Standard.Unit_Initialize");
  expect_line(lines[3], "", false, "Exiting Standard.Unit_Initialize");
  expect_line(lines[4], "Kavrel V4.0C", false, "Hello there");
  expect_line(lines[5], "Kvx.DLL V1.1", false, "Entering KVL.initialization");
  expect_line(lines[6], "Kavrel V4.0C", true, "Master line");
  expect_line(lines[7], "", false, "bare");
  EXPECT_EQ(lines[7].substr(0, 4), " on ");
  // The master's date is the day number since 30 December 1899 and its time the day's fraction.
  platform::LocalTime t = platform::local_time();
  using namespace std::chrono;
  const auto today = sys_days(year_month_day(year(t.year), month(t.month), day(t.day)));
  // Subtracting two sys_days gives whole days; 1 January 2000, for one, is day 36526.
  const auto epoch = sys_days(year_month_day(year(1899), month(12), day(30)));
  const double day_number = static_cast<double>((today - epoch).count());
  Line parts;
  ASSERT_TRUE(split_line(lines[6], parts));
  // The tolerance of one day covers midnight passing between the write and the reading of the
  // clock.
  EXPECT_NEAR(std::stod(parts.date), day_number, 1.0);
  double fraction = std::stod(parts.time);
  EXPECT_GE(fraction, 0.0);
  EXPECT_LT(fraction, 1.0);
}

TEST_F(TraceTest, StartAndEndOrder) {
  const std::string file = root.native("order.log");
  Cclog cclog(file);
  Foundation_Start();
  // Stopped while CCLOG is still set, so that the finalization lines reach the file too. The units
  // end in the reverse order of their start.
  Foundation_Stop();
  std::vector<std::string> lines = read_lines(file);
  const char* expected[] = {
      "Entering ErrMastr.Initialize_Unit", "Exiting ErrMastr.Initialize_Unit",
      "Entering Standard.Unit_Initialize", "Exiting Standard.Unit_Initialize",
      "Entering Standard.Unit_Finalization", "Exiting Standard.Unit_Finalization",
      "Entering ErrMastr.Terminate_Unit", "Exiting ErrMastr.Terminate_Unit"};
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string tail = std::string(": ") + expected[i];
    // With a shorter line the unsigned subtraction below would wrap round and substr would throw.
    ASSERT_GE(lines[i].size(), tail.size());
    EXPECT_EQ(lines[i].substr(lines[i].size() - tail.size()), tail) << i;
  }
}

TEST_F(TraceTest, AnExistingFileGrowsAndChangingCclogMovesOnlyTheMaster) {
  const std::string first = root.native("first.log");
  const std::string second = root.native("second.log");
  {
    // The inner block closes the stream, so "kept" is in the file before the foundation adds to
    // it.
    std::ofstream out(first, std::ios::binary);
    out << "kept\r\n";
  }
  Cclog cclog(first);
  Foundation_Start();
  ::setenv("CCLOG", second.c_str(), 1);
  Write_Trace_Line("to the first");
  Write_Master_Trace("to the second");
  std::vector<std::string> a = read_lines(first);
  std::vector<std::string> b = read_lines(second);
  ASSERT_EQ(a.size(), 6u);  // kept, master start 2, standard start 2, the line
  EXPECT_EQ(a[0], "kept");
  EXPECT_NE(a[5].find(": to the first"), std::string::npos);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(b[0].find(": to the second"), std::string::npos);
}

TEST_F(TraceTest, NothingWrittenWithoutAUsableCclog) {
  const std::string missing = root.native("no/such/folder/trace.log");
  {
    Cclog cclog(missing);
    Foundation_Start();
    Write_Trace_Line("lost");
    Write_Master_Trace("lost");
    Tracer_Head()->Trace("lost");
    EXPECT_FALSE(std::filesystem::exists(root.native("no")));
  }
  {
    Cclog cclog(root.path());  // a folder, not a file
    // Ordinary lines use the CCLOG read at start-up, so the foundation is restarted to take up
    // each new setting.
    Foundation_Stop();
    Foundation_Start();
    Write_Trace_Line("lost");
  }
  ::unsetenv("CCLOG");
  Foundation_Stop();
  Foundation_Start();
  Write_Trace_Line("nowhere");
  // Counts the entries of the root: none of the three settings may have left a file or folder
  // there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(TraceTest, ObjectIdsAndSerialNumbersCount) {
  Foundation_Start();
  uint32_t a = Next_Object_Id();
  EXPECT_EQ(Next_Object_Id(), a + 1);
  // Serial numbers are compared only with each other; unlike the object ids, no starting value is
  // expected of them.
  uint32_t s = Next_Serial_Number();
  EXPECT_EQ(Next_Serial_Number(), s + 1);
  Foundation_Stop();
  Foundation_Start();
  EXPECT_EQ(Next_Object_Id(), 0u);  // the start-up unit resets the object ids
}
