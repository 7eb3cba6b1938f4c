#pragma once
// Dates and date ranges: years with an era (BC/AD, or BCE/CE), with an optional month, day and
// hour. A date range travels through reference works as one packed 32-bit key holding the two
// years (start in bits 0-15, end in bits 16-31, each signed 16-bit).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine_api/tapi.h"
#include "platform/export.h"

class ENGINE_INTERFACE Tkavrel_date_base {
 public:
  // The text in one buffer shared by all dates, valid until the next call.
  virtual const char* as_string() = 0;
  virtual uint32_t as_key() const = 0;
  virtual int16_t year() const = 0;
  virtual uint32_t month() const = 0;
  virtual uint32_t day() const = 0;
  virtual uint32_t hour() const = 0;
  virtual uint32_t indicator_location() const = 0;
  virtual void set_key(uint32_t key) = 0;
  virtual void set_year(int32_t year) = 0;
  virtual void set_month(int32_t month) = 0;
  virtual void set_day(int32_t day) = 0;
  virtual void set_hour(int32_t hour) = 0;
  virtual void set_style(int32_t style) = 0;
  virtual void set_indicator_location(int32_t location) = 0;
  virtual void set_indicator_display(bool display) = 0;

 protected:
  ~Tkavrel_date_base() = default;
};

class ENGINE_INTERFACE Tkavrel_date : public Tkavrel_date_base {
 public:
  // Key 0, not valid.
  Tkavrel_date() { _invalidate(); }
  Tkavrel_date(int32_t year, uint32_t month, uint32_t day, uint32_t hour);
  Tkavrel_date(const Tkavrel_date& other);
  // The leading digits are the year (negated when the text holds a "b" or "B"); any text that
  // does not begin with a digit gives key 0, not valid.
  explicit Tkavrel_date(std::string_view text);

  const char* as_string() override;
  std::string text() const;
  uint32_t as_key() const override { return _key; }
  int16_t year() const override { return int16_t(uint16_t(_key >> 16)); }
  uint32_t month() const override { return _key & 0xF; }
  uint32_t day() const override { return (_key >> 4) & 0x1F; }
  uint32_t hour() const override { return (_key >> 9) & 0x1F; }
  uint32_t indicator_location() const override { return (_key >> 15) & 1; }
  uint32_t style() const { return (_key >> 14) & 1; }
  void set_key(uint32_t key) override;
  void set_year(int32_t year) override;
  void set_month(int32_t month) override;
  void set_day(int32_t day) override;
  void set_hour(int32_t hour) override;
  void set_style(int32_t style) override;
  void set_indicator_location(int32_t location) override;
  void set_indicator_display(bool display) override;

  virtual bool is_AD() const { return year() > 0; }
  virtual bool is_BC() const { return year() < 0; }
  virtual bool is_valid() const { return valid_flag; }
  virtual bool operator>(const Tkavrel_date& o) const { return year() > o.year(); }
  virtual bool operator<(const Tkavrel_date& o) const { return year() < o.year(); }
  virtual bool operator>=(const Tkavrel_date& o) const { return year() >= o.year(); }
  virtual bool operator<=(const Tkavrel_date& o) const { return year() <= o.year(); }
  virtual bool operator==(const Tkavrel_date& o) const { return year() == o.year(); }
  virtual bool operator!=(const Tkavrel_date& o) const { return year() != o.year(); }
  virtual Tkavrel_date* operator++();
  // Returns a new date (owned by the caller) holding the value before the change.
  virtual Tkavrel_date* operator++(int);
  virtual Tkavrel_date* operator--();
  virtual Tkavrel_date* operator--(int);
  virtual Tkavrel_date* operator=(const Tkavrel_date* other);
  virtual Tkavrel_date* operator=(const char* text);
  // New dates (owned by the caller) of the sum or difference of the years.
  virtual Tkavrel_date* operator+(const Tkavrel_date* other) const;
  virtual Tkavrel_date* operator-(const Tkavrel_date* other) const;
  virtual Tkavrel_date* operator+=(const Tkavrel_date* other);
  virtual Tkavrel_date* operator-=(const Tkavrel_date* other);
  virtual void DestroySelf() { delete this; }
  virtual void _invalidate();
  virtual void _validate();
  virtual ~Tkavrel_date() = default;

