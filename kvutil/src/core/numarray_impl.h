/*
 * Keeps a growable array in a malloc buffer that it either owns or borrows from the caller.
 * Growing calls such as append and insert go through grow to resize, which rounds the capacity up
 * to the allocation step and replaces a borrowed buffer with an owned copy. A failed growth leaves
 * count_ as it was, and that is how callers detect it. Elements are moved with memcpy and realloc,
 * so T must be trivially copyable. Operations that take another array first copy its elements
 * where the two could be the same object, and the lower-bound searches rely on ascending order.
 */
#pragma once
// The array object behind every uint array: storage (Tarray), ordered operations
// (Tmagnitude_array) and numeric operations (Tnumeric_array) in one template, used with
// unsigned 32-bit elements.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace kvutil {

template <class T>
class Tnumeric_array {
 public:
  static constexpr uint32_t NOT_FOUND = 0xFFFFFFFFu;

  // Reserves the larger of count and allocation, and leaves the elements uninitialised. If malloc
  // fails, count_ and capacity_ keep their default of 0, so the array is empty but usable.
  Tnumeric_array(uint32_t count, uint32_t allocation) : allocation_(allocation) {
    const uint32_t capacity = count > allocation ? count : allocation;
    if (capacity != 0) {
      buffer_ = static_cast<T*>(std::malloc(sizeof(T) * capacity));
      if (buffer_ == nullptr) return;
    }
    capacity_ = capacity;
    count_ = count;
  }
  Tnumeric_array(T* values, uint32_t count, uint32_t allocation, bool owns)
      : allocation_(allocation), buffer_(values), count_(values ? count : 0), owns_(owns),
        capacity_(values ? count : 0) {}
  ~Tnumeric_array() { free_owned(); }
  Tnumeric_array(const Tnumeric_array&) = delete;
  Tnumeric_array& operator=(const Tnumeric_array&) = delete;

  // A copy of exactly count elements in its own buffer, growing in steps of allocation.
  Tnumeric_array* clone(uint32_t allocation) const {
    // The buffer this constructor reserves is short-lived: assign frees it and allocates one of
    // exactly the source's count.
    auto* copy = new Tnumeric_array(0, allocation);
    copy->assign(*this);
    return copy;
  }

  // Storage.
  T& at(uint32_t i) { return buffer_[i]; }
  T* data() { return buffer_; }
  const T* data() const { return buffer_; }
  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  uint32_t allocation() const { return allocation_; }
  bool owns() const { return owns_; }

