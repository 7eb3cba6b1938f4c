// The character-string view.
#include <cstring>
#include <new>
#include <string>

#include "kvutil/charstr.h"
#include "kvutil/numarray.h"
#include "strings/text_rules.h"

namespace kvutil {
namespace {

using byte = unsigned char;

// Address arithmetic through integers: results such as first_valid - 1 are reported, never
// dereferenced, and may lie outside any object (or be computed from a null bound).
inline byte* moved(byte* p, intptr_t n) {
  // The signed step is added as an unsigned number that wraps round, so a step of -1 moves back
  // one byte without any pointer arithmetic outside an object.
  return reinterpret_cast<byte*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(n));
}

// Folding both sides lets either case match the other; without fold the bytes must be identical.
inline bool same_byte(byte a, byte b, bool fold) {
  return fold ? fold_upper(a) == fold_upper(b) : a == b;
}

// A view over the half-open byte range [fv_, fi_). Assignments and the set methods copy bounds,
// never bytes, so views can share memory and the edits in place (make_upper, translate) show
// through all of them. The read methods consume from the front: they hand the piece read to an out
// view or value and advance fv_, so what remains is always the unread rest. Whoever supplies the
// bytes must keep them alive while a view points at them.
class Tchar_pointer final : public Tpchar_base {
 public:
  Tchar_pointer() = default;
  Tchar_pointer(byte* p, uint32_t n) : fv_(p), fi_(moved(p, n)) {}
  // Copies the text, so the caller's string may go away afterwards. "abc" gives a size of 4 here,
  // while set(const char*) on the same text gives 3; null becomes "" and a size of 1.
  explicit Tchar_pointer(const char* text) : own_(text ? text : "") {
    fv_ = reinterpret_cast<byte*>(own_.data());
    fi_ = fv_ + own_.size() + 1;  // the terminator is part of the range
  }
  ~Tchar_pointer() { fv_ = fi_ = nullptr; }

