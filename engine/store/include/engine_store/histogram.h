#pragma once
// A histogram: values and their frequencies, kept sorted by value. A dynamic work stores the
// value histogram of a section as two records (sections 36 and 35, keyed by the section id); the
// optimize tool counts the values of the text with it.
//
// Stored form, two blobs, each a run of variable-length codes:
//   frequency blob: the frequencies in value order
//   key blob: the values as runs of consecutive values, in difference form: first the end
//     (exclusive) of a run starting at 0 (0 when 0 is absent), then for each further run its first
//     value and its end (exclusive). Keys 2, 3, 7, 8 give the bounds 0, 2, 4, 7, 9, stored as
//     0, 2, 2, 3, 2; keys 0, 1, 2 give 3.
#include <cstdint>
#include <vector>

#include "kvutil/blob.h"
#include "kvutil/numarray.h"

// Where a value stands among the values of stored key runs given as absolute bounds (the present
// runs at even positions, as the key blob holds them once summed): its offset, which indexes the
// frequencies; -1 when the value is not present.
int64_t present_value_offset(const std::vector<uint64_t>& bounds, uint32_t value);
// The frequency at that offset in a frequency blob (0 for an offset it does not hold).
uint32_t stored_frequency(Tblob_base* frequency_blob, int64_t offset);

class Thistogram {
 public:
  Thistogram() = default;
  // count values (ascending) and their frequencies.
  Thistogram(uint32_t count, const uint32_t* values, const uint32_t* frequencies);
  virtual ~Thistogram() = default;

  // The value's frequency, inserting the value with frequency 0 when missing.
  virtual uint32_t& operator[](uint32_t value);
  // Removes every value whose frequency is 0.
  virtual void collapse();
  virtual uint32_t count() const { return uint32_t(keys.size()); }
  // The smallest value, 0xFFFFFFFF when empty.
  virtual uint32_t first() const { return keys.empty() ? 0xFFFFFFFFu : keys.front(); }
  // The sum of all frequencies.
  virtual uint64_t frequency() const;
  virtual uint32_t frequency(uint32_t value) const;
  // The n most frequent values, most frequent first (n cut to the count).
  virtual void get_most_frequent(uint32_t n, Tnumeric_array_base* result) const;
  virtual bool has_key(uint32_t value) const;
  virtual bool is_empty() const { return keys.empty(); }
  virtual uint32_t last() const { return keys.empty() ? 0xFFFFFFFFu : keys.back(); }
  // Reads the stored form (the histogram is emptied first). A key blob whose runs do not ascend
  // or whose values do not match the frequencies in number leaves the histogram empty.
  virtual bool load(Tblob_base* key_blob, Tblob_base* frequency_blob);
  // Writes the stored form; nothing for an empty histogram.
  virtual void store(Tblob_base* key_blob, Tblob_base* frequency_blob) const;
  virtual void DestroySelf() { delete this; }

  const std::vector<uint32_t>& values() const { return keys; }
  const std::vector<uint32_t>& frequencies_of_values() const { return frequencies; }
  // The run bounds of the key blob before difference form.
  std::vector<uint32_t> run_bounds() const;

 private:
  std::vector<uint32_t> keys;
  std::vector<uint32_t> frequencies;
};
