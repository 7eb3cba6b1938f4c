// Plain text to encoder calls.
#include "testsupport/text_tokenizer.h"

#include <string>

#include "charsets/charsets.h"
#include "engine_refs/strongs.h"

namespace {

bool is_joiner(unsigned char c) { return c == '-' || c == '\'' || c == '.' || c == ',' || c == 0x92; }

void mark(Tword_characters& set, unsigned first, unsigned last) {
  for (unsigned c = first; c <= last; ++c) set.is_word[c] = true;
}

bool word_char(std::string_view text, size_t i, const Tword_characters& set) {
  return i < text.size() && set.is_word[static_cast<unsigned char>(text[i])];
}

// The end of the word that starts at a word character.
size_t word_end(std::string_view text, size_t at, const Tword_characters& set) {
  size_t end = at + 1;
  while (end < text.size() && (word_char(text, end, set) ||
                               (is_joiner(static_cast<unsigned char>(text[end])) && word_char(text, end + 1, set))))
    ++end;
  return end;
}

}  // namespace

Tword_characters Tword_characters::english() {
  Tword_characters set{};
  mark(set, 0x30, 0x39);
  mark(set, 0x41, 0x5A);
  mark(set, 0x61, 0x7A);
  for (unsigned c : {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F}) set.is_word[c] = true;
  mark(set, 0xC0, 0xD6);
  mark(set, 0xD8, 0xF6);
  mark(set, 0xF8, 0xFF);
  return set;
}

Tword_characters Tword_characters::hebrew() {
  Tword_characters set{};
  mark(set, 0x21, 0x21);
  mark(set, 0x23, 0x2B);
  mark(set, 0x2F, 0x2F);
  mark(set, 0x3A, 0x3D);
  mark(set, 0x3F, 0x5E);
  mark(set, 0x60, 0x7E);
  for (unsigned c : {0x8A, 0xA8, 0xEB, 0xEC, 0xED, 0xEE, 0xF0, 0xFD}) set.is_word[c] = true;
  return set;
}

void encode_text(Tencoder_base& encoder, std::string_view text, const Tword_characters& set) {
  bool owed = false;  // the builder owes a blank after the last code
  size_t i = 0;
  while (i < text.size()) {
    size_t blanks = 0;
    while (i + blanks < text.size() && text[i + blanks] == ' ') ++blanks;
    const size_t at = i + blanks;
    const bool at_end = at >= text.size();
    if (at_end) {
      // Blanks at the end: the owed blank is never written there.
      for (size_t k = 0; k < blanks; ++k) encoder.add_infix(' ');
      break;
    }
    const bool word = word_char(text, at, set);
    const bool blank_after = word ? false : (at + 1 >= text.size() || text[at + 1] == ' ');
    // One blank after an owed blank is written by what comes next (a word, or punctuation sent
    // as prefix or standalone); otherwise the blanks go out one by one, and an owed blank before
    // a word that follows without a blank is cancelled (suffix and infix drop it themselves).
    if (owed && blanks == 1) {
      // the owed blank serves
    } else {
      if (owed && blanks == 0 && word) encoder.add_infix('\0');
      for (size_t k = 0; k < blanks; ++k) encoder.add_infix(' ');
      owed = false;
    }
    if (word) {
      const size_t end = word_end(text, at, set);
      encoder.add_word(std::string(text.substr(at, end - at)).c_str());
      owed = true;
      i = end;
      continue;
    }
    const char c = text[at];
    if (owed) {
      // Exactly one blank before, written from the owed blank.
      if (blank_after)
        encoder.add_standalone(c);
      else
        encoder.add_prefix(c);
      owed = blank_after;
    } else {
      if (blank_after)
        encoder.add_suffix(c);
      else
        encoder.add_infix(c);
      owed = blank_after;
    }
    i = at + 1;
  }
}

size_t word_count(std::string_view text, const Tword_characters& set) {
  size_t words = 0;
  for (size_t i = 0; i < text.size();) {
    if (!word_char(text, i, set)) {
      ++i;
      continue;
    }
    ++words;
    i = word_end(text, i, set);
  }
  return words;
}

size_t encode_utf8_text(Tencoder_base& encoder, std::string_view utf8) {
  const charsets::Tencoded text = charsets::from_utf8(charsets::Tcharset::windows_1252, utf8);
  encode_text(encoder, text.bytes, Tword_characters::english());
  return text.unmapped_count();
}

size_t encode_tagged_text(Tencoder_base& encoder, std::string_view utf8) {
  size_t unmapped = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t open = utf8.find('<', at);
    size_t close = open == std::string_view::npos ? open : utf8.find('>', open);
    // A number is <G...> or <H...> with digits only.
    bool number = close != std::string_view::npos && close > open + 2 && close <= open + 7 &&
                  (utf8[open + 1] == 'G' || utf8[open + 1] == 'H');
    for (size_t i = open + 2; number && i < close; ++i)
      if (utf8[i] < '0' || utf8[i] > '9') number = false;
    if (open == std::string_view::npos) open = utf8.size();
    if (!number && open < utf8.size()) {
      // Not a number: the bracket is text.
      unmapped += encode_utf8_text(encoder, utf8.substr(at, open + 1 - at));
      at = open + 1;
      continue;
    }
    if (open > at) unmapped += encode_utf8_text(encoder, utf8.substr(at, open - at));
    if (open == utf8.size()) break;
    const std::string digits(utf8.substr(open + 2, close - open - 2));
    Tstrongs_number strongs(std::string(utf8[open + 1] == 'H' ? "OT:" : "NT:") +
                            std::to_string(std::stoul(digits)));
    if (strongs.is_valid())
      encoder.add_strongs(strongs);
    else
      ++unmapped;
    at = close + 1;
  }
  return unmapped;
}

size_t encode_utf8_paragraphs(Tencoder_base& encoder, const std::vector<std::string>& paragraphs) {
  size_t unmapped = 0;
  for (const std::string& paragraph : paragraphs) {
    encoder.add_paragraph();
    bool hebrew = !paragraph.empty();
    for (char32_t c : charsets::utf8_to_u32(paragraph))
      if (c != ' ' && (c < 0x0590 || c > 0x05FF)) hebrew = false;
    if (!hebrew) {
      unmapped += encode_utf8_text(encoder, paragraph);
      continue;
    }
    const charsets::Tencoded text = charsets::from_utf8(charsets::Tcharset::vldr_hebrew, paragraph);
    unmapped += text.unmapped_count();
    encoder.add_begin_text_type("HEBREW", 0);
    encode_text(encoder, text.bytes, Tword_characters::hebrew());
    encoder.add_end_text_type(0);
  }
  return unmapped;
}
