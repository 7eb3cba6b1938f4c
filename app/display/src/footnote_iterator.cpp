/*
 * Presents the footnotes of one key of a work as a list in which the iterator's keys are the
 * footnote numbers from 0. Load_Footnotes has to run first, as it collects the records and labels
 * that moving and rendering rely on. Render then lets the footnote's own work draw it through a
 * filter, which puts tags, a verse label and the footnote's mark into the first paragraph. The
 * embedding methods don't use that list: they search the tags already laid out in the editor's
 * display.
 */
#include "app_display/footnote_iterator.h"

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_core/search_hit_list.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/footnote_collection.h"
#include "app_display/virtual_editor.h"
#include "engine_api/style_api.h"
#include "foundation/message_accessors.h"

namespace display {

namespace {

// Taken by value because add_text wants a writable char pointer, which the local copy provides.
void send_text(TRender_Interface& ri, std::string text) {
  ri.add_text(text.data(), uint32_t(text.size()));
}

// Begins a paragraph of the named paragraph style.
void begin_named_paragraph(TRender_Interface& ri, const char* name) {
  Tparagraph_style_api* style = app_core::Get_Kavrel_Interface().New_Paragraph_Style();
  if (!style) return;
  style->set_name(name);
  ri.begin_paragraph(style);
  app_core::Destroy_Engine_Object(style);
}

// The verse label in the style "Bible Verse Number", then a blank.
void send_verse_label(TRender_Interface& ri, const std::string& label) {
  app_core::Apply_Text_Style(ri, "Bible Verse Number", true);
  send_text(ri, label);
  send_text(ri, " ");
}

// TAG_ANY stands for every type but those that mark the text's own structure.
bool types_match(uint32_t a, uint32_t b) {
  // Equality comes first, so a structural type can still be asked for by itself: TAG_KEYS matches
  // TAG_KEYS, but TAG_ANY doesn't match it.
  if (a == b) return true;
  auto structural = [](uint32_t t) {
    return t == TAG_KEYS || t == TAG_WORDS || t == TAG_BITMAP || t == TAG_FOOTNOTE_KEY;
  };
  return (a == TAG_ANY && !structural(b)) || (b == TAG_ANY && !structural(a));
}

}  // namespace

// Setting the same key again keeps started_, so the heading isn't repeated. To show the same
// footnote afresh, the flag must be cleared, which the iterator's move methods do.
void TFootnote_Filter::Set_Key(uint32_t key) {
  if (key == key_) return;
  key_ = key;
  started_ = false;
}

void TFootnote_Filter::begin_paragraph(const Tparagraph_style_api* style) {
  // The paragraph is opened before anything else so that the tags and labels below fall inside it.
  // For a footnote of several paragraphs, started_ limits them to the first.
  target_->begin_paragraph(style);
  if (started_) return;
  int32_t index = 0;
  if (footnotes_) {
    app_core::TRSK_Record record;
    for (int32_t i = 0; i < footnotes_->Count(); ++i) {
      footnotes_->Get_Record(i, record);
      if (record.Key == key_) {
        index = i;
        break;
      }
    }
  }
  // The index found is also the iterator's key: the third footnote is tagged with 2. A key that
  // isn't in the list is tagged with 0.
  target_->add_tag(Ttag{TAG_KEYS, uint32_t(index), 0, 0});
  started_ = true;
  if (!verse_text_.empty()) send_verse_label(*target_, verse_text_);
  app_core::Apply_Text_Style(*target_, "Footnote Reference", true);
  // A label missing at this index becomes an empty string instead of a read past the vector's end.
  send_text(*target_, labels_ && size_t(index) < labels_->size() ? (*labels_)[size_t(index)] : std::string());
  send_text(*target_, " ");
  target_->add_tag(Ttag{TAG_FOOTNOTE_KEY, key_, 0, 0});
}

TFootnote_Iterator::TFootnote_Iterator(int32_t work, uint8_t data_kind)
    : TFake_Iterator(nullptr, data_kind), data_kind_(data_kind) {
  Set_Reference_Work(work);
}

TFootnote_Iterator::~TFootnote_Iterator() = default;

int32_t TFootnote_Iterator::Footnote_Count() const { return footnotes_ ? footnotes_->Count() : 0; }

void TFootnote_Iterator::Load_Footnotes(uint32_t key) {
  // Collect_Footnotes appends to labels_, so old labels must go first or they would no longer line
  // up with the new records.
  labels_.clear();
  footnotes_.reset();
  footnotes_ = Collect_Footnotes(Get_Reference_Work(), data_kind_, key, labels_);
  const Titerator_range range = Get_Range();
  // The range's start is kept and its end becomes the last footnote: with three footnotes it ends
  // at key 2.
  _Set_Range(Titerator_range(range.first, Make_Position(0, uint32_t(Footnote_Count() - 1))));
  loaded_key_ = key;
}

Tkey_range TFootnote_Iterator::Get_Key_Range() {
  const int32_t count = Footnote_Count();
  // Three footnotes give 0 to 2. None gives 0 to 0, which leaves one key at which Render can show
  // its message.
  return Tkey_range(0, count > 0 ? uint32_t(count - 1) : 0);
}

void TFootnote_Iterator::clear_started() {
  if (filter_) filter_->Clear_Started();
}

// Succeeds even without footnotes, since key 0 is in the range then too.
bool TFootnote_Iterator::_Move_To_First() {
  clear_started();
  _Set_Key(Get_Key_Range().first);
  return true;
}

bool TFootnote_Iterator::_Move_To_Last() {
  clear_started();
  _Set_Key(Get_Key_Range().last);
  return true;
}

bool TFootnote_Iterator::_Move_To_Next() {
  clear_started();
  const uint32_t key = Get_Key();
  // At the last key nothing moves, yet the started flag has been cleared already, so the next
  // rendering writes the heading again.
  if (key >= Get_Key_Range().last) return false;
  _Set_Key(key + 1);
  return true;
}

bool TFootnote_Iterator::_Move_To_Prior() {
  clear_started();
  const uint32_t key = Get_Key();
  // This test also keeps the unsigned key from wrapping below 0 in the subtraction.
  if (key <= Get_Key_Range().first) return false;
  _Set_Key(key - 1);
  return true;
}

std::string TFootnote_Iterator::Verse_Label() {
  if (!app_core::Is_Bible_Related_Kind(data_kind_)) return std::string();
  const std::string text =
      app_core::Reference_Text_For_Kind(Get_Reference_Work(), data_kind_, int32_t(loaded_key_));
  if (text.find('-') != std::string::npos) return text;
  const size_t colon = text.find(':');
  // The search for a blank runs backwards from the colon: in "John 3:16" the colon is at 6 and the
  // blank at 4, which leaves "3:16". Without a colon it starts at the end, so "Jude 5" gives "5".
  // A text with a hyphen was returned whole above.
  const size_t blank = text.rfind(' ', colon == std::string::npos ? std::string::npos : colon);
  return blank == std::string::npos ? text : text.substr(blank + 1);
}

bool TFootnote_Iterator::Render(TRender_Interface* ri) {
  // False is returned just for a pending restart; a footnote that can't be shown still counts as
  // rendered.
  if (Restart_Pending()) return false;
  const int32_t count = Footnote_Count();
  if (count > 0) {
    const uint32_t i = Get_Key();
    // A key set past the footnotes shows nothing.
    if (i >= uint32_t(count)) return true;
    if (!filter_) filter_ = std::make_unique<TFootnote_Filter>();
    app_core::TRSK_Record record;
    footnotes_->Get_Record(int32_t(i), record);
    // A negative work in the record stands for the iterator's own work.
    const int32_t work = record.Work < 0 ? Get_Reference_Work() : record.Work;
    const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
    if (work < 0 || work >= catalogue.Count() || !catalogue.Get_Item(work)) return true;
    // The first footnote alone carries the verse label; the filter leaves out an empty one.
    filter_->Set_Verse_Text(i == 0 ? Verse_Label() : std::string());
    filter_->Set_Labels(&labels_);
    filter_->Set_Target(ri);
    // Load_Footnotes replaces the list, so this pointer has to be renewed before the filter is
    // used again.
    filter_->Set_Footnotes(footnotes_.get());
    filter_->Set_Key(record.Key);
    catalogue.Get_Item(work)->Render_Key(record.Kind, record.Key, filter_.get(), false);
    return true;
  }
  begin_named_paragraph(*ri, "Missing Footnote");
  // The label comes from loaded_key_, so the message still names the verse that was asked for.
  if (app_core::Is_Bible_Related_Kind(data_kind_)) send_verse_label(*ri, Verse_Label());
  app_core::Apply_Text_Style(*ri, "No Footnotes Message", true);
  send_text(*ri, foundation::Msg_No_Footnote_1339());
  return true;
}

bool TFootnote_Iterator::find_next(int32_t paragraph, uint32_t offset, Ttag_type type, int32_t& found_paragraph,
                                   uint32_t& found_offset) {
  TDisplay& display = editor_->Editor().Display();
  int32_t at = TDisplay::Make_Position(paragraph, 0);
  for (;;) {
    int32_t position = at;
    TTag tag{};
    display.Next_Tag(position, tag);
    if (tag.type == TAG_INVALID) return false;
    // Tags at or before the given offset are passed over: with tags at 10, 20 and 30, a search
    // from 20 finds 30. The next round starts one position further on, or the same tag would come
    // up again.
    if (tag.offset > offset && types_match(tag.type, type)) {
      found_paragraph = display.Paragraph_With_Position(position);
      found_offset = tag.offset;
      return true;
    }
    at = position + 1;
  }
}

bool TFootnote_Iterator::find_previous(int32_t paragraph, uint32_t offset, Ttag_type type, int32_t& found_paragraph,
                                       uint32_t& found_offset) {
  TDisplay& display = editor_->Editor().Display();
  int32_t position = TDisplay::Make_Position(paragraph, 0);
  for (;;) {
    TTag tag{};
    // Nothing else in the loop changes position, so the search depends on Prior_Tag moving it back
    // each time, until it reports TAG_INVALID.
    display.Prior_Tag(0, position, tag);
    if (tag.type == TAG_INVALID) return false;
    if (tag.offset < offset && types_match(tag.type, type)) {
      found_paragraph = display.Paragraph_With_Position(position);
      found_offset = tag.offset;
      return true;
    }
  }
}

// All three arguments are both input and output. If nothing is found they stay unchanged; a start
// past the last paragraph sets the invalid type and the largest offset. After a find, type keeps
// the value asked for, even TAG_ANY.
void TFootnote_Iterator::Get_Next_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type) {
  if (!editor_ || position.index < 0) return;
  if (position.index >= editor_->Paragraph_Count()) {
    type = TAG_INVALID;
    offset = 0xFFFFFFFFu;
    return;
  }
  int32_t paragraph = 0;
  uint32_t found = 0;
  if (!find_next(position.index, offset, type, paragraph, found)) return;
  position.index = paragraph;
  offset = found;
}

