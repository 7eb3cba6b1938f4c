/*
 * Rewrites and measures note source held in strings, and walks or wraps text. The functions that
 * read markup take a single less-than sign as the start of a tag, which runs to its closing
 * bracket or else to the end of the text, while a doubled one is a single escaped character. They
 * copy the source from left to right into a new string. The spelling walk instead changes a live
 * text through TSpell_Text.
 */
#include "app_script/note_edit_texts.h"

#include <cstring>

namespace app_script {

namespace {

bool starts_with(const std::string& text, size_t at, const char* prefix) {
  return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The name after the first colon of a tag, up to its ">" (the tag's own text without "<" ">").
std::string name_after_colon(const std::string& tag) {
  const size_t colon = tag.find(':');
  if (colon == std::string::npos) return {};
  size_t end = tag.size();
  if (end > 0 && tag[end - 1] == '>') --end;
  return colon + 1 < end ? tag.substr(colon + 1, end - colon - 1) : std::string();
}

bool opens_text_type(const std::string& tag) {
  return starts_with(tag, 0, "<BEGIN_TEXT_TYPE:") || starts_with(tag, 0, "<BTT:") || starts_with(tag, 0, "<TT:");
}

// The length of the closing tag's word, 0 when the tag does not close a text type.
size_t closing_word(const std::string& tag) {
  if (starts_with(tag, 0, "<END_TEXT_TYPE")) return std::strlen("<END_TEXT_TYPE");
  if (starts_with(tag, 0, "<ETT")) return std::strlen("<ETT");
  return 0;
}

std::string open_tag(const std::string& name) { return "<TT:" + name + ">"; }

constexpr const char* CLOSE_TAG = "<ETT>";

}  // namespace

// Gives the stretch between two region markers the text type name and takes the markers out. Types
// open around the stretch are closed before it and begun again after it: with type A over ab,
// marker, cd, marker, ef and the name B, A covers ab, B covers cd and A covers ef.
std::string Apply_Text_Type(const std::string& source, const std::string& name) {
  std::string out;
  out.reserve(source.size() + 64);
  std::vector<std::string> open;
  bool in_region = false;
  size_t at = 0;
  while (at < source.size()) {
    if (source[at] != '<') {
      out.push_back(source[at++]);
      continue;
    }
    if (at + 1 < source.size() && source[at + 1] == '<') {
      out.append(source, at, 2);
      at += 2;
      continue;
    }
    const size_t close = source.find('>', at);
    const size_t end = close == std::string::npos ? source.size() : close + 1;
    const std::string tag = source.substr(at, end - at);
    at = end;
    if (opens_text_type(tag)) {
      open.push_back(name_after_colon(tag));
      // A type that begins inside the region is left out of the output there but stays on the
      // stack, so its tag is written after the second marker if it is still open.
      if (!in_region) out += tag;
    } else if (const size_t word = closing_word(tag)) {
      out += tag;
      // Fewer than two characters after the word ("", ">") carry no name.
      if (tag.size() - word >= 2) {
        const std::string closed = name_after_colon(tag);
        for (size_t n = open.size(); n-- > 0;)
          if (open[n] == closed) {
            open.erase(open.begin() + long(n));
            break;
          }
      } else if (!open.empty()) {
        open.pop_back();
      }
    } else if (tag == REGION_MARKER) {
      in_region = !in_region;
      if (in_region) {
        // One nameless end for each open type, since a nameless end closes just the innermost one.
        // The names stay in open for the second marker.
        for (size_t n = 0; n < open.size(); ++n) out += CLOSE_TAG;
        out += open_tag(name);
      } else {
        out += CLOSE_TAG;
        for (const std::string& kept : open) out += open_tag(kept);
      }
    } else if (starts_with(tag, 0, "<PARAGRAPH:")) {
      open.clear();
      if (in_region) {
        // The end tag has to stand on the line it closes, in front of the CR LF that was already
        // copied; the new type then begins behind the paragraph tag.
        size_t before = out.size();
        if (before >= 2 && out.compare(before - 2, 2, "\r\n") == 0) before -= 2;
        out.insert(before, CLOSE_TAG);
        out += tag;
        out += open_tag(name);
      } else {
        out += tag;
      }
    } else {
      out += tag;
    }
  }
  return out;
}

// Carries an offset over to the edited text by taking what lies between the common start and the
// common end as the change. From "the cat sat" to "the big dog sat" both are 4 long, so offset 9
// becomes 13, and offset 5, inside the change, becomes 11 toward the end or 4 otherwise. Trailing
// blanks count in neither length.
int32_t Moved_Text_Offset(const std::string& before, const std::string& after, int32_t offset, bool toward_end) {
  size_t old_length = before.size(), new_length = after.size();
  while (old_length > 0 && before[old_length - 1] == ' ') --old_length;
  while (new_length > 0 && after[new_length - 1] == ' ') --new_length;
  if (offset < 0) return offset;
  if (size_t(offset) > old_length) return int32_t(new_length) + (offset - int32_t(old_length));
  size_t common_start = 0;
  while (common_start < old_length && common_start < new_length && before[common_start] == after[common_start])
    ++common_start;
  size_t common_end = 0;
  // The common end may not reach into the common start, or repeated characters would be counted
  // twice.
  while (common_end < old_length - common_start && common_end < new_length - common_start &&
         before[old_length - 1 - common_end] == after[new_length - 1 - common_end])
    ++common_end;
  if (size_t(offset) <= common_start) return offset;
  if (size_t(offset) >= old_length - common_end) return offset + int32_t(new_length) - int32_t(old_length);
  return int32_t(toward_end ? new_length - common_end : common_start);
}

// Puts a blank between a link's target, the tag straight after the begin tag, and text that
// follows it directly. A blank already there is kept and none is added.
std::string Link_Targets_Own_Their_Blank(const std::string& source) {
  static const std::string begin = "<BEGIN_HYPERTEXT>", end = "<END_HYPERTEXT>";
  std::string out;
  out.reserve(source.size() + 8);
  size_t at = 0;
  bool target_next = false;
  while (at < source.size()) {
    if (source[at] != '<' || source.compare(at, 2, "<<") == 0) {
      const size_t length = source.compare(at, 2, "<<") == 0 ? 2 : 1;
      out.append(source, at, length);
      at += length;
      target_next = false;
      continue;
    }
    const size_t close = source.find('>', at);
    const size_t after = close == std::string::npos ? source.size() : close + 1;
    const std::string tag = source.substr(at, after - at);
    out += tag;
    at = after;
    // Reads target_next as the tag before left it, so it must run before the assignment below. An
    // escaped less-than sign is text here and gets the blank; another tag does not.
    if (target_next && at < source.size() && source[at] != ' ' &&
        (source[at] != '<' || source.compare(at, 2, "<<") == 0) && source.compare(at, end.size(), end) != 0)
      out += ' ';
    target_next = tag == begin;
  }
  return out;
}

namespace {

// The length of the label of a link tag that stands for its own shown text ("<TOPIC:FAITH>" shows
// "FAITH"; a launch shows its entry up to the first ";", "<LAUNCH:site;http://x>" "site"); 0 for
// any other tag and for the region marker.
int32_t compact_link_label_length(const std::string& tag) {
  static const char* const kLinks[] = {"BIBLE", "TOPIC", "STRONGS", "PHOTO", "OUTLINE", "DATE_RANGE", "LOCATION"};
  if (tag == REGION_MARKER || tag.size() < 3 || tag.back() != '>') return 0;
  const size_t colon = tag.find(':');
  if (colon == std::string::npos) return 0;
  const std::string name = tag.substr(1, colon - 1);
  if (name == "LAUNCH") {
    const size_t semicolon = tag.find(';', colon + 1);
    return int32_t((semicolon == std::string::npos ? tag.size() - 1 : semicolon) - colon - 1);
  }
  for (const char* link : kLinks)
    if (name == link) return int32_t(tag.size() - colon - 2);
  return 0;
}

}  // namespace

// Puts each insert's markup at its offset in the shown text, where ordinary tags count nothing, an
// escaped less-than sign counts one and a link label its length. The inserts must be sorted by
// ascending Offset because next only moves forward; equal offsets keep their order in the list.
std::string Insert_At_Text_Offsets(const std::string& source, const std::vector<TSource_Insert>& inserts) {
  std::string out;
  out.reserve(source.size() + 64);
  size_t next = 0;
  int32_t shown = 0;
  size_t at = 0;
  const auto flush = [&] {
    while (next < inserts.size() && inserts[next].Offset <= shown) out += inserts[next++].Markup;
  };
  bool after_hypertext = false;
  while (at < source.size()) {
    if (source[at] == '<' && !(at + 1 < source.size() && source[at + 1] == '<')) {
      const size_t close = source.find('>', at);
      const size_t end = close == std::string::npos ? source.size() : close + 1;
      const std::string tag = source.substr(at, end - at);
      // A link written alone ("<BIBLE:Romans 5:8>") is shown as its label: the label counts as
      // shown text, places before it go in front of the tag and places within it behind.
      const int32_t label = after_hypertext ? 0 : compact_link_label_length(tag);
      if (label > 0) flush();
      out += tag;
      shown += label;
      after_hypertext = tag == "<BEGIN_HYPERTEXT>";
      at = end;
      continue;
    }
    after_hypertext = false;
    // Flushing just before a character, not after the one in front, puts markup behind the
    // ordinary tags that stand at the same place.
    flush();
    const size_t length = source[at] == '<' ? 2 : 1;
    out.append(source, at, length);
    at += length;
    ++shown;
  }
  flush();
  for (; next < inserts.size(); ++next) out += inserts[next].Markup;
  return out;
}

// Counts bytes, not letters. Characters leaves out just the space, so tabs and line ends are in
// it, and a paragraph is counted at its CR LF.
TWord_Count Count_Words(const std::string& text) {
  TWord_Count count;
  count.Characters_With_Spaces = int32_t(text.size());
  bool in_word = false;
  for (size_t n = 0; n < text.size(); ++n) {
    const char c = text[n];
    const bool separator = c == '\r' || c == '\n' || c == '\t' || c == ' ';
    if (!separator && !in_word) ++count.Words;
    in_word = !separator;
    if (c != ' ') ++count.Characters;
    if (c == '\r' && n + 1 < text.size() && text[n + 1] == '\n') ++count.Paragraphs;
  }
  return count;
}

bool Is_Spelling_Delimiter(char c) {
  // strchr also finds the terminating null of its list, so a null character has to be turned away
  // first.
  if (c == '\0') return false;
  return static_cast<unsigned char>(c) == 160 || std::strchr("'\",.!?:;()[]{} ", c) != nullptr;
}

namespace {

bool word_break(char c) { return Is_Spelling_Delimiter(c) || c == '\t' || c == '\r' || c == '\n'; }

struct Tword {
  int32_t Paragraph = -1;
  int32_t Offset = 0;
  std::string Text;
  bool Found() const { return Paragraph >= 0; }
};

// Reads words from a place in the text on, paragraph by paragraph.
class Tword_reader {
 public:
  explicit Tword_reader(TSpell_Text& text) : text_(text) {}
  // The next word after the place; the place moves behind it. Not found at the end.
  Tword Next() {
    const int32_t count = text_.Paragraph_Count();
    while (paragraph_ < count) {
      if (!loaded_) {
        line_ = text_.Paragraph_Text(paragraph_);
        loaded_ = true;
      }
      size_t at = size_t(offset_);
      while (at < line_.size() && word_break(line_[at])) ++at;
      if (at < line_.size()) {
        size_t end = at;
        while (end < line_.size() && !word_break(line_[end])) ++end;
        offset_ = int32_t(end);
        return Tword{paragraph_, int32_t(at), line_.substr(at, end - at)};
      }
      ++paragraph_;
      offset_ = 0;
      loaded_ = false;
    }
    return {};
  }
  // A word of the paragraph read now changed length by `shift` at `offset`: places after it move.
  void Shifted(int32_t paragraph, int32_t offset, int32_t shift, Tword& pending) {
    // The reader is already a word ahead when a word is replaced, so its place and the pending
    // word both move. If a 3-character word at 0 grows to 5, a next word at 4 moves to 6.
    if (paragraph == paragraph_ && offset_ > offset) offset_ += shift;
    if (pending.Paragraph == paragraph && pending.Offset > offset) pending.Offset += shift;
    if (paragraph == paragraph_) loaded_ = false;
  }

 private:
  TSpell_Text& text_;
  int32_t paragraph_ = 0;
  int32_t offset_ = 0;
  bool loaded_ = false;
  std::string line_;
};

}  // namespace

// Asks the judge about a word together with the one after it, joined by one blank even across
// paragraphs. A negative answer ends the walk, 1 and 2 replace the current word, 1 and 3 also pass
// over the next one, and other answers just go on. Returns how often the judge was asked, the
// ending answer included.
int32_t Spell_Check_Walk(TSpell_Text& text, TSpell_Judge& judge, const std::function<bool(const std::string&)>& is_book_name) {
  Tword_reader reader(text);
  Tword current = reader.Next();
  Tword next = reader.Next();
  int32_t asked = 0;
  while (current.Found()) {
    if (is_book_name && is_book_name(current.Text)) {
      current = next;
      next = reader.Next();
      continue;
    }
    text.Select_Word(current.Paragraph, current.Offset, int32_t(current.Text.size()));
    std::string replacement = current.Text;
    ++asked;
    const int32_t answer = judge.Judge(next.Found() ? current.Text + " " + next.Text : current.Text, replacement);
    if (answer < 0) break;
    if (answer == 1 || answer == 2) {
      text.Replace_Word(current.Paragraph, current.Offset, int32_t(current.Text.size()), replacement);
      // Has to come before the next read, which would otherwise go on from a place in the old
      // text.
      reader.Shifted(current.Paragraph, current.Offset, int32_t(replacement.size()) - int32_t(current.Text.size()), next);
    }
    if (answer == 1 || answer == 3) {
      current = reader.Next();
      next = reader.Next();
    } else {
      current = next;
      next = reader.Next();
    }
  }
  return asked;
}

// Breaks by width alone, not at words, shortening what is left from its end until it fits. At
// width 4 with one unit a character, ten characters give lines of 4, 4 and 2. A line keeps at
// least one character even if that is too wide, so the loop ends.
std::vector<std::string> Wrap_To_Width(const std::string& text, int32_t width,
                                       const std::function<int32_t(const std::string&)>& measure) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t length = text.size() - at;
    while (length > 1 && measure(text.substr(at, length)) > width) --length;
    lines.push_back(text.substr(at, length));
    at += length;
  }
  return lines;
}

}  // namespace app_script
