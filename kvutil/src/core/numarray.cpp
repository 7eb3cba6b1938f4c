// The exported uint array: a wrapper that forwards every operation to its array object.
#include <new>

#include "core/numarray_impl.h"
#include "core/numarray_wrap.h"

namespace kvutil {

namespace {
// The counter lives on between calls, so wrappers are numbered 0, 1, 2 in the order they are
// constructed, whichever factory made them.
uint32_t next_array_serial() {
  static uint32_t counter = 0;
  return counter++;
}
}  // namespace

// The wrapper takes over the array it is given and deletes it in its destructor, so one array must
// not be handed to two wrappers.
Cnumeric_array::Cnumeric_array(Array* array) : array_(array), serial_(next_array_serial()) {}
Cnumeric_array::~Cnumeric_array() { delete array_; }

// Returns null if the array object or the wrapper cannot be allocated. A failure to allocate the
// elements shows differently: the wrapper exists, but its array has a count of 0.
Cnumeric_array* Cnumeric_array::make(uint32_t count, uint32_t allocation) {
  Array* a = new (std::nothrow) Array(count, allocation);
  if (a == nullptr) return nullptr;
  auto* w = new (std::nothrow) Cnumeric_array(a);
  // The array has no owner yet when the wrapper fails, so it must be deleted here.
  if (w == nullptr) delete a;
  return w;
}

// Operations that take another uint array reach its inner array through this, so the work is done
// between array objects and not through the wrappers.
Cnumeric_array::Array& Cnumeric_array::of(Tarray_base& other) { return *other.get_array(); }

// There is no bounds check, so i must be below count(). The reference, like the pointers from
// to_pUint and pointer, becomes invalid when an operation reallocates the buffer.
uint32_t& Cnumeric_array::operator[](uint32_t i) { return array_->at(i); }
uint32_t* Cnumeric_array::to_pUint() { return array_->data(); }
uint32_t Cnumeric_array::append(uint32_t value) { return array_->append(value); }
void Cnumeric_array::append(const uint32_t* values, uint32_t n) { array_->append(values, n); }
bool Cnumeric_array::can_grow() { return array_->can_grow(); }
void Cnumeric_array::copy(uint32_t* destination) { array_->copy(destination); }
void Cnumeric_array::copy(uint32_t i, uint32_t n, uint32_t* destination) {
  array_->copy(i, n, destination);
}
uint32_t Cnumeric_array::count() { return array_->count(); }
void Cnumeric_array::DestroySelf() { delete this; }
void Cnumeric_array::fill(uint32_t value) { array_->fill(value); }
void Cnumeric_array::fill(uint32_t i, uint32_t n, uint32_t value) { array_->fill(i, n, value); }
void Cnumeric_array::grow(uint32_t n) { array_->grow(n); }
void Cnumeric_array::grow(uint32_t n, uint32_t value) { array_->grow(n, value); }
bool Cnumeric_array::has_address(const uint32_t* pointer) { return array_->has_address(pointer); }
bool Cnumeric_array::has_data() { return array_->has_data(); }
bool Cnumeric_array::has_index(uint32_t i) { return array_->has_index(i); }
bool Cnumeric_array::has_index(uint32_t i, uint32_t n) { return array_->has_index(i, n); }
uint32_t Cnumeric_array::index(const uint32_t*) { return 0; }
void Cnumeric_array::insert(uint32_t value, uint32_t i) { array_->insert(value, i); }
void Cnumeric_array::insert(Tarray_base& array, uint32_t i) { array_->insert(of(array), i); }
void Cnumeric_array::insert(const uint32_t* values, uint32_t n, uint32_t i) {
  array_->insert(values, n, i);
}
bool Cnumeric_array::is_empty() { return array_->is_empty(); }
// On an empty array the unsigned subtraction wraps to 0xFFFFFFFF, so check is_empty first.
uint32_t Cnumeric_array::last_index() { return array_->last_index(); }
void Cnumeric_array::make_index(uint32_t i, uint32_t n) { array_->make_index(i, n); }
uint32_t* Cnumeric_array::pointer(uint32_t i) { return array_->pointer(i); }
void Cnumeric_array::put(Tarray_base& array, uint32_t i) { array_->put(of(array), i); }
void Cnumeric_array::put(const uint32_t* values, uint32_t n, uint32_t i) {
  array_->put(values, n, i);
}
void Cnumeric_array::remove(uint32_t i, uint32_t n) { array_->remove(i, n); }
void Cnumeric_array::reset() { array_->reset(); }
void Cnumeric_array::resize(uint32_t n) { array_->resize(n); }
void Cnumeric_array::set(uint32_t n, uint32_t allocation) { array_->set(n, allocation); }
void Cnumeric_array::set(uint32_t* values, uint32_t n, uint32_t allocation) {
  array_->set(values, n, allocation);
}
uint32_t Cnumeric_array::set_allocation(uint32_t unit) { return array_->set_allocation(unit); }
void Cnumeric_array::shrink(uint32_t n) { array_->shrink(n); }
uint32_t Cnumeric_array::size() { return array_->size(); }
void Cnumeric_array::take_ownership() { array_->take_ownership(); }
Cnumeric_array::Array* Cnumeric_array::get_array() { return array_; }

bool Cnumeric_array::operator==(Tmagnitude_array_base& array) { return array_->equals(of(array)); }
void Cnumeric_array::operator+=(uint32_t value) { array_->append(value); }
void Cnumeric_array::operator+=(Tmagnitude_array_base& array) { array_->append_all(of(array)); }
void Cnumeric_array::add_no_duplicates(uint32_t value) { array_->add_no_duplicates(value); }
void Cnumeric_array::add_no_duplicates(Tmagnitude_array_base& array) {
  array_->add_no_duplicates(of(array));
}
uint32_t Cnumeric_array::count_numbers(uint32_t value) { return array_->count_numbers(value); }
void Cnumeric_array::find(uint32_t value, Tnumeric_array_base& indices, uint32_t start) {
  // Both bounds of the range search are inclusive, so a single value is the range from value to
  // value. The positions found replace what indices held.
  array_->find(value, value, of(indices), start);
}
void Cnumeric_array::find(uint32_t low, uint32_t high, Tnumeric_array_base& indices,
                          uint32_t start) {
  array_->find(low, high, of(indices), start);
}
// This lookup, find_guess and find_linear need an array in ascending order. They set index to the
// first position whose element is not below value, even on a miss, so it is also where value can
// be inserted.
bool Cnumeric_array::find_binary(uint32_t value, uint32_t& index) {
  return array_->find_binary(value, index);
}
bool Cnumeric_array::find_guess(uint32_t value, uint32_t& index) {
  return array_->find_guess(value, index);
}
bool Cnumeric_array::find_linear(uint32_t value, uint32_t& index, uint32_t start) {
  return array_->find_linear(value, index, start);
}
bool Cnumeric_array::includes(uint32_t value) { return array_->includes(value); }
uint32_t Cnumeric_array::index(uint32_t value, uint32_t start) {
  return array_->index_of(value, start);
}
bool Cnumeric_array::is_sorted() { return array_->is_sorted(); }
void Cnumeric_array::reorder(Tmagnitude_array_base& order) { array_->reorder(of(order)); }
void Cnumeric_array::sort() { array_->sort(); }
// Leaves this array unchanged and returns a new one for the caller to destroy, or null. For 30,
// 10, 20 the result is 1, 2, 0; passing that to reorder sorts the array.
Tnumeric_array_base* Cnumeric_array::sort_order() {
  const std::vector<uint32_t> p = array_->sort_order_vector();
  Cnumeric_array* result = make(0, 16);
  if (result != nullptr && !p.empty())
    result->array_->append(p.data(), static_cast<uint32_t>(p.size()));
  return result;
}

// Copies the elements only; this array keeps its own allocation step.
void Cnumeric_array::operator=(Tnumeric_array_base& array) { array_->assign(of(array)); }
void Cnumeric_array::operator+=(Tnumeric_array_base& array) { array_->append_all(of(array)); }
// Zeroes the elements and keeps the count, whereas reset drops the count to 0 and keeps the
// buffer.
void Cnumeric_array::clear() { array_->fill(0); }
void Cnumeric_array::clear(uint32_t i, uint32_t n) { array_->fill(i, n, 0); }
void Cnumeric_array::cumulate() { array_->cumulate(); }
void Cnumeric_array::decumulate() { array_->decumulate(); }
// Addition wraps modulo 2^32, so a delta of 0xFFFFFFFF subtracts one from each element from start
// on.
void Cnumeric_array::modify(uint32_t delta, uint32_t start) { array_->modify(delta, start); }

}  // namespace kvutil

