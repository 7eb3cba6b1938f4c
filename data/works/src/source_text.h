#pragma once
// The text lines of one key in the compiler's source language, built from the characters of an
// entry and the structure its markup gives them.
//
// - Each line is a paragraph. In the text of a Bible verse the first line continues the
//   paragraph before the verse, so a paragraph that starts with the verse begins the first line
//   with "<PP:Bible Text>"; each later line, a paragraph of its own, begins with it too. Every
//   paragraph of a Bible is thus of the paragraph type "Bible Text", which the settings work
//   defines: its text type is Normal, so the text follows the user's Normal style and the
//   font-size scheme (a paragraph of the compiler's default type would take the fixed default
//   character style instead).
// - Blanks collapse into one and are never written at a line's start or end.
// - Greek and Hebrew letters are written in runs between "<GREEK>" or "<HEBREW>" and
//   "<ENGLISH>", in the bytes of their font layouts; everything else is Windows-1252. A run never
//   holds a tag and never outlives its line (the compiler keeps a language's word characters
//   until the next language tag, across lines).
// - Stretches of text that markup sets apart (text types, links) are written as tags around the
//   text they cover. The compiler ends every text type at the end of a line, so each stretch is
//   closed at a line end and opened again where its text goes on; a link is closed before any
//   tag that stands in the text, since a link keeps only the first tag inside it.
// - "<" is written as "<CHAR:<>", so that it can neither start a tag nor join a tag's "<".
// - A line that would hold tags but no text is not written.
#include <cctype>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "characters.h"
#include "report.h"

namespace works {

// The tag that begins a paragraph of a Bible's text.
inline constexpr std::string_view BIBLE_PARAGRAPH_TAG = "<PP:Bible Text>";

// A place in the lines of a key: the line and the byte offset in it.
struct Tposition {
  size_t line = 0;
  size_t offset = 0;
  auto operator<=>(const Tposition&) const = default;
};

// A stretch of text that tags mark: a text type ("<TT:Added>" ... "<ETT>") or a link
// ("<BEGIN_HYPERTEXT><BIBLE:Gen 1:1>" ... "<END_HYPERTEXT>").
struct Tspan {
  uint32_t id = 0;
  std::string open;
  std::string close;
  bool link = false;
  bool written = false;  // text has been written inside it
};

// The stretches open at the current place of the text, outermost first. They belong to the
// module's text, not to one key: markup that starts in one entry may end in a later one.
class Tspan_stack {
 public:
  uint32_t open(std::string open_tags, std::string close_tags, bool link);
  // Ends a stretch wherever it stands; true when text was written inside it.
  bool close(uint32_t id);
  const std::vector<Tspan>& spans() const { return spans_; }
  bool has_link() const;
  void mark_written(size_t index) { spans_[index].written = true; }
  // Changes with every stretch opened or closed.
  uint64_t version() const { return version_; }

 private:
  std::vector<Tspan> spans_;
  uint32_t next_id_ = 1;
  uint64_t version_ = 0;
};

class Tsource_text {
 public:
  // verse_text: the lines are a Bible verse's (see above); paragraph_pending: a paragraph break
  // comes before the first text (one that ended the entry before).
  Tsource_text(Tspan_stack& spans, Treport& report, bool verse_text, bool paragraph_pending);

  // One character of the entry's text (Unicode).
  void character(char32_t c) {
    // A printable ASCII character other than "<" in Latin text, most of the text, goes straight
    // to the line: it is a letter or a neutral character, which is written as itself.
    if (c > 0x20 && c < 0x7F && c != '<' && run_ == Tscript::latin) {
      if (!continues_text()) begin_text(true);
      line_.push_back(char(c));
      has_text_ = true;
      return;
    }
    other_character(c);
  }
  // Printable ASCII characters other than "<", each as character() takes it.
  void plain_text(std::string_view run) {
    if (run_ != Tscript::latin) {
      for (char c : run) character(char32_t(c));
      return;
    }
    if (run.empty()) return;
    if (!continues_text()) begin_text(true);
    line_.append(run);
    has_text_ = true;
  }
  // The text that follows starts a new paragraph.
  void paragraph();
  // A line break within the paragraph ("<NL>"); none at a paragraph's start or end.
  void line_break();
  void tab();
  // A tag that stands in the text (a footnote's place, a reference shown by its label).
  void tag(std::string_view tag);

  // Where the next text will stand; text written later lies at or after it.
  Tposition position() const;
  // The text written last is a letter or digit that text written next would continue as one word.
  bool inside_word() const {
    return has_text_ && !paragraph_pending_ && !pending_space_ && pending_breaks_ == 0 && run_ == Tscript::latin &&
           !line_.empty() && std::isalnum(static_cast<unsigned char>(line_.back()));
  }
  // Ends the last line. The lines then hold the key's text.
  void finish();
  const std::vector<std::string>& lines() const { return lines_; }
  std::vector<std::string> take_lines() { return std::move(lines_); }
  // A paragraph break was asked for after the last text.
  bool paragraph_pending() const { return paragraph_pending_; }

 private:
  struct Temitted {
    uint32_t id;
    std::string close;
    bool link;
  };

  void other_character(char32_t c);
  void put(char32_t c);
  void latin_character(char32_t c);
  void script_character(Tscript script, char32_t c);
  bool neutrals_fit(Tscript script) const;
  void close_run();
  // Everything that must precede new text: the paragraph break, the stretches that ended, line
  // breaks and the pending blank; then, with open_spans, the stretches that are open.
  void begin_text(bool open_spans);
  // New text directly continues the text before it: nothing is pending and the open stretches
  // are those written.
  bool continues_text() const {
    return !paragraph_pending_ && !pending_space_ && pending_breaks_ == 0 && synced_version_ == spans_.version() &&
           has_text_;
  }
  void close_spans_from(size_t index);
  void open_spans(bool stop_at_link);
  bool spans_match() const;
  void end_line();

  Tspan_stack& spans_;
  Treport& report_;
  const bool verse_text_;
  bool paragraph_pending_;
  std::vector<std::string> lines_;
  std::string line_;
  bool has_text_ = false;
  bool pending_space_ = false;
  int pending_breaks_ = 0;
  std::vector<Temitted> emitted_;
  uint64_t synced_version_ = ~uint64_t(0);  // the stretches' version when the line matched them
  Tscript run_ = Tscript::latin;
  std::u32string neutrals_;  // blanks and punctuation inside a run, kept until the next letter
};

}  // namespace works
