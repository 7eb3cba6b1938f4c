/*
 * Collects rendered output as lines of text instead of drawing it. Each nesting level has its own
 * list of lines, current line index, hyphen flag and pending direction; Write appends to the
 * current line of the current level, and Close_Block sets a finished block beside the text of its
 * parent. Unless Plain is set, changes of language and direction are written into the text as
 * tags. A key range can limit which output is taken, with the current key coming from the tags
 * passed to add_tag. Get_Text closes what is still open and joins the lines of the outside level.
 */
#include "app_display/buffer_render_interface.h"

#include <algorithm>
#include <cstring>

#include "app_core/preferences.h"
#include "engine_api/style_api.h"
#include "engine_kvcomp/embedding_ids.h"
#include "foundation_ui/shared_handles.h"

namespace display {

namespace {

constexpr std::string_view LTR_TAG = "<LTR>";
constexpr std::string_view RTL_TAG = "<RTL>";

bool Is_Direction_Tag(std::string_view text) { return text == LTR_TAG || text == RTL_TAG; }

bool Ends_With(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && std::string_view(text).substr(text.size() - tail.size()) == tail;
}

// Keeps only the direction tags that change the direction: a "<LTR>" while the text runs left
// to right and a "<RTL>" while it runs right to left are deleted.
void Remove_Redundant_Direction_Tags(std::string& text) {
  // Text is taken to start left to right, so a leading "<LTR>" goes too: "<LTR>ab<RTL>cd<RTL>"
  // becomes "ab<RTL>cd".
  bool right_to_left = false;
  size_t i = 0;
  while (i + 5 <= text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view here = std::string_view(text).substr(i, 5);
    if (here == LTR_TAG) {
      if (right_to_left) {
        i += 5;
        right_to_left = false;
      } else {
        // The position stays, because the text behind the tag has moved up to it and may begin
        // with another tag.
        text.erase(i, 5);
      }
    } else if (here == RTL_TAG) {
      if (right_to_left) {
        text.erase(i, 5);
      } else {
        i += 5;
        right_to_left = true;
      }
    } else {
      ++i;
    }
  }
}

}  // namespace

TBuffer_Render_Interface::TBuffer_Render_Interface(int32_t first_line)
    : Plain(!app_core::Preferences().Include_Language_Tags), first_line_(first_line) {}

TBuffer_Render_Interface::~TBuffer_Render_Interface() = default;

bool TBuffer_Render_Interface::In_Range() const {
  // Both limits are inclusive, and without a range everything is taken.
  return !range_on_ || (first_key_ <= current_key_ && current_key_ <= last_key_);
}

TBuffer_Render_Interface::TLines& TBuffer_Render_Interface::Lines_Of(int32_t level) {
  if (!lines_[size_t(level)]) lines_[size_t(level)] = std::make_unique<TLines>();
  return *lines_[size_t(level)];
}

void TBuffer_Render_Interface::Write(std::string_view text) {
  // The footnote's own text follows its tag; it is no text of the content.
  if (last_tag_type_ == TAG_FOOTNOTE) return;
  if (!In_Range()) return;
  // A pending hyphen is written only if the line breaks right after it; further text cancels it.
  hyphen_[size_t(level_)] = false;
  TLines& lines = Lines_Of(level_);
  int32_t& index = line_index_[size_t(level_)];
  // An index at or past the end means that the next line has not been opened yet; the first text
  // opens it.
  if (index >= int32_t(lines.size())) {
    index = int32_t(lines.size());
    lines.emplace_back(text);
  } else {
    lines[size_t(index)] += text;
  }
  // Lines that a nested block added below this one stay aligned under the text.
  for (size_t j = size_t(index) + 1; j < lines.size(); ++j) lines[j].append(text.size(), ' ');
}

TUEC TBuffer_Render_Interface::add_text(char* text, uint32_t length) {
  if (!text) return {0, 0};
  // The length 0xFFFFFFFF means that the text runs up to its terminating zero.
  Write(length == 0xFFFFFFFFu ? std::string_view(text) : std::string_view(text, length));
  return {0, 0};
}

TUEC TBuffer_Render_Interface::add_tab() {
  Write("\t");
  return {0, 0};
}

TUEC TBuffer_Render_Interface::add_eol() {
  if (!In_Range()) return {0, 0};
  false_visible_ = false;
  if (hyphen_[size_t(level_)]) Write("-");
  TLines& lines = Lines_Of(level_);
  int32_t& index = line_index_[size_t(level_)];
  // Makes sure that a line without text still exists, so that two breaks in a row leave a blank
  // line.
  if (index >= int32_t(lines.size())) lines.emplace_back();
  index = int32_t(lines.size());
  if (!pending_direction_[size_t(level_)].empty()) Write(pending_direction_[size_t(level_)]);
  return {0, 0};
}

void TBuffer_Render_Interface::add_hyphen() { hyphen_[size_t(level_)] = true; }

void TBuffer_Render_Interface::add_tag(Ttag tag) {
  // The key is followed outside the range as well; otherwise output could never come back into it.
  if (tag.type == TAG_KEYS) current_key_ = int32_t(tag.value);
  last_tag_type_ = tag.type;
}

void TBuffer_Render_Interface::begin_paragraph(const Tparagraph_style_api* given) {
  // Engine objects are reached through their abstract faces only: their code is the engine
  // library's.
  const Tparagraph_style_api_base* style = given;
  Set_Direction_Tag(style && style->get_text_direction() != 0);
}

void TBuffer_Render_Interface::start_block(const Tnested_block_style*) {
  if (!In_Range()) return;
  if (level_ + 1 >= LEVELS || ignored_blocks_ > 0) {
    // Blocks deeper than the last level are only counted, and their text joins the deepest open
    // level. end_block uses up this count first, so that their ends do not close a block that is
    // really open.
    ++ignored_blocks_;
    return;
  }
  ++level_;
}

void TBuffer_Render_Interface::end_block(bool) {
  if (!In_Range()) return;
  if (ignored_blocks_ > 0) {
    --ignored_blocks_;
    return;
  }
  Close_Block();
}

void TBuffer_Render_Interface::Close_Block() {
  // A block end at the outside level has no block to close.
  if (level_ == 0) return;
  const size_t level = size_t(level_);
  if (TLines* block = lines_[level].get()) {
    size_t width = 0;
    for (const std::string& line : *block) width = std::max(width, line.size());
    // Padding to the widest line makes the block a rectangle, so text written later to its right
    // lines up.
    for (std::string& line : *block) line.resize(width, ' ');
    const int32_t parent_index = line_index_[level - 1];
    const TLines* parent = lines_[level - 1].get();
    // Taken before the block is merged, as this is the column where the block begins. With a
    // parent line "Name: " and block lines "ab" and "c", the result is "Name: ab" and, below it,
    // six spaces followed by "c ".
    const std::string indent = parent && parent_index < int32_t(parent->size())
                                   ? std::string((*parent)[size_t(parent_index)].size(), ' ')
                                   : std::string();
    TLines& target = Lines_Of(level_ - 1);
    for (size_t i = 0; i < block->size(); ++i) {
      while (target.size() <= size_t(parent_index) + i) target.push_back(indent);
      target[size_t(parent_index) + i] += (*block)[i];
    }
  }
  lines_[level].reset();
  line_index_[level] = 0;
  // The pending direction becomes the first text of the level's next block.
  if (!pending_direction_[level].empty()) Write(pending_direction_[level]);
  hyphen_[level] = false;
  // Must come last, because the Write above still has to reach the level being closed.
  --level_;
}

void TBuffer_Render_Interface::Close_Language_Run() {
  // English counts as the default and has no tags, so there is nothing to end for it.
  if (!current_language_.empty() && current_language_ != "ENGLISH") Write("<END " + current_language_ + ">");
  current_language_.clear();
}

void TBuffer_Render_Interface::end_paragraph() {
  if (!In_Range()) return;
  // The run is closed before the break, so that its end tag stands in the paragraph it belongs to.
  if (!Plain) Close_Language_Run();
  Write("\r");
  Write("\n");
  if (level_ > 0) {
    ++line_index_[size_t(level_)];
    if (!pending_direction_[size_t(level_)].empty()) Write(pending_direction_[size_t(level_)]);
  }
}

void TBuffer_Render_Interface::render_complete() {
  if (Plain) return;
  Close_Language_Run();
  Set_Direction_Tag(false);
}

void TBuffer_Render_Interface::set_direction(int32_t direction) {
  // Starts a fresh line first, so that the new direction does not apply to the middle of a line.
  Begin_Line();
  Set_Direction_Tag(direction != 0);
}

void TBuffer_Render_Interface::set_style(const Tcharacter_style_api* given) {
  const Tcharacter_style_api_base* style = given;
  if (Plain || !style) return;
  const char* name = style->font_name();
  Set_Language_By_Font(name ? name : "");
}

void TBuffer_Render_Interface::add_embedding(Tembedding_id id, char*) {
  if (Plain) return;
  switch (id) {
    case ET_ENGLISH: Set_Language("ENGLISH"); break;
    case ET_GREEK: Set_Language("GREEK"); break;
    case ET_HEBREW: Set_Language("HEBREW"); break;
    case ET_TRANSLITERATED_GREEK:
    case ET_TRANSLITERATED_HEBREW:
    case ET_TRANSLITERATED: Set_Language("TRANSLITERATED"); break;
    default: break;
  }
}

void TBuffer_Render_Interface::Keep_Bitmap(platform::ui::GdiHandle image) {
  const platform::ui::Size size = platform::ui::bitmap_size(image);
  // A copy is kept, so last_bitmap_ does not hold the caller's own handle. A bitmap without area
  // gives a holder with a null handle.
  platform::ui::GdiHandle copy =
      size.cx > 0 && size.cy > 0 ? platform::ui::copy_bitmap(image, platform::ui::Rect{0, 0, size.cx, size.cy}) : nullptr;
  last_bitmap_ = std::make_unique<foundation::TXBitmap>(copy);
}

void TBuffer_Render_Interface::Add_Bitmap(foundation::TXBitmap* bitmap) {
  if (bitmap && In_Range()) Keep_Bitmap(bitmap->Handle());
  // The holder itself is not kept.
  TRender_Interface::Add_Bitmap(bitmap);
}

void TBuffer_Render_Interface::Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) {
  if (bitmap && In_Range()) Keep_Bitmap(bitmap);
}

