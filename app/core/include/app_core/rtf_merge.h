#pragma once
// Joining two rich-text (RTF) documents into one, as an appending copy extends the rich text the
// clipboard already holds.
//
// The second document's body (its header words \rtf, \ansi, \ansicpg, \deff and the like, its
// font and colour tables and its outer braces taken off) goes to the end of the first document.
// The two font tables become one: each font of the second table is looked for in the first by
// its description (the entry without its "\f<n>" number, blanks made single) and appended when
// it is new; the colour tables are joined the same way, their entries being the ";"-separated
// colour descriptions. The second body's font references \f<n> and colour references \cf<n> and
// \cb<n> are renumbered to the joined tables; every other control word (\fs24, \fi, \field, ...)
// passes unchanged, as do escaped braces and hexadecimal escapes.
#include <cstddef>
#include <string>

namespace app_core {

// The next token of an RTF text at or after the position (counted from 1): blanks are skipped;
// a run of "\", letters and digits is one token (a control word with its number, and a letter run
// directly followed by a control word); any other character is a token of its own. The position
// moves past the token; past the end the token is empty.
std::string Next_RTF_Token(const std::string& text, size_t& position);

// The first document extended by the body of the second, with joined font and colour tables.
// An empty first document gives the second unchanged, an empty second the first; a text that is
// no brace-enclosed document is appended to the first's body as it stands.
std::string Merge_RTF(const std::string& first, const std::string& second);

}  // namespace app_core
