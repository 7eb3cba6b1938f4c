// Range tables over memory and over files.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/rangetable_impl.h"
#include "core/startlog.h"

namespace kvutil {

// Only the starts of ranges 1 to last_ are stored, as v[r - 1]. With v = {10, 20}, last_ is 2 and
// the ranges are 0-9, 10-19 and 20-0xFFFFFFFF.
uint32_t Trange_table_core::first(uint32_t r) {
  if (r == 0) return 0;
  if (r <= last_) return value(r - 1);
  return 0xFFFFFFFFu;
}

uint32_t Trange_table_core::last(uint32_t r) {
  if (r == last_) return 0xFFFFFFFFu;
  const uint32_t start = first(r);
  const uint32_t next = r == 0xFFFFFFFFu ? 0xFFFFFFFFu : first(r + 1);
  // Without this test an empty range 0 would end at 0 - 1, which wraps to 0xFFFFFFFF.
  if (start == next) return start;  // an empty range ends where it starts
  return next - 1;
}

uint32_t Trange_table_core::length(uint32_t r) {
  // The range after the last one starts at 0, so the last range runs to the end of 32 bits.
  uint32_t next;
  if (r == last_) {
    // Unsigned subtraction from 0 gives 2^32 minus the start: a last range from 20 has length
    // 0xFFFFFFEC, one from 0 has length 0.
    next = 0;
  } else if (r == 0xFFFFFFFFu) {
    next = 0xFFFFFFFFu;
  } else {
    next = first(r + 1);
  }
  return next - first(r);
}

TUEC Trange_table_core::report(uint32_t code) {
  last_error_ = {FACILITY_RANGE_TABLE, code};
  if (code != 0) {
    const std::string message = std::string(log_prefix()) + std::to_string(code);
    KVUTIL_STARTUP_LOG(message.c_str(), "kvutil/src/core/rangetable.cpp");
  }
  return last_error_;
}

// Finds x by the ends of the ranges, skipping empty ones. With v = {10, 20, 20} and x = 20, mid 1
// ends at 19, so lo becomes 2; range 2 is empty, hi stops there, and the last loop moves on to 3.
uint32_t Trange_table_core::range_binary(uint32_t x) {
  if (!valid_) {
    report(RANGETBL_INVALID);
    return 0xFFFFFFFFu;
  }
  uint32_t lo = 0, hi = last_;
  for (;;) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (last(mid) < x) {
      if (mid >= hi) break;  // only a table out of order gets here
      lo = mid + 1;
      if (last(lo) >= x && length(lo) != 0) return lo;
    } else {
      hi = mid;
      if (x >= first(mid) || lo >= hi) break;
    }
  }
  while (length(hi) == 0 && hi < last_) ++hi;
  return hi;
}

uint32_t Trange_table_core::range_guess(uint32_t x) {
  if (!valid_) {
    report(RANGETBL_INVALID);
    return 0xFFFFFFFFu;
  }
  const uint32_t top = first(last_);
  if (top < x) return last_;
  uint32_t guess = last_;
  if (top != 0) {
    // Assumes evenly spread boundaries; a poor guess only costs range_linear more steps. With v =
    // {100, 200, 300} and x = 150 this gives 2 * 0.5 = 1, the range 100-199.
    const double g = static_cast<double>(last_ - 1) * (static_cast<double>(x) / top);
    guess = g >= last_ ? last_ : static_cast<uint32_t>(g);
  }
  return range_linear(x, guess);
}

// Steps back by two and then forward by one, which makes good an overshoot: with v = {10, 20, 30},
// x = 25 and start 3, r goes 3, 1, 2.
uint32_t Trange_table_core::range_linear(uint32_t x, uint32_t start) {
  if (!valid_) {
    report(RANGETBL_INVALID);
    return 0xFFFFFFFFu;
  }
  uint32_t r = start < last_ ? start : last_;
  while (x < first(r)) r = r > 1 ? r - 2 : 0;
  while (last(r) < x) ++r;  // the last range ends at 0xFFFFFFFF, so this stops
  while (r < last_ && length(r) == 0) ++r;
  return r;
}

// Memory form.

Trange_table::Trange_table(uint32_t count, const void* values) : Trange_table_core(count - 1) {
  if (count < 2) throw std::invalid_argument("Trange_table::Trange_table(Trange_count,Trange_value)");
  if (values != nullptr) {
    // The caller's array is borrowed: it must outlive the table, and the set methods write into it
    // despite the const parameter.
    values_ = static_cast<uint8_t*>(const_cast<void*>(values));
    owns_values_ = false;
    valid_ = true;
  } else {
    // valid_ stays false here, so the range searches return 0xFFFFFFFF until a set method
    // succeeds.
    values_ = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(count - 1), 4));
    if (values_ == nullptr) throw std::bad_alloc();
    owns_values_ = true;
  }
}

