/*
 * Counts how often each 32-bit value occurs, in two parallel vectors: distinct keys in ascending
 * order and, at the same positions, their frequencies. Lookups are binary searches, so they depend
 * on that order. For storage the keys become the bounds of runs of consecutive values, in
 * difference form; load turns them back and checks them against the frequencies. The two free
 * functions look up a single value in the stored form without building a histogram: the offset
 * found from the bounds selects the entry in the frequency record.
 */
#include "engine_store/histogram.h"

#include <algorithm>
#include <numeric>

#include "engine_store/record_values.h"

// An even position in bounds closes a run of present values, an odd one a gap. With bounds 2, 5, 8
// the values 0-1 and 5-7 are present; 6 passes two values of the first run and lies one past 5, so
// its offset is 3.
int64_t present_value_offset(const std::vector<uint64_t>& bounds, uint32_t value) {
  uint64_t before = 0, start = 0;
  for (size_t r = 0; r < bounds.size(); ++r) {
    const uint64_t end = bounds[r];
    if (r % 2 == 0) {
      if (value >= start && value < end) return int64_t(before + (value - start));
      // Without the test a bound below its predecessor would wrap the unsigned count.
      if (end > start) before += end - start;
    }
    start = end;
  }
  return -1;
}

uint32_t stored_frequency(Tblob_base* frequency_blob, int64_t offset) {
  if (offset < 0) return 0;
  const std::vector<uint32_t> counts = decode_codes(frequency_blob);
  return uint64_t(offset) < counts.size() ? counts[size_t(offset)] : 0;
}

// The values must come in ascending and distinct: they are copied as they are, and the lookups
// search them by halving.
Thistogram::Thistogram(uint32_t count, const uint32_t* values, const uint32_t* frequencies_) {
  keys.assign(values, values + count);
  frequencies.assign(frequencies_, frequencies_ + count);
}

// A missing value is inserted with frequency 0, so a mere look through this operator adds a key.
// The reference holds until the next insertion.
uint32_t& Thistogram::operator[](uint32_t value) {
  auto it = std::lower_bound(keys.begin(), keys.end(), value);
  const size_t at = size_t(it - keys.begin());
  if (it == keys.end() || *it != value) {
    keys.insert(it, value);
    frequencies.insert(frequencies.begin() + at, 0);
  }
  return frequencies[at];
}

void Thistogram::collapse() {
  // Compacts in place; out never passes i, so no entry is overwritten before it is read.
  size_t out = 0;
  for (size_t i = 0; i < keys.size(); ++i)
    if (frequencies[i] != 0) {
      keys[out] = keys[i];
      frequencies[out++] = frequencies[i];
    }
  keys.resize(out);
  frequencies.resize(out);
}

uint64_t Thistogram::frequency() const {
  // The type of the start value makes the sum 64 bits wide.
  return std::accumulate(frequencies.begin(), frequencies.end(), uint64_t(0));
}

uint32_t Thistogram::frequency(uint32_t value) const {
  auto it = std::lower_bound(keys.begin(), keys.end(), value);
  return it != keys.end() && *it == value ? frequencies[size_t(it - keys.begin())] : 0;
}

bool Thistogram::has_key(uint32_t value) const {
  return std::binary_search(keys.begin(), keys.end(), value);
}

void Thistogram::get_most_frequent(uint32_t n, Tnumeric_array_base* result) const {
  n = std::min<uint32_t>(n, count());
  std::vector<uint32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorted upwards and read from the back, so among equal frequencies the larger key comes first:
  // keys 4, 7, 9 with frequencies 5, 2, 5 and n = 2 give 9, 4.
  std::stable_sort(order.begin(), order.end(),
                   [this](uint32_t a, uint32_t b) { return frequencies[a] < frequencies[b]; });
  result->resize(n);
  for (uint32_t i = 0; i < n; ++i) (*result)[i] = keys[order[order.size() - 1 - i]];
}

// Keys 0, 1, 5, 6, 7 give 2, 5, 8; the single key 3 gives 0, 3, 4.
std::vector<uint32_t> Thistogram::run_bounds() const {
  std::vector<uint32_t> bounds;
  size_t i = 0;
  // The run that starts at 0 gives only its end.
  if (!keys.empty() && keys[0] == 0) {
    while (i + 1 < keys.size() && keys[i + 1] == keys[i] + 1) ++i;
    bounds.push_back(keys[i] + 1);
    ++i;
  } else {
    bounds.push_back(0);
  }
  while (i < keys.size()) {
    const uint32_t start = keys[i];
    while (i + 1 < keys.size() && keys[i + 1] == keys[i] + 1) ++i;
    bounds.push_back(start);
    bounds.push_back(keys[i] + 1);
    ++i;
  }
  return bounds;
}

void Thistogram::store(Tblob_base* key_blob, Tblob_base* frequency_blob) const {
  // An empty histogram leaves both blobs untouched, so the caller handles that case itself.
  if (keys.empty()) return;
  std::vector<uint32_t> bounds = run_bounds();
  // Goes backwards so that each bound is reduced by a neighbour that is still absolute: 2, 5, 8
  // becomes 2, 3, 3.
  for (size_t i = bounds.size(); i-- > 1;) bounds[i] -= bounds[i - 1];
  const std::string key_bytes = encode_codes(bounds);
  const std::string frequency_bytes = encode_codes(frequencies);
  key_blob->resize(0);
  key_blob->append(key_bytes.data(), uint32_t(key_bytes.size()));
  frequency_blob->resize(0);
  frequency_blob->append(frequency_bytes.data(), uint32_t(frequency_bytes.size()));
}

bool Thistogram::load(Tblob_base* key_blob, Tblob_base* frequency_blob) {
  // Both vectors are filled again only after the last check, so a false answer leaves the
  // histogram empty.
  keys.clear();
  frequencies.clear();
  std::vector<uint32_t> bounds = decode_codes(key_blob);
  const std::vector<uint32_t> counts = decode_codes(frequency_blob);
  uint64_t sum = 0;
  for (uint32_t& b : bounds) {
    sum += b;
    if (sum > 0xFFFFFFFFu) return false;
    b = uint32_t(sum);
  }
  // The runs must ascend, and together hold one value per frequency.
  std::vector<uint32_t> values;
  auto add_run = [&](uint32_t from, uint32_t to) {
    // Tested before the run is expanded, so a damaged length cannot fill memory beyond the number
    // of frequencies.
    if (to < from || uint64_t(values.size()) + (to - from) > counts.size()) return false;
    for (uint32_t v = from; v < to; ++v) values.push_back(v);
    return true;
  };
  if (!bounds.empty() && !add_run(0, bounds[0])) return false;
  for (size_t i = 1; i + 1 < bounds.size(); i += 2) {
    if (bounds[i] < bounds[i - 1] || !add_run(bounds[i], bounds[i + 1])) return false;
  }
  if (values.size() != counts.size()) return false;
  keys = std::move(values);
  frequencies = counts;
  return true;
}
