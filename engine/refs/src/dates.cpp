/*
 * Implements a date packed into one 32-bit key and a range made of two such dates, with parsing,
 * formatting and comparison. Date setters write a bit field and then recompute the validity flag.
 * A range owns two heap dates; parsing first puts them in an invalid order, then finds the era
 * marker of both sides before it converts either, because a side without an era may borrow it from
 * the other. The range's own key holds just the two years, 16 bits each.
 */
#include "engine_refs/dates.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine_refs/text.h"

using refs_text::is_digit;
using refs_text::is_letter;

namespace {

const char* const INVALID_TEXT = "Invalid Date Range";

// The decimal value of a run of digits, kept to its low 16 bits.
uint32_t low16_value(std::string_view digits) {
  uint32_t value = 0;
  // Masking at each step keeps the sum from overflowing however long the run is, and gives the
  // same low bits as masking once at the end: "70000" becomes 4464.
  for (char c : digits) value = (value * 10 + uint32_t(c - '0')) & 0xFFFFu;
  return value;
}

// The attribute lets the compiler check the arguments against the pattern. Output beyond 127
// characters is cut off.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  char buffer[128];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return buffer;
}

}  // namespace

// Tkavrel_date

Tkavrel_date::Tkavrel_date(int32_t year, uint32_t month, uint32_t day, uint32_t hour) {
  _key = 0;
  // Key layout: month in bits 0-3, day in 4-8, hour in 9-13, style in 14, indicator location in
  // 15, year in 16-31. The year is kept in two's complement, so -4 is stored as 0xFFFC.
  set_field(16, 16, uint32_t(year) & 0xFFFFu);
  set_field(0, 4, month & 15);
  set_field(4, 5, day & 31);
  set_field(9, 5, hour & 31);
  _validate();
}

Tkavrel_date::Tkavrel_date(const Tkavrel_date& other)
    : Tkavrel_date_base(), _key(other.as_key()), _indicator_display(other._indicator_display) {
  // Validity is worked out again from the copied key, not taken over from the other date.
  _validate();
}

Tkavrel_date::Tkavrel_date(std::string_view text) {
  _invalidate();
  // The text must start with a digit; otherwise the date stays invalid with a zero key.
  if (text.empty() || !is_digit(text[0])) return;
  size_t n = 0;
  while (n < text.size() && is_digit(text[n])) ++n;
  int32_t year = int32_t(low16_value(text.substr(0, n)));
  // A letter b anywhere in the text makes the year negative: "44 BC" gives -44. Month, day and
  // hour are not read from text and stay zero.
  if (text.find_first_of("bB") != std::string_view::npos) year = -year;
  set_field(16, 16, uint32_t(year) & 0xFFFFu);
  valid_flag = true;
}

void Tkavrel_date::set_field(uint32_t shift, uint32_t bits, uint32_t value) {
  // Shifting a 32-bit value by 32 is undefined, so a full-width field takes 0 - 1, which wraps to
  // all ones. Bits of the value that do not fit the field are dropped by the mask.
  const uint32_t mask = ((bits == 32 ? 0u : (1u << bits)) - 1u) << shift;
  _key = (_key & ~mask) | ((value << shift) & mask);
}

void Tkavrel_date::_invalidate() {
  _key = 0;
  valid_flag = false;
}

// Zero passes for each part and stands for "not given", as text() reads it. The four month bits
// can hold 13 to 15 and the five hour bits 25 to 31; those are what this rejects. The year is not
// checked.
void Tkavrel_date::_validate() { valid_flag = month() <= 12 && day() <= 31 && hour() <= 24; }

