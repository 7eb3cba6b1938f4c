#include "app_display/interlinear_iterator.h"

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include <algorithm>
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/paragraph_styles.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_display/editor_face.h"
#include "app_display/render_interface.h"
#include "app_display/strongs_lemma.h"
#include "engine_api/interlinear_interface_api.h"
#include "engine_api/style_api.h"
#include "engine_refs/strongs.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "scope_finally.h"

namespace display {

namespace {

// The catalogue index of the "Parsings" work, looked up again by every new iterator.
int32_t parsings_work = -1;

// The line kinds by their captions.
enum : int32_t {
  LINE_NONE = 0,
  LINE_SOURCE = 1,
  LINE_TRANSLITERATED = 2,
  LINE_ENGLISH = 3,
  LINE_NESTLE_STRONGS = 4,
  LINE_TEXTUS_RECEPTUS_STRONGS = 5,
  LINE_STRONGS = 6,
  LINE_PARSINGS = 7,
};

// The render interface's base field set around a parsing line: the tag type of the parsing codes.
constexpr int32_t PARSING_TAG_TYPE = TAG_PARSINGS;

// The catalogue index of the installed work of that short name; -1 for none or an empty name.
int32_t installed(const std::string& short_name) {
  return short_name.empty() ? -1 : app_core::Find_Reference_Work_By_Short_Name(short_name);
}

// The work of that short name, else the installed work that stands in for it (an English
// Bible's Strong's numbers for the Strong's works).
int32_t installed_or_stand_in(const std::string& short_name) {
  const int32_t work = installed(short_name);
  return work >= 0 ? work : app_core::Find_Fixed_Work(short_name);
}

// A word block (and the verse label's block) is as wide and as high as what it holds.
const Tnested_block_style WORD_BLOCK{{DISPLAY_Maximized, 0}, {DISPLAY_Maximized, 0}};

// Whether the key lies in the range of the half (false without one).
bool in_range(TBinary_Section_Iterator* half, uint32_t key) {
  if (!half) return false;
  const Titerator_range range = half->Get_Range();
  return key >= range.first.key && key <= range.last.key;
}

// The verse label of a key: its verse number, after its chapter number and ":" for a verse 1.
// The numbers come from the key's reference text ("Matthew 5:1"); a book of one chapter may
// print no chapter ("Jude 3").
std::string verse_label(uint32_t key) {
  std::string text = app_core::Bible_Reference_Text(key);
  const size_t blank = text.find_last_of(' ');
  if (blank != std::string::npos) text = text.substr(blank + 1);
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return text;
  const std::string verse = text.substr(colon + 1);
  return verse == "1" ? text : verse;
}

}  // namespace

int32_t Interlinear_Line_Kind(const std::string& caption) {
  const std::pair<int32_t, std::string> captions[] = {
      {LINE_SOURCE, foundation::Msg_Original_Greek_Hebrew_346()},
      {LINE_TRANSLITERATED, foundation::Msg_Transliterated_Greek_Hebrew_347()},
      {LINE_ENGLISH, foundation::Msg_English_Translation_348()},
      {LINE_NESTLE_STRONGS, foundation::Msg_Nestles_Strongs_Numbers_349()},
      {LINE_TEXTUS_RECEPTUS_STRONGS, foundation::Msg_Textus_Receptus_Strongs_Numbers_350()},
      {LINE_STRONGS, foundation::Msg_Strongs_Numbers_351()},
      {LINE_PARSINGS, foundation::Msg_Parsings_1342()},
  };
  int32_t kind = LINE_NONE;
  for (const auto& [number, text] : captions)
    if (caption == text) kind = number;
  return kind;
}

int32_t Interlinear_Parsings_Work() { return parsings_work; }

TInterlinear_Iterator::TInterlinear_Iterator(int32_t work, int32_t data_kind) : TFake_Iterator(nullptr, data_kind) {
  const uint8_t kind = uint8_t(data_kind & 0xFF);
  nt_ = app_core::First_NT_Reference();
  parsings_work = installed("Parsings");
  app_core::TVLDR_Kavrel_Interface& engine = app_core::Get_Kavrel_Interface();

  // The Hebrew side: one Strong's work serves as both lists.
  int32_t hebrew = installed(app_core::Hebrew_Interlinear_Name());
  const int32_t hebrew_strongs = installed_or_stand_in("BHS (Strong's)");
  // The Greek side: the Nestle numbers, and the Textus Receptus numbers as the alternate list
  // (each standing in for the other when one is missing).
  int32_t greek = installed(app_core::Greek_Interlinear_Name());
  // Without an original-language interlinear the iterator's own work serves both testaments when
  // it is a word mapping (an English Bible's words mapped onto its Strong's numbers).
  mapping_only_ = hebrew < 0 && greek < 0 && app_core::Work_Has_Data_Kind(work, foundation::DK_Interlinear);
  if (mapping_only_) hebrew = greek = work;
  const int32_t nestle = installed(app_core::Greek_Strongs_Interlinear_Name());
  int32_t textus_receptus = installed_or_stand_in("TR (Strong's)");
  if (textus_receptus < 0) textus_receptus = nestle;
  const int32_t greek_strongs = nestle >= 0 ? nestle : textus_receptus;

  // Engine objects are held as they are made, so that a failure on the way releases them.
  app_core::Tengine_owned<Tinterlinear_interface_api> old_object, new_object;
  if (hebrew >= 0)
    old_object.reset(engine.Interlinear_Interface(hebrew, installed("BHS (Transliterated)"), hebrew_strongs,
                                                  hebrew_strongs, parsings_work));
  if (greek >= 0)
    new_object.reset(engine.Interlinear_Interface(greek, installed(app_core::Greek_Transliterated_Name()),
                                                  greek_strongs, textus_receptus, parsings_work));
  if (hebrew >= 0) old_testament_ = std::make_unique<TBinary_Section_Iterator>(hebrew, kind);
  if (greek >= 0) new_testament_ = std::make_unique<TBinary_Section_Iterator>(greek, kind);
  old_object_ = old_object.release();
  new_object_ = new_object.release();
  // One work for both sides: each half keeps to its testament.
  if (mapping_only_ && old_testament_ && new_testament_) {
    const Titerator_range whole = old_testament_->Get_Range();
    if (whole.first.key < nt_ && whole.last.key >= nt_) {
      old_testament_->Set_Key_Range(Tkey_range(whole.first.key, nt_ - 1));
      new_testament_->Set_Key_Range(Tkey_range(nt_, whole.last.key));
    } else if (whole.first.key >= nt_) {
      old_testament_.reset();
    } else {
      new_testament_.reset();
    }
  }

  if (old_testament_) old_verses_ = Tkey_range(old_testament_->Get_Range().first.key, old_testament_->Get_Range().last.key);
  if (new_testament_) new_verses_ = Tkey_range(new_testament_->Get_Range().first.key, new_testament_->Get_Range().last.key);
  const Tkey_range keys = Get_Key_Range();
  first_key_ = keys.first;
  last_key_ = keys.last;
  current_key_ = first_key_;
}

TInterlinear_Iterator::~TInterlinear_Iterator() {
  app_core::Destroy_Engine_Object(old_object_);
  app_core::Destroy_Engine_Object(new_object_);
  old_object_ = new_object_ = nullptr;
  old_testament_.reset();
  new_testament_.reset();
}

TBinary_Section_Iterator* TInterlinear_Iterator::Half_Of(uint32_t key) const {
  TBinary_Section_Iterator* half = key < nt_ ? old_testament_.get() : new_testament_.get();
  if (half) return half;
  return old_testament_ ? old_testament_.get() : new_testament_.get();
}

TBinary_Section_Iterator& TInterlinear_Iterator::Half() const {
  TBinary_Section_Iterator* half = Half_Of(current_key_);
  if (!half) throw EIterator("No interlinear work is installed");
  return *half;
}

Tkey_range TInterlinear_Iterator::Get_Key_Range() {
  TBinary_Section_Iterator* first = Old_In_Range() ? Old_In_Range() : New_In_Range();
  TBinary_Section_Iterator* last = New_In_Range() ? New_In_Range() : Old_In_Range();
  if (!first) return Tkey_range(first_key_, last_key_);
  return Tkey_range(first->Get_Range().first.key, last->Get_Range().last.key);
}

Titerator_range TInterlinear_Iterator::Get_Range() {
  TBinary_Section_Iterator* first = Old_In_Range() ? Old_In_Range() : New_In_Range();
  TBinary_Section_Iterator* last = New_In_Range() ? New_In_Range() : Old_In_Range();
  if (!first) return Titerator_range(Make_Position(0, first_key_), Make_Position(0, last_key_));
  return Titerator_range(first->Get_Range().first, last->Get_Range().last);
}

bool TInterlinear_Iterator::_Move_To_First() {
  current_key_ = first_key_;
  if (TBinary_Section_Iterator* half = Half_Of(current_key_)) half->Set_Key(current_key_);
  return true;
}

bool TInterlinear_Iterator::_Move_To_Last() {
  current_key_ = last_key_;
  if (TBinary_Section_Iterator* half = Half_Of(current_key_)) half->Set_Key(current_key_);
  return true;
}

bool TInterlinear_Iterator::Step(bool forward) {
  if (forward ? current_key_ >= last_key_ : current_key_ <= first_key_) return false;
  TBinary_Section_Iterator* half = nullptr;
  bool moved = false;
  if (forward && current_key_ + 1 == nt_ && New_In_Range()) {
    // The last verse of the Old Testament (the canon's keys run on into the New without a gap):
    // on to the New Testament's first verse.
    half = New_In_Range();
    moved = half->Move_To_First();
  } else if (!forward && current_key_ == nt_ && Old_In_Range()) {
    half = Old_In_Range();
    moved = half->Move_To_Last();
  } else {
    half = Half_Of(current_key_);
    if (!half) return false;
    moved = forward ? half->Move_To_Next() : half->Move_To_Prior();
  }
  current_key_ = half->Get_Key();
  return moved;
}

bool TInterlinear_Iterator::_Move_To_Next() { return Step(true); }
bool TInterlinear_Iterator::_Move_To_Prior() { return Step(false); }

void TInterlinear_Iterator::_Set_Key(uint32_t key) {
  if (key == current_key_) return;
  TBinary_Section_Iterator* old_half = Old_In_Range();
  TBinary_Section_Iterator* new_half = New_In_Range();
  if (in_range(old_half, key)) {
    old_half->_Set_Key(key);
  } else if (in_range(new_half, key)) {
    new_half->_Set_Key(key);
  } else {
    // Between the halves' ranges: forward onto the New Testament's first verse, else onto the
    // Old Testament's last (a side that is missing gives its place to the other's nearer end).
    if (key > current_key_ && new_half) {
      key = new_half->Get_Range().first.key;
      new_half->_Set_Key(key);
    } else if (old_half) {
      key = old_half->Get_Range().last.key;
      old_half->_Set_Key(key);
    } else if (new_half) {
      key = new_half->Get_Range().first.key;
      new_half->_Set_Key(key);
    }
  }
  current_key_ = key;
}

void TInterlinear_Iterator::_Set_Key_Range(Tkey_range range) {
  // Each half: its own verses cut to the range; a half the range does not reach keeps its own
  // verses but is left out.
  const auto cut = [&range](TBinary_Section_Iterator* half, const Tkey_range& verses) {
    if (!half) return false;
    const uint32_t first = std::max(range.first, verses.first), last = std::min(range.last, verses.last);
    const bool reached = first <= last;
    half->Set_Key_Range(reached ? Tkey_range(first, last) : verses);
    return reached;
  };
  old_in_range_ = cut(old_testament_.get(), old_verses_);
  new_in_range_ = cut(new_testament_.get(), new_verses_);
  first_key_ = range.first;
  last_key_ = range.last;
}

void TInterlinear_Iterator::_Set_Range(Titerator_range range) {
  if (old_testament_) old_testament_->Set_Range(Titerator_range(range.first, old_testament_->Get_Range().last));
  if (new_testament_) new_testament_->Set_Range(Titerator_range(new_testament_->Get_Range().first, range.last));
}

int32_t TInterlinear_Iterator::Key_Count() {
  return (Old_In_Range() ? Old_In_Range()->Key_Count() : 0) + (New_In_Range() ? New_In_Range()->Key_Count() : 0);
}

int32_t TInterlinear_Iterator::Position_Index() { return Position_To_Index(Get_Position()); }

int32_t TInterlinear_Iterator::Position_To_Index(Titerator_position position) {
  // The half of the position's own key, so that a position in the other testament counts right.
  TBinary_Section_Iterator* half = Half_Of(position.key);
  if (!half) return 0;
  const int32_t index = half->Position_To_Index(position);
  return half == new_testament_.get() && Old_In_Range() ? index + Old_In_Range()->Key_Count() : index;
}

Titerator_position TInterlinear_Iterator::Index_To_Position(int32_t index) {
  TBinary_Section_Iterator* old_half = Old_In_Range();
  TBinary_Section_Iterator* new_half = New_In_Range();
  const int32_t old_count = old_half ? old_half->Key_Count() : 0;
  if (old_half && (index < old_count || !new_half)) return old_half->Index_To_Position(index);
  if (new_half) return new_half->Index_To_Position(index - old_count);
  return Make_Position(0, first_key_);
}

int32_t TInterlinear_Iterator::Position_Count() {
  return (Old_In_Range() ? Old_In_Range()->Position_Count() : 0) +
         (New_In_Range() ? New_In_Range()->Position_Count() : 0);
}

int32_t TInterlinear_Iterator::Data_Size() { return Half().Data_Size(); }

int32_t TInterlinear_Iterator::Read(char* buffer, int32_t size) { return Half().Read(buffer, size); }

bool TInterlinear_Iterator::Render_As_Source(TRender_Interface* ri) { return Half().Render_As_Source(ri); }

void TInterlinear_Iterator::Delete_Key() { Half().Delete_Key(); }

void TInterlinear_Iterator::Get_Next_Embedding(Titerator_position& position, uint32_t&, Ttag_type&) {
  position.key = 0xFFFFFFFFu;
}

void TInterlinear_Iterator::Get_Previous_Embedding(Titerator_position& position, uint32_t&, Ttag_type&) {
  position.key = 0xFFFFFFFFu;
}

void TInterlinear_Iterator::Render_Verse_Label(TRender_Interface& ri, uint32_t key) {
  ri.Set_Script(2);
  const TAlignment alignment = Get_Default_Display_Alignment();
  Set_Default_Display_Alignment(ALIGN_Left);
  ri.start_block(&WORD_BLOCK);
  {
    TFinally restore{[alignment] { Set_Default_Display_Alignment(alignment); }};
    app_core::Tengine_owned<Tparagraph_style_api> plain(app_core::Get_Kavrel_Interface().New_Paragraph_Style());
    ri.begin_paragraph(plain.get());
  }
  app_core::Apply_Text_Style(ri, "Key", true);
  std::string label = verse_label(key);
  ri.add_text(label.data(), uint32_t(label.size()));
  ri.end_strikethrough(0);
  ri.end_strikethrough(-99);
  ri.Set_Script(0);
  ri.end_paragraph();
  ri.end_block(false);
  char blank[] = " ";
  ri.add_text(blank, 1);
}

void TInterlinear_Iterator::Render_Line(TRender_Interface& ri, Tinterlinear_interface_api& view, int32_t kind,
                                        uint32_t segment, bool horizontal, bool old_testament) {
  ri.Content_Added = false;
  bool right_to_left = false;
  switch (kind) {
    case LINE_SOURCE:
      if (!horizontal) return;
      if (mapping_only_) right_to_left = Render_Lemmas(ri, view, segment, false);
      else view.render_source(segment);
      break;
    case LINE_TRANSLITERATED:
      if (!horizontal) return;
      if (mapping_only_) Render_Lemmas(ri, view, segment, true);
      else view.render_transliterated(segment);
      break;
    case LINE_ENGLISH:
      view.render_target(segment);
      break;
    case LINE_NESTLE_STRONGS:
      if (old_testament) return;
      view.render_strongs(segment);
      break;
    case LINE_TEXTUS_RECEPTUS_STRONGS:
      if (old_testament) return;
      view.render_alternate_strongs(segment);
      break;
    case LINE_STRONGS:
      if (!old_testament && textus_receptus_) view.render_alternate_strongs(segment);
      else view.render_strongs(segment);
      break;
    case LINE_PARSINGS: {
      // Only where the parsings work has verses: from its first Bible key on.
      const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
      if (parsings_work < 0 || parsings_work >= catalogue.Count()) return;
      if (current_key_ < catalogue.Get_Item(parsings_work)->First_Key(foundation::DK_Bible)) return;
      ri.Space_Tag_Type = PARSING_TAG_TYPE;
      app_core::Apply_Text_Style(ri, "Parsing Code", true);
      ri.Second_Mark = 1;
      view.render_parsings(segment);
      ri.Space_Tag_Type = 0;
      app_core::Apply_Text_Style(ri, "Normal", true);
      break;
    }
    default:
      return;
  }
  if (!horizontal) ri.add_tab();
  else if (ri.Content_Added) ri.Begin_Line();
  else ri.add_eol();
  // The next line starts left to right again.
  if (right_to_left) ri.set_direction(0);
}

bool TInterlinear_Iterator::Render_Lemmas(TRender_Interface& ri, Tinterlinear_interface_api& view, uint32_t segment,
                                          bool transliterated) {
  const auto& numbers = view.interlinear_interface().segment(segment).strongs;
  Ttag tag{};
  tag.type = TAG_WORDS;
  tag.offset = segment + (transliterated ? Tinterlinear_interface::TRANSLITERATED_OFFSET : 0);
  tag.reference_work_id = 0xFFFFFFFEu;
  ri.add_tag(tag);
  std::vector<TStrongs_Lemma> lemmas;
  bool hebrew = false;
  for (const uint32_t number : numbers) {
    TStrongs_Lemma lemma;
    if (!Strongs_Lemma(number, lemma)) continue;
    hebrew = hebrew || lemma.Hebrew;
    lemmas.push_back(lemma);
  }
  // Hebrew reads right to left whichever way the verse's words run: the line of Hebrew lemmas is
  // a right-to-left row of the word's block (its letters and its lemmas drawn from the right).
  const bool right_to_left = hebrew && !transliterated;
  if (right_to_left) ri.set_direction(1);
  bool first = true;
  for (TStrongs_Lemma& lemma : lemmas) {
    std::string& text = transliterated ? lemma.Transliteration : lemma.Headword;
    if (text.empty()) continue;
    if (!first) {
      char blank[] = " ";
      app_core::Apply_Text_Style(ri, "Normal", true);
      ri.add_text(blank, 1);
    }
    first = false;
    app_core::Apply_Text_Style(ri, transliterated ? "Normal" : lemma.Hebrew ? "HEBREW" : "GREEK", true);
    ri.add_text(text.data(), uint32_t(text.size()));
  }
  if (first) {
    char blank[] = " ";
    ri.add_text(blank, 1);
  }
  app_core::Apply_Text_Style(ri, "Normal", true);
  ri.Content_Added = true;
  return right_to_left;
}

std::vector<std::string> TInterlinear_Iterator::Segment_Numbers(uint32_t key) {
  std::vector<std::string> numbers;
  Tinterlinear_interface_api* view = key < nt_ ? old_object_ : new_object_;
  if (!view || !view->set_verse(key)) return numbers;
  const bool alternate = key >= nt_ && textus_receptus_;
  const Tinterlinear_interface& verse = view->interlinear_interface();
  for (uint32_t i = 0; i < verse.segment_count(); ++i) {
    const std::vector<uint32_t>& list = alternate ? verse.segment(i).alternate_strongs : verse.segment(i).strongs;
    if (list.empty()) {
      numbers.emplace_back();
      continue;
    }
    char digits[32] = {};
    if (Tstrongs_number_api* number = app_core::Get_Kavrel_Interface().Strongs_Num(list.front())) {
      number->api_as_string(digits, sizeof digits, 1);
      app_core::Destroy_Engine_Object(number);
    }
    numbers.push_back(std::string(app_core::Is_Hebrew_Strongs_Key(list.front()) ? "H" : "G") + digits);
  }
  return numbers;
}

bool TInterlinear_Iterator::Render(TRender_Interface* ri) {
  const uint32_t key = current_key_;
  const bool old_testament = key < nt_;
  Tinterlinear_interface_api* view = old_testament ? old_object_ : new_object_;
  const bool horizontal = options_ && options_->Interlinear_Horizontal_Display();
  const bool reverse_hebrew = options_ && options_->Reverse_Hebrew() && old_testament;

  Set_Default_No_Wrap(true);
  TFinally wrap_again{[] { Set_Default_No_Wrap(false); }};
  bool result = false;
  if (view) {
    view->set_render_interface(ri);
    view->set_show_9999_numbers(options_ && options_->Show_9999());
    view->set_reverse_source(reverse_hebrew);
    view->set_reverse_parsings(reverse_hebrew);
    view->set_reverse_target(options_ && options_->Reverse_English_In_OT() && old_testament);
    view->set_reverse_mapping(false);
    result = view->set_verse(key);
  }

  {
    app_core::Tengine_owned<Tparagraph_style_api> style(app_core::Resolve_Paragraph_Style(
        Get_Reference_Work(), horizontal ? "Interlinear - Horizontal" : "Interlinear - Vertical"));
    // A row of reversed Hebrew runs right to left.
    if (style && horizontal) style->set_text_direction(reverse_hebrew ? 1 : 0);
    ri->begin_paragraph(style.get());
    app_core::Apply_Text_Style(*ri, "Normal", true);
  }
  Ttag tag{};
  Make_Key_Tag(tag, key);
  tag.reference_work_id = 0;
  ri->add_tag(tag);
  if (horizontal) Render_Verse_Label(*ri, key);

  const std::vector<std::string> lines = options_ ? options_->Interlinear_Selected() : std::vector<std::string>();
  std::vector<int32_t> kinds;
  for (const std::string& caption : lines) kinds.push_back(Interlinear_Line_Kind(caption));
  const uint32_t segments = view ? view->segment_count() : 0;
  for (uint32_t i = 0; i < segments; ++i) {
    if (horizontal) {
      ri->start_block(&WORD_BLOCK);
      app_core::Apply_Paragraph_Style(-1, *ri, "Interlinear - Block");
      app_core::Apply_Text_Style(*ri, "Normal", true);
    } else {
      ri->Begin_Line();
    }
    for (const int32_t kind : kinds) Render_Line(*ri, *view, kind, i, horizontal, old_testament);
    if (horizontal) {
      ri->end_paragraph();
      ri->end_block(false);
      if (i + 1 < segments) {
        char blank[] = " ";
        ri->add_text(blank, 1);
      }
    } else {
      ri->add_eol();
    }
  }
  ri->end_paragraph();
  return result;
}

}  // namespace display
