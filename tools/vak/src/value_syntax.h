#pragma once
// How vak's store commands write values: the type and base switches, the value text turned
// into a value's bytes, and a value's bytes turned into the text SHOW writes.
//
// Value text:
//   "@name"           the file's whole content stands for the text
//   with /BASE or for binary values: blank-separated whole numbers in the base
//   string            the text, quotes removed
//   integer           a 32-bit whole number (4 bytes, little-endian)
//   boolean           a beginning of TRUE (one byte 1) or of FALSE (one byte 0)
//   float             a real number (8-byte double)
//   binary            each number one byte (its low 8 bits)
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vak {

// Cuts the type switches (/STRING, /INTEGER, /BOOLEAN, /FLOAT, /BINARY) out of the text. The type
// is that of the last in this order, or 0 when none is given. False with the message when one
// carries a value.
bool Take_Type_Switches(std::string& text, int32_t& type, std::string& message);

enum class Base_Switch { Absent, Given, Invalid };
// Cuts /BASE out of the text: a beginning of BINARY, OCTAL, DECIMAL or HEXADECIMAL or a
// number from 2 to 36 (empty: 2).
Base_Switch Take_Base_Switch(std::string& text, int& base);

// Called for each number conversion that meets a numeric error.
using Numeric_Error = std::function<void()>;

// The bytes of a value of the type. base is 0 when /BASE was not given. False with the message.
bool Value_Bytes(std::string_view text, int32_t type, int base, const Numeric_Error& on_error,
                 std::string& bytes, std::string& message);

// The text after ", type: " in SHOW: the type's name and, for values, " = " and the data.
// Binary data shows at most limit bytes (-1: all) in the base.
std::string Shown_Type(int32_t type);
std::string Shown_Data(int32_t type, std::string_view bytes, int base, int64_t limit,
                       const Numeric_Error& on_error);

}  // namespace vak