void Tkavrel_date::set_key(uint32_t key) {
  _key = key;
  _validate();
}
void Tkavrel_date::set_year(int32_t year) {
  set_field(16, 16, uint32_t(year) & 0xFFFFu);
  _validate();
}
void Tkavrel_date::set_month(int32_t month) {
  set_field(0, 4, uint32_t(month));
  _validate();
}
void Tkavrel_date::set_day(int32_t day) {
  set_field(4, 5, uint32_t(day));
  _validate();
}
void Tkavrel_date::set_hour(int32_t hour) {
  set_field(9, 5, uint32_t(hour));
  _validate();
}
void Tkavrel_date::set_style(int32_t style) {
  set_field(14, 1, uint32_t(style));
  _validate();
}
void Tkavrel_date::set_indicator_location(int32_t location) {
  set_field(15, 1, uint32_t(location));
  _validate();
}
void Tkavrel_date::set_indicator_display(bool display) {
  _indicator_display = display;
  _validate();
}

std::string Tkavrel_date::text() const {
  if (!valid_flag) return INVALID_TEXT;
  const int y = year();
  const int magnitude = std::abs(y);
  // A month or day selects the long form, which uses BC and AD whatever the style and ignores the
  // indicator settings. Hour 0 means no hour is shown; hour 15 is shown as "3 PM".
  if (month() != 0 || day() != 0) {
    const char* era = y < 0 ? "BC" : "AD";
    if (hour() == 0)
      return format("%i/%i/%i %s", int(month()), int(day()), magnitude, era);
    const std::string hour_part =
        hour() > 12 ? format("%i PM", int(hour()) - 12) : format("%i AM", int(hour()));
    return format("%s %i/%i/%i %s", hour_part.c_str(), int(month()), int(day()), magnitude, era);
  }
  // From here on the date is a bare year. With the indicator hidden, years -30 and 30 both print
  // as "30".
  if (!_indicator_display) return format("%i", magnitude);
  const char* era = style() == 0 ? (y < 0 ? "BC" : "AD") : (y < 0 ? "BCE" : "CE");
  // Location 0 puts the era in front and leaves a trailing space, as in "AD 30 "; location 1 gives
  // "30 AD".
  if (indicator_location() == 0) return format("%s %i ", era, magnitude);
  return format("%i %s", magnitude, era);
}

const char* Tkavrel_date::as_string() {
  // One buffer serves all dates, so the returned pointer holds its text only until the next
  // as_string() call on any date.
  static std::string buffer;
  buffer = text();
  return buffer.c_str();
}

Tkavrel_date* Tkavrel_date::operator++() {
  set_year(year() + 1);
  return this;
}
// Returns a new heap copy of the date as it was before the step; the caller owns it. The prefix
// forms return this object instead, so the two results must not be released alike.
Tkavrel_date* Tkavrel_date::operator++(int) {
  Tkavrel_date* old = new Tkavrel_date(*this);
  set_year(year() + 1);
  return old;
}
Tkavrel_date* Tkavrel_date::operator--() {
  set_year(year() - 1);
  return this;
}
Tkavrel_date* Tkavrel_date::operator--(int) {
  Tkavrel_date* old = new Tkavrel_date(*this);
  set_year(year() - 1);
  return old;
}
// Copies the key alone: _indicator_display keeps its own value. A null pointer leaves the date
// unchanged.
Tkavrel_date* Tkavrel_date::operator=(const Tkavrel_date* other) {
  if (other) {
    _key = other->as_key();
    _validate();
  }
  return this;
}
Tkavrel_date* Tkavrel_date::operator=(const char* text) {
  const Tkavrel_date parsed(text ? std::string_view(text) : std::string_view());
  return *this = &parsed;
}
// Adds years only and returns a new date owned by the caller, with month, day and hour zero. A
// null operand counts as year 0.
Tkavrel_date* Tkavrel_date::operator+(const Tkavrel_date* other) const {
  return new Tkavrel_date(year() + (other ? other->year() : 0), 0, 0, 0);
}
Tkavrel_date* Tkavrel_date::operator-(const Tkavrel_date* other) const {
  return new Tkavrel_date(year() - (other ? other->year() : 0), 0, 0, 0);
}
Tkavrel_date* Tkavrel_date::operator+=(const Tkavrel_date* other) {
  const Tkavrel_date sum(year() + (other ? other->year() : 0), 0, 0, 0);
  // The whole key is replaced, so month, day, hour, style and indicator location are cleared along
  // with the change of year.
  set_key(sum.as_key());
  return this;
}
Tkavrel_date* Tkavrel_date::operator-=(const Tkavrel_date* other) {
  const Tkavrel_date difference(year() - (other ? other->year() : 0), 0, 0, 0);
  set_key(difference.as_key());
  return this;
}