  uint32_t append(T value) {
    const uint32_t index = count_;
    grow(count_ + 1);
    if (count_ != index + 1) return NOT_FOUND;  // could not grow
    buffer_[index] = value;
    return index;
  }
  void append(const T* values, uint32_t n) { insert(values, n, count_); }
  // append for tight loops: stores in place while the capacity lasts.
  void push(T value) {
    if (count_ < capacity_) {
      buffer_[count_++] = value;
    } else {
      append(value);
    }
  }
  bool can_grow() const { return allocation_ != 0; }
  void copy(T* destination) const {
    if (count_ != 0) std::memcpy(destination, buffer_, sizeof(T) * count_);
  }
  void copy(uint32_t i, uint32_t n, T* destination) const {
    // A range that does not fit is ignored as a whole, not clipped. memmove allows the destination
    // to lie in this same buffer.
    if (n == 0 || !range_inside(i, n)) return;
    std::memmove(destination, buffer_ + i, sizeof(T) * n);
  }
  void fill(T value) { fill(0, count_, value); }
  void fill(uint32_t i, uint32_t n, T value) {
    if (!range_inside(i, n)) return;
    for (uint32_t k = 0; k < n; ++k) buffer_[i + k] = value;
  }
  // Never shrinks. While the capacity lasts only the count moves, so new elements hold whatever
  // was in the buffer, and a borrowed buffer stays borrowed.
  void grow(uint32_t n) {
    if (count_ < n) {
      if (capacity_ < n) {
        resize(n);
      } else {
        count_ = n;
      }
    }
  }
  void grow(uint32_t n, T value) {
    const uint32_t old = count_;
    grow(n);
    // Runs to count_ and not to n, so nothing is written when the growth failed.
    for (uint32_t k = old; k < count_; ++k) buffer_[k] = value;
  }
  bool has_address(const T* p) const {
    if (count_ == 0) return false;
    const auto a = reinterpret_cast<uintptr_t>(p);
    const auto b = reinterpret_cast<uintptr_t>(buffer_);
    return b <= a && a <= b + sizeof(T) * (count_ - 1);
  }
  bool has_data() const { return count_ != 0; }
  bool has_index(uint32_t i) const { return count_ != 0 && i <= count_ - 1; }
  bool has_index(uint32_t i, uint32_t n) const {
    // The last index is computed in 64 bits so that large i and n cannot wrap. An empty range at 0
    // gives -1 and is refused.
    const int64_t last = static_cast<int64_t>(i) + n - 1;
    return count_ != 0 && last >= 0 && last <= static_cast<int64_t>(count_) - 1;
  }
  void insert(T value, uint32_t i) { insert(&value, 1, i); }
  void insert(const Tnumeric_array& other, uint32_t i) {
    // Through a copy, so that an array may insert itself.
    std::vector<T> temporary(other.buffer_, other.buffer_ + other.count_);
    insert(temporary.data(), static_cast<uint32_t>(temporary.size()), i);
  }
  void insert(const T* values, uint32_t n, uint32_t i) {
    if (n == 0 || values == nullptr || i > count_) return;
    if (static_cast<uint64_t>(count_) + n > UINT32_MAX) return;
    std::vector<T> own;
    if (overlaps(values, n)) {  // the values live in this array's buffer, which may move
      own.assign(values, values + n);
      values = own.data();
    }
    const uint32_t old = count_;
    grow(old + n);
    if (count_ != old + n) return;  // could not grow
    // The tail must move before the new values are written over its place. With 5 elements, i = 2
    // and n = 3, elements 2 to 4 move to 5 to 7.
    if (i < old) std::memmove(buffer_ + i + n, buffer_ + i, sizeof(T) * (old - i));
    std::memcpy(buffer_ + i, values, sizeof(T) * n);
  }
  bool is_empty() const { return count_ == 0; }
  uint32_t last_index() const { return count_ - 1; }
  void make_index(uint32_t i, uint32_t n) {
    // A sum beyond 32 bits would wrap to a small count, so such a request is ignored.
    if (static_cast<uint64_t>(i) + n > UINT32_MAX) return;
    grow(i + n);
  }
  T* pointer(uint32_t i) { return buffer_ + i; }
  void put(const Tnumeric_array& other, uint32_t i) {
    std::vector<T> temporary(other.buffer_, other.buffer_ + other.count_);
    put(temporary.data(), static_cast<uint32_t>(temporary.size()), i);
  }
  void put(const T* values, uint32_t n, uint32_t i) {
    if (n == 0 || values == nullptr || i >= count_) return;
    // No growth: only what fits below the count is copied.
    if (n > count_ - i) n = count_ - i;
    std::memmove(buffer_ + i, values, sizeof(T) * n);
  }
  void remove(uint32_t i, uint32_t n) {
    if (n == 0 || !range_inside(i, n)) return;
    const uint32_t following = count_ - i - n;
    // Closes the gap first, because the resize below may cut off the end of the buffer. With 10
    // elements, i = 2 and n = 3, the 5 elements from index 5 move to 2.
    if (following != 0) std::memmove(buffer_ + i, buffer_ + i + n, sizeof(T) * following);
    resize(count_ - n);
  }
  void reset() { count_ = 0; }
  void resize(uint32_t n) {
    // An allocation of 0 means a fixed buffer: the count may move within the capacity, and a
    // larger n is ignored.
    if (allocation_ == 0) {
      if (n <= capacity_) count_ = n;
      return;
    }
    // Rounds n up to a multiple of the step, in 64 bits to avoid wrapping: with a step of 16, 17
    // gives 32 and 0 gives 0.
    const uint64_t rounded = (static_cast<uint64_t>(n) + allocation_ - 1) / allocation_ * allocation_;
    if (rounded > UINT32_MAX) return;
    const auto capacity = static_cast<uint32_t>(rounded);
    if (owns_) {
      if (capacity != capacity_) {
        // realloc with a size of zero is not portable, so the buffer is freed explicitly.
        if (capacity == 0) {
          std::free(buffer_);
          buffer_ = nullptr;
        } else {
          // The result goes to a separate pointer because a failed realloc leaves the old block
          // valid and still owned here.
          void* moved = std::realloc(buffer_, sizeof(T) * capacity);
          if (moved == nullptr) return;
          buffer_ = static_cast<T*>(moved);
        }
      }
    } else {
      T* fresh = nullptr;
      if (capacity != 0) {
        fresh = static_cast<T*>(std::malloc(sizeof(T) * capacity));
        if (fresh == nullptr) return;
        // Copies whichever is smaller, the old or the new capacity. The borrowed buffer is not
        // freed, since it belongs to the caller.
        const uint32_t keep = capacity_ < capacity ? capacity_ : capacity;
        if (keep != 0) std::memcpy(fresh, buffer_, sizeof(T) * keep);
      }
      buffer_ = fresh;
      owns_ = true;
    }
    capacity_ = capacity;
    count_ = n;
  }
  // Discards the old elements and allocates exactly n, not rounded to the step; allocation matters
  // from the next resize on. On failure the array is left empty.
  void set(uint32_t n, uint32_t allocation) {
    free_owned();
    owns_ = true;
    count_ = capacity_ = 0;
    if (n != 0) {
      buffer_ = static_cast<T*>(std::malloc(sizeof(T) * n));
      if (buffer_ != nullptr) count_ = capacity_ = n;
    }
    allocation_ = allocation;
  }
  // Borrows values without copying. The old buffer is freed first if owned, so values must not
  // point into it.
  void set(T* values, uint32_t n, uint32_t allocation) {
    free_owned();
    buffer_ = values;
    count_ = capacity_ = values ? n : 0;
    owns_ = false;
    allocation_ = allocation;
  }
  uint32_t set_allocation(uint32_t unit) { return allocation_ = unit; }
  void shrink(uint32_t n) {
    if (n < count_) resize(n);
  }
  uint32_t size() const { return count_ * static_cast<uint32_t>(sizeof(T)); }
  void take_ownership() {
    if (owns_) return;
    T* fresh = nullptr;
    // If the copy cannot be allocated, the array goes on using the borrowed buffer and owns_ stays
    // false.
    if (capacity_ != 0) {
      fresh = static_cast<T*>(std::malloc(sizeof(T) * capacity_));
      if (fresh == nullptr) return;
      std::memcpy(fresh, buffer_, sizeof(T) * capacity_);
    }
    buffer_ = fresh;
    owns_ = true;
  }

