// Value switches, value texts and shown data.
#include "value_syntax.h"

#include <cmath>
#include <cstring>

#include "command_text.h"
#include "foundation/options.h"
#include "foundation/text_filter.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "vak/vak.h"
#include "vakcommon/base_convert.h"
#include "vakcommon/rtl_numbers.h"
#include "vakcommon/text_file.h"

namespace vak {
namespace {

// Turns command text into the bytes of a typed value, and such bytes back into text for display.
// The type and base switches are cut out of the text first; Value_Bytes then takes what remains,
// replaces an @name by the file's content, rewrites based numbers in decimal and only then encodes
// by type. Shown_Data is the reverse step. No state is kept between calls, and numeric errors in a
// conversion go to the callback while the work continues.
constexpr uint32_t kEditAll = 0xFFFFFFFFu;  // upper case, every blank dropped
constexpr uint32_t kEditNumbers = 189;      // upper case, controls dropped, blanks squeezed and trimmed

struct Type_Switch {
  const char* names;
  const char* message_name;
  int32_t type;
};
// Order matters: Take_Type_Switches goes through the table to its end, so a later row wins. The
// bar follows the letters that tell a name apart; B alone would fit BOOLEAN, BINARY and BASE.
constexpr Type_Switch kTypeSwitches[] = {
    {"S|TRING", "STRING", VAK_TYPE_STRING},   {"I|NTEGER", "INTEGER", VAK_TYPE_INTEGER},
    {"BO|OLEAN", "BOOLEAN", VAK_TYPE_BOOLEAN}, {"F|LOAT", "FLOAT", VAK_TYPE_FLOAT},
    {"BI|NARY", "BINARY", VAK_TYPE_BINARY},
};

bool begins(std::string_view word, std::string_view text) {
  return !text.empty() && text.size() <= word.size() && word.substr(0, text.size()) == text;
}

}  // namespace

// The loop goes on after a match so that the other type switches are cut from the text too:
// /BINARY with /STRING leaves neither behind and gives binary.
bool Take_Type_Switches(std::string& text, int32_t& type, std::string& message) {
  type = 0;
  for (const Type_Switch& s : kTypeSwitches) {
    std::string value;
    if (foundation::Get_Option(s.names, "", text, value) == foundation::OPTION_NOT_GIVEN) continue;
    if (!value.empty()) {
      message = std::string("Parameters not allowd on /") + s.message_name;
      return false;
    }
    type = s.type;
  }
  return true;
}

// base is left as it was when the result is Absent or Invalid. Names are tried before numbers: D
// gives 10, 16 gives 16, and 37 is Invalid.
Base_Switch Take_Base_Switch(std::string& text, int& base) {
  std::string value;
  if (foundation::Get_Option("BA|SE", "", text, value) == foundation::OPTION_NOT_GIVEN)
    return Base_Switch::Absent;
  value = foundation::Edit_Text(value, kEditAll);
  if (value.empty() || begins("BINARY", value)) {
    base = 2;
  } else if (begins("OCTAL", value)) {
    base = 8;
  } else if (begins("DECIMAL", value)) {
    base = 10;
  } else if (begins("HEXADECIMAL", value)) {
    base = 16;
  } else {
    int32_t n = 0;
    if (!vaktools::Rtl_Integer(value, n) || n < 2 || n > 36) return Base_Switch::Invalid;
    base = n;
  }
  return Base_Switch::Given;
}

bool Value_Bytes(std::string_view value_text, int32_t type, int base, const Numeric_Error& on_error,
                 std::string& bytes, std::string& message) {
  std::string text(value_text);
  if (!text.empty() && text[0] == '@') {
    const std::string file = text.substr(1);
    vaktools::Line_Reader probe;
    if (!probe.Open(file)) {
      message = "File open error " + vaktools::Io_Error_Text(probe.Error()) + " on " + file;
      return false;
    }
    probe.Close();
    if (!platform::read_whole_file(file, text)) {
      message = "Could not read file " + file;
      return false;
    }
  }
  // Numbers are brought to decimal here so that the type steps below deal with one base: with base
  // 16, FF 10 becomes 255 16. Binary values pass through even without /BASE, as base 10, so their
  // digits are checked too.
  if (base != 0 || type == VAK_TYPE_BINARY) {
    const int from = base != 0 ? base : 10;
    std::string numbers = foundation::Edit_Text(text, kEditNumbers);
    text.clear();
    size_t start = 0;
    while (start < numbers.size()) {
      size_t end = numbers.find(' ', start);
      if (end == std::string::npos) end = numbers.size();
      const std::string number = numbers.substr(start, end - start);
      if (!vaktools::Valid_Digits(number, from)) {
        message = "Invalid value for base: " + number;
        return false;
      }
      vaktools::Converted_Number decimal = vaktools::Convert_Base(from, 10, number);
      if (decimal.numeric_error && on_error) on_error();
      if (!text.empty()) text += ' ';
      text += decimal.text;
      start = end + 1;
    }
  }
  bytes.clear();
  switch (type) {
    case VAK_TYPE_STRING:
      bytes = Strip_Quotes(text);
      return true;
    case VAK_TYPE_BOOLEAN:
      // An empty text counts as TRUE and needs its own test, because begins refuses it. The
      // comparison depends on case.
      if (begins("TRUE", text) || text.empty()) {
        bytes.assign(1, '\1');
      } else if (begins("FALSE", text)) {
        bytes.assign(1, '\0');
      } else {
        message = "Invalid boolean value";
        return false;
      }
      return true;
    case VAK_TYPE_INTEGER: {
      int32_t n = 0;
      if (!vaktools::Rtl_Integer(text, n)) {
        message = "Invalid integer value: " + text;
        return false;
      }
      bytes.resize(4);
      // The cast keeps the bit pattern of negative numbers: -1 is stored as FF FF FF FF, and 258
      // as 02 01 00 00.
      platform::put_le32(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(n));
      return true;
    }
    case VAK_TYPE_BINARY: {
      size_t start = 0;
      while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        // A decimal number of at most 20 digits: its low 8 bits.
        long double v = std::strtold(text.substr(start, end - start).c_str(), nullptr);
        // fmod comes before the cast because converting a floating value beyond the range of
        // unsigned is undefined. 300 leaves 44.
        bytes += static_cast<char>(static_cast<unsigned>(std::fmod(v, 256.0L)));
        start = end + 1;
      }
      return true;
    }
    // Float and every type without a case of its own end here.
    default: {
      double d = 0;
      if (!vaktools::Rtl_Real(text, d)) {
        message = "Invalid float value: " + text;
        return false;
      }
      bytes.resize(8);
      uint64_t bits = 0;
      std::memcpy(&bits, &d, 8);
      platform::put_le64(reinterpret_cast<uint8_t*>(bytes.data()), bits);
      return true;
    }
  }
}