  // Only the bounds are taken over: own_ and text_ stay as they were, and the bytes still belong
  // to whatever the other view points at.
  Tpchar_base& operator=(const Tpchar_base& other) override {
    if (&other != this) {
      fv_ = other.get_first_valid();
      fi_ = other.get_first_invalid();
    }
    return *this;
  }
  byte* operator--() override { return fv_ = moved(fv_, -1); }
  byte* operator--(int) override {
    byte* old = fv_;
    fv_ = moved(fv_, -1);
    return old;
  }
  byte* operator++() override { return fv_ = moved(fv_, 1); }
  byte* operator++(int) override {
    byte* old = fv_;
    fv_ = moved(fv_, 1);
    return old;
  }
  bool operator==(const Tpchar_base& other) const override {
    uint32_t n = size();
    // The test for n == 0 keeps memcmp from being handed the null bounds of a default view.
    return n == other.size() && (n == 0 || std::memcmp(fv_, other.get_first_valid(), n) == 0);
  }
  bool operator!=(const Tpchar_base& other) const override { return !(*this == other); }
  bool operator<(const Tpchar_base& other) const override { return compare(other) < 0; }
  bool operator<=(const Tpchar_base& other) const override { return compare(other) <= 0; }
  bool operator>(const Tpchar_base& other) const override { return compare(other) > 0; }
  bool operator>=(const Tpchar_base& other) const override { return compare(other) >= 0; }
  byte* operator[](uint32_t i) const override { return moved(fv_, i); }
  // Grows the range: a negative n opens it at the front, a positive one at the end. append(-2)
  // moves fv_ down two bytes. Nothing is allocated or checked, so the caller must know that those
  // bytes exist.
  void append(int32_t n) override {
    if (n < 0)
      fv_ = moved(fv_, n);
    else
      fi_ = moved(fi_, n);
  }
  int32_t compare(const Tpchar_base& other) const override { return compare_with(other, false); }
  // Fills the memory out already covers and stops at the smaller of the two sizes, leaving out's
  // bounds alone; a longer source is cut. memmove allows the two ranges to overlap.
  void copy_to(Tpchar_base& out) const override {
    uint32_t n = size();
    uint32_t room = out.size();
    if (n > room) n = room;
    if (n) std::memmove(out.get_first_valid(), fv_, n);
  }
  uint32_t count_leading(char c) const override { return count_leading(c, size()); }
  uint32_t count_leading(char c, uint32_t n) const override {
    n = clamp(n);
    uint32_t k = 0;
    while (k < n && fv_[k] == static_cast<byte>(c)) ++k;
    return k;
  }
  uint32_t count_trailing(char c) const override { return count_trailing(c, size()); }
  uint32_t count_trailing(char c, uint32_t n) const override {
    n = clamp(n);
    uint32_t k = 0;
    while (k < n && fi_[-1 - static_cast<intptr_t>(k)] == static_cast<byte>(c)) ++k;
    return k;
  }
  void DestroySelf() override { delete this; }
  byte* first(char c) const override { return find_byte(c, false); }
  byte* first(const Tpchar_base& other) const override { return find_text(other, false); }
  // When every byte equals c, or the range is empty, the answer is fi_, which must not be
  // dereferenced.
  byte* first_not(char c) const override {
    uint32_t n = size();
    for (uint32_t k = 0; k < n; ++k)
      if (fv_[k] != static_cast<byte>(c)) return fv_ + k;
    return fi_;
  }
  bool has_address(const void* p) const override {
    auto q = static_cast<const byte*>(p);
    return fv_ <= q && q < fi_;
  }
  bool has_data() const override { return size() != 0; }
  bool has_index(uint32_t i) const override { return i < size(); }
  int32_t i_compare(const Tpchar_base& other) const override { return compare_with(other, true); }
  byte* i_first(char c) const override { return find_byte(c, true); }
  byte* i_first(const Tpchar_base& other) const override { return find_text(other, true); }
  byte* i_last(char c) const override { return find_byte_back(c, true); }
  byte* i_last(const Tpchar_base& other) const override { return find_text_back(other, true); }
  // The distance is cut to 32 bits and not checked against the range; has_address tells whether p
  // lies inside.
  uint32_t index(const void* p) const override {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(fv_));
  }
  bool is_empty() const override { return size() == 0; }
  byte* last() const override { return moved(fi_, -1); }
  byte* last(char c) const override { return find_byte_back(c, false); }
  byte* last(const Tpchar_base& other) const override { return find_text_back(other, false); }
  // Counts k down from size() to 1 and looks at k - 1, so the unsigned counter never passes below
  // zero. With no such byte the answer is one before fv_.
  byte* last_not(char c) const override {
    for (uint32_t k = size(); k > 0; --k)
      if (fv_[k - 1] != static_cast<byte>(c)) return fv_ + k - 1;
    return moved(fv_, -1);
  }
  // A final line without a line feed counts, but a closing line feed opens no further line: "a\nb"
  // and "a\nb\n" both give 2, and an empty range gives 0.
  uint32_t line_count() const override {
    uint32_t lines = 0;
    byte* p = fv_;
    while (p < fi_) {
      ++lines;
      auto lf = static_cast<byte*>(std::memchr(p, '\n', static_cast<size_t>(fi_ - p)));
      p = lf ? lf + 1 : fi_;
    }
    return lines;
  }
  void make_lower() override {
    for (uint32_t k = 0, n = size(); k < n; ++k) fv_[k] = fold_lower(fv_[k]);
  }
  void make_upper() override {
    for (uint32_t k = 0, n = size(); k < n; ++k) fv_[k] = fold_upper(fv_[k]);
  }
  // A count beyond the end is cut to what is left, so out may come back shorter than n.
  void read_count(uint32_t n, Tpchar_base& out) override {
    n = clamp(n);
    byte* start = fv_;
    fv_ = moved(fv_, n);
    out.set(start, n);
  }
  void read_line(Tpchar_base& out) override {
    read_to_delimiter('\n', out);
    // Drops the carriage return of a CR LF ending: "ab\r\ncd" yields "ab" and leaves the view at
    // "cd". The size test comes first because last() of an empty piece points before its start.
    if (out.size() && *out.last() == '\r') out.set_first_invalid(out.last());
  }
  bool read_number(uint32_t& value) override {
    uint32_t digits;
    return read_number(value, digits);
  }
  // Stops at the first byte that is no digit. The value wraps at 32 bits, so "4294967296" gives 0
  // with digits 10. The digit count includes leading zeros, which read_real_number needs to tell
  // .05 from .5.
  bool read_number(uint32_t& value, uint32_t& digits) override {
    value = 0;
    digits = 0;
    while (fv_ < fi_ && is_ascii_digit(*fv_)) {
      value = value * 10u + static_cast<uint32_t>(*fv_ - '0');
      ++digits;
      ++fv_;
    }
    return digits != 0;
  }
  // Reads a fixed-point number scaled by ten to the power of decimals. With decimals 2, "3.5"
  // gives 300 + 50 = 350, and "3.149" gives 300 + 14 = 314, as surplus digits are cut and not
  // rounded. A lone dot is consumed but answers false.
  bool read_real_number(uint32_t& value, const uint32_t& decimals) override {
    uint32_t digits = 0;
    bool any = read_number(value, digits);
    bool dot = fv_ < fi_ && *fv_ == '.';
    if (any || dot)
      for (uint32_t k = 0; k < decimals; ++k) value *= 10u;
    if (dot) {
      ++fv_;
      uint32_t fraction = 0, fraction_digits = 0;
      if (read_number(fraction, fraction_digits)) {
        any = true;
        if (fraction != 0) {
          // At most one of these two loops runs: the first drops digits beyond decimals, the
          // second pads a fraction that is too short.
          for (uint32_t d = fraction_digits; d > decimals; --d) fraction /= 10u;
          for (uint32_t d = fraction_digits; d < decimals; ++d) fraction *= 10u;
          value += fraction;
        }
      }
    }
    return any;
  }
  // Spaces and commas are skipped after a number but not before the first one. "1, 2,3x" gives 1,
  // 2, 3 and leaves the view at "x"; " 1" gives nothing.
  void read_numbers(Tnumeric_array_base& values) override {
    values.reset();
    while (has_data()) {
      uint32_t v;
      if (!read_number(v)) break;
      values.append(v);
      while (fv_ < fi_ && (*fv_ == ' ' || *fv_ == ',')) ++fv_;
    }
  }
  // Splits both ends off and leaves the view on the middle: "(word)." gives lead "(", trail ")."
  // and the view "word". With no letter or digit at all the first loop takes everything into lead,
  // and trail is empty.
  void read_punctuation(Tpchar_base& lead, Tpchar_base& trail) override {
    byte* lead_start = fv_;
    while (fv_ < fi_ && !is_alnum(*fv_)) ++fv_;
    lead.set(lead_start, static_cast<void*>(fv_));
    byte* trail_end = fi_;
    while (fi_ > fv_ && !is_alnum(fi_[-1])) --fi_;
    trail.set(fi_, static_cast<void*>(trail_end));
  }
  // The byte at p is included, hence the step of one. p is not compared with the bounds, so it
  // must lie within the range.
  void read_to_address(const void* p, Tpchar_base& out) override {
    byte* end = moved(const_cast<byte*>(static_cast<const byte*>(p)), 1);
    byte* start = fv_;
    fv_ = end;
    out.set(start, static_cast<void*>(end));
  }
  void read_to_delimiter(char c, Tpchar_base& out) override {
    byte* start = fv_;
    byte* found = find_byte(c, false);
    // Past the delimiter; when there is none the view is left empty at its end.
    fv_ = found < fi_ ? found + 1 : fi_;
    // With fi_ below fv_ the search answers fi_, which lies before start; using start instead
    // keeps out an empty piece and not a reversed one.
    out.set(start, static_cast<void*>(found < start ? start : found));
  }
  // Shrinks the range, from the front for a positive n and from the end for a negative one, by at
  // most its size: remove(-3) drops the last three bytes. Widening to 64 bits before the negation
  // keeps the smallest int32_t from overflowing.
  void remove(int32_t n) override {
    if (n > 0)
      fv_ = moved(fv_, clamp(static_cast<uint32_t>(n)));
    else
      fi_ = moved(fi_, -static_cast<intptr_t>(clamp(static_cast<uint32_t>(-static_cast<int64_t>(n)))));
  }
  void set(const Tpchar_base*& other) override {
    if (other && other != this) {
      fv_ = other->get_first_valid();
      fi_ = other->get_first_invalid();
    }
  }
  void set(const char* text) override {
    fv_ = reinterpret_cast<byte*>(const_cast<char*>(text));
    fi_ = text ? fv_ + std::strlen(text) : fv_;
  }
  void set(void* p, uint32_t n) override {
    fv_ = static_cast<byte*>(p);
    fi_ = moved(fv_, n);
  }
  void set(void* p, void* q) override {
    fv_ = static_cast<byte*>(p);
    fi_ = static_cast<byte*>(q);
  }
  // Crossed bounds count as empty. Steps and set calls may leave fv_ beyond fi_, and the loops
  // that run on size() then do nothing.
  uint32_t size() const override {
    return fv_ < fi_ ? static_cast<uint32_t>(fi_ - fv_) : 0;
  }
  void translate(const void* table) override {
    if (!table) return;
    auto t = static_cast<const byte*>(table);
    // Each byte is the index of its own replacement, so the table needs an entry for all 256 byte
    // values.
    for (uint32_t k = 0, n = size(); k < n; ++k) fv_[k] = t[fv_[k]];
  }
  void trim(char c) override {
    trim_leading(c);
    trim_trailing(c);
  }
  void trim_leading(char c) override { fv_ += count_leading(c); }
  void trim_leading(char c, uint32_t n) override { fv_ += count_leading(c, n); }
  void trim_trailing(char c) override { fi_ -= count_trailing(c); }
  void trim_trailing(char c, uint32_t n) override { fi_ -= count_trailing(c, n); }
  byte* get_first_valid() const override { return fv_; }
  byte* get_first_invalid() const override { return fi_; }
  void set_first_valid(void* p) override { fv_ = static_cast<byte*>(p); }
  void set_first_invalid(void* p) override { fi_ = static_cast<byte*>(p); }
  // The result is a copy with a terminator, so writing to it does not change the range. It stays
  // valid until the next call or the end of this object.
  char* to_string() override {
    text_.assign(reinterpret_cast<const char*>(fv_), size());
    return text_.data();
  }

