#include "app_display/vldr_ve_render_interface.h"

#include <QObject>
#include <cctype>
#include <cstring>

#include "app_core/main_window.h"
#include "app_core/paragraph_types.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_display/editor_interface.h"
#include "app_display/iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "engine_api/style_api.h"
#include "foundation/utility_numbers.h"
#include "foundation_ui/shared_handles.h"

namespace display {

namespace {

constexpr const char* TOPIC_STYLE = "ZereRuzod";
// Endings tried in this order; only the first that the word ends with.
constexpr const char* ENDINGS[] = {"IES", "S", "ED", "ING"};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Tags after which text is written whole: the types 5 to 29 that mark text of their own.
bool marks_own_text(Ttag_type type) {
  if (type < 5 || type > 29) return false;
  switch (type) {
    case TAG_KEYS:
    case TAG_SEARCH_ITEM:
    case TAG_WORDS:
    case TAG_QA:
    case TAG_ANY:
    case TAG_BEGIN_CONTENT:
    case TAG_END_CONTENT:
    case TAG_BITMAP:
    case TAG_SYMBOL:
      return false;
    default:
      return true;
  }
}

bool is_language(Tembedding_id id) {
  switch (id) {
    case ET_ENGLISH:
    case ET_GREEK:
    case ET_HEBREW:
    case ET_TRANSLITERATED_GREEK:
    case ET_TRANSLITERATED_HEBREW:
    case ET_TRANSLITERATED:
      return true;
    default:
      return false;
  }
}

}  // namespace

TVLDR_VE_Render_Interface::TVLDR_VE_Render_Interface(TAbstract_Editor* editor, TAbstract_Virtual_Editor* virtual_editor,
                                                     TGeneric_Iterator* source)
    : TVLDR_Render_Interface(editor, source), language_(ET_ENGLISH), virtual_editor_(virtual_editor) {
  TGeneric_Iterator* shown = virtual_editor ? virtual_editor->Get_Data_Source() : nullptr;
  if (!shown) shown = source;
  Reference_Work = shown ? shown->Get_Reference_Work() : -1;
}

TVLDR_VE_Render_Interface::~TVLDR_VE_Render_Interface() {
  if (remembered_brush_) remembered_brush_->Detach();
  if (remembered_font_) remembered_font_->Detach();
}

void TVLDR_VE_Render_Interface::add_tag(Ttag tag) {
  if (tag.type == TAG_PARSINGS) tag.offset = uint32_t(foundation::utility::Next_Number_Of_Kind(TAG_PARSINGS));
  last_tag_ = tag;
  TVLDR_Render_Interface::add_tag(tag);
}

void TVLDR_VE_Render_Interface::close_run() {
  if (last_tag_.type == TAG_VERSES || last_tag_.type == TAG_TOPICS)
    add_tag(Ttag{TAG_WORDS, uint32_t(foundation::utility::Next_Number_Of_Kind(TAG_WORDS)), 0, 0});
}

void TVLDR_VE_Render_Interface::begin_paragraph(const Tparagraph_style_api* given) {
  close_run();
  last_tag_ = Ttag{};
  int32_t pair[2];
  Source_Key_Pair(pair);
  Editor()->Add_Paragraph(given, pair);
  lines_.fill(false);
  styled_lines_.fill(false);
  language_ = ET_ENGLISH;
  // Engine objects are reached through their abstract faces only.
  const Tparagraph_style_api_base* style = given;
  const char* name = style ? style->get_name() : nullptr;
  if (!name) throw EVLDR_Virtual_Editor("TParagraph_Style.Name is null");
  Apply_Paragraph_Type_Style(name);
}

void TVLDR_VE_Render_Interface::end_paragraph() {
  TVLDR_Render_Interface::end_paragraph();
  close_run();
  last_tag_ = Ttag{};
}

void TVLDR_VE_Render_Interface::set_line(int32_t position, bool on) {
  if (position < LOWEST_LINE || position > HIGHEST_LINE) return;
  (applying_style_ ? styled_lines_ : lines_)[size_t(position - LOWEST_LINE)] = on;
}

void TVLDR_VE_Render_Interface::end_strikethrough(int32_t position) {
  set_line(position, false);
  Editor()->End_Strikethrough(position);
}

void TVLDR_VE_Render_Interface::start_strikethrough(int32_t position) {
  set_line(position, true);
  Editor()->Start_Strikethrough(position);
}

void TVLDR_VE_Render_Interface::set_color(uint32_t colour) {
  if (!applying_style_) remembered_colour_ = colour;
  TVLDR_Render_Interface::set_color(colour);
}

void TVLDR_VE_Render_Interface::start_block(const Tnested_block_style* style) {
  if (style) Editor()->Start_Block(*style);
  Content_Added = true;
}

void TVLDR_VE_Render_Interface::add_embedding(Tembedding_id id, char* text) {
  TVLDR_Render_Interface::add_embedding(id, text);
  if (is_language(id)) language_ = id;
}

void TVLDR_VE_Render_Interface::Add_Bitmap(foundation::TXBitmap* bitmap) {
  if (last_tag_.type != TAG_ANNOTATIONS && last_tag_.type != TAG_QA)
    add_tag(Ttag{TAG_BITMAP, uint32_t(foundation::utility::Next_Number_Of_Kind(TAG_BITMAP)), last_tag_.offset,
                 last_tag_.reference_work_id});
  TVLDR_Render_Interface::Add_Bitmap(bitmap);
  Content_Added = true;
}

void TVLDR_VE_Render_Interface::Add_False_Visible() {
  Editor()->Add_False_Visible();
  Content_Added = true;
}

void TVLDR_VE_Render_Interface::Add_Object(TDisplay_Object* object) {
  Editor()->Add_Object(object);
  Content_Added = true;
}

void TVLDR_VE_Render_Interface::Set_Background(foundation::TXBrush* brush) {
  if (!applying_style_ && brush != remembered_brush_) {
    if (brush) brush->Attach();
    if (remembered_brush_) remembered_brush_->Detach();
    remembered_brush_ = brush;
  }
  TVLDR_Render_Interface::Set_Background(brush);
}

void TVLDR_VE_Render_Interface::Set_Font(foundation::TXFont* font) {
  if (!applying_style_) {
    // Kept while remembered: the font is put back after a styled word.
    if (font != remembered_font_) {
      if (font) font->Attach();
      if (remembered_font_) remembered_font_->Detach();
      remembered_font_ = font;
    }
    const std::string name = font ? font->Font().name() : std::string();
    if (name == "VLDR Greek")
      language_ = ET_GREEK;
    else if (name == "VLDR Hebrew")
      language_ = ET_HEBREW;
    else if (name == "VLDR Translit")
      language_ = ET_TRANSLITERATED;
    else
      language_ = ET_ENGLISH;
  }
  TVLDR_Render_Interface::Set_Font(font);
}

void TVLDR_VE_Render_Interface::Set_Script(int32_t script) {
  if (!applying_style_) remembered_script_ = script;
  TVLDR_Render_Interface::Set_Script(script);
}

void TVLDR_VE_Render_Interface::Lesson_Check_Box_Click(QObject* sender) {
  const auto* carrier = dynamic_cast<const TTag_Carrier*>(sender);
  if (!carrier) return;
  const int32_t position = Editor()->Tag_Position(carrier->Carried_Tag());
  if (position == -1) return;
  Editor()->Set_Caret_And_Insertion(position);
  Editor()->Double_Click();
  Editor()->Take_Focus();
}

void TVLDR_VE_Render_Interface::write_plain(const char* text, int32_t length) {
  Editor()->Add_Text(text, length);
  Content_Added = true;
}

TUEC TVLDR_VE_Render_Interface::add_text(char* text, uint32_t given_length) {
  if (!text) return {0, 0};
  const int32_t length = given_length == uint32_t(-1) ? int32_t(std::strlen(text)) : int32_t(given_length);
  if (dynamic_cast<TNo_Topic_Words_Source*>(Source()) || language_ != ET_ENGLISH || marks_own_text(last_tag_.type)) {
    write_plain(text, given_length == uint32_t(-1) ? -1 : length);
    return {0, 0};
  }
  std::string word;
  for (int32_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (is_letter(c)) {
      word += c;
      continue;
    }
    write_word(word);
    word.clear();
    write_plain(&text[i], 1);
    const auto byte = uint8_t(c);
    if (Space_Tag_Type != 0 && (byte == 32 || byte == 160))
      add_tag(Ttag{Ttag_type(Space_Tag_Type), 0, 0, 0});
  }
  write_word(word);
  return {0, 0};
}

void TVLDR_VE_Render_Interface::write_word(const std::string& word) {
  if (word.empty()) return;
  std::string left = word;
  if (app_core::Preferences().ZereRuzod && !app_core::Main_Window_Hidden()) {
    if (try_topic(word)) return;
    left = split_suffix(word);
  }
  write_plain(left.c_str(), -1);
}

bool TVLDR_VE_Render_Interface::Is_Topic_Word(const std::string& word) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    app_core::TReference_Work_Info* work = catalogue.Get_Item(i);
    if (work && work->Auto_Highlight() && work->Has_Engine_Work() && work->Has_Topic(word)) return true;
  }
  return false;
}

