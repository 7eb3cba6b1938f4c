// Texts between the store and the screen.
#include "shown_text.h"

#include <cstdio>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/cp1252.h"
#include "vak/vak.h"
#include "vakcommon/base_convert.h"

namespace optedit {
namespace {

// Converts between the store's bytes and the text on screen. Data_Text picks the form by type:
// numbers and booleans are first read through low_bytes, which tolerates data of unexpected
// length, and reals then go through real_text. Binary data is cut after this many bytes and marked
// with "...".
constexpr size_t kShownBinaryBytes = 24;

// Reads up to n bytes as a little-endian number; n must not exceed 8. Missing bytes count as zero
// and extra ones are ignored: 2C 01 read with n = 4 gives 300.
uint64_t low_bytes(std::string_view bytes, size_t n) {
  uint8_t b[8] = {};
  std::memcpy(b, bytes.data(), std::min(n, bytes.size()));
  return platform::get_le64(b);
}

// A real number in the general form with 15 digits ("1.5", "2500", "1E20").
QString real_text(double d) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", d);
  std::string t = buffer;
  size_t e = t.find('E');
  if (e != std::string::npos) {
    // printf writes the exponent with a sign and at least two digits; the plus and the leading
    // zeros go, so "1E+20" becomes "1E20" and "1E-05" becomes "1E-5".
    std::string mantissa = t.substr(0, e), exponent = t.substr(e + 1);
    bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    t = mantissa + "E" + (negative ? "-" : "") + exponent;
  }
  return QString::fromLatin1(t.c_str());
}

}  // namespace

QString Shown(std::string_view bytes) { return QString::fromStdString(platform::cp1252_to_utf8(bytes)); }

std::string Stored(const QString& text) { return platform::utf8_to_cp1252(text.toStdString()); }

QString Data_Text(int32_t type, std::string_view bytes) {
  switch (type) {
    case VAK_TYPE_STRING:
      return "\"" + Shown(bytes) + "\"";
    case VAK_TYPE_INTEGER:
      // The step through 32 bits restores the sign: FF FF FF FF shows as -1.
      return QString::number(static_cast<int32_t>(static_cast<uint32_t>(low_bytes(bytes, 4))));
    case VAK_TYPE_BOOLEAN:
      // Any non-zero value counts as True, so both -1 and 1 do.
      return low_bytes(bytes, 4) != 0 ? "True" : "False";
    case VAK_TYPE_FLOAT: {
      uint64_t bits = low_bytes(bytes, 8);
      double d = 0;
      std::memcpy(&d, &bits, 8);
      return real_text(d);
    }
    case VAK_TYPE_BINARY: {
      QString text = "(binary) ";
      for (size_t i = 0; i < bytes.size() && i < kShownBinaryBytes; ++i) {
        std::string hex =
            vaktools::Convert_Base(10, 16, std::to_string(static_cast<unsigned char>(bytes[i]))).text;
        if (hex.size() < 2) hex.insert(0, 2 - hex.size(), '0');
        text += QString::fromLatin1(hex.c_str()) + " ";
      }
      if (bytes.size() > kShownBinaryBytes) text += "...";
      return text;
    }
    default:
      return "(unknown data type)";
  }
}

}  // namespace optedit
