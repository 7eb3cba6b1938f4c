#include "app_display/vldr_render_interface.h"

#include <QFont>
#include <QObject>

#include "app_core/paragraph_types.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_display/display_object.h"
#include "app_display/editor_interface.h"
#include "app_display/iterator.h"
#include "app_display/placeholder.h"
#include "engine_api/style_api.h"
#include "foundation/message_log.h"
#include "foundation/utility_numbers.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

namespace display {

namespace {

// Attached while the editor adds it, so that a holder nobody else holds is freed afterwards and
// the editor's reference is the one that stays.
template <class Holder, class Add>
void pass_on(Holder* holder, Add add) {
  if (!holder) return;
  holder->Attach();
  add(holder);
  holder->Detach();
}

// A weight of a character style: 0 off, 100 on; any other refused.
bool whole_weight(int32_t value, const char* what) {
  if (value == 0) return false;
  if (value == 100) return true;
  throw EVLDR_Render_Interface(std::string("TVLDR_Render_Interface.Set_Style(): Partial ") + what + " (" +
                               std::to_string(value) + ") is not implemented");
}

app_core::TReference_Work_Info* work_info(int32_t work) {
  if (work < 0) return nullptr;
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work < list.Count() ? list.Get_Item(work) : nullptr;
}

const std::string LESSON_DONE = "LESSON_DONE:";
// Bytes of the symbol font: the popup marker (a page) and the lesson boxes, empty and crossed.
constexpr char POPUP_SYMBOL = '3';
constexpr char LESSON_OPEN = char(0xA8);
constexpr char LESSON_DONE_BOX = char(0xFD);
constexpr const char* SYMBOL_FONT = "WingDings";

}  // namespace

TVLDR_Render_Interface::TVLDR_Render_Interface(TAbstract_Editor* editor, TGeneric_Iterator* source)
    : serial_number_(foundation::utility::Next_Serial_Number()), editor_(editor) {
  Data_Source = source;
}

void TVLDR_Render_Interface::add_alignment(Talignment alignment) { editor_->Add_Alignment(alignment); }
void TVLDR_Render_Interface::add_break() { editor_->Add_Break(); }
TUEC TVLDR_Render_Interface::add_eol() {
  editor_->Add_EOL();
  return {0, 0};
}
void TVLDR_Render_Interface::add_horizontal_line() { editor_->Add_Horizontal_Line(); }
void TVLDR_Render_Interface::add_hyphen() { editor_->Add_Hyphen(); }
TUEC TVLDR_Render_Interface::add_tab() {
  editor_->Add_Tab();
  return {0, 0};
}
void TVLDR_Render_Interface::add_bitmap_index(int32_t index, uint32_t reference_work_id) {
  TRender_Interface::add_bitmap_index(index, reference_work_id);
}

void TVLDR_Render_Interface::add_tag(Ttag tag) {
  editor_->Add_Tag(tag);
  switch (tag.type) {
    case TAG_QA: add_question_picture(tag); break;
    case TAG_SYMBOL: add_lesson_check_box(tag); break;
    case TAG_POPUP: add_popup_symbol(); break;
    default: break;
  }
}

std::string TVLDR_Render_Interface::Work_Symbol_Text(uint32_t value) {
  app_core::TReference_Work_Info* info = work_info(Reference_Work);
  return info ? info->Symbol_Text(value) : std::string();
}

std::string TVLDR_Render_Interface::Work_Named_Symbol(const std::string& name) {
  app_core::TReference_Work_Info* info = work_info(Reference_Work);
  return info ? info->Symbol_Value(name) : std::string();
}

platform::ui::GdiHandle TVLDR_Render_Interface::Work_Named_Bitmap(const std::string& name) {
  app_core::TReference_Work_Info* info = work_info(Reference_Work);
  return info ? info->Reference_Work_Bitmap(name) : nullptr;
}

bool TVLDR_Render_Interface::Draws_Symbol(foundation::TXFont& font, char symbol) {
  return platform::ui::font_has_glyph(font.Font().handle(), uint8_t(symbol));
}

void TVLDR_Render_Interface::add_question_picture(const Ttag& tag) {
  platform::ui::GdiHandle picture = Work_Named_Bitmap("QA_BITMAP");
  if (!picture) picture = Load_Resource_Bitmap("PENCIL");
  if (picture) Add_Bitmap(new foundation::TXBitmap(picture));
  editor_->Add_Tag(tag);
}

void TVLDR_Render_Interface::add_lesson_check_box(const Ttag& tag) {
  const std::string text = Work_Symbol_Text(tag.value);
  if (text.size() < LESSON_DONE.size() || text.compare(0, LESSON_DONE.size(), LESSON_DONE) != 0) return;
  const std::string lesson = text.substr(LESSON_DONE.size());
  const bool checked = Work_Named_Symbol("LESSON_" + lesson) == "True";
  // A ballot box of the symbol font, square at the height of the text around it; without a font
  // that draws it, a drawn box, with a cross in it when the lesson is done.
  if (!add_symbol(checked ? LESSON_DONE_BOX : LESSON_OPEN)) add_drawn_box(checked ? "X" : " ");
}

bool TVLDR_Render_Interface::add_symbol(char byte) {
  auto* symbol = new foundation::TXFont;
  symbol->Attach();
  symbol->Font().set_name(SYMBOL_FONT);
  const bool drawn = Draws_Symbol(*symbol, byte);
  if (drawn) {
    // The font in force at the insertion point gives the symbol its height and comes back after it.
    int32_t at = editor_->Get_Insertion_Point();
    TObject_Data data = 0;
    foundation::TXFont* in_force = nullptr;
    if (editor_->Find_Prior_Object(OT_Font, 0, at, data, INT32_MIN, INT32_MAX))
      in_force = reinterpret_cast<foundation::TXFont*>(data);
    if (in_force) {
      const QFont description = in_force->Font().description();
      QFont sized = symbol->Font().description();
      if (description.pixelSize() > 0)
        sized.setPixelSize(description.pixelSize());
      else
        sized.setPointSizeF(description.pointSizeF());
      symbol->Font().set_description(sized);
      in_force->Attach();
    }
    Set_Font(symbol);
    char glyph[] = {byte, 0};
    add_text(glyph, 1);
    if (in_force) {
      Set_Font(in_force);
      in_force->Detach();
    } else {
      Set_Font(new foundation::TXFont);
    }
  }
  symbol->Detach();
  return drawn;
}

void TVLDR_Render_Interface::add_drawn_box(const char* inside) {
  for (int32_t decoration : {0, 1, 2}) Start_Decoration(decoration);
  std::string text = inside;
  add_text(text.data(), uint32_t(text.size()));
  for (int32_t decoration : {0, 1, 2}) End_Decoration(decoration);
  for (int32_t decoration : {4, 5, 6}) Start_Decoration(decoration);
  for (int32_t decoration : {4, 5, 6}) End_Decoration(decoration);
}

void TVLDR_Render_Interface::add_popup_symbol() {
  if (!add_symbol(POPUP_SYMBOL)) add_drawn_box(" ");
  char blank[] = " ";
  add_text(blank, 1);
}

TUEC TVLDR_Render_Interface::add_text(char* text, uint32_t length) {
  editor_->Add_Text(text, length == uint32_t(-1) ? -1 : int32_t(length));
  Content_Added = true;
  return {0, 0};
}

void TVLDR_Render_Interface::Source_Key_Pair(int32_t pair[2]) const {
  pair[0] = 0;
  pair[1] = 0;
  if (TGeneric_Iterator* source = Source()) {
    const Titerator_position at = source->Get_Position();
    pair[0] = at.index;
    pair[1] = int32_t(at.key);
  }
}

void TVLDR_Render_Interface::Apply_Paragraph_Type_Style(const char* paragraph_type) {
  const std::string text_style = app_core::Paragraph_Type_Text_Style(Reference_Work, paragraph_type, true);
  app_core::Apply_Text_Style(*this, text_style, true);
}

void TVLDR_Render_Interface::begin_paragraph(const Tparagraph_style_api* given) {
  int32_t pair[2];
  Source_Key_Pair(pair);
  editor_->Add_Paragraph(given, pair);
  // Engine objects are reached through their abstract faces only.
  const Tparagraph_style_api_base* style = given;
  const char* name = style ? style->get_name() : nullptr;
  if (!name) throw EVLDR_Render_Interface("TParagraph_Style.Name is null");
  Apply_Paragraph_Type_Style(name);
}

void TVLDR_Render_Interface::end_blink() { editor_->End_Blink(); }
void TVLDR_Render_Interface::end_block(bool flag) { editor_->End_Block(flag); }
void TVLDR_Render_Interface::end_paragraph() { editor_->End_Paragraph(); }
void TVLDR_Render_Interface::end_strikethrough(int32_t position) { editor_->End_Strikethrough(position); }
void TVLDR_Render_Interface::set_alignment(Talignment alignment) { editor_->Add_New_Alignment(alignment); }
void TVLDR_Render_Interface::set_background_color(uint32_t colour) {
  Set_Background(new foundation::TXBrush(platform::ui::create_solid_brush(colour)));
}
void TVLDR_Render_Interface::set_center_tag(Ttag tag) { editor_->Set_Center_Tag(tag); }
void TVLDR_Render_Interface::set_color(uint32_t colour) { editor_->Add_Foreground(colour); }
void TVLDR_Render_Interface::set_direction(int32_t direction) { editor_->Set_Direction(direction); }
void TVLDR_Render_Interface::set_style(const Tcharacter_style_api* given) {
  if (Skip_Next_Style) {
    Skip_Next_Style = false;
    return;
  }
  // Engine objects are reached through their abstract faces only.
  const Tcharacter_style_api_base* style = given;
  if (!style) return;
  // Held while it is built; released on every path, so a refused style frees it.
  auto* font = new foundation::TXFont;
  font->Attach();
  struct Trelease {
    foundation::TXFont* font;
    ~Trelease() { font->Detach(); }
  } release{font};
  platform::ui::Font& f = font->Font();
  f.set_bold(whole_weight(style->bold(), "Bold"));
  const char* name = style->font_name() ? style->font_name() : "";
  f.set_name(name);
  if (f.name() != name) f.set_name(app_core::Available_Font_Name(name));
  f.set_italic(whole_weight(style->italic(), "Italic"));
  if (style->strike()) f.set_strike_out(true);
  f.set_point_size(style->point_size());
  Set_Font(font);
  Set_Script(int32_t(style->script()));
  Apply_Style_Decorations(*style);
}
void TVLDR_Render_Interface::start_blink() { editor_->Start_Blink(); }
void TVLDR_Render_Interface::start_block(const Tnested_block_style* style) {
  if (style) editor_->Start_Block(*style);
  Content_Added = true;
}
void TVLDR_Render_Interface::start_strikethrough(int32_t position) { editor_->Start_Strikethrough(position); }
void TVLDR_Render_Interface::add_embedding(Tembedding_id id, char* text) {
  TEmbedding_Object embedding(text ? text : "", id);
  editor_->Add_Embedding(&embedding);
}
void TVLDR_Render_Interface::add_page(int32_t page) { editor_->Add_Page(page); }

void TVLDR_Render_Interface::Add_Bitmap(foundation::TXBitmap* bitmap) {
  pass_on(bitmap, [&](foundation::TXBitmap* b) { editor_->Add_Bitmap(b); });
}
void TVLDR_Render_Interface::Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) {
  if (bitmap) Add_Bitmap(new foundation::TXBitmap(bitmap));
}
void TVLDR_Render_Interface::Add_Control(QWidget* control) {
  if (control) Add_Object(new TDisplay_Object(control));
}
void TVLDR_Render_Interface::Add_False_Visible() {
  editor_->Add_False_Visible();
  Content_Added = true;
}
void TVLDR_Render_Interface::Add_Indent(int32_t value, int32_t type) { editor_->Add_Indent(value, TIndent_Type(type)); }
void TVLDR_Render_Interface::Add_Object(TDisplay_Object* object) {
  editor_->Add_Object(object);
  Content_Added = true;
}
void TVLDR_Render_Interface::Begin_Line() { editor_->Add_BL(); }
void TVLDR_Render_Interface::End_Decoration(int32_t decoration) { editor_->End_Decoration(TDecoration(decoration)); }
void TVLDR_Render_Interface::Set_Background(foundation::TXBrush* brush) {
  pass_on(brush, [&](foundation::TXBrush* b) { editor_->Add_Background_Handle(b); });
}
void TVLDR_Render_Interface::Set_Background_Handle(platform::ui::GdiHandle brush) {
  if (brush) Set_Background(new foundation::TXBrush(brush));
}
void TVLDR_Render_Interface::Set_Bitmap_Fixed() { editor_->Set_Bitmap_Fixed(); }
void TVLDR_Render_Interface::Set_Bitmap_Font() { editor_->Set_Bitmap_Font(); }
void TVLDR_Render_Interface::Set_Bitmap_Stretch() { editor_->Set_Bitmap_Stretch(); }
void TVLDR_Render_Interface::Set_Bitmap_Variable() { editor_->Set_Bitmap_Variable(); }
void TVLDR_Render_Interface::Set_Font(foundation::TXFont* font) {
  pass_on(font, [&](foundation::TXFont* f) { editor_->Add_Font(f); });
}
void TVLDR_Render_Interface::Set_Font_Handle(platform::ui::GdiHandle font) {
  // The new holder's font takes the handle's description; the handle was handed over and goes.
  if (!font) return;
  auto* holder = new foundation::TXFont;
  holder->Font().set_description(platform::ui::font_of(font));
  platform::ui::delete_object(font);
  Set_Font(holder);
}
void TVLDR_Render_Interface::Set_Script(int32_t script) {
  switch (script) {
    case 0: editor_->Add_Normal_Text(); break;
    case 1: editor_->Add_SubScript(); break;
    case 2: editor_->Add_SuperScript(); break;
    default: break;
  }
}
void TVLDR_Render_Interface::Start_Decoration(int32_t decoration) {
  editor_->Start_Decoration(TDecoration(decoration));
}
void TVLDR_Render_Interface::Log_Render_Text(const char* text) {
  // One line: the level it opens is closed at once.
  foundation::Log_Message(text ? text : "", foundation::LOG_Render);
  foundation::Log_Outdent();
}
void TVLDR_Render_Interface::Lesson_Check_Box_Click(QObject*) {}

namespace {

// A lesson box as the object its click reports: the tag it stands for.
class Tlesson_box final : public QObject, public TTag_Carrier {
 public:
  explicit Tlesson_box(const Ttag& tag) : tag_(tag) {}
  Ttag Carried_Tag() const override { return tag_; }

 private:
  Ttag tag_;
};

}  // namespace

bool TVLDR_Render_Interface::Click_At(int32_t x, int32_t y) {
  const int32_t position = editor_->Position_At(x, y);
  if (position < 0) return false;
  const int32_t paragraph_start = editor_->Paragraph_Start_Position(editor_->Paragraph_With_Position(position));
  // The position the point gives lies before or after the box's one character: the symbol tag
  // in front of it is at most one character away.
  int32_t at = position;
  TTag tag{};
  editor_->Get_Tag(paragraph_start, at, tag);
  if (tag.type != TAG_SYMBOL || at == position || editor_->Text_Length_Between(at, position) > 1) return false;
  const std::string text = Work_Symbol_Text(tag.value);
  if (text.size() < LESSON_DONE.size() || text.compare(0, LESSON_DONE.size(), LESSON_DONE) != 0) return false;
  Tlesson_box box(tag);
  Lesson_Check_Box_Click(&box);
  return true;
}

}  // namespace display