void TBuffer_Render_Interface::Add_False_Visible() {
  // Makes the next Begin_Line break the line even if nothing was written on it; add_eol clears the
  // mark.
  if (In_Range()) false_visible_ = true;
}

void TBuffer_Render_Interface::Begin_Line() {
  if (!In_Range()) return;
  if (false_visible_) {
    add_eol();
    return;
  }
  const TLines* lines = lines_[size_t(level_)].get();
  const int32_t index = line_index_[size_t(level_)];
  if (!lines || index >= int32_t(lines->size())) return;
  // Counts the lines from the current one on that hold more than a bare direction tag. On a fresh
  // line the count is zero, so a repeated call adds no further break.
  int32_t ends = 0;
  for (size_t j = size_t(index); j < lines->size(); ++j) {
    const std::string& line = (*lines)[j];
    if (!line.empty() && (Plain || !Is_Direction_Tag(line))) ++ends;
  }
  for (int32_t n = 0; n < ends; ++n) add_eol();
}

void TBuffer_Render_Interface::Set_Font(foundation::TXFont* font) {
  if (font && !Plain) Set_Language_By_Font(font->Font().name());
  TRender_Interface::Set_Font(font);
}

void TBuffer_Render_Interface::Soft_EOL() {
  if (!In_Range() || Ignore_Soft_EOL) return;
  if (hyphen_[size_t(level_)]) Write("-");
  // Fetched after the hyphen is written, since that Write may create the list. Unlike add_eol, no
  // empty line is added here, so repeated soft breaks leave no blank lines of their own.
  TLines* lines = lines_[size_t(level_)].get();
  if (!lines) return;
  line_index_[size_t(level_)] = int32_t(lines->size());
  if (!pending_direction_[size_t(level_)].empty()) Write(pending_direction_[size_t(level_)]);
}

