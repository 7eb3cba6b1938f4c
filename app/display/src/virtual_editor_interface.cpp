#include "app_display/virtual_editor_interface.h"

#include <QWidget>
#include <algorithm>

#include "app_display/editor.h"
#include "app_display/editor_face.h"
#include "app_display/editor_interface.h"
#include "app_display/iterator.h"
#include "app_display/scroller.h"
#include "app_display/virtual_editor.h"
#include "foundation_ui/shared_handles.h"

namespace display {

namespace {

int32_t Paragraph_Of(int32_t offset) { return int32_t(int16_t(uint32_t(offset) >> 16)); }

const char* Keep(std::string& field, std::string text) {
  field = std::move(text);
  return field.c_str();
}

}  // namespace

TVirtual_Editor_Interface::TVirtual_Editor_Interface() : editor_(new TVirtual_Editor) {}
TVirtual_Editor_Interface::TVirtual_Editor_Interface(std::nullptr_t) {}
TVirtual_Editor_Interface::~TVirtual_Editor_Interface() { delete editor_; }

TEditor& TVirtual_Editor_Interface::Inner() { return editor_->Editor(); }
TAbstract_Editor& TVirtual_Editor_Interface::Face() { return *editor_->Editor().Interface(); }

// ---- 0 to 61: reading ----
bool TVirtual_Editor_Interface::Get_Deferred_Font_Update() { return Face().Get_Deferred_Font_Update(); }
int32_t TVirtual_Editor_Interface::Get_Absolute_Caret_Position() { return Inner().Caret_Position(); }
TAlignment TVirtual_Editor_Interface::Get_Alignment() { return Face().Get_Alignment(); }
int32_t TVirtual_Editor_Interface::Get_Auto_Scroll_LPS() { return display::Get_Auto_Scroll_LPS(); }
bool TVirtual_Editor_Interface::Get_Auto_Track() { return editor_->Auto_Track; }
foundation::TXBrush* TVirtual_Editor_Interface::Get_Background_Brush() { return Face().Get_Background_Brush(); }
int32_t TVirtual_Editor_Interface::Get_Bottom_Margin() { return Face().Get_Bottom_Margin(); }
bool TVirtual_Editor_Interface::Get_Caret_Enabled() { return Face().Get_Caret_Enabled(); }
int32_t TVirtual_Editor_Interface::Get_Caret_Position() { return Face().Get_Caret_Position(); }
bool TVirtual_Editor_Interface::Get_Caret_Wrap() { return Face().Get_Caret_Wrap(); }
int32_t TVirtual_Editor_Interface::Get_Display_Cursor() { return Face().Get_Display_Cursor(); }
TEditor_Customizer* TVirtual_Editor_Interface::Get_Customizer() { return Face().Get_Customizer(); }
bool TVirtual_Editor_Interface::Get_Whole_Lines_Only() { return Face().Get_Whole_Lines_Only(); }
TGeneric_Iterator* TVirtual_Editor_Interface::Get_Data_Source() { return editor_->Data_Source(); }
void TVirtual_Editor_Interface::Get_First_Position(Titerator_position& position) {
  position = editor_->First_Position();
}
bool TVirtual_Editor_Interface::Get_Focus_Enabled() { return Face().Get_Focus_Enabled(); }
uint32_t TVirtual_Editor_Interface::Get_Caret_Key() { return editor_->Caret_Key(); }
void TVirtual_Editor_Interface::Get_Caret_Paragraph_Key(Titerator_position& position) {
  const int32_t p = Inner().Caret_Paragraph();
  position = p >= 0 && p < editor_->Paragraph_Count() ? editor_->Paragraph_Position(p) : Titerator_position(0, 0);
}
bool TVirtual_Editor_Interface::Get_Force_Fill() { return Face().Get_Force_Fill(); }
int32_t TVirtual_Editor_Interface::Get_Panel_Height() { return Face().Get_Panel_Height(); }
TControlScroller* TVirtual_Editor_Interface::Get_Horizontal_Scrollbar() { return editor_->Horizontal_Scrollbar(); }
uint8_t TVirtual_Editor_Interface::Get_Host_Flag() { return editor_->Host_Flag; }
uint32_t TVirtual_Editor_Interface::Get_Key() { return editor_->Data_Source() ? editor_->Data_Source()->Get_Key() : 0; }
void TVirtual_Editor_Interface::Get_Last_Position(Titerator_position& position) {
  position = editor_->Last_Position();
}
int32_t TVirtual_Editor_Interface::Get_Left_Margin() { return Face().Get_Left_Margin(); }
bool TVirtual_Editor_Interface::Get_Fill_EOL() { return Face().Get_Fill_EOL(); }
const char* TVirtual_Editor_Interface::Get_Line_Text(int32_t line) { return Keep(line_text_, Face().Get_Line_Text(line)); }
TWindows_Logger* TVirtual_Editor_Interface::Get_Logger() { return editor_->Logger; }
void TVirtual_Editor_Interface::Get_Margins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  Face().Get_Margins(left, top, right, bottom);
}
int32_t TVirtual_Editor_Interface::Get_Keep_Count() { return editor_->Keep_Count; }
int32_t TVirtual_Editor_Interface::Get_Read_Ahead_Count() { return editor_->Read_Ahead_Count; }
bool TVirtual_Editor_Interface::Get_Modified() { return Face().Get_Modified(); }
bool TVirtual_Editor_Interface::Get_No_Wrap() { return Face().Get_No_Wrap(); }
bool TVirtual_Editor_Interface::Get_Vertical_Bar_Inside() { return editor_->Vertical_Bar_Inside(); }
TVirtual_Editor_Observer* TVirtual_Editor_Interface::Get_Observer() { return editor_->Observer; }
bool TVirtual_Editor_Interface::Get_Paragraph_Key_Synch() { return editor_->Paragraph_Key_Synch(); }
const char* TVirtual_Editor_Interface::Get_Paragraph_Style_Name(int32_t paragraph) {
  return Keep(style_name_, Face().Get_Paragraph_Style_Name(paragraph));
}
QWidget* TVirtual_Editor_Interface::Get_Parent_Window() { return editor_->Host_Window(); }
bool TVirtual_Editor_Interface::Get_Repaint_Suspended() { return editor_->Pause_Updates(); }
bool TVirtual_Editor_Interface::Get_Read_All() { return editor_->Read_All; }
bool TVirtual_Editor_Interface::Get_Read_Only() { return Face().Get_Read_Only(); }
TVirtual_Editor_Resources* TVirtual_Editor_Interface::Get_Resources() { return editor_->Resources; }
int32_t TVirtual_Editor_Interface::Get_Right_Margin() { return Face().Get_Right_Margin(); }
bool TVirtual_Editor_Interface::Get_Scroll_Percentage() { return editor_->Scroll_Percentage; }
int32_t TVirtual_Editor_Interface::Get_Scroll_Reason() {
  return editor_->Scrolled_Since_Reset() ? Face().Get_Scroll_Reason() : 1;
}
const char* TVirtual_Editor_Interface::Get_Selection_Text(int32_t selection, bool plain) {
  return Keep(editor_selection_text_, Face().Get_Selection_Text(selection, plain));
}
bool TVirtual_Editor_Interface::Get_Pixel_Mode() { return editor_->Pixel_Mode; }
QWidget* TVirtual_Editor_Interface::Get_Target_Window() { return Face().Get_Target_Window(); }
const char* TVirtual_Editor_Interface::Get_Text() { return Keep(all_text_, Face().Get_Text()); }
int32_t TVirtual_Editor_Interface::Get_Top_Margin() { return Face().Get_Top_Margin(); }
TKey_Translator* TVirtual_Editor_Interface::Get_Translator() { return Face().Get_Translator(); }
bool TVirtual_Editor_Interface::Get_User_Modified() { return Face().Get_User_Modified(); }
TControlScroller* TVirtual_Editor_Interface::Get_Vertical_Scrollbar() { return editor_->Vertical_Scrollbar(); }
bool TVirtual_Editor_Interface::Get_Visible() { return editor_->isVisible(); }
const char* TVirtual_Editor_Interface::Get_Word_Delimiters() { return Keep(word_delimiters_, Inner().Word_Delimiters); }

