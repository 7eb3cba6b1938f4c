#pragma once
// Turns a paragraph of plain Windows-1252 text into encoder calls, so that the decoder gives the
// same bytes back. Words are runs of word characters (the joiners - ' . , and 0x92 between two
// word characters belong to the word); every other character but the blank becomes an affix whose
// kind follows the blanks around it:
//   no blank before, blank after  suffix        (a closing mark: "word,")
//   no blank before or after      infix         ("3:16", "a-")
//   blank before, blank after     standalone    ("a - b", when one owed blank stands before)
//   blank before, none after      prefix        ("(word", when one owed blank stands before)
// A single blank after a word or a suffix or standalone is the owed blank and takes no code;
// every other blank is an INFIX 32, and an owed blank that no blank follows is cancelled by
// INFIX 0, so that any spacing reads back exactly.
#include <string>
#include <string_view>
#include <vector>

#include "engine_kvcomp/encoder.h"

struct Tword_characters {
  bool is_word[256];
  // The default word characters (digits, ASCII letters and the Windows-1252 letters).
  static Tword_characters english();
  // The word characters of the Hebrew font layout.
  static Tword_characters hebrew();
};

void encode_text(Tencoder_base& encoder, std::string_view text, const Tword_characters& set);
// The number of words of the text, as encode_text finds them.
size_t word_count(std::string_view text, const Tword_characters& set);

// UTF-8 text written into Windows-1252 and encoded; the characters that cannot be written are
// counted (and left out).
size_t encode_utf8_text(Tencoder_base& encoder, std::string_view utf8);
// UTF-8 text in which a Strong's number in angle brackets follows its word ("loved<G25>",
// "created<H1254>"): the text between the numbers as encode_utf8_text, each number as a STRONGS
// code. Returns the characters that could not be written; a number outside Strong's table
// counts as one.
size_t encode_tagged_text(Tencoder_base& encoder, std::string_view utf8);
// Paragraphs of UTF-8 text, each after a default paragraph code. A paragraph of Hebrew letters
// and points is written in the "VLDR Hebrew" layout inside the text type "HEBREW" (priority 0);
// every other paragraph as encode_utf8_text. Returns the characters that could not be written.
size_t encode_utf8_paragraphs(Tencoder_base& encoder, const std::vector<std::string>& paragraphs);
