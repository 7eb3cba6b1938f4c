/*
 * Splits one entry's markup into text pieces and tags, and turns their raw text into characters.
 * Tmarkup_reader walks the fragment with p_ and hands out views that are not decoded yet;
 * Ttext_decoder reads such a view, or an attribute's value, one code point at a time, and
 * append_utf8 writes code points back as UTF-8. A CDATA section comes out as an ordinary text
 * item. The reader reuses one tag object, so its name and attributes change with the next tag, and
 * the views need the fragment's bytes to stay alive.
 */
#include "markup.h"

namespace works {

namespace {

bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ':' ||
         c == '_' || c == '-' || c == '.';
}
bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end of a tag that starts at p ("<"): the position of its ">", outside quoted values.
size_t tag_end(std::string_view s, size_t p) {
  // Holds the quote character that is open, or 0. A ">" inside a value, as in n="x>y", does not
  // end the tag, and an apostrophe between double quotes closes nothing.
  char quote = 0;
  for (size_t i = p + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// The first byte carries the length and the top bits, each later byte six more bits. U+00E9 takes
// two bytes: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

// With p_ at the end, later calls of next return no_more, so the unfinished markup is neither
// handed out as text nor read again.
Tmarkup_reader::Titem Tmarkup_reader::ended_inside_markup() {
  cut_off_ = true;
  p_ = s_.size();
  return no_more;
}

Tmarkup_reader::Titem Tmarkup_reader::next() {
  for (;;) {
    if (p_ >= s_.size()) return no_more;
    if (s_[p_] != '<' || p_ + 1 >= s_.size() ||
        !(is_name_start(s_[p_ + 1]) || s_[p_ + 1] == '/' || s_[p_ + 1] == '!' || s_[p_ + 1] == '?')) {
      // Text runs to the next "<" that can start markup.
      size_t q = p_ + 1;
      // A "<" before a blank or a digit stays in the text, so "a < b" is one piece. A "<" that is
      // the last byte of the fragment is text too.
      for (;;) {
        q = s_.find('<', q);
        if (q == std::string_view::npos || q + 1 >= s_.size()) {
          q = s_.size();
          break;
        }
        const char c = s_[q + 1];
        if (is_name_start(c) || c == '/' || c == '!' || c == '?') break;
        ++q;
      }
      text_ = s_.substr(p_, q - p_);
      p_ = q;
      return text_item;
    }
    const std::string_view rest = s_.substr(p_);
    if (rest[1] == '!' && rest.substr(0, 4) == "<!--") {
      const size_t close = s_.find("-->", p_ + 4);
      if (close == std::string_view::npos) return ended_inside_markup();
      p_ = close + 3;
      continue;
    }
    if (rest[1] == '!' && rest.substr(0, 9) == "<![CDATA[") {
      const size_t close = s_.find("]]>", p_ + 9);
      if (close == std::string_view::npos) return ended_inside_markup();
      text_ = s_.substr(p_ + 9, close - p_ - 9);
      p_ = close + 3;
      return text_item;
    }
    const size_t close = tag_end(s_, p_);
    if (close == std::string_view::npos) return ended_inside_markup();
    std::string_view inside = s_.substr(p_ + 1, close - p_ - 1);
    p_ = close + 1;
    // front and back need a character here, and there is one: the test at the top of the loop let
    // through only "<" followed by a name start, "/", "!" or "?".
    if (inside.front() == '!' || inside.front() == '?') continue;
    tag_.kind = Ttag::start;
    if (inside.front() == '/') {
      tag_.kind = Ttag::end;
      inside.remove_prefix(1);
    } else if (inside.back() == '/') {
      tag_.kind = Ttag::empty;
      inside.remove_suffix(1);
    }
    size_t n = 0;
    while (n < inside.size() && is_name_char(inside[n])) ++n;
    // An end tag that holds nothing but its slash also arrives here, with inside empty.
    if (n == 0) throw Tmarkup_error("a tag without a name: <" + std::string(inside.substr(0, 40)) + ">");
    tag_.name = inside.substr(0, n);
    tag_.attributes = inside.substr(n);
    return tag_item;
  }
}

bool Ttag::attribute(std::string_view wanted, std::string& value) const {
  std::string_view s = attributes;
  size_t p = 0;
  while (p < s.size()) {
    while (p < s.size() && is_blank(s[p])) ++p;
    const size_t name_start = p;
    while (p < s.size() && is_name_char(s[p])) ++p;
    const std::string_view name = s.substr(name_start, p - name_start);
    while (p < s.size() && is_blank(s[p])) ++p;
    // A name without "=" is passed over, with p already at what follows it. Where no name was read
    // p has to be moved by hand, or the loop would stay at the same character for good.
    if (name.empty() || p >= s.size() || s[p] != '=') {
      if (p == name_start) ++p;  // a stray character
      continue;
    }
    ++p;
    while (p < s.size() && is_blank(s[p])) ++p;
    std::string_view raw;
    if (p < s.size() && (s[p] == '"' || s[p] == '\'')) {
      const size_t close = s.find(s[p], p + 1);
      // Without a closing quote the value runs to the end of the attributes; p then lies beyond
      // s.size(), which ends the loop.
      const size_t stop = close == std::string_view::npos ? s.size() : close;
      raw = s.substr(p + 1, stop - p - 1);
      p = stop + 1;
    } else {
      const size_t start = p;
      while (p < s.size() && !is_blank(s[p])) ++p;
      raw = s.substr(start, p - start);
    }
    if (name == wanted) {
      // An "&" may start an entity, and a Latin-1 byte from 0x80 up becomes two bytes in UTF-8.
      // Either one sends the value through the decoder.
      bool plain = raw.find('&') == std::string_view::npos;
      if (latin1)
        for (char c : raw) plain &= static_cast<unsigned char>(c) < 0x80;
      if (plain) {
        value.assign(raw);  // nothing to decode (UTF-8 stays UTF-8)
        return true;
      }
      value.clear();
      Ttext_decoder decoder(raw, latin1);
      for (char32_t c; decoder.next(c);) append_utf8(c, value);
      return true;
    }
  }
  return false;
}

std::string Ttag::attribute(std::string_view name) const {
  // A missing attribute and an empty one both give an empty string here; has tells them apart.
  std::string value;
  attribute(name, value);
  return value;
}

bool Ttag::has(std::string_view name) const {
  std::string value;
  return attribute(name, value);
}

// Needs p_ below s_.size(). A bad sequence gives U+FFFD and uses up its first byte alone, so
// decoding resumes at the very next byte and a valid character there is not lost. For C3 A9 the
// first byte leaves 3, and 3 << 6 | 0x29 is U+00E9.
char32_t Ttext_decoder::code_point() {
  const unsigned char b = static_cast<unsigned char>(s_[p_++]);
  if (latin1_ || b < 0x80) return b;
  int extra = 0;
  char32_t c = 0;
  if ((b & 0xE0) == 0xC0)
    extra = 1, c = b & 0x1F;
  else if ((b & 0xF0) == 0xE0)
    extra = 2, c = b & 0x0F;
  else if ((b & 0xF8) == 0xF0)
    extra = 3, c = b & 0x07;
  else
    return 0xFFFD;
  if (p_ + size_t(extra) > s_.size()) return 0xFFFD;
  for (int i = 0; i < extra; ++i) {
    const unsigned char next = static_cast<unsigned char>(s_[p_ + size_t(i)]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (next & 0x3F);
  }
  static const char32_t lowest[] = {0, 0x80, 0x800, 0x10000};
  // Refuses sequences longer than their value needs, such as C0 80, which would give 0 where two
  // bytes must give at least 0x80. Surrogates and values past U+10FFFF are refused as well.
  if (c < lowest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  p_ += size_t(extra);
  return c;
}

bool Ttext_decoder::next_coded(char32_t& c) {
  unknown_entity_ = false;
  if (p_ >= s_.size()) return false;
  const unsigned char b = static_cast<unsigned char>(s_[p_]);
  if (b < 0x80 && b != '&') {
    c = b;
    ++p_;
    return true;
  }
  if (b != '&') {
    c = code_point();
    return true;
  }
  const size_t semicolon = s_.find(';', p_ + 1);
  // The limit leaves at most nine characters for the name, enough for "#x10FFFF" with its eight,
  // and keeps a distant semicolon in the text from being taken as the end of an entity.
  if (semicolon != std::string_view::npos && semicolon - p_ <= 10) {
    const std::string_view name = s_.substr(p_ + 1, semicolon - p_ - 1);
    char32_t decoded = 0;
    if (name == "amp") decoded = '&';
    else if (name == "lt") decoded = '<';
    else if (name == "gt") decoded = '>';
    else if (name == "quot") decoded = '"';
    else if (name == "apos") decoded = '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      char32_t value = 0;
      // At least one digit must follow "#" or "#x".
      bool digits = name.size() > (hex ? 2u : 1u);
      for (size_t i = hex ? 2 : 1; i < name.size() && digits; ++i) {
        const char d = name[i];
        int v = -1;
        if (d >= '0' && d <= '9') v = d - '0';
        else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
        // The check comes before the multiplication: a value up to 0x10FFFF times 16 plus 15 still
        // fits in 32 bits, so a long row of digits cannot wrap around to a valid number.
        if (v < 0 || value > 0x10FFFF) digits = false;
        else value = value * (hex ? 16 : 10) + char32_t(v);
      }
      if (digits && value > 0 && value <= 0x10FFFF) decoded = value;
    }
    if (decoded) {
      c = decoded;
      p_ = semicolon + 1;
      return true;
    }
    // The flag is set for "&nbsp;", whose name is well formed but not decoded here, and not for "&
    // b;", where the blank rules a name out.
    bool name_like = !name.empty();
    for (char ch : name) name_like &= is_name_char(ch) || ch == '#';
    unknown_entity_ = name_like;
  }
  // Just the "&" is used up, so the characters after it come out one by one in later calls.
  c = '&';
  ++p_;
  return true;
}

}  // namespace works
