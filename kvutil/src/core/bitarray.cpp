// The bit array: bits numbered from 1 in 32-bit words, least significant bit first.
#include <algorithm>
#include <new>
#include <vector>

#include "kvutil/bitarray.h"

namespace kvutil {

namespace {

// Bits past size_ in the last word are kept at 0. operator== compares whole words and relies on
// this, so operations that could set those bits end with clear_spare.
class Tbit_array final : public Tbitarray_base {
 public:
  explicit Tbit_array(uint32_t size) : size_(size), words_(word_count_for(size), 0) {}

  Tbitarray_base& operator=(const Tbitarray_base& other) override {
    // The cast is unchecked: other must be a Tbit_array, here and in the other methods that take a
    // second array.
    const auto& o = static_cast<const Tbit_array&>(other);
    if (&o != this) {
      size_ = o.size_;
      words_ = o.words_;
    }
    return *this;
  }
  bool operator[](uint32_t k) override { return is_set(k); }
  bool operator==(Tbitarray_base& other) override {
    const auto& o = static_cast<const Tbit_array&>(other);
    return size_ == o.size_ && words_ == o.words_;
  }
  bool operator!=(Tbitarray_base& other) override { return !(*this == other); }
  Tbitarray_base& operator+=(uint32_t k) override {
    set(k);
    return *this;
  }
  Tbitarray_base& operator-=(uint32_t k) override {
    clear(k);
    return *this;
  }
  // The result is a new array, to be ended with DestroySelf; both operands stay as they are.
  Tbitarray_base* operator&(Tbitarray_base& other) override {
    return combined(other, [](uint32_t a, uint32_t b) { return a & b; }, false);
  }
  // Through replace this array takes on the larger of the two sizes: 10 bits combined with 40
  // leave 40, with bits 11 to 40 at 0.
  Tbitarray_base& operator&=(Tbitarray_base& other) override {
    return replace(combined(other, [](uint32_t a, uint32_t b) { return a & b; }, false));
  }
  Tbitarray_base* operator|(Tbitarray_base& other) override {
    return combined(other, [](uint32_t a, uint32_t b) { return a | b; }, false);
  }
  Tbitarray_base& operator|=(Tbitarray_base& other) override {
    return replace(combined(other, [](uint32_t a, uint32_t b) { return a | b; }, false));
  }
  Tbitarray_base& invert() override {
    for (uint32_t& w : words_) w = ~w;
    // Inverting whole words also turns the spare bits to 1, so they are cleared again.
    clear_spare();
    return *this;
  }
  Tbitarray_base* operator^(Tbitarray_base& other) override {
    return combined(other, [](uint32_t a, uint32_t b) { return a ^ b; }, false);
  }
  Tbitarray_base& operator^=(Tbitarray_base& other) override {
    return replace(combined(other, [](uint32_t a, uint32_t b) { return a ^ b; }, false));
  }
  // Bits that just one array has count as 0 in the other, so sizes 10 and 40 give 1 in bits 11 to
  // 40.
  Tbitarray_base& nand(Tbitarray_base& other) override {
    return replace(combined(other, [](uint32_t a, uint32_t b) { return a & b; }, true));
  }
  Tbitarray_base& nor(Tbitarray_base& other) override {
    return replace(combined(other, [](uint32_t a, uint32_t b) { return a | b; }, true));
  }
  Tbitarray_base& xnor(Tbitarray_base& other) override {
    return replace(combined(other, [](uint32_t a, uint32_t b) { return a ^ b; }, true));
  }
  Tbitarray_base& operator<<=(uint32_t n) override {
    // Bit k moves to k + n: towards higher words.
    if (n >= size_) {
      std::fill(words_.begin(), words_.end(), 0);
      return *this;
    }
    const uint32_t whole = n / 32, part = n % 32;
    const auto count = static_cast<uint32_t>(words_.size());
    // Runs from the top word down, because each word is built from words at or below it that must
    // still hold their old values. For n = 33, whole and part are both 1: word 1 becomes word 0
    // shifted by one, and bit 1 lands on bit 34.
    for (uint32_t w = count; w-- > 0;) {
      uint32_t v = 0;
      if (w >= whole) {
        v = words_[w - whole] << part;
        // A 32-bit shift by 32 is undefined in C++, so the carry from the neighbouring word is
        // left out when part is 0.
        if (part != 0 && w > whole) v |= words_[w - whole - 1] >> (32 - part);
      }
      words_[w] = v;
    }
    // Drops bits that moved beyond size_ but still fit in the last word.
    clear_spare();
    return *this;
  }
  Tbitarray_base& operator>>=(uint32_t n) override {
    // Bit k moves to k - n: towards lower words.
    if (n >= size_) {
      std::fill(words_.begin(), words_.end(), 0);
      return *this;
    }
    const uint32_t whole = n / 32, part = n % 32;
    const auto count = static_cast<uint32_t>(words_.size());
    // Runs upwards, the reverse of the left shift, because each word takes its bits from itself or
    // from higher words. For n = 33, bit 34 comes down to bit 1.
    for (uint32_t w = 0; w < count; ++w) {
      uint32_t v = 0;
      if (w + whole < count) {
        v = words_[w + whole] >> part;
        if (part != 0 && w + whole + 1 < count) v |= words_[w + whole + 1] << (32 - part);
      }
      words_[w] = v;
    }
    clear_spare();
    return *this;
  }
  void clear(uint32_t k) override {
    if (inside(k)) words_[(k - 1) / 32] &= ~(1u << ((k - 1) % 32));
  }
  // w counts words from 0 but b counts bits from 1, so w = 1, b = 3 starts at bit 35. The run may
  // cross words and ends at size_; the 64-bit k cannot wrap for a large w.
  uint32_t run_length(bool value, uint32_t w, uint32_t b) override {
    if (b < 1 || b > 32) return 0;
    uint64_t k = static_cast<uint64_t>(w) * 32 + b;
    uint32_t run = 0;
    while (k <= size_ && bit(static_cast<uint32_t>(k)) == value) {
      ++run;
      ++k;
    }
    return run;
  }
  void DestroySelf() override { delete this; }
  uint32_t find_first(bool value, uint32_t& run) override {
    return value ? find_first_set(run) : find_first_clear(run);
  }
  uint32_t find_first_clear(uint32_t& run) override { return find(false, run); }
  uint32_t find_first_set(uint32_t& run) override { return find(true, run); }
  bool contains(uint32_t k) override { return is_set(k); }
  // Writes through this pointer must leave the bits past size_ at 0. Assignment and the combining
  // operators can replace the storage and so end the pointer's validity.
  uint32_t* get_buffer() override { return words_.data(); }
  uint32_t size() override { return size_; }
  uint32_t word_count() override { return static_cast<uint32_t>(words_.size()); }
  // Outside 1 to size_ both is_clear and is_set give false, so neither is simply the negation of
  // the other.
  bool is_clear(uint32_t k) override { return inside(k) && !bit(k); }
  bool is_set(uint32_t k) override { return inside(k) && bit(k); }
  // The number of bits held, as in size, not the number of bits that are set.
  uint32_t count() override { return size_; }
  void set(uint32_t k) override {
    if (inside(k)) words_[(k - 1) / 32] |= 1u << ((k - 1) % 32);
  }
  void toggle(uint32_t k) override {
    if (inside(k)) words_[(k - 1) / 32] ^= 1u << ((k - 1) % 32);
  }

