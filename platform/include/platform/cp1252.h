#pragma once
// Text in the Windows-1252 code page, as the system stores it, to and from UTF-8, as terminals
// and the toolkit take it. Used only where text meets the screen, a terminal or the clipboard.
#include <string>
#include <string_view>
#include "platform/export.h"

namespace platform {

// Every byte becomes its character; the five bytes that code page 1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number.
PLATFORM_API std::string cp1252_to_utf8(std::string_view text);
// Every character becomes its byte; a character that code page 1252 lacks becomes "?", and
// a byte that is no valid UTF-8 is kept as it is.
PLATFORM_API std::string utf8_to_cp1252(std::string_view text);
// Text typed at a terminal (UTF-8) for a program that keeps Windows-1252: true with its bytes in
// `out`; false when a character has no Windows-1252 form or the bytes are no UTF-8, with
// `refusal` saying which ("U+05D0 has no Windows-1252 form", "it is not UTF-8 text").
PLATFORM_API bool typed_text_to_cp1252(std::string_view text, std::string& out, std::string& refusal);

}  // namespace platform