  // Ordered operations.
  bool equals(const Tnumeric_array& other) const {
    if (count_ != other.count_) return false;
    return count_ == 0 || std::memcmp(buffer_, other.buffer_, sizeof(T) * count_) == 0;
  }
  void append_all(const Tnumeric_array& other) {
    std::vector<T> temporary(other.buffer_, other.buffer_ + other.count_);
    insert(temporary.data(), static_cast<uint32_t>(temporary.size()), count_);
  }
  void add_no_duplicates(T value) {
    if (!includes(value)) append(value);
  }
  void add_no_duplicates(const Tnumeric_array& other) {
    std::vector<T> temporary(other.buffer_, other.buffer_ + other.count_);
    // Each value is checked against what has been added so far, so repeats within other also go in
    // once.
    for (T v : temporary) add_no_duplicates(v);
  }
  uint32_t count_numbers(T value) const {
    uint32_t n = 0;
    for (uint32_t k = 0; k < count_; ++k) n += buffer_[k] == value;
    return n;
  }
  void find(T low, T high, Tnumeric_array& indices, uint32_t start) const {
    // The result may be this array itself: collect first.
    std::vector<uint32_t> found;
    for (uint32_t k = start; k < count_; ++k)
      if (low <= buffer_[k] && buffer_[k] <= high) found.push_back(k);
    indices.reset();
    if (!found.empty()) indices.insert(found.data(), static_cast<uint32_t>(found.size()), 0);
  }
  // Shared start of the lower-bound lookups; true when it decided the answer.
  bool lower_bound_edges(T value, uint32_t& index, bool& found) const {
    // Both edge answers are misses: in 10, 20, 30 the value 5 gives index 0 and 35 gives index 3.
    // When this returns false, first <= value <= last holds, so the answer lies inside the array.
    found = false;
    if (count_ == 0 || value < buffer_[0]) {
      index = 0;
      return true;
    }
    if (value > buffer_[count_ - 1]) {
      index = count_;
      return true;
    }
    return false;
  }
  bool find_binary(T value, uint32_t& index) const {
    bool found;
    if (lower_bound_edges(value, index, found)) return found;
    // hi can start at the last element because it is known to be >= value. Equal elements move hi
    // down, so the first of them wins: for 20 in 10, 20, 20, 30 the index is 1.
    uint32_t lo = 0, hi = count_ - 1;
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      if (buffer_[mid] < value) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    index = lo;
    return buffer_[lo] == value;
  }
  bool find_linear(T value, uint32_t& index, uint32_t start) const {
    bool found;
    if (lower_bound_edges(value, index, found)) return found;
    // start is only a hint for where to begin, clamped to the array. The walk goes back past
    // elements >= value and then forward, so a poor hint costs time but does not change the
    // answer.
    uint32_t i = start < count_ - 1 ? start : count_ - 1;
    while (i > 0 && buffer_[i] >= value) --i;
    // The last element is >= value here, so the walk stops inside the array.
    while (buffer_[i] < value) ++i;
    index = i;
    return buffer_[i] == value;
  }
  bool find_guess(T value, uint32_t& index) const {
    bool found;
    if (lower_bound_edges(value, index, found)) return found;
    const T first = buffer_[0];
    const T last = buffer_[count_ - 1];
    uint32_t start = count_ - 1;
    // When all elements are equal the interpolation would divide by zero, so the search starts at
    // the end.
    if (last != first) {
      // Assumes evenly spread values: for 30 in 0, 10, 20, 30, 40 it gives 5 * 30 / 40 = 3.75, so
      // the walk starts at 3. Doubles keep the product from overflowing 32 bits.
      const double guess = static_cast<double>(count_) * static_cast<double>(value - first) /
                           static_cast<double>(last - first);
      start = guess >= static_cast<double>(count_ - 1) ? count_ - 1 : static_cast<uint32_t>(guess);
    }
    return find_linear(value, index, start);
  }
  bool includes(T value) const { return index_of(value, 0) != NOT_FOUND; }
  uint32_t index_of(T value, uint32_t start) const {
    for (uint32_t k = start; k < count_; ++k)
      if (buffer_[k] == value) return k;
    return NOT_FOUND;
  }
  bool is_sorted() const {
    for (uint32_t k = 1; k < count_; ++k)
      if (buffer_[k] < buffer_[k - 1]) return false;
    return true;
  }
  // Element k becomes old element order[k]. An order array that is too short or names an
  // index outside the array leaves the array unchanged.
  void reorder(const Tnumeric_array<uint32_t>& order) {
    if (count_ == 0 || order.count() == 0) return;
    if (order.count() < count_) return;
    // Building the result aside lets a bad index return before the array is touched. Repeated
    // indices are not refused, and surplus entries in order are ignored.
    std::vector<T> result(count_);
    for (uint32_t k = 0; k < count_; ++k) {
      const uint32_t from = order.data()[k];
      if (from >= count_) return;
      result[k] = buffer_[from];
    }
    std::memcpy(buffer_, result.data(), sizeof(T) * count_);
  }
  // The permutation that orders the elements, by the library's quicksort of indices.
  std::vector<uint32_t> sort_order_vector() const {
    std::vector<uint32_t> p(count_);
    for (uint32_t k = 0; k < count_; ++k) p[k] = k;
    if (count_ < 2) return p;
    const T* a = buffer_;
    struct Span {
      int64_t lo, hi;
      bool check;
    };
    // Spans are disjoint, so handling them from a stack gives the same result as recursion.
    std::vector<Span> pending{{0, static_cast<int64_t>(count_) - 1, true}};
    while (!pending.empty()) {
      Span s = pending.back();
      pending.pop_back();
      int64_t lo = s.lo;
      const int64_t hi = s.hi;
      // A span that is already in order is skipped, which also keeps its equal elements in place;
      // the partitioning below may swap equal ones.
      if (s.check) {
        bool ordered = true;
        for (int64_t k = lo + 1; k <= hi; ++k)
          if (a[p[k - 1]] > a[p[k]]) {
            ordered = false;
            break;
          }
        if (ordered) continue;
      }
      for (;;) {
        // Partitions the indices around the value in the middle. The bounds are signed because j
        // can step to -1. For 30, 10, 20 the first pass with pivot 10 gives 1, 0, 2, and the
        // second with pivot 30 gives 1, 2, 0.
        const T pivot = a[p[(lo + hi) / 2]];
        int64_t i = lo, j = hi;
        do {
          while (a[p[i]] < pivot) ++i;
          while (a[p[j]] > pivot) --j;
          if (i <= j) {
            if (i != j) std::swap(p[i], p[j]);
            ++i;
            --j;
          }
        } while (i <= j && j >= 0);
        // The left part waits on the stack, to be tested for order when it is taken. The right
        // part continues in this loop without that test.
        if (lo < j && j >= 0) pending.push_back({lo, j, true});
        lo = i;
        if (i >= hi) break;
      }
    }
    return p;
  }
  void sort() {
    if (count_ < 2) return;
    // Sorting through the index permutation makes sort agree with sort_order, including where
    // equal elements end up.
    const std::vector<uint32_t> p = sort_order_vector();
    std::vector<T> result(count_);
    for (uint32_t k = 0; k < count_; ++k) result[k] = buffer_[p[k]];
    std::memcpy(buffer_, result.data(), sizeof(T) * count_);
  }

