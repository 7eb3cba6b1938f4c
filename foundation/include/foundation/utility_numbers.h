#pragma once
// The program's small routines on numbers, and its two counters (kept by this unit for the
// run: the counters of Next_Number_Of_Kind and of Next_Serial_Number, both from 0).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include "foundation/export.h"

namespace foundation::utility {

// "A" to "Z" or "a" to "z"; "0" to "9".
FOUNDATION_API bool Is_Letter(uint8_t c);
FOUNDATION_API bool Is_Digit(uint8_t c);

// The text-to-integer conversion the routines below use accepts leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "0x" or "x"; nothing after them; the value
// within 32 bits. Where it refuses a text, it raises EConvert_Error ("'text' is not a valid
// integer value").
class FOUNDATION_API EConvert_Error : public std::invalid_argument {
 public:
  explicit EConvert_Error(std::string_view text);
};

// False when the text holds "$"; otherwise whether the conversion accepts it.
FOUNDATION_API bool Is_Integer_Text(std::string_view text);
// Drops leading and trailing blanks and every ","; 0 for what is then empty; otherwise the
// conversion (which raises on bad text).
FOUNDATION_API int32_t Parse_Number_Text(std::string_view text);
// Low when value < low; otherwise the smaller of value and high.
FOUNDATION_API int32_t Clamp(int32_t value, int32_t low, int32_t high);
FOUNDATION_API int32_t Max_Integer(int32_t a, int32_t b);
FOUNDATION_API int32_t Min_Integer(int32_t a, int32_t b);
FOUNDATION_API void Swap_Integers(int32_t& a, int32_t& b);
FOUNDATION_API void Exchange_Integers(int32_t& a, int32_t& b);
// The current counter of the kind (from 0), which is then raised by 1; a new kind starts at 0.
// A negative kind raises EList_Error.
FOUNDATION_API int32_t Next_Number_Of_Kind(int32_t kind);
// The counter, which is then raised by 1.
FOUNDATION_API int32_t Next_Serial_Number();
// Hours (not padded), ":", minutes with two digits, ":", seconds with two digits ("1:05:09").
FOUNDATION_API std::string Elapsed_Text(uint64_t milliseconds);
// The number with the system's thousands separator ("1,234,567"; "-1,234" for a negative one).
FOUNDATION_API std::string Thousands_Text(int64_t value);
// A zero-filled block of the size.
FOUNDATION_API std::unique_ptr<uint8_t[]> Allocate_Zeroed(size_t size);

}  // namespace foundation::utility
