#pragma once
// The character sets of stored text and their Unicode meaning.
//
// Reference works keep text as single bytes. Ordinary text is Windows-1252; Greek and Hebrew words
// are bytes of the layouts of the fonts "VLDR Greek" and "VLDR Hebrew", which the tables in
// data/fonts define (the display shows a run in the font its style names). This is the one place
// that maps between those bytes and Unicode: the data converters write works through it, and
// whatever shows or prints text reads the bytes back through it.
//
// Reading: each byte gives its characters (none for a byte the set leaves empty). Writing: each
// character gives its bytes; a precomposed Greek or Hebrew character is written as its letter and
// marks. A character the set cannot write is counted, never dropped silently.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace charsets {

// wingdings: the few bytes of the symbol font "WingDings" that the program draws (a marker).
enum class Tcharset { windows_1252, vldr_greek, vldr_hebrew, wingdings };

// The Unicode characters of one stored byte (an empty text when the byte has none).
std::u32string decode_byte(Tcharset set, uint8_t byte);
// Appends the bytes of one character; false (nothing appended) when the set cannot write it.
bool encode_char(Tcharset set, char32_t c, std::string& out);

// Stored bytes read as UTF-8 text.
std::string to_utf8(Tcharset set, std::string_view bytes);

// UTF-8 text written as stored bytes. Characters that the set cannot write, and bytes that are
// not UTF-8 (counted as U+FFFD), are left out and counted by character.
struct Tencoded {
  std::string bytes;
  std::map<char32_t, size_t> unmapped;
  size_t unmapped_count() const;
};
Tencoded from_utf8(Tcharset set, std::string_view utf8);

// UTF-8 helpers. Malformed input gives U+FFFD for each byte that starts no valid sequence.
std::u32string utf8_to_u32(std::string_view utf8);
void append_utf8(char32_t c, std::string& out);
std::string u32_to_utf8(std::u32string_view text);

}  // namespace charsets