  Tkavrel_date& operator=(const Tkavrel_date& other) {
    *this = &other;
    return *this;
  }
  bool indicator_display() const { return _indicator_display; }

 private:
  void set_field(uint32_t shift, uint32_t bits, uint32_t value);

  uint32_t _key = 0;
  bool valid_flag = false;
  bool _indicator_display = false;
};

enum Tdate_range_comparison : uint32_t {
  Before = 0,
  First_Before_Last_Inside = 1,
  Inside = 2,
  First_Inside_Last_After = 3,
  After = 4,
  Invalid_Date = 5,
};

class ENGINE_INTERFACE Tdate_range_base {
 public:
  virtual uint32_t as_key() const = 0;
  // The text in one buffer shared by all ranges, valid until the next call. The settings are
  // stored in the range's dates.
  virtual const char* as_string(uint32_t indicator_location, uint32_t style,
                                bool indicator_display) = 0;
  virtual bool date_in_range(const Tkavrel_date* date) const = 0;
  virtual Tkavrel_date* first() = 0;
  virtual Tkavrel_date* last() = 0;
  virtual bool is_valid() const = 0;
  virtual uint32_t span() const = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tdate_range_base() = default;
};

class ENGINE_INTERFACE Tdate_range : public Tdate_range_base {
 public:
  // From year 0 to year 0 (valid).
  Tdate_range();
  explicit Tdate_range(std::string_view text);
  // From a packed range key.
  explicit Tdate_range(uint32_t key);
  Tdate_range(int16_t start_year, int16_t end_year);
  Tdate_range(const Tkavrel_date& start, const Tkavrel_date& end);
  explicit Tdate_range(const Tkavrel_date& date);
  Tdate_range(const Tdate_range& other);
  Tdate_range& operator=(const Tdate_range&) = delete;
  virtual ~Tdate_range();

  uint32_t as_key() const override;
  const char* as_string(uint32_t indicator_location, uint32_t style,
                        bool indicator_display) override;
  std::string text(uint32_t indicator_location, uint32_t style, bool indicator_display);
  bool date_in_range(const Tkavrel_date* date) const override;
  Tkavrel_date* first() override { return _start_date; }
  Tkavrel_date* last() override { return _end_date; }
  bool is_valid() const override;
  uint32_t span() const override;
  void DestroySelf() override { delete this; }

  // Start year 1, end year 0: the range fails is_valid.
  void invalidate();
  const std::string& date_delimiter() const { return _date_delimiter; }

 private:
  void parse(std::string_view text);
  void string_to_Tkavrel_date(std::string_view side, bool end_side);

  Tkavrel_date* _start_date;
  Tkavrel_date* _end_date;
  char first_is_set = 'N';
  char second_is_set = 'N';
  std::string _date_delimiter;
};

// Classifies range a against range b, by years.
Tdate_range_comparison compare_date_ranges(const Tdate_range& a, const Tdate_range& b);

// Factories; each returns a new object that the caller ends with DestroySelf.
VELDARO_EXPORT Tkavrel_date* _create_kavreldate_default();
VELDARO_EXPORT Tkavrel_date* _create_kavreldate_pchar(const char* text);
VELDARO_EXPORT Tkavrel_date* _create_kavreldate_uint(int32_t year, uint32_t month, uint32_t day,
                                                    uint32_t hour);
VELDARO_EXPORT Tkavrel_date* _copy_kavreldate(const Tkavrel_date* date);
VELDARO_EXPORT Tdate_range* _create_daterange_default();
VELDARO_EXPORT Tdate_range* _create_daterange_pchar(const char* text);
VELDARO_EXPORT Tdate_range* _create_daterange_short(int16_t start_year, int16_t end_year);
VELDARO_EXPORT Tdate_range* _create_daterange_date1(const Tkavrel_date* start,
                                                   const Tkavrel_date* end);
VELDARO_EXPORT Tdate_range* _create_daterange_date2(const Tkavrel_date* date);
VELDARO_EXPORT Tdate_range* _create_daterange_uint(uint32_t key);
