#pragma once
// A plain model of the string-table rules on standard containers, to check the tables against
// over long random sequences of operations.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace oracle {

constexpr uint32_t kNone = 0xFFFFFFFFu;

inline unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

inline int compare(const std::string& a, const std::string& b, bool case_sensitive) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = a[i], y = b[i];
    if (!case_sensitive) x = upper(x), y = upper(y);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

inline bool equal(const std::string& a, const std::string& b, bool case_sensitive) {
  return compare(a, b, case_sensitive) == 0;
}

// Wildcard match with "*" and "?" only; case_free folds ASCII letters.
inline bool glob(const std::string& p, const std::string& t, bool case_free) {
  std::vector<std::vector<char>> ok(p.size() + 1, std::vector<char>(t.size() + 1, 0));
  ok[p.size()][t.size()] = 1;
  for (size_t i = p.size(); i-- > 0;) {
    for (size_t j = t.size() + 1; j-- > 0;) {
      if (p[i] == '*') {
        ok[i][j] = ok[i + 1][j] || (j < t.size() && ok[i][j + 1]);
      } else if (j < t.size()) {
        unsigned char x = p[i], y = t[j];
        if (case_free) x = upper(x), y = upper(y);
        ok[i][j] = (p[i] == '?' || x == y) && ok[i + 1][j + 1];
      }
    }
  }
  return ok[0][0];
}

// First position whose string is not less than s.
inline uint32_t lower_bound(const std::vector<std::string>& v, const std::string& s, bool cs) {
  uint32_t lo = 0, hi = static_cast<uint32_t>(v.size());
  while (lo < hi) {
    uint32_t mid = (lo + hi) / 2;
    if (compare(v[mid], s, cs) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

inline std::vector<uint32_t> wildcard(const std::vector<std::string>& v, const std::string& pattern,
                                      bool case_free, uint32_t max) {
  std::vector<uint32_t> hits;
  for (uint32_t i = 0; i < v.size() && hits.size() < max; ++i)
    if (glob(pattern, v[i], case_free)) hits.push_back(i);
  return hits;
}

// Random words over a small alphabet so that equal and case-equal strings are frequent.
class Words {
 public:
  explicit Words(uint32_t seed) : rng_(seed) {}
  std::string word(size_t max_length = 4) {
    static const char alphabet[] = "abAB_z\xB5";
    size_t n = pick(max_length + 1);
    std::string s;
    for (size_t i = 0; i < n; ++i) s += alphabet[pick(sizeof alphabet - 1)];
    return s;
  }
  uint32_t pick(size_t n) { return static_cast<uint32_t>(rng_() % n); }
  std::mt19937& rng() { return rng_; }

 private:
  std::mt19937 rng_;
};

}  // namespace oracle