bool TVLDR_VE_Render_Interface::try_topic(const std::string& word) {
  if (!Is_Topic_Word(word)) return false;
  write_styled(word);
  return true;
}

std::string TVLDR_VE_Render_Interface::split_suffix(const std::string& word) {
  std::string upper = word;
  for (char& c : upper) c = char(std::toupper(uint8_t(c)));
  for (const char* ending : ENDINGS) {
    const size_t n = std::strlen(ending);
    if (upper.size() < n || upper.compare(upper.size() - n, n, ending) != 0) continue;
    // Only the first ending that fits is tried.
    const std::string stem = word.substr(0, word.size() - n);
    if (!stem.empty() && try_topic(stem)) return word.substr(word.size() - n);
    return word;
  }
  return word;
}

void TVLDR_VE_Render_Interface::write_styled(const std::string& word) {
  styled_lines_ = lines_;
  applying_style_ = true;
  try {
    app_core::Apply_Text_Style(*this, TOPIC_STYLE, false);
  } catch (...) {
    applying_style_ = false;
    throw;
  }
  applying_style_ = false;
  write_plain(word.c_str(), -1);
  // The state from before the style, through the program render interface's own operations.
  if (remembered_font_) TVLDR_Render_Interface::Set_Font(remembered_font_);
  TVLDR_Render_Interface::set_color(remembered_colour_);
  if (remembered_brush_) TVLDR_Render_Interface::Set_Background(remembered_brush_);
  TVLDR_Render_Interface::Set_Script(remembered_script_);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i] == styled_lines_[i]) continue;
    const int32_t position = int32_t(i) + LOWEST_LINE;
    if (lines_[i])
      Editor()->Start_Strikethrough(position);
    else
      Editor()->End_Strikethrough(position);
  }
}

}  // namespace display
