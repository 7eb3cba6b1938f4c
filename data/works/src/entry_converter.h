#pragma once
// The conversion of one entry's markup (OSIS or TEI) into source lines: the words of the entry
// with the source language's tags for what its markup means (paragraphs and line breaks,
// headings, added words, the words of Christ, divine names, emphasis, footnotes, cross references
// as Bible references, links to Strong's lexicons), and for a Bible verse the Strong's numbers
// and parsings of its word elements with the stretch of text each covers; a word element's text
// is a link to the lexicon article of its first number in a verse as elsewhere. Markup that the
// source language cannot express keeps its words and is counted in the report by kind.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "canon.h"
#include "markup.h"
#include "report.h"
#include "source_text.h"
#include "strongs_table.h"

namespace works {

struct Tfootnote {
  uint32_t number;
  std::vector<std::string> lines;
};

// One word element of a Bible verse: its Strong's numbers (each in the engine's table), their
// parsings in the same order (fewer, or none, where the module gives fewer) and the text it covers
// (with the link to its number's article around its words).
struct Tword_link {
  std::vector<Tstrongs_form> strongs;
  std::vector<std::string> parsings;
  Tposition begin;
  Tposition end;
};

struct Tconverted {
  std::vector<std::string> lines;
  std::vector<Tfootnote> footnotes;
  std::vector<Tword_link> words;  // a verse's text only
};

struct Tconverter_options {
  bool latin1 = false;
  // The module's name: references that name it ("Scofield:Ro 3:23") lead into this work, whose
  // short name the converted reference names.
  std::string module_name;
  std::string short_name;
  // The topics of an encyclopedia (its entries' names): references to the module's own entries
  // ("Nave:PRIEST") are links to the topic of that name when it is one of them.
  std::set<std::string> topics;
  // The testament ('G' or 'H') of the Strong's lexicon that a module name stands for, or 0.
  std::function<char(std::string_view)> lexicon_testament;
};

class Tentry_converter {
 public:
  Tentry_converter(Tconverter_options options, Treport& report);

  // Converts one entry. verse_text: the entry is the text of a Bible verse (word elements give
  // Strong's numbers and parsings; a paragraph that ends one verse starts the next). Throws
  // Tmarkup_error for a tag without a name.
  Tconverted convert(std::string_view fragment, bool verse_text);

  // The names of the text types the converted text uses, for their definitions.
  const std::set<std::string>& text_types() const { return text_types_; }
  uint32_t footnote_count() const { return footnotes_; }

 private:
  enum class Telement {
    unknown, quiet, word, added, quote, divine_name, highlight, title, note, reference, ref,
    line_break, block, row, cell, milestone, orth,
  };
  // An element being read: what its start opened, for its end to close.
  struct Tframe {
    Telement element = Telement::unknown;
    std::string_view name;   // in the entry's text; empty for a milestone kept across entries
    uint32_t span = 0;       // the stretch its start opened
    uint32_t rend_span = 0;  // the stretch of its rend attribute
    bool in_note = false;    // the stretches belong to the footnote's text
    std::string label;       // a link's target, written alone when the link holds no text
    int word = -1;           // its word link in the verse's text of entry `entry`
    uint64_t entry = 0;
    std::string quote_mark;  // a quotation's closing mark
    int cells = 0;           // cells begun in a table row
    bool note = false;       // it began the footnote being read
    bool paragraph = false;  // it is a paragraph (or a block made of paragraphs)
    bool quiet = false;      // its text is left out
  };

  void start(const Ttag& tag, Tframe& frame);
  void finish(Tframe& frame, const Ttag* end_tag);
  void text(std::string_view raw);
  Tspan_stack& active_spans() { return note_ ? note_spans_ : spans_; }
  uint32_t open_text_type(Tframe& frame, const std::string& name);
  void open_link(Tframe& frame, std::string target_tags);
  void close_span(Tframe& frame, uint32_t span);
  void start_word(const Ttag& tag, Tframe& frame);
  void start_reference(const Ttag& tag, Tframe& frame);
  void start_lexicon_link(const Ttag& tag, Tframe& frame);
  void start_note(Tframe& frame);
  void finish_note(Tframe& frame);
  void start_quote(const Ttag& tag, Tframe& frame);
  void start_orth(const Ttag& tag, Tframe& frame);
  void write_text(std::string_view raw);
  // Ends the link of a verse's word element (and the stretch the word covers).
  void end_word_link(Tframe& frame);
  void end_pending_word_link();
  void marker_text(std::string_view utf8);
  void report_element(const Ttag& tag);

  Tconverter_options options_;
  Treport& report_;
  const Tcanon& canon_;
  Tspan_stack spans_;       // the module's text
  Tspan_stack note_spans_;  // the text of the footnote being read
  std::unordered_map<std::string, Tframe> milestones_;  // started by sID, ended by eID
  std::vector<Tframe> stack_;                           // the entry's open elements
  std::set<std::string> text_types_;
  uint32_t footnotes_ = 0;
  bool paragraph_carry_ = false;
  uint64_t entries_ = 0;  // entries converted so far
  // The letters of the entry's last written form of a word (orth), as a transcription spells them.
  std::string form_letters_;
  int quiet_ = 0;  // elements open whose text is left out
  // A verse's word element that ended inside a word ("tha</w>t"): its link ends after the
  // letters that follow, which `word_letters_` counts in the text after its end tag.
  Tframe pending_word_;
  size_t word_letters_ = 0;

  // State of the entry being converted.
  Tsource_text* out_ = nullptr;
  Tsource_text* main_ = nullptr;
  std::unique_ptr<Tsource_text> note_;
  Tconverted* result_ = nullptr;
  bool verse_text_ = false;
  std::string_view rest_;  // the fragment after the tag being handled
};

}  // namespace works