// Tdate_range

Tdate_range::Tdate_range()
    : _start_date(new Tkavrel_date(0, 0, 0, 0)), _end_date(new Tkavrel_date(0, 0, 0, 0)) {}

Tdate_range::Tdate_range(uint32_t key)
    : _start_date(new Tkavrel_date()), _end_date(new Tkavrel_date()) {
  // The low half is the start year and the high half the end year, as as_key() packs them. The
  // int16_t cast restores the sign: key 0x001EFFFC gives -4 and 30.
  _start_date->set_year(int16_t(uint16_t(key)));
  _end_date->set_year(int16_t(uint16_t(key >> 16)));
}

Tdate_range::Tdate_range(int16_t start_year, int16_t end_year)
    : _start_date(new Tkavrel_date(start_year, 0, 0, 0)),
      _end_date(new Tkavrel_date(end_year, 0, 0, 0)) {}

Tdate_range::Tdate_range(const Tkavrel_date& start, const Tkavrel_date& end)
    : _start_date(new Tkavrel_date(start)), _end_date(new Tkavrel_date(end)) {}

Tdate_range::Tdate_range(const Tkavrel_date& date)
    : _start_date(new Tkavrel_date(date)), _end_date(new Tkavrel_date(date)) {}

// Both dates are cloned because each range destroys its own pair; sharing the pointers would
// release them twice.
Tdate_range::Tdate_range(const Tdate_range& other)
    : Tdate_range_base(),
      _start_date(new Tkavrel_date(*other._start_date)),
      _end_date(new Tkavrel_date(*other._end_date)),
      first_is_set(other.first_is_set),
      second_is_set(other.second_is_set),
      _date_delimiter(other._date_delimiter) {}

Tdate_range::Tdate_range(std::string_view text)
    : _start_date(new Tkavrel_date()), _end_date(new Tkavrel_date()) {
  parse(text);
}

Tdate_range::~Tdate_range() {
  _start_date->DestroySelf();
  _end_date->DestroySelf();
}

void Tdate_range::invalidate() {
  // A start of year 1 after an end of year 0 is what makes is_valid() fail, as both dates can be
  // valid on their own.
  _start_date->set_year(1);
  _end_date->set_year(0);
}

uint32_t Tdate_range::as_key() const {
  return uint32_t(uint16_t(_start_date->year())) | uint32_t(uint16_t(_end_date->year())) << 16;
}

// Both ends belong to the range; a null date is never inside.
bool Tdate_range::date_in_range(const Tkavrel_date* date) const {
  return date && *date >= *_start_date && *date <= *_end_date;
}

bool Tdate_range::is_valid() const {
  return _start_date->is_valid() && _end_date->is_valid() && *_start_date <= *_end_date;
}

uint32_t Tdate_range::span() const {
  const int32_t start = _start_date->year();
  const int32_t end = _end_date->year();
  uint32_t span = uint32_t(std::abs(end - start));
  // There is no year 0 between the eras, so a range that crosses them is one shorter: -4 to 30
  // gives 34 - 1 = 33, while 10 to 30 gives 20.
  if (start < 0 && end > 0) --span;
  return span;
}

std::string Tdate_range::text(uint32_t indicator_location, uint32_t style,
                              bool indicator_display) {
  if (!is_valid()) return INVALID_TEXT;
  // The display settings are written into the range's own dates and stay there after the call,
  // replacing what parse() chose.
  _start_date->set_style(int32_t(style));
  _start_date->set_indicator_location(int32_t(indicator_location));
  _start_date->set_indicator_display(indicator_display);
  if (*_start_date == *_end_date) return _start_date->text();
  _end_date->set_style(int32_t(style));
  _end_date->set_indicator_location(int32_t(indicator_location));
  _end_date->set_indicator_display(indicator_display);
  return _start_date->text() + (_date_delimiter.empty() ? " - " : _date_delimiter) +
         _end_date->text();
}