void TBuffer_Render_Interface::Set_Direction_Tag(bool right_to_left) {
  if (Plain) return;
  const size_t level = size_t(level_);
  // Remembered per level, because each new line of the level begins with this tag again.
  pending_direction_[level] = std::string(right_to_left ? RTL_TAG : LTR_TAG);
  if (TLines* lines = lines_[level].get()) {
    int32_t& index = line_index_[level];
    if (index >= int32_t(lines->size())) {
      index = int32_t(lines->size());
      lines->emplace_back();
    } else {
      // Tags at the end of the line have no text behind them, so the new one replaces them:
      // "abc<RTL>" set to left to right becomes "abc<LTR>".
      std::string& line = (*lines)[size_t(index)];
      while (Ends_With(line, LTR_TAG) || Ends_With(line, RTL_TAG)) line.resize(line.size() - 5);
    }
  }
  Write(pending_direction_[level]);
}

void TBuffer_Render_Interface::Set_Language(const std::string& name) {
  if (Plain || name == current_language_) return;
  // Going from GREEK to HEBREW writes "<END GREEK><START HEBREW>"; going on to ENGLISH writes only
  // "<END HEBREW>".
  if (!current_language_.empty() && current_language_ != "ENGLISH") Write("<END " + current_language_ + ">");
  current_language_ = name;
  if (name != "ENGLISH") Write("<START " + name + ">");
}

