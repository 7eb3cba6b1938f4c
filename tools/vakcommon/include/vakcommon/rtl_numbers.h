#pragma once
// Numbers read from text the way the tools' run time reads them: the whole text must be the
// number (leading blanks allowed, nothing after it), and the decimal point is always ".".
#include <cstdint>
#include <string_view>

namespace vaktools {

// A 32-bit whole number: optional sign, then decimal digits, or hexadecimal digits after "$"
// or "0x" (up to FFFFFFFF, which wraps to -1). False when the text is no such number.
bool Rtl_Integer(std::string_view text, int32_t& value);

// A real number: optional sign, digits with an optional "." and fraction, an optional
// exponent ("E" or "e", optional sign, digits). False when the text is no such number.
bool Rtl_Real(std::string_view text, double& value);

}  // namespace vaktools