std::string Shown_Type(int32_t type) {
  switch (type) {
    case VAK_TYPE_KEY: return "key";
    case VAK_TYPE_STRING: return "string = ";
    case VAK_TYPE_INTEGER: return "integer = ";
    case VAK_TYPE_BOOLEAN: return "boolean = ";
    case VAK_TYPE_FLOAT: return "float = ";
    case VAK_TYPE_BINARY: return "binary = ";
    default: return "undefined";
  }
}

std::string Shown_Data(int32_t type, std::string_view bytes, int base, int64_t limit,
                       const Numeric_Error& on_error) {
  // The first up to n bytes, zero-extended.
  auto low_bytes = [&](size_t n) {
    // The zeros and the min let a value shorter than its type be read: bytes 01 02 as an integer
    // give 513, and no bytes give 0.
    uint8_t b[8] = {};
    std::memcpy(b, bytes.data(), std::min(n, bytes.size()));
    return platform::get_le64(b);
  };
  switch (type) {
    case VAK_TYPE_STRING:
      return "\"" + std::string(bytes) + "\"";
    case VAK_TYPE_INTEGER:
      return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(low_bytes(4))));
    case VAK_TYPE_BOOLEAN:
      return !bytes.empty() && bytes[0] != 0 ? "True" : "False";
    case VAK_TYPE_FLOAT: {
      uint64_t bits = low_bytes(8);
      double d = 0;
      std::memcpy(&d, &bits, 8);
      return foundation::Number_Text(d);
    }
    case VAK_TYPE_BINARY: {
      std::string out;
      // A negative limit means all bytes. Five bytes 1 to 5 with a limit of 3 in base 10 give 1 2
      // 3 and then the dots.
      size_t shown = limit < 0 ? bytes.size() : std::min(bytes.size(), static_cast<size_t>(limit));
      for (size_t i = 0; i < shown; ++i) {
        vaktools::Converted_Number n = vaktools::Convert_Base(
            10, base, std::to_string(static_cast<unsigned char>(bytes[i])));
        if (n.numeric_error && on_error) on_error();
        out += n.text + " ";
      }
      if (shown < bytes.size()) out += "...";
      return out;
    }
    default:
      return "";
  }
}

}  // namespace vak
