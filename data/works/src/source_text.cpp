/*
 * Builds the lines of a key from characters and markup events. Breaks, blanks and changes of the
 * open stretches are held back until more text comes; begin_text then settles them in a fixed
 * order, so those with no text after them leave nothing on the line. The stack of stretches is
 * shared with the caller and says what should be open, while emitted_ says what the current line
 * has open.
 */
#include "source_text.h"

namespace works {

uint32_t Tspan_stack::open(std::string open_tags, std::string close_tags, bool link) {
  // The new version makes continues_text fail, so the next character passes through begin_text,
  // which writes the opening tags.
  ++version_;
  spans_.push_back({next_id_, std::move(open_tags), std::move(close_tags), link, false});
  return next_id_++;
}

bool Tspan_stack::close(uint32_t id) {
  for (size_t i = spans_.size(); i-- > 0;)
    if (spans_[i].id == id) {
      ++version_;
      const bool written = spans_[i].written;
      // Overlapping markup may end an outer stretch first. The inner ones stay on the stack and
      // are reopened by the next begin_text.
      spans_.erase(spans_.begin() + std::ptrdiff_t(i));
      return written;
    }
  return false;
}

bool Tspan_stack::has_link() const {
  for (const Tspan& span : spans_)
    if (span.link) return true;
  return false;
}

Tsource_text::Tsource_text(Tspan_stack& spans, Treport& report, bool verse_text,
                           bool paragraph_pending)
    : spans_(spans), report_(report), verse_text_(verse_text), paragraph_pending_(paragraph_pending) {}

void Tsource_text::other_character(char32_t c) {
  if (c < 0x80) {
    put(c);
    return;
  }
  if (const std::u32string* written = Tsubstitutions::shipped().find(c)) {
    // Replacements go to put, not back through this method, so they are not substituted again.
    for (char32_t s : *written) put(s);
    return;
  }
  put(c);
}

void Tsource_text::put(char32_t c) {
  switch (classify(c)) {
    case Tchar_class::blank:
      // Within a run it is still open whether the blank belongs to it. In Latin text a flag is
      // enough: repeated blanks become one, and blanks before the first text vanish.
      if (run_ != Tscript::latin)
        neutrals_.push_back(' ');
      else if (has_text_)
        pending_space_ = true;
      return;
    case Tchar_class::control:
      report_.unmapped(c);
      return;
    case Tchar_class::neutral:
      if (run_ != Tscript::latin)
        neutrals_.push_back(c);
      else
        latin_character(c);
      return;
    case Tchar_class::mark:
      if (run_ != Tscript::latin)
        script_character(run_, c);
      else
        latin_character(c);
      return;
    case Tchar_class::latin:
      latin_character(c);
      return;
    case Tchar_class::greek:
      script_character(Tscript::greek, c);
      return;
    case Tchar_class::hebrew:
      script_character(Tscript::hebrew, c);
      return;
  }
}

void Tsource_text::latin_character(char32_t c) {
  // Comes first because it writes the held punctuation, which precedes this character.
  close_run();
  if (c == '<') {
    begin_text(true);
    // The compiler writes a CHAR tag's character as a closing mark: the blank before it goes
    // to after it.
    report_.changed("\"<\" shown as a closing mark (a CHAR tag: no blank before it, one after)");
    line_ += "<CHAR:<>";
    has_text_ = true;
    return;
  }
  char ascii = 0;
  std::string bytes;
  if (c > 0x20 && c < 0x7F)
    ascii = char(c);
  else if (!encode_character(Tscript::latin, c, bytes)) {
    // Returning before begin_text leaves pending breaks, blanks and stretches untouched.
    report_.unmapped(c);
    return;
  }
  begin_text(true);
  if (ascii)
    line_.push_back(ascii);
  else
    line_ += bytes;
  has_text_ = true;
}

// Blanks and punctuation between two words of one run stay in the run when its font can write
// them all.
bool Tsource_text::neutrals_fit(Tscript script) const {
  std::string scratch;
  for (char32_t n : neutrals_)
    if (n != ' ' && (n == '<' || !encode_character(script, n, scratch))) return false;
  return true;
}

void Tsource_text::script_character(Tscript script, char32_t c) {
  std::string bytes;
  if (!encode_character(script, c, bytes)) {
    report_.unmapped(c);
    return;
  }
  // Otherwise the run ends and a new one starts: with a comma its font lacks, two Greek words
  // become <GREEK>, word, <ENGLISH>, comma, blank, <GREEK>, word.
  if (run_ == script && spans_match() && !paragraph_pending_ && neutrals_fit(script)) {
    for (char32_t n : neutrals_)
      if (n == ' ')
        line_.push_back(' ');
      else
        encode_character(script, n, line_);
    neutrals_.clear();
  } else {
    close_run();
    begin_text(true);
    line_ += script == Tscript::greek ? "<GREEK>" : "<HEBREW>";
    run_ = script;
  }
  line_ += bytes;
  has_text_ = true;
}

void Tsource_text::close_run() {
  if (run_ == Tscript::latin) return;
  line_ += "<ENGLISH>";
  // Must be Latin before the loop, or put would hold the same characters back again.
  run_ = Tscript::latin;
  std::u32string after;
  after.swap(neutrals_);
  for (char32_t n : after) put(n);
}

bool Tsource_text::spans_match() const {
  const std::vector<Tspan>& wanted = spans_.spans();
  if (wanted.size() != emitted_.size()) return false;
  // Ids are compared, not versions: a stretch opened and closed without text changes the version
  // but need not break a run.
  for (size_t i = 0; i < wanted.size(); ++i)
    if (wanted[i].id != emitted_[i].id) return false;
  return true;
}

void Tsource_text::close_spans_from(size_t index) {
  // Matches no real version, so the next character has to go through begin_text.
  if (emitted_.size() > index) synced_version_ = ~uint64_t(0);
  while (emitted_.size() > index) {
    line_ += emitted_.back().close;
    emitted_.pop_back();
  }
}

void Tsource_text::open_spans(bool stop_at_link) {
  const std::vector<Tspan>& wanted = spans_.spans();
  for (size_t i = emitted_.size(); i < wanted.size(); ++i) {
    // Stretches inside the link stay closed too, since emitted_ must remain a prefix of the stack.
    if (stop_at_link && wanted[i].link) return;
    line_ += wanted[i].open;
    spans_.mark_written(i);
    emitted_.push_back({wanted[i].id, wanted[i].close, wanted[i].link});
  }
}

void Tsource_text::begin_text(bool open) {
  // Most characters follow others of the same stretch: nothing to write before them.
  if (open && continues_text()) return;
  if (paragraph_pending_) {
    if (has_text_) end_line();
    paragraph_pending_ = false;
    pending_space_ = false;
    pending_breaks_ = 0;
    if (verse_text_ && line_.empty()) line_ = BIBLE_PARAGRAPH_TAG;
  }
  // The stretches written so far that are still open, outermost first, stay; the rest close.
  const std::vector<Tspan>& wanted = spans_.spans();
  // With A, B, C written and A, C wanted, one is common: C and B close, then C opens again.
  size_t common = 0;
  while (common < emitted_.size() && common < wanted.size() && emitted_[common].id == wanted[common].id)
    ++common;
  // Closing before the breaks and the blank, and opening after them, keeps both outside the
  // stretches that end or begin here.
  close_spans_from(common);
  if (pending_breaks_ > 0) {
    for (; pending_breaks_ > 0; --pending_breaks_) line_ += "<NL>";
    pending_space_ = false;
  }
  if (pending_space_) {
    line_.push_back(' ');
    pending_space_ = false;
  }
  if (open) {
    open_spans(false);
    synced_version_ = spans_.version();
  }
}

void Tsource_text::paragraph() {
  // Held punctuation still belongs to the old paragraph, so the run closes before the break is
  // set.
  close_run();
  paragraph_pending_ = true;
  pending_space_ = false;
  pending_breaks_ = 0;
}

void Tsource_text::line_break() {
  close_run();
  if (has_text_ && !paragraph_pending_) {
    ++pending_breaks_;
    pending_space_ = false;
  }
}

void Tsource_text::tab() {
  close_run();
  begin_text(true);
  line_ += "<TAB>";
  has_text_ = true;
}

void Tsource_text::tag(std::string_view tag) {
  close_run();
  begin_text(false);
  // Closes the outermost link with all inside it. The next text finds the version out of step and
  // opens them again.
  for (size_t i = 0; i < emitted_.size(); ++i)
    if (emitted_[i].link) {
      close_spans_from(i);
      break;
    }
  open_spans(true);
  line_ += tag;
  has_text_ = true;
}

Tposition Tsource_text::position() const {
  // Tested first: without text a pending paragraph ends no line, so the index does not advance.
  if (!has_text_) return {lines_.size(), 0};
  if (paragraph_pending_) return {lines_.size() + 1, 0};
  return {lines_.size(), line_.size()};
}

void Tsource_text::end_line() {
  close_run();
  if (!has_text_) {
    line_.clear();
    emitted_.clear();
    synced_version_ = ~uint64_t(0);
    return;
  }
  // Closes the tags on this line but leaves the stack as it is, so the stretches reopen with the
  // next text, even in a later key.
  close_spans_from(0);
  lines_.push_back(std::move(line_));
  line_.clear();
  has_text_ = false;
  pending_space_ = false;
  pending_breaks_ = 0;
}

void Tsource_text::finish() { end_line(); }

}  // namespace works
