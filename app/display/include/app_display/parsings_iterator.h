#pragma once
// The parsings pane's source: the grammatical description of a word (its parsing lines, such as
// NOUN, GENITIVE, SINGULAR) rendered as one block in which every term that a syntax-notes work
// explains becomes a link to that work's article.
//
// Each line is "-" (a separator between words; a first "-" counts as a term and two in a row give
// one separator), "Variant" (the text allows more than one parsing), "Used as" (what follows
// describes the word's use), empty (ignored) or a grammatical term. Terms are shown one to a line
// in the text style "Parsings"; a term found in a syntax-notes work is sent in the text style
// "Topic" inside a TAG_TOPICS tag whose value is the term's number in Parsing_Term_Number and
// whose work is the syntax-notes work, followed by a TAG_WORDS tag of the parsings work that ends
// the link. The block is preceded by TAG_KEYS and TAG_WORDS tags of the parsings work.
#include <cstdint>
#include <string>
#include <vector>

#include "app_display/fake_iterator.h"

namespace display {

// The catalogue index of the synthetic parsings work that the program registers at start-up;
// -1 while there is none.
int32_t Parsings_Reference_Work();
void Set_Parsings_Reference_Work(int32_t work);

// The grammatical terms that a syntax-notes work may explain, 91 of them in a fixed order that
// gives each its number (ACCUSATIVE is 0, GENITIVE 31, VOCATIVE 90).
const std::vector<std::string>& Parsing_Terms();
// The number of the text's upper-case form among the terms; -1 when it is not one of them.
int32_t Parsing_Term_Number(const std::string& text);

// Where a syntax-notes work explains the text: the first usable work of the first category whose
// kind is compatible with DK_Syntax_Notes, then the next ones of that category until the steps
// come back to the first, each asked for the text among its topic names. False when none has it
// (or there is no such category or work); else the work and the topic's index.
bool Find_Syntax_Topic(const std::string& text, int32_t& work, int32_t& index);

class TParsings_Iterator : public TFake_Iterator {
 public:
  // Bound to the pane's work (kept only as the iterator's work) and data kind.
  TParsings_Iterator(int32_t work, uint8_t data_kind);

  void Set_Lines(std::vector<std::string> lines) { lines_ = std::move(lines); }
  const std::vector<std::string>& Lines() const { return lines_; }
  int32_t Work() const { return work_; }

  uint8_t Get_Data_Kind() override;
  // False while a restart is pending; else the block above, in the paragraph style "Parsings" of
  // the default styles, whose first-line indent (amount, unit and side) also sets apart the
  // separators, variant and use notes.
  bool Render(TRender_Interface* ri) override;

 private:
  std::vector<std::string> lines_;
  int32_t work_;
};

}  // namespace display