void TFootnote_Iterator::Get_Previous_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type) {
  if (!editor_) return;
  const int32_t count = editor_->Paragraph_Count();
  // A start past the end is taken as the last paragraph: index 9 of 5 paragraphs becomes 4. With
  // no paragraphs this gives -1, which the next line turns away.
  const int32_t start = position.index >= count ? count - 1 : position.index;
  if (start < 0) return;
  int32_t paragraph = 0;
  uint32_t found = 0;
  if (!find_previous(start, offset, type, paragraph, found)) return;
  position.index = paragraph;
  offset = found;
}

bool TFootnote_Iterator::Has_Next_Embedding(Titerator_position position, uint32_t offset, Ttag_type type) {
  // Here positions are addressed by paragraph index with key 0, so another key has no embeddings.
  // The arguments are copies, and the caller's position doesn't move.
  if (position.key != 0 || !editor_ || type == TAG_INVALID) return false;
  if (position.index < 0 || position.index >= editor_->Paragraph_Count()) return false;
  int32_t paragraph = 0;
  uint32_t found = 0;
  return find_next(position.index, offset, type, paragraph, found);
}

bool TFootnote_Iterator::Has_Previous_Embedding(Titerator_position position, uint32_t offset, Ttag_type type) {
  if (position.key != 0 || !editor_ || type == TAG_INVALID) return false;
  const int32_t count = editor_->Paragraph_Count();
  const int32_t start = position.index >= count ? count - 1 : position.index;
  if (start < 0) return false;
  int32_t paragraph = 0;
  uint32_t found = 0;
  return find_previous(start, offset, type, paragraph, found);
}

}  // namespace display
