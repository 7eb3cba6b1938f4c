#include "lectoplan/dates.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>

#include "platform/cp1252.h"
#include "platform/process.h"

namespace lectoplan {

namespace {

constexpr double kMs_Per_Day = 86400000.0;

// Days from 1 January 1970 to a civil date (proleptic Gregorian calendar).
int32_t days_from_civil(int32_t y, int32_t m, int32_t d) {
  y -= m <= 2;
  const int32_t era = (y >= 0 ? y : y - 399) / 400;
  const int32_t yoe = y - era * 400;
  const int32_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// "en_US.UTF-8" and "sr_RS@latin" as ICU names the language and country: "en_US", "sr_RS".
std::string icu_locale_name(std::string_view name) {
  const size_t cut = name.find_first_of(".@");
  std::string base(name.substr(0, cut));
  if (base.empty() || base == "C" || base == "POSIX") return "en_US_POSIX";
  return base;
}

std::string user_locale_name() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    std::string value = platform::env_var(variable);
    if (!value.empty()) return value;
  }
  return std::string();
}

}  // namespace

struct TShort_Date_Format::Impl {
  std::unique_ptr<icu::SimpleDateFormat> format;
};

TDate Make_Date(int32_t year, int32_t month, int32_t day) {
  return TDate{days_from_civil(year, month, day)};
}

int32_t Weekday(TDate date) {
  // 1 January 1970 was a Thursday.
  return ((date.day % 7) + 7 + 4) % 7 + 1;
}

TDate Today() {
  const platform::LocalTime now = platform::local_time();
  return Make_Date(now.year, now.month, now.day);
}

namespace {

std::shared_ptr<TShort_Date_Format::Impl> finish(std::unique_ptr<icu::DateFormat> made) {
  auto impl = std::make_shared<TShort_Date_Format::Impl>();
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(made.get());
  UErrorCode status = U_ZERO_ERROR;
  if (simple == nullptr) {
    impl->format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"M/d/yy"),
                                                           icu::Locale("en_US"), status);
  } else {
    made.release();
    impl->format.reset(simple);
  }
  // Dates are whole days: they are written and read in GMT, so no clock change moves them.
  impl->format->setTimeZone(*icu::TimeZone::getGMT());
  // Texts may differ from the pattern in blanks and digit counts, but a day or month that does
  // not exist is no date.
  impl->format->setCalendarLenient(false);
  // Two-digit years: from 50 years before to 49 years after this one.
  const int32_t year = platform::local_time().year;
  status = U_ZERO_ERROR;
  impl->format->set2DigitYearStart(Make_Date(year - 50, 1, 1).day * kMs_Per_Day, status);
  return impl;
}

}  // namespace

TShort_Date_Format TShort_Date_Format::User() { return Of_Locale(user_locale_name()); }

TShort_Date_Format TShort_Date_Format::Of_Locale(std::string_view locale) {
  const icu::Locale where(icu_locale_name(locale).c_str());
  std::unique_ptr<icu::DateFormat> made(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, where));
  return TShort_Date_Format(finish(std::move(made)));
}

TShort_Date_Format TShort_Date_Format::Of_Pattern(std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  auto made = std::make_unique<icu::SimpleDateFormat>(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
      icu::Locale("en_US"), status);
  if (U_FAILURE(status)) made.reset();
  return TShort_Date_Format(finish(std::move(made)));
}

std::string TShort_Date_Format::Text(TDate date) const {
  icu::UnicodeString text;
  impl_->format->format(date.day * kMs_Per_Day, text);
  std::string utf8;
  text.toUTF8String(utf8);
  return platform::utf8_to_cp1252(utf8);
}

bool TShort_Date_Format::Read(std::string_view text, TDate& date) const {
  size_t first = 0, end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  if (first == end) return false;
  const std::string utf8 = platform::cp1252_to_utf8(text.substr(first, end - first));
  const icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  icu::ParsePosition position(0);
  const UDate when = impl_->format->parse(unicode, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length()) return false;
  // The calendar of the plan's dates runs from the year 1 to 9999.
  const double day = std::floor(when / kMs_Per_Day);
  if (!(day >= Make_Date(1, 1, 1).day && day <= Make_Date(9999, 12, 31).day)) return false;
  date.day = static_cast<int32_t>(day);
  return true;
}

std::string TShort_Date_Format::Pattern() const {
  icu::UnicodeString pattern;
  impl_->format->toPattern(pattern);
  std::string utf8;
  pattern.toUTF8String(utf8);
  return utf8;
}

}  // namespace lectoplan