// ---- 62 to 125: writing ----
void TVirtual_Editor_Interface::Set_Absolute_Caret_Position(int32_t offset) { editor_->Set_Absolute_Caret_Position(offset); }
void TVirtual_Editor_Interface::Set_Alignment(TAlignment alignment) { Face().Set_Alignment(alignment); }
void TVirtual_Editor_Interface::Set_Auto_Scroll_LPS(int32_t lines) { display::Set_Auto_Scroll_LPS(lines); }
void TVirtual_Editor_Interface::Set_Auto_Track(bool on) { editor_->Auto_Track = on; }
void TVirtual_Editor_Interface::Set_Background_Brush(foundation::TShared_Handle* brush) { Face().Set_Background_Brush(brush); }
void TVirtual_Editor_Interface::Set_Blinking_Text_Background_Brush(foundation::TShared_Handle* brush) {
  auto* holder = dynamic_cast<foundation::TXBrush*>(brush);
  if (!holder) return;
  TSelection_Record style;
  Face().Get_Blink_Style(style);
  // The editor takes the brush's colour; the record keeps no pointer to a brush it does not own.
  style.Brush = holder;
  Face().Set_Blink_Style(style);
  style.Brush = nullptr;
  Face().Set_Blink_Style(style);
}
void TVirtual_Editor_Interface::Set_Blinking_Text_Background_Mode(TSelection_Mode mode) {
  TSelection_Record style;
  Face().Get_Blink_Style(style);
  style.Background_Mode = mode;
  Face().Set_Blink_Style(style);
}
void TVirtual_Editor_Interface::Set_Blinking_Text_Foreground_Color(uint32_t colour) {
  TSelection_Record style;
  Face().Get_Blink_Style(style);
  style.Foreground_Color = colour;
  Face().Set_Blink_Style(style);
}
void TVirtual_Editor_Interface::Set_Blinking_Text_Foreground_Mode(TSelection_Mode mode) {
  TSelection_Record style;
  Face().Get_Blink_Style(style);
  style.Foreground_Mode = mode;
  Face().Set_Blink_Style(style);
}
void TVirtual_Editor_Interface::Set_Blink_State(bool on) { Face().Set_Blink_State(on); }
void TVirtual_Editor_Interface::Set_Bottom_Margin(int32_t margin) { Face().Set_Bottom_Margin(margin); }
void TVirtual_Editor_Interface::Set_Caret_Enabled(bool on) { Face().Set_Caret_Enabled(on ? 1 : 0); }
void TVirtual_Editor_Interface::Set_Caret_Position(int32_t offset) { Face().Set_Caret_Position(offset); }
void TVirtual_Editor_Interface::Set_Caret_Width(int32_t width) { Face().Set_Caret_Width(width); }
void TVirtual_Editor_Interface::Set_Caret_Wrap(bool on) { Face().Set_Caret_Wrap(on ? 1 : 0); }
void TVirtual_Editor_Interface::Set_Display_Cursor(int32_t cursor) { Face().Set_Display_Cursor(cursor); }
void TVirtual_Editor_Interface::Set_Customizer(TEditor_Customizer* customizer) { Face().Set_Customizer(customizer); }
void TVirtual_Editor_Interface::Set_Deferred_Font_Update(bool on) { Face().Set_Deferred_Font_Update(on); }
void TVirtual_Editor_Interface::Set_Whole_Lines_Only(bool on) { Face().Set_Whole_Lines_Only(on); }
void TVirtual_Editor_Interface::Set_Data_Source(TGeneric_Iterator* source) { editor_->Set_Data_Source(source); }
void TVirtual_Editor_Interface::Set_Data_Source_Position(Titerator_position position) {
  if (editor_->Data_Source()) editor_->Data_Source()->Set_Position(position);
}
void TVirtual_Editor_Interface::Set_Focus_Enabled(bool on) { Face().Set_Focus_Enabled(on); }
int32_t TVirtual_Editor_Interface::Set_Focus_Key(uint32_t key) { return editor_->Set_Focus_Key(key); }
int32_t TVirtual_Editor_Interface::Set_Focus_Position(Titerator_position position) {
  auto place = [&] {
    for (int32_t p = 0; p < editor_->Paragraph_Count(); ++p)
      if (editor_->Compare_Positions(editor_->Paragraph_Position(p), position) == 1) {
        Inner().Set_Caret_Position(TDisplay::Make_Position(p, 0));
        return p;
      }
    return -1;
  };
  if (!editor_->Window_Loaded() || place() < 0) {
    editor_->Reload_From(position);
    return place();
  }
  return Paragraph_Of(Inner().Caret_Position());
}
void TVirtual_Editor_Interface::Set_Force_Fill(bool on) { Face().Set_Force_Fill(on); }
void TVirtual_Editor_Interface::Set_Panel_Height(int32_t height) { Face().Set_Panel_Height(height); }
void TVirtual_Editor_Interface::Set_Horizontal_Scrollbar(TControlScroller* bar) { editor_->Set_Horizontal_Scrollbar(bar); }
void TVirtual_Editor_Interface::Set_Host_Flag(uint8_t flag) { editor_->Host_Flag = flag; }
void TVirtual_Editor_Interface::Set_Key(uint32_t key) { editor_->Go_To_Key(key); }
void TVirtual_Editor_Interface::Set_Last_Position(Titerator_position position) { editor_->Set_Last_Position(position); }
void TVirtual_Editor_Interface::Set_Fill_EOL(bool on) { Face().Set_Fill_EOL(on); }
void TVirtual_Editor_Interface::Set_Left_Margin(int32_t margin) { Face().Set_Left_Margin(margin); }
void TVirtual_Editor_Interface::Set_Line_Text(int32_t line, const char* text) { Face().Set_Line_Text(line, text); }
void TVirtual_Editor_Interface::Set_Logger(TWindows_Logger* logger) { editor_->Logger = logger; }
void TVirtual_Editor_Interface::Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Face().Set_Margins(left, top, right, bottom);
}
void TVirtual_Editor_Interface::Set_Keep_Count(int32_t count) { editor_->Keep_Count = count; }
void TVirtual_Editor_Interface::Set_Read_Ahead_Count(int32_t count) { editor_->Read_Ahead_Count = count; }
void TVirtual_Editor_Interface::Set_Modified(bool on) {
  Face().Set_Modified(on);
  if (!on) Face().Set_User_Modified(false);
}
void TVirtual_Editor_Interface::Set_No_Wrap(bool on) { Face().Set_No_Wrap(on); }
void TVirtual_Editor_Interface::Set_Vertical_Bar_Inside(bool on) { editor_->Set_Vertical_Bar_Inside(on); }
void TVirtual_Editor_Interface::Set_Observer(TVirtual_Editor_Observer* observer) { editor_->Observer = observer; }
void TVirtual_Editor_Interface::Set_Paragraph_Key_Synch(bool on) { editor_->Set_Paragraph_Key_Synch(on); }
void TVirtual_Editor_Interface::Set_Paragraph_Style_Name(int32_t paragraph, const char* name) {
  Face().Set_Paragraph_Style_Name(paragraph, name);
}
void TVirtual_Editor_Interface::Set_Parent_Window(QWidget* parent) {
  editor_->Set_Host_Window(parent);
  if (parent) editor_->Set_Placed_Visible(true);
}
void TVirtual_Editor_Interface::Set_Repaint_Suspended(bool on) { editor_->Set_Pause_Updates(on); }
void TVirtual_Editor_Interface::Set_Read_All(bool on) { editor_->Read_All = on; }
void TVirtual_Editor_Interface::Set_Read_Only(bool on) { editor_->Set_Read_Only(on); }
void TVirtual_Editor_Interface::Set_Resources(TVirtual_Editor_Resources* resources) { editor_->Resources = resources; }
void TVirtual_Editor_Interface::Set_Right_Margin(int32_t margin) { Face().Set_Right_Margin(margin); }
void TVirtual_Editor_Interface::Set_Scroll_Percentage(bool on) { editor_->Scroll_Percentage = on; }
void TVirtual_Editor_Interface::Set_Scroll_Reason(int32_t reason) { Face().Set_Scroll_Reason(reason); }
void TVirtual_Editor_Interface::Set_Selection_Text(int32_t selection, const char* text) {
  Face().Set_Selection_Text(selection, text);
}
void TVirtual_Editor_Interface::Set_Pixel_Mode(bool on) { editor_->Pixel_Mode = on; }
void TVirtual_Editor_Interface::Set_Text(const char* text) { Face().Set_Text(text); }
void TVirtual_Editor_Interface::Set_Top_Margin(int32_t margin) { Face().Set_Top_Margin(margin); }
void TVirtual_Editor_Interface::Set_Translator(TKey_Translator* translator) { Face().Set_Translator(translator); }
void TVirtual_Editor_Interface::Set_User_Modified(bool on) { Face().Set_User_Modified(on); }
void TVirtual_Editor_Interface::Set_Vertical_Scrollbar(TControlScroller* bar) { editor_->Set_Vertical_Scrollbar(bar); }
void TVirtual_Editor_Interface::Set_Visible(bool on) { editor_->Set_Placed_Visible(on); }
void TVirtual_Editor_Interface::Set_Word_Delimiters(const char* text) { Inner().Word_Delimiters = text ? text : ""; }

