#pragma once
// What each character of an export becomes in stored text. Ordinary text is Windows-1252; Greek
// and Hebrew words are runs in the byte layouts of the fonts "VLDR Greek" and "VLDR Hebrew" (the
// platform's character sets, defined by the tables in data/fonts); characters that none of them
// holds go through the substitution table of data/works, and what is still left cannot be written.
#include <string>
#include <string_view>
#include <unordered_map>

namespace works {

class Treport;

enum class Tscript { latin, greek, hebrew };

// The part a character plays in choosing the script of a run of text.
enum class Tchar_class {
  blank,    // space, tab, line end: collapses into one blank
  control,  // other control characters: never written
  neutral,  // digits, punctuation, symbols: written in the run they stand in
  mark,     // combining marks: belong to the letter before them
  latin,    // Latin letters
  greek,
  hebrew,
};
Tchar_class classify(char32_t c);

class Tsubstitutions {
 public:
  // Reads "U+CODE = [U+CODE ...]" lines ("#" starts a comment); throws std::runtime_error naming
  // the line it cannot read.
  explicit Tsubstitutions(std::string_view table);
  static const Tsubstitutions& shipped();
  // The characters written for c, or null when the table does not list c.
  const std::u32string* find(char32_t c) const;

 private:
  std::unordered_map<char32_t, std::u32string> map_;
};

// Appends the stored bytes of c in the set of the script; false, with nothing appended, when that
// set cannot write it.
bool encode_character(Tscript script, char32_t c, std::string& out);

// A text that stands in a directive (a key, a name) as Windows-1252: markup entities decoded,
// substitutions made, blanks collapsed into one and trimmed. Characters it cannot write are left
// out and counted in the report.
std::string directive_text(std::string_view raw, bool latin1, Treport& report);

}  // namespace works
