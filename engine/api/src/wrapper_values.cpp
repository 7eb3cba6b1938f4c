// How numbers cross the api wrappers.
#include "engine_api/wrapper_values.h"

#include "engine_api/exceptions.h"
#include "kvutil/numarray.h"

std::vector<uint32_t> numbers_of(Tuint_array_api_base* array) {
  std::vector<uint32_t> out;
  // A missing array and one that holds nothing both give an empty result.
  if (!array || !array->array()) return out;
  Tnumeric_array_base* held = array->array();
  out.reserve(held->count());
  for (uint32_t i = 0, n = held->count(); i < n; ++i) out.push_back((*held)[i]);
  return out;
}

void hold_numbers(Tuint_array_api_base* array, const std::vector<uint32_t>& numbers) {
  if (!array) return;
  Tnumeric_array_base* fresh = _create_uintarray(0, uint32_t(numbers.size()) + 1);
  if (!fresh) throw Xfatal("Out of memory");
  if (!numbers.empty()) fresh->append(numbers.data(), uint32_t(numbers.size()));
  // held refers to the array's own slot. The old numbers are destroyed only now, when the new ones
  // are complete, so a failure above leaves them in place.
  Tnumeric_array_base*& held = array->array();
  if (held) held->DestroySelf();
  held = fresh;
}