// ---- 126 to 254: the rest ----
int32_t TVirtual_Editor_Interface::Find_Key_Tag(uint32_t key) { return editor_->Find_Key_Tag(key); }
int32_t TVirtual_Editor_Interface::Find_Tag_Near_Key(uint32_t key, const TTag& tag) {
  return editor_->Find_Tag_Near_Key(key, tag);
}
void TVirtual_Editor_Interface::Position_Of_Offset(int32_t offset, Titerator_position& position) {
  position = editor_->Position_Of_Offset(offset);
}
bool TVirtual_Editor_Interface::Selection_Has_Text(int32_t selection) { return Face().Selection_Has_Text(selection); }
TObject_Data TVirtual_Editor_Interface::Object_At(int32_t position, int type) { return Face().Object_At(position, type); }
int32_t TVirtual_Editor_Interface::Bottom_Line(int32_t& pixels, int32_t& paragraph) {
  return Face().Bottom_Line(pixels, paragraph);
}
void TVirtual_Editor_Interface::Make_Caret_Visible() { editor_->Make_Caret_Visible(); }
void TVirtual_Editor_Interface::View_Caret() { Face().View_Caret(); }
int32_t TVirtual_Editor_Interface::Paragraph_Count() { return Face().Paragraph_Count(); }
void TVirtual_Editor_Interface::End_Mouse_Selection(bool keep_capture) { Face().End_Mouse_Selection(keep_capture); }
bool TVirtual_Editor_Interface::Caret_Fully_Visible() { return Face().Caret_Fully_Visible(); }
int32_t TVirtual_Editor_Interface::Get_Caret_Paragraph() { return Inner().Caret_Paragraph(); }
bool TVirtual_Editor_Interface::Caret_Visible() { return Face().Caret_Visible(); }
int32_t TVirtual_Editor_Interface::Text_Length_Between(int32_t start, int32_t end) {
  return Face().Text_Length_Between(start, end);
}
void TVirtual_Editor_Interface::Clear() { editor_->Clear_Window(); }
void TVirtual_Editor_Interface::Reset() { editor_->Reset_Window(); }
int32_t TVirtual_Editor_Interface::New_Selection(int32_t first) { return Face().New_Selection(first); }
int32_t TVirtual_Editor_Interface::Compare_Positions(Titerator_position a, Titerator_position b) {
  return editor_->Compare_Positions(a, b);
}
int32_t TVirtual_Editor_Interface::Delete() { return editor_->Delete_Hook(0); }
void TVirtual_Editor_Interface::Delete_Range(int32_t start, int32_t end) { editor_->Delete_Range(start, end); }
void TVirtual_Editor_Interface::Trim_Window() { editor_->Trim_Window(); }
void TVirtual_Editor_Interface::Delete_Paragraph(int32_t paragraph) { editor_->Delete_Paragraph(paragraph); }
bool TVirtual_Editor_Interface::Display_Full() { return Face().Display_Full(); }
void TVirtual_Editor_Interface::Fill() { editor_->Fill_View(); }
int32_t TVirtual_Editor_Interface::Next_Tag_Position(int32_t position) { return Face().Next_Tag_Position(position); }
int32_t TVirtual_Editor_Interface::Execute_Command(int32_t command) {
  int32_t count = 0;
  Face().Execute_Command(command, count);
  return count;
}
void TVirtual_Editor_Interface::Fill_View() { editor_->Fill_View(); }
int32_t TVirtual_Editor_Interface::First_Visible_Offset(int32_t paragraph) { return Face().First_Visible_Offset(paragraph); }
void TVirtual_Editor_Interface::Tag_Before_Caret(int32_t& distance, TTag& tag) {
  const int32_t paragraph = Inner().Caret_Paragraph();
  const int32_t caret = Inner().Caret_Position();
  TDisplay& d = Inner().Display();
  // A tag before the caret inside its own paragraph, or a paragraph that continues a position:
  // the editor's answer.
  int32_t before = caret;
  TTag found{};
  if (caret > 0) d.Prior_Tag(TDisplay::Make_Position(std::max(paragraph, 0), 0), before, found);
  if (editor_->Paragraph_Position(paragraph).index != 0 || found.type != TAG_INVALID) {
    Face().Tag_Before_Caret(distance, tag);
    return;
  }
  distance = 0;
  tag = TTag{};
  int32_t at = std::max(caret, 0);
  if (d.Paragraph_Count() > 0) d.Next_Tag(at, tag);
}
const char* TVirtual_Editor_Interface::Word_At(int32_t& position) { return Keep(word_text_, Face().Word_At(position)); }
void TVirtual_Editor_Interface::Selection_Tags(int32_t selection, TTag& start_tag, TTag& end_tag,
                                               int32_t& start_distance, int32_t& end_distance) {
  TDisplay& d = Inner().Display();
  auto tag_before = [&](int32_t offset, TTag& tag, int32_t& distance) {
    tag = TTag{};
    distance = 0;
    if (offset < 0) return;
    int32_t at = offset + 1;
    d.Prior_Tag(0, at, tag);
    distance = tag.type == TAG_INVALID ? offset : offset - at;
  };
  tag_before(Face().Get_Selection_Start(selection), start_tag, start_distance);
  tag_before(Face().Get_Selection_End(selection), end_tag, end_distance);
}
void TVirtual_Editor_Interface::Goto_Bottom() { Face().Goto_Bottom(); }
void TVirtual_Editor_Interface::Goto_Top() { Face().Goto_Top(); }
QWidget* TVirtual_Editor_Interface::Get_Handle() { return editor_; }
void TVirtual_Editor_Interface::Class_Name(std::string& name) { name = "TVirtual_Editor"; }
void TVirtual_Editor_Interface::Copy_Position(Titerator_position from, Titerator_position& to) { to = from; }
uint32_t TVirtual_Editor_Interface::Key_Of_Offset(int32_t offset) { return editor_->Key_Of_Offset(offset); }
uint8_t TVirtual_Editor_Interface::Last_Command() { return Face().Last_Command(); }
uint8_t TVirtual_Editor_Interface::Last_Builtin_Command() { return Face().Last_Builtin_Command(); }
int32_t TVirtual_Editor_Interface::Line_Count() { return Face().Line_Count(); }
int32_t TVirtual_Editor_Interface::Lines_In_Paragraph(int32_t paragraph) { return Face().Lines_In_Paragraph(paragraph); }
int32_t TVirtual_Editor_Interface::Line_End_Position(int32_t paragraph, int32_t line) {
  return Face().Line_End_Position(paragraph, line);
}
int32_t TVirtual_Editor_Interface::Line_Position(int32_t paragraph, int32_t line) {
  return Face().Line_Position(paragraph, line);
}
int32_t TVirtual_Editor_Interface::Line_Begin_Position(int32_t paragraph, int32_t line) {
  return Face().Line_Begin_Position(paragraph, line);
}
int32_t TVirtual_Editor_Interface::Line_Of(int32_t position) { return Face().Line_Of(position); }
int32_t TVirtual_Editor_Interface::Line_Of_Key(uint32_t key) { return Face().Line_Of(editor_->Key_Tag_Offset(key)); }
int32_t TVirtual_Editor_Interface::Load_File(const char* file_name) { return Face().Load_File(file_name); }
void TVirtual_Editor_Interface::Read_Ahead() { editor_->Read_Ahead(); }
int32_t TVirtual_Editor_Interface::Mouse_Button() { return Face().Mouse_Button(); }
int32_t TVirtual_Editor_Interface::Next_Like_Tag(int32_t tag_type, int32_t offset) {
  return editor_->Next_Like_Tag(tag_type, offset);
}
TObject_Data TVirtual_Editor_Interface::Find_Object_Value(int type, int32_t position) {
  return Face().Find_Object_Value(type, position);
}
bool TVirtual_Editor_Interface::Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) {
  return Face().Find_Object(type, position, data, low, high);
}
int32_t TVirtual_Editor_Interface::Next_Tag(int32_t offset, TTag& tag) {
  Face().Next_Tag(offset, tag);
  return offset;
}
int32_t TVirtual_Editor_Interface::Position_Of_Text_Index(int32_t index) { return Face().Position_Of_Text_Index(index); }
bool TVirtual_Editor_Interface::Key_Out_Of_Range(uint32_t key) { return editor_->Key_Out_Of_Range(key); }
void TVirtual_Editor_Interface::Print_On_Printer(bool printing) { Face().Print_On_Printer(printing); }
int32_t TVirtual_Editor_Interface::Paragraph_End_Position(int32_t paragraph) { return Face().Paragraph_End_Position(paragraph); }
int32_t TVirtual_Editor_Interface::Paragraph_Height(int32_t paragraph) { return Face().Paragraph_Height(paragraph); }
uint32_t TVirtual_Editor_Interface::Paragraph_Key(int32_t paragraph) { return editor_->Paragraph_Position(paragraph).key; }
int32_t TVirtual_Editor_Interface::Position_Offset(int32_t position) { return Face().Position_Offset(position); }
int32_t TVirtual_Editor_Interface::Paragraph_Length(int32_t paragraph) { return Face().Paragraph_Length(paragraph); }
int32_t TVirtual_Editor_Interface::Paragraph_Start_Position(int32_t paragraph) {
  return Face().Paragraph_Start_Position(paragraph);
}
int32_t TVirtual_Editor_Interface::Paragraph_With_Position(int32_t offset) { return Face().Paragraph_With_Position(offset); }
int32_t TVirtual_Editor_Interface::Paragraph_Of_Key(uint32_t key) { return editor_->Paragraph_Of_Key(key); }
void TVirtual_Editor_Interface::Print(platform::ui::DeviceContext& dc) { Face().Print(dc); }
int32_t TVirtual_Editor_Interface::Position_At(int32_t x, int32_t y) { return Face().Position_At(x, y); }
bool TVirtual_Editor_Interface::Between(Titerator_position position, const Titerator_range& range) {
  return editor_->Between(position, range);
}
void TVirtual_Editor_Interface::Copy_Position_Cleared(Titerator_position from, Titerator_position& to) {
  to = Titerator_position(0, 0);
  to = from;
}
bool TVirtual_Editor_Interface::Positions_Equal(Titerator_position a, Titerator_position b) {
  return editor_->Compare_Positions(a, b) == 1;
}
bool TVirtual_Editor_Interface::Is_Loaded(Titerator_position position) { return editor_->Is_Loaded(position); }
void TVirtual_Editor_Interface::Show_Search_Hit(uint32_t key, int32_t index, const TTag& tag, int32_t offset) {
  editor_->Show_Search_Hit(key, index, tag, offset);
}
int32_t TVirtual_Editor_Interface::Focus_Tag(uint32_t key, const TTag& tag) { return editor_->Focus_Tag(key, tag); }
void TVirtual_Editor_Interface::Focus_Tag_Anywhere(const TTag& tag) { editor_->Focus_Tag_Anywhere(tag); }
int32_t TVirtual_Editor_Interface::Previous_Like_Tag(int32_t tag_type, int32_t limit, int32_t offset) {
  return editor_->Previous_Like_Tag(tag_type, limit, offset);
}
int32_t TVirtual_Editor_Interface::Previous_Tag(TTag& tag, int32_t limit, int32_t offset) {
  Face().Get_Tag(limit, offset, tag);
  return offset;
}
void TVirtual_Editor_Interface::Type_Character(uint16_t character, int32_t count) { Face().Type_Character(character, count); }
void TVirtual_Editor_Interface::Load_Forward(bool fill_backwards) { editor_->Load_Forward(fill_backwards); }
bool TVirtual_Editor_Interface::Render_Key(uint32_t key) {
  TGeneric_Iterator* source = editor_->Data_Source();
  if (!source) return false;
  if (key != 0xFFFFFFFFu) source->Set_Key(key);
  return source->Render(&editor_->Render_Interface());
}
void TVirtual_Editor_Interface::Invalidate_Panel() { Face().Invalidate_Panel(); }
void TVirtual_Editor_Interface::Reload_All() { editor_->Reload_All(); }
TVirtual_Editor_Render_Interface* TVirtual_Editor_Interface::Get_Render_Interface() { return &editor_->Render_Interface(); }
void TVirtual_Editor_Interface::Go_To_First() { editor_->Go_To_First(); }
void TVirtual_Editor_Interface::Restore_Caret() { editor_->Restore_Caret(); }
void TVirtual_Editor_Interface::Restrict_Key(uint32_t key) { editor_->Restrict_Key(key); }
int32_t TVirtual_Editor_Interface::Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag) {
  return Face().Render(ri, start, end, flag, false);
}
void TVirtual_Editor_Interface::Save_Caret() { editor_->Save_Caret(); }
int32_t TVirtual_Editor_Interface::Save_File(const char* file_name) { return Face().Save_File(file_name); }
void TVirtual_Editor_Interface::Mouse_Wheel(bool down) { editor_->Virtual_Editor_Mouse_Wheel(down); }
int32_t TVirtual_Editor_Interface::Find_Text_From(const char* text, int32_t start) {
  return Face().Find_Text(text, start, 0, 0x7FFFFFFF);
}
void TVirtual_Editor_Interface::Focus_Tag_From(const TTag& key_tag, const TTag& tag, int32_t offset) {
  editor_->Focus_Tag_From(key_tag, tag, offset);
}
int32_t TVirtual_Editor_Interface::Find_Text(const char* text, int32_t start, int32_t flags, int32_t end) {
  return Face().Find_Text(text, start, flags, end);
}
void TVirtual_Editor_Interface::Select_Focused_Word(int32_t selection) { Face().Select_Focused_Word(selection); }
void TVirtual_Editor_Interface::Select_Paragraph(int32_t selection, int32_t paragraph) {
  Face().Select_Paragraph(selection, paragraph);
}
bool TVirtual_Editor_Interface::Mouse_Selecting() { return Face().Mouse_Selecting(); }
int32_t TVirtual_Editor_Interface::Selection_Count() { return Face().Selection_Count(); }
int32_t TVirtual_Editor_Interface::Selection_End_Offset(int32_t selection) { return Face().Get_Selection_End(selection); }
int32_t TVirtual_Editor_Interface::Selection_Start_Offset(int32_t selection) {
  return Face().Get_Selection_Start(selection);
}
int32_t TVirtual_Editor_Interface::Selection_Start_Paragraph(int32_t selection) {
  return Paragraph_Of(Face().Get_Selection_Start(selection));
}
void TVirtual_Editor_Interface::Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  editor_->Set_Bounds(left, top, width, height);
}
void TVirtual_Editor_Interface::Add_Bitmap(foundation::TShared_Handle* bitmap) { Face().Add_Bitmap(bitmap); }
void TVirtual_Editor_Interface::Set_Hold_Caret(bool on) { editor_->Hold_Caret = on; }
void TVirtual_Editor_Interface::Add_Font(foundation::TShared_Handle* font) { Face().Add_Font(font); }
void TVirtual_Editor_Interface::Set_Top(int32_t paragraph, int32_t line, int32_t pixels) {
  Face().Set_Top(paragraph, line, pixels);
}
void TVirtual_Editor_Interface::Reload_From(Titerator_position position) { editor_->Reload_From(position); }
void TVirtual_Editor_Interface::Show_Key(uint32_t key) { editor_->Show_Key(key); }
void TVirtual_Editor_Interface::Select_By_Tags(int32_t selection, const TTag& start_tag, const TTag& end_tag,
                                               int32_t start_distance, int32_t end_distance) {
  TDisplay& d = Inner().Display();
  const int32_t start = d.Tag_Position(start_tag), end = d.Tag_Position(end_tag);
  Face().Set_Selection_Range(selection, start + start_distance, end + end_distance, true);
}
void TVirtual_Editor_Interface::Set_Selection_Range(int32_t selection, int32_t start, int32_t end) {
  Face().Set_Selection_Range(selection, start, end, true);
}
bool TVirtual_Editor_Interface::Scroll_Caret_Into_Window() { return editor_->Scroll_Caret_Into_Window(); }
bool TVirtual_Editor_Interface::Single_Key() { return editor_->Single_Key(); }
void TVirtual_Editor_Interface::Tag_At(int32_t offset, TTag& tag) {
  TTag found{};
  const int32_t at = Previous_Tag(found, 0, offset + 1);
  tag = at == offset ? found : TTag{};
}
int32_t TVirtual_Editor_Interface::Tag_Position_At_Offset(const TTag& tag) { return Face().Tag_Position_At_Offset(tag); }
int32_t TVirtual_Editor_Interface::Top_Line() { return Face().Top_Line(); }
int32_t TVirtual_Editor_Interface::Top_Paragraph() { return Face().Top_Paragraph(); }
int32_t TVirtual_Editor_Interface::Version() { return VIRTUAL_EDITOR_VERSION; }
void TVirtual_Editor_Interface::View_Bitmap(int32_t position) { Face().View_Bitmap(position); }