using kvutil::Cnumeric_array;

// With an allocation of 0 the array cannot grow past count until set_allocation or set gives it a
// step.
VELDARO_EXPORT Tnumeric_array_base* _create_uintarray(uint32_t count, uint32_t allocation) {
  return Cnumeric_array::make(count, allocation);
}

// With owns set, the buffer is later passed to realloc and free, so it must come from malloc.
// Otherwise the caller must keep it alive until the array has replaced it with a copy or let go of
// it.
VELDARO_EXPORT Tnumeric_array_base* _create_uintarray_pUint(uint32_t* values, uint32_t count,
                                                           uint32_t allocation, bool owns) {
  auto* a = new (std::nothrow) Cnumeric_array::Array(values, count, allocation, owns);
  if (a == nullptr) return nullptr;
  auto* w = new (std::nothrow) Cnumeric_array(a);
  if (w == nullptr) delete a;
  return w;
}

VELDARO_EXPORT Tnumeric_array_base* _copy_uintarray(Tnumeric_array_base* array) {
  if (array == nullptr) return nullptr;
  // The copy grows in steps of 16 whatever the source uses, and assign gives it a buffer of
  // exactly the source's count.
  Cnumeric_array* copy = Cnumeric_array::make(0, 16);
  if (copy != nullptr) copy->get_array()->assign(*array->get_array());
  return copy;
}
