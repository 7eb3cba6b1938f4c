/*
 * Checks single dates and ranges of years: parsing, display, packing into a key, arithmetic and
 * comparison. BC years are negative, and years are kept in 16 bits. A range built from text
 * remembers its delimiter, while one rebuilt from its packed key has only the two years. Objects
 * obtained from the factory functions and the date operators are released with DestroySelf.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine_refs/dates.h"

namespace {

struct RangeCase {
  const char* text;
  bool valid;
  int16_t start, end;
  // The delimiter the range is expected to remember, without the blanks around it. A readable text
  // that has none gets " - ".
  const char* delimiter;
  // The range's text with the era word after the year, AD/BC, display on.
  const char* shown;
};

TEST(DateRanges, TextsToRangesAndBack) {
  // An era word before the first year or after the last covers both years, so "100 - 50 BC" runs
  // from -100 to -50. After the first year it covers that year alone, and "100 BC - 50" ends in 50
  // AD. Unreadable text leaves the years 1 and 0, a reversed and so invalid range. "50 - 10" is
  // invalid too but keeps its years. 99999 is cut to 16 bits and becomes -31073; its null text
  // skips the display check.
  const RangeCase cases[] = {
      {"30", true, 30, 30, " - ", "30 AD"},
      {"100 BC - 50 AD", true, -100, 50, "-", "100 BC-50 AD"},
      {"100 BC - 50", true, -100, 50, "-", "100 BC-50 AD"},
      {"BC 100 - 50", true, -100, -50, "-", "100 BC-50 BC"},
      {"100 - 50 BC", true, -100, -50, "-", "100 BC-50 BC"},
      {"1:5", true, 1, 5, ":", "1 AD:5 AD"},
      {"AD", true, 0, 0, " - ", "0 AD"},
      {"30 BCE", true, -30, -30, " - ", "30 BC"},
      {"CE 30", true, 30, 30, " - ", "30 AD"},
      {"586 BC; 516 BC", true, -586, -516, ";", "586 BC;516 BC"},
      {"4 BC-30 AD", true, -4, 30, "-", "4 BC-30 AD"},
      {"", false, 1, 0, "", "Invalid Date Range"},
      {"-50", false, 1, 0, "-", "Invalid Date Range"},
      {"xyz", false, 1, 0, " - ", "Invalid Date Range"},
      {"50 - 10", false, 50, 10, "-", "Invalid Date Range"},
      {"99999", true, int16_t(99999 & 0xFFFF), int16_t(99999 & 0xFFFF), " - ", nullptr},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.text);
    Tdate_range range{std::string_view(c.text)};
    EXPECT_EQ(range.is_valid(), c.valid);
    EXPECT_EQ(range.first()->year(), c.start);
    EXPECT_EQ(range.last()->year(), c.end);
    EXPECT_EQ(range.date_delimiter(), c.delimiter);
    if (c.shown) EXPECT_EQ(range.text(1, 0, true), c.shown);
    // The packed key keeps both years.
    const uint32_t key = range.as_key();
    EXPECT_EQ(int16_t(uint16_t(key)), c.start);
    EXPECT_EQ(int16_t(uint16_t(key >> 16)), c.end);
    Tdate_range rebuilt(key);
    EXPECT_EQ(rebuilt.as_key(), key);
    EXPECT_EQ(rebuilt.is_valid(), c.valid);
  }
}

TEST(DateRanges, PackedKeysAndStyles) {
  Tdate_range thirty{std::string_view("30")};
  EXPECT_EQ(thirty.as_key(), (30u << 16) | 30u);
  EXPECT_EQ(thirty.text(1, 0, true), "30 AD");
  // The first argument puts the era word before (0) or after (1) the year, the second chooses
  // BC/AD (0) or BCE/CE (1), and the third switches it on. In front, the word leaves a trailing
  // blank after the year.
  EXPECT_EQ(thirty.text(0, 1, true), "CE 30 ");
  EXPECT_EQ(thirty.text(0, 0, false), "30");
  // The cast through uint16_t keeps the sign bits of -100 out of the high half, where they would
  // overwrite the year 50.
  Tdate_range from_key(uint32_t(uint16_t(int16_t(-100))) | (50u << 16));
  EXPECT_EQ(from_key.text(1, 0, true), "100 BC - 50 AD");
  EXPECT_EQ(from_key.text(1, 1, true), "100 BCE - 50 CE");
  EXPECT_TRUE(Tdate_range().is_valid());
  Tdate_range zero(int16_t(0), int16_t(0));
  EXPECT_TRUE(zero.is_valid());
  zero.invalidate();
  EXPECT_FALSE(zero.is_valid());
  // Across the eras there is no year 0 to count, so -100 to 50 spans 100 + 50 - 1 = 149. Within
  // one era it is the plain difference.
  EXPECT_EQ(Tdate_range(int16_t(-100), int16_t(50)).span(), 149u);
  EXPECT_EQ(Tdate_range(int16_t(10), int16_t(50)).span(), 40u);
  EXPECT_EQ(Tdate_range(int16_t(-50), int16_t(-10)).span(), 40u);
}

TEST(Dates, TextsOfDates) {
  struct Case {
    int32_t year;
    uint32_t month, day, hour;
    bool display;
    const char* text;
  };
  // A month, day or hour of 0 is unset and left out. A date with month and day shows its era even
  // with the display off, whereas a year alone does not.
  const Case cases[] = {
      {-30, 0, 0, 0, false, "30"},
      {-30, 0, 0, 0, true, "BC 30 "},
      {1999, 12, 31, 0, false, "12/31/1999 AD"},
      {-44, 3, 15, 0, false, "3/15/44 BC"},
      {2000, 1, 2, 12, false, "12 AM 1/2/2000 AD"},
      {2000, 1, 2, 13, false, "1 PM 1/2/2000 AD"},
      {2000, 1, 2, 24, false, "12 PM 1/2/2000 AD"},
      {2000, 1, 2, 25, false, "Invalid Date Range"},
      {2000, 13, 2, 0, false, "Invalid Date Range"},
      {2000, 2, 31, 0, false, "2/31/2000 AD"},
  };
  for (const Case& c : cases) {
    Tkavrel_date date(c.year, c.month, c.day, c.hour);
    date.set_indicator_display(c.display);
    EXPECT_EQ(date.text(), c.text) << c.text;
  }
}

TEST(Dates, DatesFromText) {
  struct Case {
    const char* text;
    bool valid;
    int16_t year;
  };
  // A single date takes its era only after the year, where "B" in either case is enough; "BC 30"
  // is refused here although a range accepts it. 70000 wraps to 70000 - 65536 = 4464.
  const Case cases[] = {{"30 B", true, -30}, {"30", true, 30},  {"BC 30", false, 0},
                        {"", false, 0},      {"12b", true, -12}, {"70000", true, 4464}};
  for (const Case& c : cases) {
    Tkavrel_date date{std::string_view(c.text)};
    EXPECT_EQ(date.is_valid(), c.valid) << c.text;
    EXPECT_EQ(date.year(), c.year) << c.text;
  }
}

TEST(Dates, Arithmetic) {
  Tkavrel_date* a = _create_kavreldate_uint(10, 5, 6, 7);
  Tkavrel_date* b = _create_kavreldate_uint(3, 0, 0, 0);
  Tkavrel_date* sum = *a + b;
  EXPECT_EQ(sum->year(), 13);
  // Adding works on years alone, so the month of the first date is lost; subtracting below clears
  // it as well. The increment keeps it.
  EXPECT_EQ(sum->month(), 0u);
  // The postfix operator returns a new object with the old year, which the caller has to destroy
  // like the others.
  Tkavrel_date* old = (*a)++;
  EXPECT_EQ(old->year(), 10);
  EXPECT_EQ(a->year(), 11);
  EXPECT_EQ(a->month(), 5u);
  *a -= b;
  EXPECT_EQ(a->year(), 8);
  EXPECT_EQ(a->month(), 0u);
  EXPECT_TRUE(*a > *b);
  Tkavrel_date* copy = _copy_kavreldate(a);
  EXPECT_TRUE(*copy == *a);
  *copy = "5b";
  EXPECT_EQ(copy->year(), -5);
  EXPECT_TRUE(copy->is_BC());
  Tkavrel_date* zero = _create_kavreldate_default();
  EXPECT_FALSE(zero->is_valid());
  EXPECT_FALSE(zero->is_AD());
  EXPECT_FALSE(zero->is_BC());
  for (Tkavrel_date* d : {a, b, sum, old, copy, zero}) d->DestroySelf();
}

TEST(DateRanges, Classification) {
  struct Case {
    const char* a;
    const char* b;
    Tdate_range_comparison expected;
  };
  // The class describes where the first range lies relative to the second, and equal ranges count
  // as Inside. A first range that reaches beyond both ends, as 20-50 does around 30-40, has no
  // class of its own and gives the same result as unreadable text.
  const Case cases[] = {
      {"10-20", "30-40", Before},
      {"25-35", "30-40", First_Before_Last_Inside},
      {"32-38", "30-40", Inside},
      {"30-40", "30-40", Inside},
      {"35-45", "30-40", First_Inside_Last_After},
      {"50-60", "30-40", After},
      {"20-50", "30-40", Invalid_Date},
      {"xyz", "30-40", Invalid_Date},
  };
  for (const Case& c : cases) {
    Tdate_range a{std::string_view(c.a)};
    Tdate_range b{std::string_view(c.b)};
    EXPECT_EQ(compare_date_ranges(a, b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(DateRanges, Factories) {
  Tdate_range* parsed = _create_daterange_pchar("100 BC - 50 AD");
  EXPECT_STREQ(parsed->as_string(1, 0, true), "100 BC-50 AD");
  Tdate_range* null_text = _create_daterange_pchar(nullptr);
  EXPECT_FALSE(null_text->is_valid());
  Tkavrel_date* d = _create_kavreldate_pchar("70");
  Tdate_range* one = _create_daterange_date2(d);
  EXPECT_TRUE(one->date_in_range(d));
  // The end is taken from the parsed range, year 50, so it comes before the start.
  Tdate_range* two = _create_daterange_date1(d, parsed->last());
  EXPECT_FALSE(two->is_valid());  // 70 to 50
  Tdate_range* from_key = _create_daterange_uint(parsed->as_key());
  EXPECT_EQ(from_key->as_key(), parsed->as_key());
  Tdate_range* shorts = _create_daterange_short(-5, 5);
  // From -5 to 5 crosses the eras: 5 + 5 - 1 = 9.
  EXPECT_EQ(shorts->span(), 9u);
  for (Tdate_range* r : {parsed, null_text, one, two, from_key, shorts}) r->DestroySelf();
  d->DestroySelf();
}

}  // namespace