const char* Tdate_range::as_string(uint32_t indicator_location, uint32_t style,
                                   bool indicator_display) {
  static std::string buffer;
  buffer = text(indicator_location, style, indicator_display);
  return buffer.c_str();
}

namespace {

bool is_delimiter(char c) { return c == ':' || c == ';' || c == '-'; }

// The era marker of one side: 'A', 'B', or 'N' for none; 0 when the side has neither an era
// word nor a digit.
char era_marker(const std::string& side) {
  // The search is case-sensitive, so parse() uppercases the sides first. CE must come after BCE,
  // which contains it; otherwise "44BCE" would count as 'A'.
  if (side.find("AD") != std::string::npos) return 'A';
  if (side.find("BCE") != std::string::npos) return 'B';
  if (side.find("BC") != std::string::npos) return 'B';
  if (side.find("CE") != std::string::npos) return 'A';
  for (char c : side)
    if (is_digit(c)) return 'N';
  return 0;
}

}  // namespace

// Reduces the input to letters, digits and the first delimiter, then splits it there: "44 bc - 30
// ad" becomes "44BC" and "30AD". Without a delimiter both sides are the whole text, which gives a
// single date. An early return leaves the range invalid, as set at the top.
void Tdate_range::parse(std::string_view input) {
  invalidate();
  if (input.empty()) return;
  std::string stripped;
  bool found = false;
  for (char c : input) {
    // Later delimiters are dropped, so "10-20-30" is read as "10" and "2030".
    if (!found && is_delimiter(c)) {
      stripped.push_back(c);
      found = true;
    } else if (is_letter(c) || is_digit(c)) {
      stripped.push_back(c);
    }
  }
  std::string start_side;
  std::string end_side;
  const size_t at = stripped.find_first_of(":;-");
  if (at != std::string::npos) {
    _date_delimiter.assign(1, stripped[at]);
    start_side = stripped.substr(0, at);
    end_side = stripped.substr(at + 1);
  } else {
    _date_delimiter = " - ";
    start_side = end_side = stripped;
  }
  for (char& c : start_side) c = refs_text::upper(c);
  for (char& c : end_side) c = refs_text::upper(c);

  const char start_marker = era_marker(start_side);
  if (start_marker == 'N' || start_marker == 0) _start_date->set_indicator_display(false);
  if (start_marker == 0) return;
  // Both markers must be set before the conversions below, which read them to choose an era for a
  // bare number.
  first_is_set = start_marker;
  const char end_marker = era_marker(end_side);
  if (end_marker == 'N' || end_marker == 0) _end_date->set_indicator_display(false);
  if (end_marker == 0) return;
  second_is_set = end_marker;

  // The start goes first because a bare end number looks at the start's indicator location.
  string_to_Tkavrel_date(start_side, false);
  if (end_side == start_side)
    *_end_date = _start_date;
  else
    string_to_Tkavrel_date(end_side, true);
  _start_date->_validate();
  _end_date->_validate();
}

