#include "engine_refs/canon.h"

#include <algorithm>
#include <cstdio>

#include "engine_refs/text.h"

Tcanon_ranges Tcanon_ranges::from_lengths(const std::vector<uint32_t>& lengths) {
  std::vector<uint32_t> firsts;
  firsts.reserve(lengths.size());
  uint32_t next = 0;
  for (uint32_t length : lengths) {
    next += length;
    firsts.push_back(next);
  }
  return Tcanon_ranges(std::move(firsts));
}

uint32_t Tcanon_ranges::first(uint32_t r) const {
  if (r == 0) return 0;
  if (r <= _firsts.size()) return _firsts[r - 1];
  return 0xFFFFFFFFu;
}

uint32_t Tcanon_ranges::last(uint32_t r) const {
  const uint32_t n = count();
  if (r >= n - 1) return 0xFFFFFFFFu;
  const uint32_t next = first(r + 1);
  return next == first(r) ? next : next - 1;
}

uint32_t Tcanon_ranges::length(uint32_t r) const {
  const uint32_t n = count();
  const uint32_t next = r + 1 >= n ? 0 : first(r + 1);
  return next - first(r);
}

uint32_t Tcanon_ranges::range(uint32_t x) const {
  // The number of range starts at or below x is the range that holds it; equal starts (empty
  // ranges) are all counted, so an empty range is skipped forward.
  return uint32_t(std::upper_bound(_firsts.begin(), _firsts.end(), x) - _firsts.begin());
}

std::string Tmemory_bible_settings::book_names(uint32_t book) {
  return book < books.size() ? books[book] : std::string();
}

void Tmemory_bible_settings::set_book_names(uint32_t book, const std::string& names) {
  if (book < books.size()) books[book] = names;
}

uint32_t Tmemory_bible_settings::read_integer(bool application, uint32_t work, const char* name) {
  const std::string key = std::to_string(application) + ":" + std::to_string(work) + ":" + name;
  for (const auto& [k, v] : integers)
    if (k == key) return v;
  return 0;
}

void Tmemory_bible_settings::write_integer(bool application, uint32_t work, const char* name,
                                           uint32_t value) {
  const std::string key = std::to_string(application) + ":" + std::to_string(work) + ":" + name;
  for (auto& [k, v] : integers)
    if (k == key) {
      v = value;
      return;
    }
  integers.emplace_back(key, value);
}
