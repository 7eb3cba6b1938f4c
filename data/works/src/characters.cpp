/*
 * Sorts characters into classes, reads the substitution table and turns raw text into Windows-1252
 * bytes. directive_text drives the rest: each decoded character is looked up in the shipped table,
 * and it or its replacements are classified and then encoded. The table is built once, on first
 * use, and is not changed afterwards. A malformed table line ends in an exception, while a
 * character that cannot be written is only reported.
 */
#include "characters.h"

#include <stdexcept>

#include "charsets/charsets.h"
#include "markup.h"
#include "report.h"
#include "tables.h"
#include "text_lines.h"

namespace works {

// The order of the tests matters: tab and line ends are below 0x20 and must be taken as blank
// before the control test. A no-break space (0xA0) comes out neutral, so it is not collapsed as a
// blank.
Tchar_class classify(char32_t c) {
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return Tchar_class::blank;
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return Tchar_class::control;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Tchar_class::latin;
  if (c < 0xC0) return Tchar_class::neutral;
  // 0xD7 and 0xF7 are the multiplication and division signs, which stand in the middle of the
  // accented letters.
  if (c <= 0x24F) return c == 0xD7 || c == 0xF7 ? Tchar_class::neutral : Tchar_class::latin;
  if (c <= 0x2AF) return Tchar_class::latin;
  if (c >= 0x300 && c <= 0x36F) return Tchar_class::mark;
  if ((c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF)) return Tchar_class::greek;
  if ((c >= 0x590 && c <= 0x5FF) || (c >= 0xFB1D && c <= 0xFB4F)) return Tchar_class::hebrew;
  if (c >= 0x1E00 && c <= 0x1EFF) return Tchar_class::latin;
  return Tchar_class::neutral;
}

namespace {

char32_t read_code(std::string_view text, size_t line) {
  char32_t value = 0;
  // One to six digits are accepted, so the value stays within 24 bits and cannot overflow.
  // Lower-case hex digits are refused below: "U+00E6" reads as 0xE6, "U+00e6" throws.
  if (text.size() < 3 || text.size() > 8 || text.substr(0, 2) != "U+")
    throw std::runtime_error("substitution table, line " + std::to_string(line));
  for (char d : text.substr(2)) {
    int v = -1;
    if (d >= '0' && d <= '9') v = d - '0';
    if (d >= 'A' && d <= 'F') v = d - 'A' + 10;
    if (v < 0) throw std::runtime_error("substitution table, line " + std::to_string(line));
    value = value * 16 + char32_t(v);
  }
  return value;
}

}  // namespace

Tsubstitutions::Tsubstitutions(std::string_view table) {
  size_t number = 0;
  for (std::string_view line : split(table, '\n')) {
    ++number;
    // Without a "#", find gives npos and substr keeps the whole line.
    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      throw std::runtime_error("substitution table, line " + std::to_string(number));
    const char32_t from = read_code(trim(line.substr(0, equals)), number);
    std::u32string to;
    // Nothing after the "=" leaves an empty replacement: find then returns a pointer to an empty
    // string, not null, and directive_text drops the character without reporting it.
    for (std::string_view code : split(trim(line.substr(equals + 1)), ' '))
      if (!code.empty()) to.push_back(read_code(code, number));
    if (!map_.emplace(from, to).second)
      throw std::runtime_error("substitution table, line " + std::to_string(number) + ": listed twice");
  }
}

const Tsubstitutions& Tsubstitutions::shipped() {
  static const Tsubstitutions table(tables::substitutions);
  return table;
}

const std::u32string* Tsubstitutions::find(char32_t c) const {
  const auto it = map_.find(c);
  return it == map_.end() ? nullptr : &it->second;
}

bool encode_character(Tscript script, char32_t c, std::string& out) {
  switch (script) {
    case Tscript::greek:
      return charsets::encode_char(charsets::Tcharset::vldr_greek, c, out);
    case Tscript::hebrew:
      return charsets::encode_char(charsets::Tcharset::vldr_hebrew, c, out);
    default:
      if (classify(c) == Tchar_class::control) return false;
      return charsets::encode_char(charsets::Tcharset::windows_1252, c, out);
  }
}

std::string directive_text(std::string_view raw, bool latin1, Treport& report) {
  std::string out;
  bool blank = false;
  const auto put = [&](char32_t c) {
    const Tchar_class kind = classify(c);
    if (kind == Tchar_class::blank) {
      // A blank is only remembered here and written before the next character that can be encoded.
      // Leading and trailing blanks therefore vanish, and " a \n b " becomes "a b".
      blank = !out.empty();
      return;
    }
    std::string bytes;
    if (!encode_character(Tscript::latin, c, bytes)) {
      report.unmapped(c);
      return;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out += bytes;
  };
  Ttext_decoder decoder(raw, latin1);
  for (char32_t c; decoder.next(c);) {
    // The table is asked first, so a listed character is replaced even where Windows-1252 holds
    // it. Replacements go straight to put and are not looked up again.
    if (const std::u32string* written = Tsubstitutions::shipped().find(c))
      for (char32_t s : *written) put(s);
    else
      put(c);
  }
  return out;
}

}  // namespace works
