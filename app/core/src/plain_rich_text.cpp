#include "app_core/plain_rich_text.h"

namespace app_core {

std::string Plain_Rich_Text(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ";
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rtf += "\\par\n";
    } else if (c == '\\' || c == '{' || c == '}') {
      rtf += '\\';
      rtf += char(c);
    } else if (c == '\t') {
      rtf += "\\tab ";
    } else if (c >= 0x80) {
      rtf += "\\'";
      rtf += digits[c >> 4];
      rtf += digits[c & 15];
    } else if (c >= 0x20) {
      rtf += char(c);
    }
  }
  rtf += "}";
  return rtf;
}

}  // namespace app_core
