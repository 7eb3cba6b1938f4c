#pragma once
// The headword of a Strong's number in the installed Strong's lexicons: its lemma in Greek or
// Hebrew script (the bytes of the font's layout, as the lexicon stores them) and its
// transliteration. A word mapping onto an English Bible carries only the numbers of its words;
// the interlinear shows these dictionary forms under them (lemmas, not the inflected words of a
// Greek or Hebrew text).
#include <cstdint>
#include <string>

namespace display {

struct TStrongs_Lemma {
  std::string Headword;         // in the script's font layout; empty when the article has none
  bool Hebrew = false;          // the headword is Hebrew (else Greek)
  std::string Transliteration;  // Windows-1252
};

// Reads the lemma out of an article's text as the buffer renderer gives it with language tags:
// the first word after the first "<START GREEK>" or "<START HEBREW>" is the headword, the word
// after it the transliteration (blanks, line ends and the renderer's other markers passed over).
// False when the text holds no such run or no word follows it.
bool Lemma_Of_Article_Text(const std::string& text, TStrongs_Lemma& lemma);

// The lemma of the lexicon key (a Strong's number's key) from the first installed lexicon that
// has an article for it; false when none has. Answers are kept until the catalogue changes size.
bool Strongs_Lemma(uint32_t key, TStrongs_Lemma& lemma);

}  // namespace display
