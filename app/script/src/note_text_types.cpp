#include "note_text_types.h"

#include <cstring>
#include <string>

#include "engine_kvcomp/embedding_ids.h"

namespace app_script {

namespace {

bool begins_text_type(Tembedding_id id) { return id == ET_BEGIN_TEXT_TYPE || id == ET_BTT || id == ET_TT; }
bool ends_text_type(Tembedding_id id) { return id == ET_END_TEXT_TYPE || id == ET_ETT; }

TText_Type_Ends::TLook look_of(const Tcharacter_style_api* given) {
  // Engine objects are reached through their abstract faces only.
  const Tcharacter_style_api_base* style = given;
  TText_Type_Ends::TLook look;
  look.Flags = style->flags();
  look.Background = style->background();
  look.Foreground = style->foreground();
  look.Script = style->script();
  look.Underline = style->underline();
  look.Bold = style->bold();
  look.Italic = style->italic();
  look.Point_Size = style->point_size();
  look.Strike = style->strike();
  look.Font_Name = style->font_name() ? style->font_name() : "";
  return look;
}

}  // namespace

bool TText_Type_Ends::TLook::operator==(const TLook& other) const {
  return Flags == other.Flags && Background == other.Background && Foreground == other.Foreground &&
         Script == other.Script && Underline == other.Underline && Bold == other.Bold && Italic == other.Italic &&
         Point_Size == other.Point_Size && Strike == other.Strike && Font_Name == other.Font_Name;
}

void TText_Type_Ends::forget_paragraph() {
  // The compiler closes every text type at the end of its line: nothing is carried over.
  open_.clear();
  have_current_ = false;
  after_tag_ = false;
  in_link_ = false;
}

void TText_Type_Ends::begin_paragraph(const Tparagraph_style_api* style) {
  forget_paragraph();
  target_->begin_paragraph(style);
}

void TText_Type_Ends::end_paragraph() {
  forget_paragraph();
  target_->end_paragraph();
}

void TText_Type_Ends::add_embedding(Tembedding_id id, char* text) {
  if (begins_text_type(id)) {
    // A type that begins straight after a link's text has the link's style before it, which is
    // not the style it falls back to: its outer style is taken as unknown.
    TLevel level;
    level.Outer_Known = have_current_ && !in_link_;
    level.Outer = current_;
    open_.push_back(level);
  }
  after_tag_ = false;
  target_->add_embedding(id, text);
}

void TText_Type_Ends::add_tag(Ttag tag) {
  // A link begins (the words' tag closes one, the key tag only marks a place).
  after_tag_ = tag.type != TAG_WORDS && tag.type != TAG_KEYS;
  if (tag.type == TAG_WORDS) in_link_ = false;
  else if (after_tag_) in_link_ = true;
  target_->add_tag(tag);
}

TUEC TText_Type_Ends::add_text(char* text, uint32_t length) {
  after_tag_ = false;
  return target_->add_text(text, length);
}

void TText_Type_Ends::set_style(const Tcharacter_style_api* style) {
  if (style == nullptr) {
    target_->set_style(style);
    return;
  }
  const TLook look = look_of(style);
  size_t ended = 0;
  if (!open_.empty()) {
    // The first style after a type begins is the type's own, whatever it looks like.
    TLevel& top = open_.back();
    if (!top.Own_Known) {
      top.Own_Known = true;
      top.Own = look;
    } else {
      for (size_t i = open_.size(); i-- > 0;)
        if (open_[i].Outer_Known && open_[i].Outer == look) {
          ended = open_.size() - i;
          break;
        }
      if (ended == 0 && !top.Outer_Known && look != top.Own && !after_tag_) ended = 1;
    }
  }
  for (size_t i = 0; i < ended; ++i) {
    open_.pop_back();
    char none[] = "";
    target_->add_embedding(ET_END_TEXT_TYPE, none);
  }
  current_ = look;
  have_current_ = true;
  after_tag_ = false;
  target_->set_style(style);
}

void TText_Type_Balance::begin_paragraph(const Tparagraph_style_api* style) {
  open_ = 0;
  in_link_ = false;
  held_blanks_ = 0;
  target_->begin_paragraph(style);
}

void TText_Type_Balance::end_paragraph() {
  in_link_ = false;
  held_blanks_ = 0;
  target_->end_paragraph();
}

void TText_Type_Balance::add_tag(Ttag tag) {
  target_->add_tag(tag);
  if (tag.type == TAG_WORDS) {
    close_link();
  } else if (tag.type != TAG_KEYS) {
    give_held_blanks();
    in_link_ = true;
  }
}

TUEC TText_Type_Balance::add_text(char* text, uint32_t length) {
  if (!in_link_ || text == nullptr) return target_->add_text(text, length);
  std::string run(text, length == 0xFFFFFFFFu ? std::strlen(text) : length);
  give_held_blanks();
  // The blanks that end a link's text belong between the link and what follows it.
  while (!run.empty() && run.back() == ' ') {
    run.pop_back();
    ++held_blanks_;
  }
  if (run.empty()) return {0, 0};
  return target_->add_text(run.data(), uint32_t(run.size()));
}

void TText_Type_Balance::give_held_blanks() {
  if (held_blanks_ == 0) return;
  std::string blanks(size_t(held_blanks_), ' ');
  held_blanks_ = 0;
  target_->add_text(blanks.data(), uint32_t(blanks.size()));
}

void TText_Type_Balance::close_link() {
  in_link_ = false;
  give_held_blanks();
}

void TText_Type_Balance::add_embedding(Tembedding_id id, char* text) {
  if (begins_text_type(id)) {
    ++open_;
  } else if (ends_text_type(id)) {
    if (open_ == 0) return;
    --open_;
  } else {
    target_->add_embedding(id, text);
    return;
  }
  // A link whose text ends here is written first, and the blank behind it: the words' tag closes
  // it, as it does in the rendered text, so that the type's tag does not go in front of the link.
  if (in_link_) {
    target_->add_tag(Ttag{TAG_WORDS, 0, 0, TAG_NO_WORK});
    close_link();
  }
  target_->add_embedding(id, text);
}

}  // namespace app_script
