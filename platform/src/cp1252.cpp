// Windows-1252 to and from UTF-8, through the one table of the code page (charsets).
#include "platform/cp1252.h"

#include <cstdint>
#include <cstdio>

#include "charsets/charsets.h"

namespace platform {

std::string cp1252_to_utf8(std::string_view text) {
  return charsets::to_utf8(charsets::Tcharset::windows_1252, text);
}

std::string utf8_to_cp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC0 && b < 0xE0 ? 1 : 0;
    char32_t c = b & (0x3F >> extra);
    bool valid = extra > 0 && i + extra < text.size();
    for (size_t k = 1; valid && k <= extra; ++k) {
      auto n = static_cast<unsigned char>(text[i + k]);
      valid = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    if (!valid) {
      // ASCII, or a byte that starts no complete sequence: kept as it is.
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (!charsets::encode_char(charsets::Tcharset::windows_1252, c, out)) out += '?';
    i += extra + 1;
  }
  return out;
}

bool typed_text_to_cp1252(std::string_view text, std::string& out, std::string& refusal) {
  charsets::Tencoded encoded = charsets::from_utf8(charsets::Tcharset::windows_1252, text);
  if (encoded.unmapped.empty()) {
    out = std::move(encoded.bytes);
    return true;
  }
  // Bytes that are no UTF-8 are counted as U+FFFD; the character itself is written so.
  const char32_t first = encoded.unmapped.begin()->first;
  const bool typed_replacement = text.find("\xEF\xBF\xBD") != std::string_view::npos;
  if (encoded.unmapped.count(0xFFFD) && !typed_replacement) {
    refusal = "it is not UTF-8 text";
  } else {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(first));
    refusal = std::string(code) + " has no Windows-1252 form";
  }
  return false;
}

}  // namespace platform
