/*
 * Runs tables of texts through Rtl_Integer and Rtl_Real, checking the returned success flag first
 * and the parsed number only where one is expected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vakcommon/rtl_numbers.h"

using namespace vaktools;

// Hex may fill all 32 bits and wraps to signed, so $FFFFFFFF gives -1, while decimal 2147483648 is
// refused as out of range.
TEST(RtlNumbers, WholeNumbers) {
  struct Case {
    const char* text;
    // Empty means the text must be refused.
    std::optional<int32_t> value;
  } cases[] = {
      {"42", 42},          {"  -12", -12},      {"+7", 7},          {"$1F", 31},
      {"0x1f", 31},        {"-$10", -16},       {"$FFFFFFFF", -1},  {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},               {"2147483648", {}}, {"$100000000", {}},
      {"5 ", {}},          {"1.0", {}},         {"", {}},           {"-", {}},
      {"$", {}},           {"12x", {}},         {"0x", {}},
  };
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(Rtl_Integer(c.text, v), c.value.has_value()) << c.text;
    // A refused text leaves v unchecked, so these cases don't pin what the parser stores on
    // failure.
    if (c.value) {
      EXPECT_EQ(v, *c.value) << c.text;
    }
  }
}

// Leading blanks pass but trailing ones don't; 1E999 is refused because it exceeds a double's
// range.
TEST(RtlNumbers, RealNumbers) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"2.5", 2.5},   {" -0.5", -0.5}, {"1E3", 1000.0}, {"1e-2", 0.01}, {".5", 0.5}, {"5.", 5.0},
      {"2,5", {}},    {"1E", {}},      {"inf", {}},     {"nan", {}},    {"0x10", {}}, {"1.5 ", {}},
      {"", {}},       {".", {}},       {"1E999", {}},
  };
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(Rtl_Real(c.text, v), c.value.has_value()) << c.text;
    if (c.value) {
      EXPECT_DOUBLE_EQ(v, *c.value) << c.text;
    }
  }
}
