/*
 * Puts the virtual interface Tnumeric_array_base in front of a Tnumeric_array of unsigned ints,
 * held through array_. The integer streams go the other way: they pass an interface reference to
 * of() and work on the Array itself, looping over data() for count() values. Because of() returns
 * a reference, resizing or filling that Array changes the caller's array and not a copy. None of
 * the overriding methods is const, so an array has to be passed by non-const reference even to be
 * read.
 */
#pragma once
// Cnumeric_array: the uint array handed out by the library.
#include "core/numarray_impl.h"
#include "kvutil/numarray.h"

namespace kvutil {

class Cnumeric_array final : public Tnumeric_array_base {
 public:
  using Array = Tnumeric_array<unsigned int>;
  // Explicit, so a raw Array pointer does not turn into a temporary wrapper by itself, for example
  // when passed to a function.
  explicit Cnumeric_array(Array* array);
  ~Cnumeric_array();
  static Cnumeric_array* make(uint32_t count, uint32_t allocation);
  // The array object behind any uint array of this library.
  static Array& of(Tarray_base& other);

  uint32_t& operator[](uint32_t i) override;
  uint32_t* to_pUint() override;
  uint32_t append(uint32_t value) override;
  void append(const uint32_t* values, uint32_t n) override;
  bool can_grow() override;
  void copy(uint32_t* destination) override;
  void copy(uint32_t i, uint32_t n, uint32_t* destination) override;
  uint32_t count() override;
  void DestroySelf() override;
  void fill(uint32_t value) override;
  void fill(uint32_t i, uint32_t n, uint32_t value) override;
  void grow(uint32_t n) override;
  void grow(uint32_t n, uint32_t value) override;
  bool has_address(const uint32_t* pointer) override;
  bool has_data() override;
  bool has_index(uint32_t i) override;
  bool has_index(uint32_t i, uint32_t n) override;
  // On this type a single argument fits only this overload: index(0) passes a null pointer, not
  // the value 0. The overload by value needs start as well.
  uint32_t index(const uint32_t* pointer) override;
  void insert(uint32_t value, uint32_t i) override;
  void insert(Tarray_base& array, uint32_t i) override;
  // The count comes before the position here, while fill, copy and remove take the position first.
  // Both are uint32_t, so swapped arguments still compile.
  void insert(const uint32_t* values, uint32_t n, uint32_t i) override;
  bool is_empty() override;
  uint32_t last_index() override;
  void make_index(uint32_t i, uint32_t n) override;
  uint32_t* pointer(uint32_t i) override;
  void put(Tarray_base& array, uint32_t i) override;
  void put(const uint32_t* values, uint32_t n, uint32_t i) override;
  void remove(uint32_t i, uint32_t n) override;
  void reset() override;
  void resize(uint32_t n) override;
  void set(uint32_t n, uint32_t allocation) override;
  void set(uint32_t* values, uint32_t n, uint32_t allocation) override;
  uint32_t set_allocation(uint32_t unit) override;
  void shrink(uint32_t n) override;
  uint32_t size() override;
  void take_ownership() override;
  Array* get_array() override;

  bool operator==(Tmagnitude_array_base& array) override;
  void operator+=(uint32_t value) override;
  void operator+=(Tmagnitude_array_base& array) override;
  void add_no_duplicates(uint32_t value) override;
  void add_no_duplicates(Tmagnitude_array_base& array) override;
  uint32_t count_numbers(uint32_t value) override;
  void find(uint32_t value, Tnumeric_array_base& indices, uint32_t start) override;
  void find(uint32_t low, uint32_t high, Tnumeric_array_base& indices, uint32_t start) override;
  bool find_binary(uint32_t value, uint32_t& index) override;
  bool find_guess(uint32_t value, uint32_t& index) override;
  bool find_linear(uint32_t value, uint32_t& index, uint32_t start) override;
  bool includes(uint32_t value) override;
  uint32_t index(uint32_t value, uint32_t start) override;
  bool is_sorted() override;
  void reorder(Tmagnitude_array_base& order) override;
  void sort() override;
  Tnumeric_array_base* sort_order() override;

  void operator=(Tnumeric_array_base& array) override;
  void operator+=(Tnumeric_array_base& array) override;
  void clear() override;
  void clear(uint32_t i, uint32_t n) override;
  void cumulate() override;
  void decumulate() override;
  void modify(uint32_t delta, uint32_t start) override;

 private:
  Array* array_;
  [[maybe_unused]] uint32_t serial_;
};

}  // namespace kvutil
