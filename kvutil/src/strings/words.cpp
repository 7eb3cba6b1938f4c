// Words and their case forms.
#include <cstring>
#include <new>
#include <string>

#include "kvutil/words.h"
#include "strings/text_rules.h"

namespace kvutil {
namespace {

// Folding and testing cover A-Z and a-z alone, so digits, punctuation and bytes above 127 never
// decide the outcome, and an empty text passes.
bool text_is_lower(const char* s) {
  for (auto p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
    if (is_ascii_upper(*p)) return false;
  return true;
}

bool text_is_upper(const char* s) {
  for (auto p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
    if (is_ascii_lower(*p)) return false;
  return true;
}

// The first byte may be anything except a-z, and no later byte may be A-Z. So "Abc" and "1abc"
// pass, while "ABC" fails at its second byte.
bool text_is_init_cap(const char* s) {
  auto p = reinterpret_cast<const unsigned char*>(s);
  if (*p == 0) return true;
  if (is_ascii_lower(*p)) return false;
  for (++p; *p; ++p)
    if (is_ascii_upper(*p)) return false;
  return true;
}

// The three forms overlap, so the order of the tests decides. "" and "123" satisfy all three and
// give LOWER; "A" is both INIT_CAP and UPPER and gives INIT_CAP; "aB" satisfies none and gives
// AS_IS.
Tword_mode text_mode(const char* s) {
  if (text_is_lower(s)) return LOWER;
  if (text_is_init_cap(s)) return INIT_CAP;
  if (text_is_upper(s)) return UPPER;
  return AS_IS;
}

// Works in place: each byte is replaced by one byte, so the length and the terminator stay as they
// were. A mode outside the three cases leaves the text alone.
void text_make(char* s, Tword_mode mode) {
  auto p = reinterpret_cast<unsigned char*>(s);
  switch (mode) {
    case LOWER:
      for (; *p; ++p) *p = fold_lower(*p);
      break;
    case UPPER:
      for (; *p; ++p) *p = fold_upper(*p);
      break;
    case INIT_CAP:
      // Without this stop, the ++p below would step over the terminator of an empty text and read
      // beyond it.
      if (*p == 0) break;
      *p = fold_upper(*p);
      for (++p; *p; ++p) *p = fold_lower(*p);
      break;
    default:
      break;
  }
}

// Bounds of the text without its leading and trailing bytes below 33.
void trimmed_bounds(const char* s, size_t n, size_t& first, size_t& end) {
  // For "  a " the loops end with first 2 and end 3. A text of nothing but such bytes brings first
  // up to end, which gives an empty range.
  first = 0;
  end = n;
  while (first < end && static_cast<unsigned char>(s[first]) < 33) ++first;
  while (end > first && static_cast<unsigned char>(s[end - 1]) < 33) --end;
}

class Tword final : public Tword_base {
 public:
  Tword() = default;
  explicit Tword(const char* s) : text_(s ? s : "") {}

  // The as family changes this very object and returns it for chaining; no second word is made, so
  // there is nothing extra to release.
  Tword_base* as(Tword_mode mode) override {
    make(mode);
    return this;
  }
  Tword_base* as_init_cap() override {
    make_init_cap();
    return this;
  }
  Tword_base* as_lower() override {
    make_lower();
    return this;
  }
  Tword_base* as_upper() override {
    make_upper();
    return this;
  }
  // Matches the new in the two create functions below; pointers returned by the as family are dead
  // after this too.
  void DestroySelf() override { delete this; }
  bool is(Tword_mode mode) const override {
    switch (mode) {
      case INIT_CAP: return is_init_cap();
      case LOWER: return is_lower();
      case UPPER: return is_upper();
      default: return true;
    }
  }
  bool is_init_cap() const override { return text_is_init_cap(text_.c_str()); }
  bool is_lower() const override { return text_is_lower(text_.c_str()); }
  bool is_upper() const override { return text_is_upper(text_.c_str()); }
  void make(Tword_mode mode) override { text_make(text_.data(), mode); }
  void make_init_cap() override { make(INIT_CAP); }
  void make_lower() override { make(LOWER); }
  void make_upper() override { make(UPPER); }
  Tword_mode mode() const override { return text_mode(text_.c_str()); }
  void trim() override {
    size_t first, end;
    trimmed_bounds(text_.data(), text_.size(), first, end);
    text_ = text_.substr(first, end - first);
  }
  void wb_trim(char* s) const override {
    if (!s) return;
    size_t first, end;
    trimmed_bounds(s, std::strlen(s), first, end);
    // Source and target overlap, hence memmove. The new terminator goes in last and always fits,
    // since the trimmed length is at most the old one.
    std::memmove(s, s + first, end - first);
    s[end - first] = 0;
  }
  Tword_mode wb_mode(const char* s) const override { return text_mode(s ? s : ""); }
  void wb_make(char* s, Tword_mode mode) const override {
    if (s) text_make(s, mode);
  }
  const char* wb_to_charptr() const override { return text_.c_str(); }

 private:
  std::string text_;
};

}  // namespace
}  // namespace kvutil

VELDARO_EXPORT Tword_base* _create_word_default() {
  return new (std::nothrow) kvutil::Tword();
}

VELDARO_EXPORT Tword_base* _create_word_charptr(const char* text) {
  // Copying the text can throw when memory runs out; the caller gets null instead of an exception.
  try {
    return new kvutil::Tword(text);
  } catch (...) {
    return nullptr;
  }
}
