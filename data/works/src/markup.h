#pragma once
// The markup of module texts (OSIS and TEI, as SWORD keeps them): elements with their attributes
// and the text between them, read from one entry, and the characters of that text with their
// entities decoded.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace works {

// Markup that cannot be read: a tag or a comment that never ends.
class Tmarkup_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Ttag {
  enum Tkind { start, end, empty };
  Tkind kind = start;
  std::string_view name;
  std::string_view attributes;  // the tag's text after its name, as written
  bool latin1 = false;          // the text is Latin-1, not UTF-8

  // The value of an attribute as UTF-8 with its entities decoded; false when the tag has none.
  bool attribute(std::string_view name, std::string& value) const;
  std::string attribute(std::string_view name) const;
  bool has(std::string_view name) const;
};

class Tmarkup_reader {
 public:
  enum Titem { text_item, tag_item, no_more };
  Tmarkup_reader(std::string_view fragment, bool latin1) : s_(fragment) { tag_.latin1 = latin1; }

  // The next piece of the fragment. Comments, processing instructions and declarations are
  // passed over; a "<" that starts no tag is text. A tag, comment or section that does not end
  // ends the fragment there (an entry cut off inside its markup): cut_off() tells so. Throws
  // Tmarkup_error for a tag without a name.
  Titem next();
  bool cut_off() const { return cut_off_; }
  std::string_view text() const { return text_; }  // as written, entities not decoded
  const Ttag& tag() const { return tag_; }
  // The fragment after the last piece read.
  std::string_view rest() const { return s_.substr(p_); }

 private:
  Titem ended_inside_markup();

  std::string_view s_;
  size_t p_ = 0;
  std::string_view text_;
  Ttag tag_;
  bool cut_off_ = false;
};

// The characters of text as written in markup: UTF-8 (a byte that starts no valid sequence gives
// U+FFFD) or Latin-1, with the entities &amp; &lt; &gt; &quot; &apos; &#N; &#xN; decoded. An
// "&" that starts no known entity is a character of its own; unknown_entity() tells so.
class Ttext_decoder {
 public:
  Ttext_decoder(std::string_view raw, bool latin1) : s_(raw), latin1_(latin1) {}
  bool next(char32_t& c) {
    // ASCII other than "&", most of the text, is itself.
    if (p_ < s_.size() && static_cast<unsigned char>(s_[p_]) < 0x80 && s_[p_] != '&') {
      unknown_entity_ = false;
      c = static_cast<unsigned char>(s_[p_++]);
      return true;
    }
    return next_coded(c);
  }
  // The run of printable ASCII characters other than "&" and "<" (characters that stand for
  // themselves) at the current place, passed over; empty when the next character is another.
  std::string_view plain_run() {
    const size_t start = p_;
    while (p_ < s_.size() && s_[p_] > 0x20 && s_[p_] < 0x7F && s_[p_] != '&' && s_[p_] != '<') ++p_;
    return s_.substr(start, p_ - start);
  }
  // The last character was an "&" that starts an entity of a name the decoder does not know.
  bool unknown_entity() const { return unknown_entity_; }

 private:
  // next for the rest: the end, an entity or a character beyond ASCII.
  bool next_coded(char32_t& c);
  char32_t code_point();

  std::string_view s_;
  size_t p_ = 0;
  bool latin1_;
  bool unknown_entity_ = false;
};

void append_utf8(char32_t c, std::string& out);

}  // namespace works
