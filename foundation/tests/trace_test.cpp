#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "foundation/trace.h"
#include "foundation/units.h"
#include "platform/process.h"
#include "platform/test_support.h"

using namespace foundation;

namespace {

std::vector<std::string> read_lines(const std::string& file) {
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
    Foundation_Stop();
    Foundation_Start();
    Set_Application_Name("");
    Set_Application_Version("");
  }
  platform::TempRoot root;
};

const std::string date_re = "\\d{2}-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-\\d{4}";
const std::string time_re = "([1-9]|1[0-2]):[0-5]\\d (AM|PM)";
const std::string number_re = "[ -]\\d\\.\\d{14}E[+-]\\d{4}";

}  // namespace

TEST(Trace, DateTimeAndNumberForms) {
  struct Date_Case {
    int year, month, day;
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
  ASSERT_EQ(lines.size(), 8u);
  // Lines written before the names were set carry no prefix.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(" on " + number_re + " at " + number_re +
                                                    ": Entering ErrMastr.Initialize_Unit")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(" on " + date_re + " at " + time_re +
                                                    ": Entering Standard.Unit_Initialize")))
      << lines[2];
  EXPECT_TRUE(std::regex_match(
      lines[4], std::regex("Kavrel V4\\.0C on " + date_re + " at " + time_re + ": Hello there")))
      << lines[4];
  EXPECT_TRUE(std::regex_match(
      lines[5], std::regex("Kvx\\.DLL V1\\.1 on " + date_re + " at " + time_re +
                           ": Entering KVL\\.initialization")))
      << lines[5];
  EXPECT_TRUE(std::regex_match(lines[6], std::regex("Kavrel V4\\.0C on " + number_re + " at " +
                                                    number_re + ": Master line")))
      << lines[6];
  EXPECT_TRUE(std::regex_match(lines[7], std::regex(" on " + date_re + " at " + time_re + ": bare")))
      << lines[7];

  // The master's date is the day number since 30 December 1899 and its time the day's fraction.
  platform::LocalTime t = platform::local_time();
  using namespace std::chrono;
  const auto today = sys_days(year_month_day(year(t.year), month(t.month), day(t.day)));
  const auto epoch = sys_days(year_month_day(year(1899), month(12), day(30)));
  const double day_number = static_cast<double>((today - epoch).count());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(lines[6], m, std::regex("on (" + number_re + ") at (" + number_re + ")")));
  EXPECT_NEAR(std::stod(m[1].str()), day_number, 1.0);
  double fraction = std::stod(m[2].str());
  EXPECT_GE(fraction, 0.0);
  EXPECT_LT(fraction, 1.0);
}

TEST_F(TraceTest, StartAndEndOrder) {
  const std::string file = root.native("order.log");
  Cclog cclog(file);
  Foundation_Start();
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
    ASSERT_GE(lines[i].size(), tail.size());
    EXPECT_EQ(lines[i].substr(lines[i].size() - tail.size()), tail) << i;
  }
}

TEST_F(TraceTest, AnExistingFileGrowsAndChangingCclogMovesOnlyTheMaster) {
  const std::string first = root.native("first.log");
  const std::string second = root.native("second.log");
  {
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
    Foundation_Stop();
    Foundation_Start();
    Write_Trace_Line("lost");
  }
  ::unsetenv("CCLOG");
  Foundation_Stop();
  Foundation_Start();
  Write_Trace_Line("nowhere");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(TraceTest, ObjectIdsAndSerialNumbersCount) {
  Foundation_Start();
  uint32_t a = Next_Object_Id();
  EXPECT_EQ(Next_Object_Id(), a + 1);
  uint32_t s = Next_Serial_Number();
  EXPECT_EQ(Next_Serial_Number(), s + 1);
  Foundation_Stop();
  Foundation_Start();
  EXPECT_EQ(Next_Object_Id(), 0u);  // the start-up unit resets the object ids
}
