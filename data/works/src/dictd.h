#pragma once
// A dictionary made from a dictd database (the index and the uncompressed data file that Debian's
// dict-* packages install, the data after gzip -d): the entries of a chosen set of words become
// the keys of a compiler source file (#BEGIN_DICTIONARY_DEFINITION), with a copyright page that
// names the database and its licence.
//
// The index has one line per entry: the headword, a tab, the entry's offset in the data, a tab
// and its length, both numbers in dictd's base 64 (digits "A".."Z", "a".."z", "0".."9", "+",
// "/", most significant first). Headwords that begin with "00-" are the database's own notes:
// "00-database-short" holds its name. The entries of one headword (in any letter case) become one
// key, their texts one after the other, under the spelling of the first. The index also lists an
// entry under the words of its sub-entries ("a" for the "(a)" of a sense): only the entries whose
// text begins with their headword are kept.
//
// An entry's text is plain UTF-8 lines: a blank line ends a paragraph, the other lines of a
// paragraph are joined with a blank. The braces around a cross-reference ("{Convene}") are left
// out, which the report counts.
#include <set>
#include <string>
#include <string_view>

#include "report.h"

namespace works {

struct Tdictd_options {
  std::string index;        // the .index file
  std::string data;         // the data, uncompressed
  std::string verses;       // a Bible's verse file: the entries of its words are kept
  std::string output_base;  // the output file's path without ".KTX"
  std::string short_name;
  std::string full_name;    // default: the database's "00-database-short" entry
  std::string source;       // where the database comes from, for the copyright page
  std::string licence;      // its licence, for the copyright notice and page
};

// dictd's base-64 number; -1 for an empty text, a character outside the alphabet or a value
// beyond 2^40.
long long dictd_number(std::string_view text);

// The words of a verse file ("$$$" lines name verses, the others hold text with tags): every run
// of ASCII letters outside tags, in lower case.
std::set<std::string> verse_file_words(std::string_view verses);

// Writes OUTPUT_BASE.KTX; throws std::runtime_error naming the index line or file it cannot use.
Treport convert_dictd(const Tdictd_options& options);

}  // namespace works