void TBuffer_Render_Interface::Set_Language_By_Font(std::string_view font_name) {
  if (font_name == "VLDR Greek") Set_Language("GREEK");
  else if (font_name == "VLDR Hebrew") Set_Language("HEBREW");
  else if (font_name == "VLDR Translit") Set_Language("TRANSLITERATED");
  else Set_Language("ENGLISH");
}

std::string TBuffer_Render_Interface::Get_Text() {
  // Blocks still open are merged into their parents, so reading the text also ends the nesting.
  // The ignored ones have no lines of their own and are just forgotten.
  ignored_blocks_ = 0;
  while (level_ > 0) Close_Block();
  std::string text;
  const TLines* lines = lines_[0].get();
  // Lines are counted from 1; 0 and 1 both keep every line.
  const size_t first = size_t(std::max(first_line_, 1) - 1);
  // With first_line_ 3 the text starts at index 2, and fewer than 3 lines give an empty text.
  if (lines && lines->size() >= size_t(std::max(first_line_, 0))) {
    for (size_t i = first; i < lines->size(); ++i) {
      if (i > first) text += "\r\n";
      text += (*lines)[i];
    }
  }
  // Works on the joined text, because a tag that repeats on every line is redundant only in view
  // of the lines before it.
  Remove_Redundant_Direction_Tags(text);
  return text;
}

void TBuffer_Render_Interface::Set_First_Key(int32_t key) {
  first_key_ = key;
  // Either limit alone switches the range on, and the other one then counts with the value it has
  // at that moment.
  range_on_ = true;
}

void TBuffer_Render_Interface::Set_Last_Key(int32_t key) {
  last_key_ = key;
  range_on_ = true;
}

void TBuffer_Render_Interface::Reset() {
  // Discards lines and nesting only; the key range, current language and pending directions stay
  // in force.
  level_ = 0;
  ignored_blocks_ = 0;
  line_index_.fill(0);
  hyphen_.fill(false);
  for (auto& list : lines_) list.reset();
}

}  // namespace display