  // Numeric operations.
  void assign(const Tnumeric_array& other) {
    if (&other == this) return;
    std::vector<T> temporary(other.buffer_, other.buffer_ + other.count_);
    const uint32_t unit = allocation_;
    set(static_cast<uint32_t>(temporary.size()), unit);
    // set leaves a count of 0 if it could not allocate, and then there is nowhere to copy to.
    if (count_ == temporary.size() && count_ != 0)
      std::memcpy(buffer_, temporary.data(), sizeof(T) * count_);
  }
  void cumulate() {
    // Each step uses the sum just stored before it: 1, 2, 3 becomes 1, 3, 6.
    for (uint32_t k = 1; k < count_; ++k) buffer_[k] += buffer_[k - 1];
  }
  void decumulate() {
    // Goes from the end so that the element before is still the old sum. Wrapping unsigned
    // arithmetic lets this undo cumulate even after an overflow.
    for (uint32_t k = count_; k-- > 1;) buffer_[k] -= buffer_[k - 1];
  }
  void modify(T delta, uint32_t start) {
    for (uint32_t k = start; k < count_; ++k) buffer_[k] += delta;
  }

 private:
  // Adds in 64 bits so that i + n cannot wrap. An empty range at i = count_ counts as inside.
  bool range_inside(uint32_t i, uint32_t n) const {
    return static_cast<uint64_t>(i) + n <= count_;
  }
  // Compares against the whole capacity, not just the count, since a reallocation moves all of it.
  bool overlaps(const T* values, uint32_t n) const {
    if (buffer_ == nullptr || capacity_ == 0) return false;
    const auto v = reinterpret_cast<uintptr_t>(values);
    const auto b = reinterpret_cast<uintptr_t>(buffer_);
    return v < b + sizeof(T) * capacity_ && b < v + sizeof(T) * n;
  }
  // Forgets a borrowed buffer without freeing it. The counts and owns_ are left for the caller to
  // set.
  void free_owned() {
    if (owns_ && buffer_ != nullptr) std::free(buffer_);
    buffer_ = nullptr;
  }

  uint32_t allocation_ = 0;
  T* buffer_ = nullptr;
  uint32_t count_ = 0;
  bool owns_ = true;
  // count_ must not exceed this; elements between the two are reserved but not part of the array.
  uint32_t capacity_ = 0;
};

}  // namespace kvutil
