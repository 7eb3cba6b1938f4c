// The text filter and the small text helpers.
#include "foundation/text_filter.h"

#include <cinttypes>
#include <cstdio>

#include "platform/errors.h"
#include "platform/files.h"

namespace foundation {
namespace {

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
// A tab is not in this set; it counts as a blank instead.
bool is_control(unsigned char c) { return c == 0 || c == 10 || c == 12 || c == 13 || c == 127; }

// Plain ASCII letters are always changed, and accented ones only under the matching character set
// option. settle_conflicts has made sure that at most one of the two sets is active.
unsigned char to_upper(unsigned char c, uint32_t options) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (options & ES_ANSI_CASE) {
    // Small letters in this range lie 32 above their capitals; 247 is the division sign and has no
    // capital. The three letters below do not follow that distance.
    if (c >= 224 && c <= 254 && c != 247) return static_cast<unsigned char>(c - 32);
    if (c == 255) return 159;
    if (c == 154) return 138;
    if (c == 156) return 140;
  }
  // These letters have no fixed distance to their capitals, so each pair is listed.
  if (options & ES_OEM_CASE) {
    switch (c) {
      case 164: return 165;
      case 135: return 128;
      case 129: return 154;
      case 132: return 142;
      case 134: return 143;
      case 130: return 144;
      case 145: return 146;
      case 148: return 153;
    }
  }
  return c;
}

// Uses the pairs of to_upper in reverse; a pair added to one belongs in the other too.
unsigned char to_lower(unsigned char c, uint32_t options) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (options & ES_ANSI_CASE) {
    if (c >= 192 && c <= 222 && c != 215) return static_cast<unsigned char>(c + 32);
    if (c == 159) return 255;
    if (c == 138) return 154;
    if (c == 140) return 156;
  }
  if (options & ES_OEM_CASE) {
    switch (c) {
      case 165: return 164;
      case 128: return 135;
      case 154: return 129;
      case 142: return 132;
      case 143: return 134;
      case 144: return 130;
      case 146: return 145;
      case 153: return 148;
    }
  }
  return c;
}

// When two options ask for opposite things, the first one tested wins: upper over lower, for
// example. With both character sets given neither is used, and only ASCII letters change case.
uint32_t settle_conflicts(uint32_t o) {
  if ((o & ES_UPPER) && (o & ES_LOWER)) o &= ~ES_LOWER;
  if ((o & ES_SQUARE_TO_ROUND) && (o & ES_SQUARE_TO_CURLY)) o &= ~ES_SQUARE_TO_CURLY;
  if ((o & ES_ROUND_TO_SQUARE) && (o & ES_ROUND_TO_CURLY)) o &= ~ES_ROUND_TO_CURLY;
  if ((o & ES_CURLY_TO_ROUND) && (o & ES_CURLY_TO_SQUARE)) o &= ~ES_CURLY_TO_SQUARE;
  if ((o & ES_ANSI_CASE) && (o & ES_OEM_CASE)) o &= ~(ES_ANSI_CASE | ES_OEM_CASE);
  return o;
}

}  // namespace

