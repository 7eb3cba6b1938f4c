#pragma once
// The word-like items of a key's source lines, as the text compiler splits them: the items that
// word offsets count (words of the word tables, Bible references, Strong's numbers, literal
// characters and the other word-like codes). Word mappings number the words of a verse this way.
//
// The split follows the compiler's loop over a line: punctuation and blanks are no words; a word
// starts at a word character of the language's character set in force and runs over word
// characters and over "-", "'", ".", "," and 0x92 that stand between two of them; "<<" starts a
// word with "<"; a tag counts as the items it writes (one per range of a BIBLE tag, one for CHAR,
// STRONGS and the other single word-like tags, none for the rest). GREEK, HEBREW, the
// transliteration tags and ENGLISH change the character set.
#include <cstddef>
#include <string>
#include <vector>

namespace works {

struct Tword_span {
  size_t line;
  size_t begin;  // bytes [begin, end) of the line
  size_t end;
};

std::vector<Tword_span> word_spans(const std::vector<std::string>& lines);
// The same into words (emptied first), whose storage a caller of many keys keeps.
void word_spans(const std::vector<std::string>& lines, std::vector<Tword_span>& words);

}  // namespace works
