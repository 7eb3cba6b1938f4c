#pragma once
// The brute-force answer to a search, for checking the engine's: a query written as a small
// tree of functions that count the hits of one verse in its plain text, counted the way the
// engine counts them. A user's word finds the word in any letter case and the hyphenated
// compounds that hold it ("love" finds "Love" and "love-feast"), and a quoted phrase finds its
// words in a row (punctuation between them passed over), a compound counting as its parts
// whether the text holds it as one word or writes "God" and "-ward" apart; AND gives the hits of both sides
// where both occur, OR the hits of either, MINUS the hits of the left side where the right side
// does not occur. Words are the text tokenizer's: runs of letters and digits, the joiners
// - ' . , and the right single quote inside them. Strong's numbers are written in angle
// brackets after their word ("loved<G25>", "loved <G0025>") or as the renderer shows them
// ("loved NT:25") and count as no word.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {

struct Tverse {
  std::string key;
  std::vector<std::string> words;
  std::vector<std::string> strongs;  // "G25", "H7225", in order
};

// A line "KEY<TAB>text" or "Book C:V: text" as a verse.
Tverse verse_of_line(const std::string& line);
Tverse verse_of(std::string key, std::string_view text);

using Tcount = std::function<uint32_t(const Tverse&)>;

Tcount word(const std::string& w, bool case_sensitive = false);
Tcount phrase(const std::string& words, bool case_sensitive = false);
Tcount strongs(const std::string& number);
Tcount all(Tcount a, Tcount b);
Tcount any(Tcount a, Tcount b);
Tcount except(Tcount a, Tcount b);
Tcount none();

struct Tanswer {
  uint32_t verses = 0;
  uint32_t hits = 0;
  std::vector<std::string> keys;  // the key of every hit, in order
};
Tanswer answer(const std::vector<Tverse>& verses, const Tcount& query);

}  // namespace oracle