// Reads an era and a year from one uppercased side and sets the year of the matching date. The era
// is known by its first letter, so 'C' stands for CE. With another letter the year from
// invalidate() remains.
void Tdate_range::string_to_Tkavrel_date(std::string_view side, bool end_side) {
  Tkavrel_date* date = end_side ? _end_date : _start_date;
  while (!side.empty() && side.front() == ' ') side.remove_prefix(1);
  if (side.empty()) return;
  char era = 0;
  std::string_view digits;
  if (is_digit(side[0])) {
    size_t n = 0;
    while (n < side.size() && is_digit(side[n])) ++n;
    digits = side.substr(0, n);
    if (n < side.size() && is_letter(side[n])) {
      era = side[n];
      date->set_indicator_location(1);
    } else if (first_is_set == 'B' && _start_date->indicator_location() == 0) {
      // An era written in front covers both sides: "BC 10-5" gives -10 and -5. In "10 BC-5" the
      // era follows its number, so the 5 falls through to 'A'.
      era = 'B';
    } else if (first_is_set == 'N' && second_is_set == 'N') {
      era = 'A';
    } else if (first_is_set == 'N') {
      // A bare start takes the era of the end: "10-5 BC" gives -10 and -5.
      era = second_is_set;
    } else {
      era = 'A';
    }
  } else if (is_letter(side[0])) {
    era = side[0];
    date->set_indicator_location(0);
    size_t n = 0;
    while (n < side.size() && is_letter(side[n])) ++n;
    while (n < side.size() && side[n] == ' ') ++n;
    size_t m = n;
    while (m < side.size() && is_digit(side[m])) ++m;
    digits = side.substr(n, m - n);
  } else {
    return;
  }
  const int32_t value = int32_t(low16_value(digits));
  if (era == 'B')
    date->set_year(-value);
  else if (era == 'A' || era == 'C')
    date->set_year(value);
}

// Tells where range a lies relative to range b. The tests run in order and the ends are inclusive:
// 10-20 against 15-30 is First_Before_Last_Inside, while 10-20 against 20-30 is the same and not
// Before, since they share year 20.
Tdate_range_comparison compare_date_ranges(const Tdate_range& a_in, const Tdate_range& b_in) {
  Tdate_range& a = const_cast<Tdate_range&>(a_in);
  Tdate_range& b = const_cast<Tdate_range&>(b_in);
  if (!a.is_valid() || !b.is_valid()) return Invalid_Date;
  if (*a.last() < *b.first()) return Before;
  if (*a.first() < *b.first() && b.date_in_range(a.last())) return First_Before_Last_Inside;
  if (b.date_in_range(a.first()) && b.date_in_range(a.last())) return Inside;
  if (b.date_in_range(a.first()) && *a.last() > *b.last()) return First_Inside_Last_After;
  if (*a.first() > *b.last()) return After;
  return Invalid_Date;
}

// Factories.

Tkavrel_date* _create_kavreldate_default() { return new (std::nothrow) Tkavrel_date(); }
Tkavrel_date* _create_kavreldate_pchar(const char* text) {
  return new (std::nothrow) Tkavrel_date(text ? std::string_view(text) : std::string_view());
}
Tkavrel_date* _create_kavreldate_uint(int32_t year, uint32_t month, uint32_t day, uint32_t hour) {
  return new (std::nothrow) Tkavrel_date(year, month, day, hour);
}
Tkavrel_date* _copy_kavreldate(const Tkavrel_date* date) {
  // A null source yields a default date; a null result means the date could not be allocated.
  return date ? new (std::nothrow) Tkavrel_date(*date) : new (std::nothrow) Tkavrel_date();
}
Tdate_range* _create_daterange_default() { return new (std::nothrow) Tdate_range(); }
Tdate_range* _create_daterange_pchar(const char* text) {
  return new (std::nothrow) Tdate_range(text ? std::string_view(text) : std::string_view());
}
Tdate_range* _create_daterange_short(int16_t start_year, int16_t end_year) {
  return new (std::nothrow) Tdate_range(start_year, end_year);
}
Tdate_range* _create_daterange_date1(const Tkavrel_date* start, const Tkavrel_date* end) {
  // Takes the place of a null argument. The range clones what it is given, so this local may go
  // out of scope.
  const Tkavrel_date none;
  return new (std::nothrow) Tdate_range(start ? *start : none, end ? *end : none);
}
Tdate_range* _create_daterange_date2(const Tkavrel_date* date) {
  const Tkavrel_date none;
  return new (std::nothrow) Tdate_range(date ? *date : none);
}
Tdate_range* _create_daterange_uint(uint32_t key) { return new (std::nothrow) Tdate_range(key); }
