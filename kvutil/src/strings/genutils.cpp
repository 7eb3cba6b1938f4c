// General text helpers.
#include <cmath>
#include <cstdlib>
#include <new>

#include "kvutil/utils.h"
#include "strings/text_rules.h"

namespace kvutil {
namespace {

class Tgenutils final : public Tgenutils_base {
 public:
  void DestroySelf() override { delete this; }

  const char* any_case_pattern(const char* pattern) override {
    std::string& out = library_buffer(BUFFER_ANY_CASE);
    out = make_any_case_pattern(pattern);
    return out.c_str();
  }

  // Replacing the first occurrence again and again until none remains changes each byte equal
  // to find exactly once, so the count is the number of such bytes. Counting them directly also
  // ends when find equals replace or is the terminator.
  int32_t replace_count(const char* text, char find, char /*replace*/) override {
    if (!text || find == 0) return 0;
    int32_t count = 0;
    for (const char* p = text; *p; ++p)
      if (*p == find) ++count;
    return count;
  }

  bool within_fraction(uint32_t a, int32_t b, float fraction) override {
    int32_t difference = static_cast<int32_t>(a - static_cast<uint32_t>(b));
    long double distance = std::fabs(static_cast<long double>(difference));
    long double product = static_cast<long double>(a) * static_cast<long double>(fraction);
    return product > distance;
  }
};

}  // namespace
}  // namespace kvutil

VELDARO_EXPORT Tgenutils_base* _create_genutils() {
  return new (std::nothrow) kvutil::Tgenutils();
}