Trange_table::Trange_table(const Trange_table& other) : Trange_table_core(other.last_) {
  values_ = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(last_) * 4));
  if (values_ == nullptr) throw std::bad_alloc();
  std::memcpy(values_, other.values_, static_cast<size_t>(last_) * 4);
  owns_values_ = true;
  valid_ = other.valid_;
  last_error_ = other.last_error_;
}

Trange_table::~Trange_table() {
  if (owns_values_) std::free(values_);
}

uint32_t Trange_table::value(uint32_t i) { return load32(values_ + static_cast<size_t>(i) * 4); }

void Trange_table::store(uint32_t i, uint32_t v) {
  uint8_t* p = values_ + static_cast<size_t>(i) * 4;
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

TUEC Trange_table::set_first(uint32_t r, uint32_t value) {
  // Range 0 always starts at 0; a range beyond the last has no boundary to set.
  if (r == 0 || r > last_) return report(RANGETBL_BAD_RANGE);
  store(r - 1, value);
  valid_ = true;
  return report(RANGETBL_SUCCESS);
}

TUEC Trange_table::set_last(uint32_t r, uint32_t value) {
  if (last_ < 1 || r > last_ - 1) return report(RANGETBL_BAD_RANGE);
  // The end of r is kept as the start of r + 1, so both ranges change: set_last(0, 9) stores 10.
  store(r, value + 1);
  valid_ = true;
  return report(RANGETBL_SUCCESS);
}

TUEC Trange_table::set_length(uint32_t r, uint32_t length) {
  if (last_ < 1 || r > last_ - 1) return report(RANGETBL_INVALID);
  // Builds on the current start of r, so set lengths in ascending order. Lengths 10 and 5 store 10
  // and 15; setting range 0 to 12 afterwards leaves the 15, and range 1 shrinks to 3.
  store(r, first(r) + length);
  valid_ = true;
  return report(RANGETBL_SUCCESS);
}

// File form.

bool read32(Ifile_pointer* file, uint64_t offset, uint32_t& value) {
  Tfile_handle handle = file != nullptr ? file->get_handle() : nullptr;
  uint8_t b[4];
  size_t done = 0;
  if (handle == nullptr || !handle->read_at(offset, b, 4, &done) || done != 4) return false;
  value = load32(b);
  return true;
}

Tfile_range_table::Tfile_range_table(Ifile_pointer* file, uint32_t count, uint64_t offset)
    : Trange_table_core(count - 1), file_(file), offset_(offset) {
  if (count < 2)
    throw std::invalid_argument("Tfile_range_table::Tfile_range_table(Trange_count,Trange_value)");
  valid_ = true;
}

uint32_t Tfile_range_table::value(uint32_t i) {
  uint32_t v = 0;
  // A value the file does not hold reads as the unset offset.
  if (!read32(file_, offset_ + static_cast<uint64_t>(i) * 4, v)) return 0xFFFFFFFFu;
  return v;
}

}  // namespace kvutil

using kvutil::Tfile_range_table;
using kvutil::Trange_table;

VELDARO_EXPORT Trangetbl_base* _create_rangetbl(uint32_t count, uint32_t* values) {
  try {
    return new Trange_table(count, values);
  } catch (...) {
    return nullptr;
  }
}

VELDARO_EXPORT Trangetbl_base* _copy_rangetbl(Trangetbl_base* table) {
  try {
    if (auto* memory = dynamic_cast<Trange_table*>(table)) return new Trange_table(*memory);
    // The copied file table shares the same file pointer, whereas a copied memory table gets
    // values of its own.
    if (auto* file = dynamic_cast<Tfile_range_table*>(table)) return new Tfile_range_table(*file);
  } catch (...) {
  }
  return nullptr;
}

VELDARO_EXPORT Trangetbl_base* _create_file_rangetbl(Ifile_pointer* file, uint32_t count,
                                                     uint32_t offset) {
  if (file == nullptr) return nullptr;
  try {
    return new Tfile_range_table(file, count, offset);
  } catch (...) {
    return nullptr;
  }
}

VELDARO_EXPORT Trangetbl_base* _copy_file_rangetbl(Trangetbl_base* table) {
  return _copy_rangetbl(table);
}
