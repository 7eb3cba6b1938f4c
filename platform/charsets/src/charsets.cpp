// Windows-1252 and the VLDR font layouts, built once from their tables.
#include <array>
#include <unordered_map>

#include "charsets/charsets.h"

namespace charsets {

namespace {

struct Tsame_range {
  uint8_t first;
  uint8_t last;
};
struct Tbyte_line {
  uint8_t byte;
  char32_t code;
  bool read_only;
};
struct Tcomposed_line {
  char32_t code;
  char32_t sequence[4];
};

#include "font_tables.inc"

// The characters of bytes 0x80 to 0x9F in Windows-1252; the five bytes the code page leaves
// empty read as the C1 control of the same number, so that every byte survives a round trip.
constexpr char32_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One character set: the characters of each byte and the bytes of each character it writes.
struct Ttable {
  std::array<std::u32string, 256> decode;
  std::unordered_map<char32_t, std::string> encode;
};

template <size_t S, size_t B, size_t C>
Ttable font_table(const Tsame_range (&same)[S], const Tbyte_line (&bytes)[B],
                  const Tcomposed_line (&composed)[C]) {
  Ttable t;
  std::array<bool, 256> listed{};
  for (const Tbyte_line& line : bytes) listed[line.byte] = true;
  for (const Tsame_range& range : same)
    for (unsigned b = range.first; b <= range.last; ++b)
      if (!listed[b]) {
        t.decode[b] = std::u32string(1, static_cast<char32_t>(b));
        t.encode[b] = std::string(1, static_cast<char>(b));
      }
  for (const Tbyte_line& line : bytes) {
    t.decode[line.byte] = std::u32string(1, line.code);
    if (!line.read_only) t.encode[line.code] = std::string(1, static_cast<char>(line.byte));
  }
  // A composed character is written as its sequence, each part through the lines above; a
  // sequence with a part that has no byte leaves the character unwritable.
  for (const Tcomposed_line& line : composed) {
    if (line.code == 0) continue;
    std::string written;
    bool complete = true;
    for (char32_t part : line.sequence) {
      if (part == 0) break;
      const auto it = t.encode.find(part);
      if (it == t.encode.end()) {
        complete = false;
        break;
      }
      written += it->second;
    }
    if (complete) t.encode.emplace(line.code, written);
  }
  return t;
}

Ttable windows_1252_table() {
  Ttable t;
  for (unsigned b = 0; b < 256; ++b) {
    const char32_t c = b >= 0x80 && b < 0xA0 ? CP1252_HIGH[b - 0x80] : static_cast<char32_t>(b);
    t.decode[b] = std::u32string(1, c);
    t.encode[c] = std::string(1, static_cast<char>(b));
  }
  return t;
}

// Each table is built at its first use: a program that meets no text of a font builds none of
// the font's.
const Ttable& table(Tcharset set) {
  switch (set) {
    case Tcharset::vldr_greek: {
      static const Ttable greek = font_table(GREEK_SAME, GREEK_BYTES, GREEK_COMPOSED);
      return greek;
    }
    case Tcharset::vldr_hebrew: {
      static const Ttable hebrew = font_table(HEBREW_SAME, HEBREW_BYTES, HEBREW_COMPOSED);
      return hebrew;
    }
    case Tcharset::wingdings: {
      static const Ttable symbol = font_table(SYMBOL_SAME, SYMBOL_BYTES, SYMBOL_COMPOSED);
      return symbol;
    }
    default: {
      static const Ttable cp1252 = windows_1252_table();
      return cp1252;
    }
  }
}

}  // namespace

std::u32string decode_byte(Tcharset set, uint8_t byte) { return table(set).decode[byte]; }

bool encode_char(Tcharset set, char32_t c, std::string& out) {
  const Ttable& t = table(set);
  const auto it = t.encode.find(c);
  if (it == t.encode.end()) return false;
  out += it->second;
  return true;
}

std::string to_utf8(Tcharset set, std::string_view bytes) {
  const Ttable& t = table(set);
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes)
    for (char32_t c : t.decode[static_cast<uint8_t>(b)]) append_utf8(c, out);
  return out;
}

size_t Tencoded::unmapped_count() const {
  size_t n = 0;
  for (const auto& [c, count] : unmapped) n += count;
  return n;
}

Tencoded from_utf8(Tcharset set, std::string_view utf8) {
  Tencoded result;
  result.bytes.reserve(utf8.size());
  for (char32_t c : utf8_to_u32(utf8))
    if (c == 0xFFFD || !encode_char(set, c, result.bytes)) ++result.unmapped[c];
  return result;
}

}  // namespace charsets
