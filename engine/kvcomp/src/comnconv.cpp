/*
 * Replaces codes in an array by their positions in a list of common values, and turns such
 * positions back into values. Each converter owns a copy of its list, so the caller's array is not
 * tied to it. Array conversions work in place, and both directions need the same list in the same
 * order.
 */
#include "engine_kvcomp/comnconv.h"

#include "engine_api/exceptions.h"

int32_t Tcommon_converter::next_serial_number = 0;

namespace {

// Null gives an empty list, with which the conversions change nothing.
Tnumeric_array_base* copy_of(Tnumeric_array_base* values) {
  return values ? _copy_uintarray(values) : _create_uintarray(0, 16);
}

}  // namespace

Tcommon_converter::Tcommon_converter(Tnumeric_array_base* values)
    : common(copy_of(values)), serial_number(next_serial_number++) {}

Tcommon_converter::Tcommon_converter(const Tcommon_converter& other)
    : Tcommon_converter_base(), common(copy_of(other.common)), serial_number(next_serial_number++) {}

Tcommon_converter::~Tcommon_converter() {
  if (common) common->DestroySelf();
}

// The copy is made before the old list is destroyed, so an exception while copying leaves the
// converter intact. The serial number stays its own.
Tcommon_converter& Tcommon_converter::operator=(const Tcommon_converter& other) {
  if (this != &other) {
    Tnumeric_array_base* copy = copy_of(other.common);
    if (common) common->DestroySelf();
    common = copy;
  }
  return *this;
}

Tcommon_converter_base& Tcommon_converter::operator=(const Tcommon_converter_base& other) {
  // The cast is unchecked: other must really be a Tcommon_converter.
  return *this = static_cast<const Tcommon_converter&>(other);
}

void Tcommon_converter::deoptimize(Tnumeric_array_base* codes) {
  const uint32_t n = count();
  if (!codes || n == 0 || codes->count() == 0) return;
  const uint32_t* values = common->to_pUint();
  uint32_t* p = codes->to_pUint();
  // With values {50, 7}, codes {1, 0, 9} become {7, 50, 9}; 9 is no position and stays.
  for (uint32_t i = 0, end = codes->count(); i < end; ++i)
    if (p[i] < n) p[i] = values[p[i]];
}

uint32_t Tcommon_converter::deoptimized(uint32_t value) {
  return value < count() ? (*common)[value] : value;
}

void Tcommon_converter::optimize(Tnumeric_array_base* codes) {
  const uint32_t n = count();
  if (!codes || n == 0 || codes->count() == 0) return;
  const uint32_t* values = common->to_pUint();
  uint32_t* p = codes->to_pUint();
  for (uint32_t i = 0, end = codes->count(); i < end; ++i) {
    for (uint32_t position = 0; position < n; ++position) {
      if (values[position] == p[i]) {
        p[i] = position;
        // Going on could match the new position: with values {5, 0}, code 5 becomes 0, which would
        // then become 1.
        break;
      }
    }
  }
}

VELDARO_EXPORT Tcommon_converter_base* create_comnconv(Tnumeric_array_base* values) {
  return null_on_exception([values] { return new Tcommon_converter(values); });
}