// Filters the text in one pass, in a fixed order for each character: clear bit 7, drop, compress
// blanks, change case, swap brackets. The text must not be a view into result, because result is
// cleared before the text is read.
void Edit_String(std::string& result, std::string_view text, uint32_t options) {
  result.clear();
  if (text.empty()) return;
  options = settle_conflicts(options);
  std::string out;
  out.reserve(text.size());
  bool leading_ended = false;
  bool previous_blank = false;  // the previously kept character was a blank or tab
  char quote = 0;               // the open quoted stretch's quote character
  // Length of the output just after the last character that was not blank; dropping trailing
  // blanks cuts back to it.
  size_t non_blank_end = 0;

  for (char raw : text) {
    unsigned char c = static_cast<unsigned char>(raw);
    bool blank_like = false;
    // Inside quotes a character is copied untouched, but it still reaches the quote test below,
    // which can close the stretch.
    if ((options & ES_KEEP_QUOTED) && quote) {
      out += static_cast<char>(c);
      blank_like = is_blank(c);
    } else {
      if (options & ES_CLEAR_BIT7) c &= 0x7F;
      // Testing the input character keeps swaps from chaining: with square to round and round to
      // square both set, "[" becomes "(" and is not turned back.
      const unsigned char plain = c;  // the character as bracket swaps test it
      blank_like = is_blank(c);
      if (!blank_like) leading_ended = true;
      bool drop = ((options & ES_DROP_BLANKS) && blank_like) ||
                  ((options & ES_DROP_CONTROLS) && is_control(c)) ||
                  ((options & ES_DROP_LEADING) && !leading_ended);
      if (!drop && (options & ES_COMPRESS_BLANKS)) {
        // With the ANSI set, 160 is the no-break space; it counts as a blank only for compressing.
        bool blank_here = blank_like || ((options & ES_ANSI_CASE) && c == 160);
        if (blank_here) {
          blank_like = true;
          // The first blank of a run is kept as a space, even if it was a tab, and the others are
          // dropped: "a", tab, space, tab, "b" gives "a b".
          if (previous_blank)
            drop = true;
          else
            c = ' ';
        }
      }
      if (!drop) {
        if (options & ES_UPPER)
          c = to_upper(c, options);
        else if (options & ES_LOWER)
          c = to_lower(c, options);
        if (options & ES_SQUARE_TO_ROUND) {
          if (plain == '[') c = '(';
          if (plain == ']') c = ')';
        }
        if (options & ES_SQUARE_TO_CURLY) {
          if (plain == '[') c = '{';
          if (plain == ']') c = '}';
        }
        if (options & ES_ROUND_TO_SQUARE) {
          if (plain == '(') c = '[';
          if (plain == ')') c = ']';
        }
        if (options & ES_ROUND_TO_CURLY) {
          if (plain == '(') c = '{';
          if (plain == ')') c = '}';
        }
        if (options & ES_CURLY_TO_ROUND) {
          if (plain == '{') c = '(';
          if (plain == '}') c = ')';
        }
        if (options & ES_CURLY_TO_SQUARE) {
          if (plain == '{') c = '[';
          if (plain == '}') c = ']';
        }
        out += static_cast<char>(c);
        if (blank_like) previous_blank = true;
      }
      // The quote test below needs the input character, not the changed one.
      c = plain;
    }
    if (!blank_like) {
      previous_blank = false;
      if ((options & ES_KEEP_QUOTED) && (c == '"' || c == '\'')) {
        // Only the character that opened the stretch closes it, so the apostrophe in "it's" within
        // double quotes is plain text.
        if (!quote)
          quote = static_cast<char>(c);
        else if (c == static_cast<unsigned char>(quote))
          quote = 0;
      }
      non_blank_end = out.size();
    }
  }
  // Blanks after a quote that was never closed are quoted text and stay.
  if ((options & ES_DROP_TRAILING) && !quote) out.resize(non_blank_end);
  result = std::move(out);
}

std::string Edit_Text(std::string_view text, uint32_t options) {
  std::string result;
  Edit_String(result, text, options);
  return result;
}

// Gives the 1-based position of the last dot, or 0 when there is none after the last backslash:
// "a.txt" gives 2 and "dir.x\file" gives 0.
int32_t Extension_Position(std::string_view file_name) {
  for (size_t i = file_name.size(); i > 0; --i) {
    char c = file_name[i - 1];
    if (c == '.') return static_cast<int32_t>(i);
    if (c == '\\') return 0;
  }
  return 0;
}

std::string Shortest_Decimal_Text(double number) {
  char buffer[512];
  // The largest double has 309 digits before the point, so the buffer holds any value. With 11
  // decimals and the end zeros cut, 2.5 gives "2.5" and 3 gives "3".
  std::snprintf(buffer, sizeof buffer, "%.11f", number);
  std::string text(buffer);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // A tiny negative number such as -1e-13 rounds to "-0.00000000000" and is cut to "-0"; the sign
  // is removed here.
  if (text.size() == 2 && text[0] == '-' && text[1] == '0') text.erase(0, 1);
  return text;
}

std::string Number_Text(double number) { return Shortest_Decimal_Text(number); }

// Positions are 1-based and 0 means not found: searching "abcabc" for "a" from 3 gives 4. A start
// below 1 counts as 1.
int32_t Position_From(int32_t start, std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > text.size()) return 0;
  size_t pos = text.find(part, static_cast<size_t>(start - 1));
  return pos == std::string_view::npos ? 0 : static_cast<int32_t>(pos + 1);
}

const char* Bool_Text(bool flag) { return flag ? "true" : "false"; }
const char* Boolean_Word(bool flag) { return Bool_Text(flag); }

std::string Object_Address_Hex(const void* pointer) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%" PRIXPTR, reinterpret_cast<uintptr_t>(pointer));
  return buffer;
}

// False means only that the file or its folder is missing. A file that exists but cannot be
// opened, for example because access is refused, still gives true.
bool File_Openable(std::string_view path) {
  platform::File file;
  uint32_t err = 0;
  if (file.open(path, platform::ACCESS_READ, platform::SHARE_READ_WRITE, platform::OPEN_EXISTING,
                &err))
    return true;
  return err != platform::ERR_FILE_NOT_FOUND && err != platform::ERR_PATH_NOT_FOUND;
}

// Changes ASCII letters only; accented letters need Edit_String with a character set option.
std::string Upper_Text(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

}  // namespace foundation
