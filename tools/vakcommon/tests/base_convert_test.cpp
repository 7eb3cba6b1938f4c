#include <gtest/gtest.h>

#include <string>

#include "golden.h"
#include "vakcommon/base_convert.h"

using namespace vaktools;

TEST(BaseConvert, Conversions) {
  struct Case {
    int from, to;
    const char* text;
    const char* result;
    bool error;
  } cases[] = {
      {16, 10, "1F", "31", false},
      {10, 16, "255", "FF", false},
      {10, 2, "0", "0", false},
      {10, 49, "48", "-", false},
      {10, 49, "49", "10", false},
      {16, 10, "1G", "32", true},             // G counts as 16
      {1, 10, "5", "0", true},                // bad base
      {10, 50, "5", "0", true},
      {2, 10, "", "0", false},                // empty counts as 0
      {16, 10, "FFFFFFFFFFFFFFF", "1152921504606846975", false},  // 15 digits: within the limit
      // 16 digits: 16^16 passes the limit after the last digit; the full value still comes back.
      {16, 10, "FFFFFFFFFFFFFFFF", "18446744073709551615", true},
      {16, 10, "1f", "16", true},             // lower case is no digit (it counts as 0)
      {10, 36, "35", "Z", false},
      {10, 16, "9999999999999999999", "8AC7230489E7FFFF", false},
      {10, 16, "99999999999999999999", "56BC75E2D6310000", true},  // past the limit: divided by 16
  };
  for (const auto& c : cases) {
    Converted_Number r = Convert_Base(c.from, c.to, c.text);
    EXPECT_EQ(r.text, c.result) << c.from << "->" << c.to << " " << c.text;
    EXPECT_EQ(r.numeric_error, c.error) << c.from << "->" << c.to << " " << c.text;
  }
}

TEST(BaseConvert, ValidDigits) {
  struct Case {
    std::string text;
    int base;
    bool valid;
  } cases[] = {
      {"1f", 16, false},  {"1F", 16, true},  {"", 2, true},     {"2", 2, false},
      {"-", 49, true},    {"-", 48, false},  {"~", 48, true},   {"Z", 36, true},
      {std::string(36, '1'), 2, true},       {std::string(37, '1'), 2, false},
      {" 1", 10, false},  {"1.5", 10, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Valid_Digits(c.text, c.base), c.valid) << c.text << " " << c.base;
}

// Every base from 2 to 49: a row of numbers written in the base, kept as a golden table, each
// read back to the same decimal number when it has at most 36 digits.
TEST(BaseConvert, TableForEveryBase) {
  const char* numbers[] = {"0", "1", "2", "48", "255", "65535", "4294967295", "9999999999999999999"};
  std::string table = "base";
  for (const char* n : numbers) table += std::string(" | ") + n;
  table += "\n";
  for (int base = kLowestBase; base <= kHighestBase; ++base) {
    table += std::to_string(base);
    for (const char* n : numbers) {
      Converted_Number written = Convert_Base(10, base, n);
      EXPECT_FALSE(written.numeric_error) << base << " " << n;
      table += " | " + written.text;
      if (written.text.size() <= kMaxDigits) {
        Converted_Number back = Convert_Base(base, 10, written.text);
        EXPECT_EQ(back.text, n) << base << " " << written.text;
        EXPECT_FALSE(back.numeric_error && std::string(n) != "9999999999999999999")
            << base << " " << written.text;
      }
    }
    table += "\n";
  }
  golden::Expect_Matches(std::string(VAKCOMMON_GOLDEN_DIR) + "/base_table.txt", table);
}