 private:
  // Widened before adding, since sizes close to the 32-bit limit would wrap. 33 bits need 2 words.
  static size_t word_count_for(uint32_t size) { return (static_cast<size_t>(size) + 31) / 32; }
  bool inside(uint32_t k) const { return k >= 1 && k <= size_; }
  bool bit(uint32_t k) const { return (words_[(k - 1) / 32] >> ((k - 1) % 32) & 1) != 0; }
  // For size 40 the mask is (1 << 8) - 1, which keeps the low 8 bits of word 1. A multiple of 32
  // has no spare bits.
  void clear_spare() {
    if (size_ % 32 != 0 && !words_.empty()) words_.back() &= (1u << (size_ % 32)) - 1;
  }

  // A new array of the larger size holding op of the two arrays word by word; bits that one
  // array does not have count as 0; negated results are inverted within the size.
  template <class Op>
  Tbit_array* combined(Tbitarray_base& other, Op op, bool negate) {
    const auto& o = static_cast<const Tbit_array&>(other);
    auto* result = new (std::nothrow) Tbit_array(std::max(size_, o.size_));
    if (result == nullptr) return nullptr;
    for (size_t w = 0; w < result->words_.size(); ++w) {
      const uint32_t a = w < words_.size() ? words_[w] : 0;
      const uint32_t b = w < o.words_.size() ? o.words_[w] : 0;
      const uint32_t v = op(a, b);
      result->words_[w] = negate ? ~v : v;
    }
    result->clear_spare();
    return result;
  }
  // Takes over the words by swapping, so the old ones go away with result. As combined builds a
  // separate array first, an array may be combined with itself.
  Tbitarray_base& replace(Tbit_array* result) {
    if (result != nullptr) {
      size_ = result->size_;
      words_.swap(result->words_);
      delete result;
    }
    return *this;
  }
  uint32_t find(bool value, uint32_t& run) {
    for (size_t w = 0; w < words_.size(); ++w) {
      // For clear bits the word is inverted, so one search for a 1 serves both values and a word
      // without a match is skipped whole.
      const uint32_t word = value ? words_[w] : ~words_[w];
      if (word == 0) continue;
      for (uint32_t b = 1; b <= 32; ++b) {
        const uint64_t k = static_cast<uint64_t>(w) * 32 + b;
        // Inverted spare bits look like matches; with size 40 the search stops at k = 41.
        if (k > size_) break;
        if ((word >> (b - 1) & 1) != 0) {
          run = run_length(value, static_cast<uint32_t>(w), b);
          return static_cast<uint32_t>(k);
        }
      }
    }
    // 0 can mean "none found" because bit numbers begin at 1.
    run = 0;
    return 0;
  }

  uint32_t size_;
  std::vector<uint32_t> words_;
};

}  // namespace

}  // namespace kvutil

VELDARO_EXPORT Tbitarray_base* _create_bitarray(uint32_t size) {
  try {
    // The word vector can throw when memory is short; callers get a null pointer instead of the
    // exception.
    return new kvutil::Tbit_array(size);
  } catch (...) {
    return nullptr;
  }
}