// ---- Selections by source position ----
// Until the selection sets are kept by source position these slots answer from the inner
// editor's selection sets over the loaded window.
bool TVirtual_Editor_Interface::Has_Selection(int32_t selection) { return Face().Selection_Exists(selection); }
TSelection_Mode TVirtual_Editor_Interface::Get_Selection_Background_Mode(int32_t selection) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  return TSelection_Mode(record.Background_Mode);
}
uint32_t TVirtual_Editor_Interface::Get_Selection_End_Key(int32_t selection) {
  return editor_->Key_Of_Offset(Face().Get_Selection_End(selection));
}
uint32_t TVirtual_Editor_Interface::Get_Selection_Foreground_Color(int32_t selection) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  return record.Foreground_Color;
}
TSelection_Mode TVirtual_Editor_Interface::Get_Selection_Foreground_Mode(int32_t selection) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  return TSelection_Mode(record.Foreground_Mode);
}
uint32_t TVirtual_Editor_Interface::Get_Selection_Start_Key(int32_t selection) {
  return editor_->Key_Of_Offset(Face().Get_Selection_Start(selection));
}
bool TVirtual_Editor_Interface::Get_Selection_Active(int32_t selection) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  return record.Active != 0;
}
void TVirtual_Editor_Interface::Set_Selection_Background_Brush(int32_t selection, foundation::TShared_Handle* brush) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  record.Brush = dynamic_cast<foundation::TXBrush*>(brush);
  Face().Set_Selection(selection, record);
}
void TVirtual_Editor_Interface::Set_Selection_Background_Mode(int32_t selection, TSelection_Mode mode) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  record.Background_Mode = mode;
  Face().Set_Selection(selection, record);
}
void TVirtual_Editor_Interface::Set_Selection_Foreground_Color(int32_t selection, uint32_t colour) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  record.Foreground_Color = colour;
  Face().Set_Selection(selection, record);
}
void TVirtual_Editor_Interface::Set_Selection_Foreground_Mode(int32_t selection, TSelection_Mode mode) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  record.Foreground_Mode = mode;
  Face().Set_Selection(selection, record);
}
bool TVirtual_Editor_Interface::Any_Selection() {
  for (int32_t n = 0; n < Face().Selection_Count(); ++n)
    if (Face().Selection_Exists(n)) return true;
  return false;
}
void TVirtual_Editor_Interface::View_Selection(int32_t selection) {
  const int32_t start = Face().Get_Selection_Start(selection);
  if (start >= 0) Inner().Display().Scroll_To(Paragraph_Of(start), std::max(Face().Line_Of(start), 1));
}
const char* TVirtual_Editor_Interface::Caret_Paragraph_Text() {
  const int32_t p = Inner().Caret_Paragraph();
  std::string text;
  for (int32_t line = 1; p >= 0 && line <= Face().Lines_In_Paragraph(p); ++line) text += Face().Get_Line_Text(line);
  return Keep(caret_paragraph_text_, text);
}
const char* TVirtual_Editor_Interface::Selection_Text(int32_t selection, bool, bool) {
  return Keep(selection_text_, Face().Get_Selection_Text(selection, true));
}
foundation::TXBitmap* TVirtual_Editor_Interface::Selection_Bitmap(int32_t selection) {
  const int32_t start = Face().Get_Selection_Start(selection);
  return start >= 0 ? Inner().Display().Bitmap_At_Position(start) : nullptr;
}
const char* TVirtual_Editor_Interface::Selection_Text_Unblocked(int32_t selection, bool, bool) {
  return Keep(selection_text_unblocked_, Face().Get_Selection_Text(selection, true));
}
const char* TVirtual_Editor_Interface::Render_Selection_Into(int32_t selection, TRender_Interface* ri) {
  Render_Selection(ri, selection);
  return Keep(render_into_text_, std::string());
}
void TVirtual_Editor_Interface::Render_Selection(TRender_Interface* ri, int32_t selection) {
  Face().Render(ri, Face().Get_Selection_Start(selection), Face().Get_Selection_End(selection), false, false);
}
void TVirtual_Editor_Interface::Set_Selection_Range_With_Tag(int32_t selection, int32_t start, int32_t end) {
  Face().Set_Selection_Range(selection, start, end, true);
}
uint32_t TVirtual_Editor_Interface::Selection_Anchor_Key(int32_t selection) {
  TSelection_Record record;
  Face().Get_Selection(selection, record);
  return editor_->Key_Of_Offset(record.Anchor);
}
void TVirtual_Editor_Interface::Selection_End_Position(int32_t selection, Titerator_position& position) {
  position = editor_->Position_Of_Offset(Face().Get_Selection_End(selection));
}
int32_t TVirtual_Editor_Interface::Selection_Tag_Offset(int32_t) { return -1; }
void TVirtual_Editor_Interface::Selection_Start_Position(int32_t selection, Titerator_position& position) {
  position = editor_->Position_Of_Offset(Face().Get_Selection_Start(selection));
}
bool TVirtual_Editor_Interface::Has_Selection_Set(int32_t selection) {
  return selection >= 0 && selection < Face().Selection_Count();
}

}  // namespace display
