#pragma once
// Calendar dates and the user's short date format, in which the plan's date labels and the
// dates of the plan file are written.
//
// The short date format is that of the user's locale as the locale data (CLDR, through ICU, as
// the window toolkit has it) gives it: the locale named by LC_ALL, else LC_TIME, else LANG
// ("en_US.UTF-8" writes 17 June 1996 as 6/17/96); "C", "POSIX" or nothing stands for US
// English. Texts are Windows-1252; a character that the code page lacks becomes "?".
// Reading a date takes a two-digit year as the year from 50 years before to 49 years after the
// current year that ends in those digits.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lectoplan {

// A calendar date as its day number, counted from 1 January 1970 (day 0).
struct TDate {
  int32_t day = 0;
  friend bool operator==(TDate a, TDate b) { return a.day == b.day; }
  friend auto operator<=>(TDate a, TDate b) { return a.day <=> b.day; }
  friend TDate operator+(TDate a, int32_t days) { return TDate{a.day + days}; }
};

// The date of a year, month (1 to 12) and day (1 to 31); the fields are not checked.
TDate Make_Date(int32_t year, int32_t month, int32_t day);
// The weekday: 1 Sunday to 7 Saturday.
int32_t Weekday(TDate date);
// Today by the local clock.
TDate Today();

class TShort_Date_Format {
 public:
  // The format of the user's locale (see the top of this file).
  static TShort_Date_Format User();
  // The format of a named locale ("en_US", "de_DE.UTF-8").
  static TShort_Date_Format Of_Locale(std::string_view locale);
  // A format given as a date pattern ("M/d/yy", "dd MMMM yyyy").
  static TShort_Date_Format Of_Pattern(std::string_view pattern);

  // The date as short date text.
  std::string Text(TDate date) const;
  // Reads a whole text (blanks around it allowed) as a date of this format; false when it is
  // none (also for a day or month that does not exist).
  bool Read(std::string_view text, TDate& date) const;
  // The pattern in use (UTF-8).
  std::string Pattern() const;

  // The formatter behind it (the source file's own).
  struct Impl;

 private:
  explicit TShort_Date_Format(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

}  // namespace lectoplan