 private:
  static bool is_alnum(byte b) { return is_ascii_letter(b) || is_ascii_digit(b); }
  uint32_t clamp(uint32_t n) const {
    uint32_t s = size();
    return n < s ? n : s;
  }
  // Orders by unsigned byte value, and a range that is a prefix of the other comes first: "ab"
  // against "abc" gives -1. Folding goes to upper case, which moves '_' (95) behind the letters:
  // 'a' (97) is compared as 'A' (65).
  int32_t compare_with(const Tpchar_base& other, bool fold) const {
    uint32_t a = size(), b = other.size();
    const byte* q = other.get_first_valid();
    uint32_t n = a < b ? a : b;
    for (uint32_t k = 0; k < n; ++k) {
      byte x = fold ? fold_upper(fv_[k]) : fv_[k];
      byte y = fold ? fold_upper(q[k]) : q[k];
      if (x != y) return x < y ? -1 : 1;
    }
    if (a == b) return 0;
    return a < b ? -1 : 1;
  }
  byte* find_byte(char c, bool fold) const {
    uint32_t n = size();
    if (!fold) {
      auto p = n ? static_cast<byte*>(std::memchr(fv_, static_cast<byte>(c), n)) : nullptr;
      return p ? p : fi_;
    }
    for (uint32_t k = 0; k < n; ++k)
      if (same_byte(fv_[k], static_cast<byte>(c), true)) return fv_ + k;
    return fi_;
  }
  byte* find_byte_back(char c, bool fold) const {
    for (uint32_t k = size(); k > 0; --k)
      if (same_byte(fv_[k - 1], static_cast<byte>(c), fold)) return fv_ + k - 1;
    // A backward byte search reports a miss as one before fv_, whereas find_text_back reports it
    // as fi_; a caller has to test for the right one.
    return moved(fv_, -1);
  }
  bool matches_at(const byte* p, const byte* q, uint32_t m, bool fold) const {
    for (uint32_t k = 0; k < m; ++k)
      if (!same_byte(p[k], q[k], fold)) return false;
    return true;
  }
  // An empty other range is never found.
  byte* find_text(const Tpchar_base& other, bool fold) const {
    uint32_t n = size(), m = other.size();
    const byte* q = other.get_first_valid();
    // This must precede the searches, because find_text_back computes n - m and would wrap if m
    // were larger.
    if (m == 0 || m > n) return fi_;
    if (!fold) {
      auto p = static_cast<byte*>(memmem(fv_, n, q, m));
      return p ? p : fi_;
    }
    for (uint32_t k = 0; k + m <= n; ++k)
      if (matches_at(fv_ + k, q, m, true)) return fv_ + k;
    return fi_;
  }
  byte* find_text_back(const Tpchar_base& other, bool fold) const {
    uint32_t n = size(), m = other.size();
    const byte* q = other.get_first_valid();
    if (m == 0 || m > n) return fi_;
    // k is the start position plus one, so the loop can end at 0. With n 5 and m 2 it tries the
    // starts 3, 2, 1, 0.
    for (uint32_t k = n - m + 1; k > 0; --k)
      if (matches_at(fv_ + k - 1, q, m, fold)) return fv_ + k - 1;
    return fi_;
  }

  byte* fv_ = nullptr;
  byte* fi_ = nullptr;
  std::string text_;  // result of to_string
  std::string own_;   // the copy made by _create_pchar_string
};

}  // namespace
}  // namespace kvutil

VELDARO_EXPORT Tpchar_base* _create_pchar_default() {
  return new (std::nothrow) kvutil::Tchar_pointer();
}

VELDARO_EXPORT Tpchar_base* _create_pchar_string(const char* text) {
  try {
    // Copying the text can throw even when the object itself was allocated; either failure becomes
    // a null result.
    return new kvutil::Tchar_pointer(text);
  } catch (...) {
    return nullptr;
  }
}

VELDARO_EXPORT Tpchar_base* _create_pchar_void(void* p, uint32_t n) {
  return new (std::nothrow) kvutil::Tchar_pointer(static_cast<unsigned char*>(p), n);
}
