#pragma once
// The one face through which the program and other modules use a virtual editor:
// TAbstract_Virtual_Editor, a class without fields whose 255 operations are all abstract, in a fixed
// order that callers rely on (never reorder; add nothing in between), and
// TVirtual_Editor_Interface, which holds a TVirtual_Editor and forwards every operation to it or
// to its inner editor. Positions are data-source positions (index, key); display offsets are
// paragraph << 16 | offset. A returned text is kept in the interface and stays valid until the
// next call of the same operation; incoming texts are copied. Shared brushes, bitmaps and fonts
// that come in are wrapped in holders of the interface's own, so the callee keeps what it needs.
#include <cstdint>
#include <string>

#include "app_display/display.h"
#include "app_display/editor_hosts.h"
#include "app_display/object_types.h"
#include "app_display/virtual_editor_hosts.h"
#include "engine_navigate/iterator_position.h"

class QWidget;

namespace foundation {
class TShared_Handle;
class TXBitmap;
class TXBrush;
}  // namespace foundation

namespace platform::ui {
class DeviceContext;
}

namespace display {

class TControlScroller;
class TGeneric_Iterator;
class TKey_Translator;
class TRender_Interface;
class TVirtual_Editor;
class TVirtual_Editor_Render_Interface;

// The version the interface answers.
inline constexpr int32_t VIRTUAL_EDITOR_VERSION = 10000;

class TAbstract_Virtual_Editor {
 public:
  virtual ~TAbstract_Virtual_Editor() = default;
  // 0
  virtual bool Get_Deferred_Font_Update() = 0;
  virtual int32_t Get_Absolute_Caret_Position() = 0;
  virtual TAlignment Get_Alignment() = 0;
  virtual int32_t Get_Auto_Scroll_LPS() = 0;
  virtual bool Get_Auto_Track() = 0;
  virtual foundation::TXBrush* Get_Background_Brush() = 0;
  virtual int32_t Get_Bottom_Margin() = 0;
  virtual bool Get_Caret_Enabled() = 0;
  virtual int32_t Get_Caret_Position() = 0;
  virtual bool Get_Caret_Wrap() = 0;
  // 10
  virtual int32_t Get_Display_Cursor() = 0;
  virtual TEditor_Customizer* Get_Customizer() = 0;
  virtual bool Get_Whole_Lines_Only() = 0;
  virtual TGeneric_Iterator* Get_Data_Source() = 0;
  virtual void Get_First_Position(Titerator_position& position) = 0;
  virtual bool Get_Focus_Enabled() = 0;
  virtual uint32_t Get_Caret_Key() = 0;
  virtual void Get_Caret_Paragraph_Key(Titerator_position& position) = 0;
  virtual bool Get_Force_Fill() = 0;
  virtual int32_t Get_Panel_Height() = 0;
  // 20
  virtual TControlScroller* Get_Horizontal_Scrollbar() = 0;
  virtual uint8_t Get_Host_Flag() = 0;
  virtual uint32_t Get_Key() = 0;
  virtual void Get_Last_Position(Titerator_position& position) = 0;
  virtual int32_t Get_Left_Margin() = 0;
  virtual bool Get_Fill_EOL() = 0;
  virtual const char* Get_Line_Text(int32_t line) = 0;
  virtual TWindows_Logger* Get_Logger() = 0;
  virtual void Get_Margins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = 0;
  virtual int32_t Get_Keep_Count() = 0;
  // 30
  virtual int32_t Get_Read_Ahead_Count() = 0;
  virtual bool Get_Modified() = 0;
  virtual bool Get_No_Wrap() = 0;
  virtual bool Get_Vertical_Bar_Inside() = 0;
  virtual TVirtual_Editor_Observer* Get_Observer() = 0;
  virtual bool Get_Paragraph_Key_Synch() = 0;
  virtual const char* Get_Paragraph_Style_Name(int32_t paragraph) = 0;
  virtual QWidget* Get_Parent_Window() = 0;
  virtual bool Get_Repaint_Suspended() = 0;
  virtual bool Get_Read_All() = 0;
  // 40
  virtual bool Get_Read_Only() = 0;
  virtual TVirtual_Editor_Resources* Get_Resources() = 0;
  virtual int32_t Get_Right_Margin() = 0;
  virtual bool Get_Scroll_Percentage() = 0;
  virtual int32_t Get_Scroll_Reason() = 0;
  virtual const char* Get_Selection_Text(int32_t selection, bool plain) = 0;
  virtual bool Has_Selection(int32_t selection) = 0;
  virtual TSelection_Mode Get_Selection_Background_Mode(int32_t selection) = 0;
  virtual uint32_t Get_Selection_End_Key(int32_t selection) = 0;
  virtual uint32_t Get_Selection_Foreground_Color(int32_t selection) = 0;
  // 50
  virtual TSelection_Mode Get_Selection_Foreground_Mode(int32_t selection) = 0;
  virtual uint32_t Get_Selection_Start_Key(int32_t selection) = 0;
  virtual bool Get_Selection_Active(int32_t selection) = 0;
  virtual bool Get_Pixel_Mode() = 0;
  virtual QWidget* Get_Target_Window() = 0;
  virtual const char* Get_Text() = 0;
  virtual int32_t Get_Top_Margin() = 0;
  virtual TKey_Translator* Get_Translator() = 0;
  virtual bool Get_User_Modified() = 0;
  virtual TControlScroller* Get_Vertical_Scrollbar() = 0;
  // 60
  virtual bool Get_Visible() = 0;
  virtual const char* Get_Word_Delimiters() = 0;
  virtual void Set_Absolute_Caret_Position(int32_t offset) = 0;
  virtual void Set_Alignment(TAlignment alignment) = 0;
  virtual void Set_Auto_Scroll_LPS(int32_t lines) = 0;
  virtual void Set_Auto_Track(bool on) = 0;
  virtual void Set_Background_Brush(foundation::TShared_Handle* brush) = 0;
  virtual void Set_Blinking_Text_Background_Brush(foundation::TShared_Handle* brush) = 0;
  virtual void Set_Blinking_Text_Background_Mode(TSelection_Mode mode) = 0;
  virtual void Set_Blinking_Text_Foreground_Color(uint32_t colour) = 0;
  // 70
  virtual void Set_Blinking_Text_Foreground_Mode(TSelection_Mode mode) = 0;
  virtual void Set_Blink_State(bool on) = 0;
  virtual void Set_Bottom_Margin(int32_t margin) = 0;
  virtual void Set_Caret_Enabled(bool on) = 0;
  virtual void Set_Caret_Position(int32_t offset) = 0;
  virtual void Set_Caret_Width(int32_t width) = 0;
  virtual void Set_Caret_Wrap(bool on) = 0;
  virtual void Set_Display_Cursor(int32_t cursor) = 0;
  virtual void Set_Customizer(TEditor_Customizer* customizer) = 0;
  virtual void Set_Deferred_Font_Update(bool on) = 0;
  // 80
  virtual void Set_Whole_Lines_Only(bool on) = 0;
  virtual void Set_Data_Source(TGeneric_Iterator* source) = 0;
  virtual void Set_Data_Source_Position(Titerator_position position) = 0;
  virtual void Set_Focus_Enabled(bool on) = 0;
  virtual int32_t Set_Focus_Key(uint32_t key) = 0;
  virtual int32_t Set_Focus_Position(Titerator_position position) = 0;
  virtual void Set_Force_Fill(bool on) = 0;
  virtual void Set_Panel_Height(int32_t height) = 0;
  virtual void Set_Horizontal_Scrollbar(TControlScroller* bar) = 0;
  virtual void Set_Host_Flag(uint8_t flag) = 0;
  // 90
  virtual void Set_Key(uint32_t key) = 0;
  virtual void Set_Last_Position(Titerator_position position) = 0;
  virtual void Set_Fill_EOL(bool on) = 0;
  virtual void Set_Left_Margin(int32_t margin) = 0;
  virtual void Set_Line_Text(int32_t line, const char* text) = 0;
  virtual void Set_Logger(TWindows_Logger* logger) = 0;
  virtual void Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void Set_Keep_Count(int32_t count) = 0;
  virtual void Set_Read_Ahead_Count(int32_t count) = 0;
  virtual void Set_Modified(bool on) = 0;
  // 100
  virtual void Set_No_Wrap(bool on) = 0;
  virtual void Set_Vertical_Bar_Inside(bool on) = 0;
  virtual void Set_Observer(TVirtual_Editor_Observer* observer) = 0;
  virtual void Set_Paragraph_Key_Synch(bool on) = 0;
  virtual void Set_Paragraph_Style_Name(int32_t paragraph, const char* name) = 0;
  virtual void Set_Parent_Window(QWidget* parent) = 0;
  virtual void Set_Repaint_Suspended(bool on) = 0;
  virtual void Set_Read_All(bool on) = 0;
  virtual void Set_Read_Only(bool on) = 0;
  virtual void Set_Resources(TVirtual_Editor_Resources* resources) = 0;
  // 110
  virtual void Set_Right_Margin(int32_t margin) = 0;
  virtual void Set_Scroll_Percentage(bool on) = 0;
  virtual void Set_Scroll_Reason(int32_t reason) = 0;
  virtual void Set_Selection_Text(int32_t selection, const char* text) = 0;
  virtual void Set_Selection_Background_Brush(int32_t selection, foundation::TShared_Handle* brush) = 0;
  virtual void Set_Selection_Background_Mode(int32_t selection, TSelection_Mode mode) = 0;
  virtual void Set_Selection_Foreground_Color(int32_t selection, uint32_t colour) = 0;
  virtual void Set_Selection_Foreground_Mode(int32_t selection, TSelection_Mode mode) = 0;
  virtual void Set_Pixel_Mode(bool on) = 0;
  virtual void Set_Text(const char* text) = 0;
  // 120
  virtual void Set_Top_Margin(int32_t margin) = 0;
  virtual void Set_Translator(TKey_Translator* translator) = 0;
  virtual void Set_User_Modified(bool on) = 0;
  virtual void Set_Vertical_Scrollbar(TControlScroller* bar) = 0;
  virtual void Set_Visible(bool on) = 0;
  virtual void Set_Word_Delimiters(const char* text) = 0;
  virtual int32_t Find_Key_Tag(uint32_t key) = 0;
  virtual int32_t Find_Tag_Near_Key(uint32_t key, const TTag& tag) = 0;
  virtual void Position_Of_Offset(int32_t offset, Titerator_position& position) = 0;
  virtual bool Selection_Has_Text(int32_t selection) = 0;
  // 130
  virtual bool Any_Selection() = 0;
  virtual TObject_Data Object_At(int32_t position, int type) = 0;
  virtual int32_t Bottom_Line(int32_t& pixels, int32_t& paragraph) = 0;
  virtual void Make_Caret_Visible() = 0;
  virtual void View_Caret() = 0;
  virtual void View_Selection(int32_t selection) = 0;
  virtual int32_t Paragraph_Count() = 0;
  virtual void End_Mouse_Selection(bool keep_capture) = 0;
  virtual bool Caret_Fully_Visible() = 0;
  virtual int32_t Get_Caret_Paragraph() = 0;
  // 140
  virtual bool Caret_Visible() = 0;
  virtual int32_t Text_Length_Between(int32_t start, int32_t end) = 0;
  virtual void Clear() = 0;
  virtual void Reset() = 0;
  virtual int32_t New_Selection(int32_t first) = 0;
  virtual int32_t Compare_Positions(Titerator_position a, Titerator_position b) = 0;
  virtual int32_t Delete() = 0;
  virtual void Delete_Range(int32_t start, int32_t end) = 0;
  virtual void Trim_Window() = 0;
  virtual void Delete_Paragraph(int32_t paragraph) = 0;
  // 150
  virtual bool Display_Full() = 0;
  virtual void Fill() = 0;
  virtual int32_t Next_Tag_Position(int32_t position) = 0;
  virtual int32_t Execute_Command(int32_t command) = 0;
  virtual void Fill_View() = 0;
  virtual int32_t First_Visible_Offset(int32_t paragraph) = 0;
  virtual void Tag_Before_Caret(int32_t& distance, TTag& tag) = 0;
  virtual const char* Word_At(int32_t& position) = 0;
  virtual const char* Caret_Paragraph_Text() = 0;
  virtual void Selection_Tags(int32_t selection, TTag& start_tag, TTag& end_tag, int32_t& start_distance, int32_t& end_distance) = 0;
  // 160
  virtual const char* Selection_Text(int32_t selection, bool ignore_soft_line_ends, bool include_tags) = 0;
  virtual foundation::TXBitmap* Selection_Bitmap(int32_t selection) = 0;
  virtual const char* Selection_Text_Unblocked(int32_t selection, bool ignore_soft_line_ends, bool include_tags) = 0;
  virtual const char* Render_Selection_Into(int32_t selection, TRender_Interface* ri) = 0;
  virtual void Goto_Bottom() = 0;
  virtual void Goto_Top() = 0;
  virtual QWidget* Get_Handle() = 0;
  virtual void Class_Name(std::string& name) = 0;
  virtual void Copy_Position(Titerator_position from, Titerator_position& to) = 0;
  virtual uint32_t Key_Of_Offset(int32_t offset) = 0;
  // 170
  virtual uint8_t Last_Command() = 0;
  virtual uint8_t Last_Builtin_Command() = 0;
  virtual int32_t Line_Count() = 0;
  virtual int32_t Lines_In_Paragraph(int32_t paragraph) = 0;
  virtual int32_t Line_End_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Begin_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Of(int32_t position) = 0;
  virtual int32_t Line_Of_Key(uint32_t key) = 0;
  virtual int32_t Load_File(const char* file_name) = 0;
  // 180
  virtual void Read_Ahead() = 0;
  virtual int32_t Mouse_Button() = 0;
  virtual int32_t Next_Like_Tag(int32_t tag_type, int32_t offset) = 0;
  virtual TObject_Data Find_Object_Value(int type, int32_t position) = 0;
  virtual bool Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) = 0;
  virtual int32_t Next_Tag(int32_t offset, TTag& tag) = 0;
  virtual int32_t Position_Of_Text_Index(int32_t index) = 0;
  virtual bool Key_Out_Of_Range(uint32_t key) = 0;
  virtual void Print_On_Printer(bool printing) = 0;
  virtual int32_t Paragraph_End_Position(int32_t paragraph) = 0;
  // 190
  virtual int32_t Paragraph_Height(int32_t paragraph) = 0;
  virtual uint32_t Paragraph_Key(int32_t paragraph) = 0;
  virtual int32_t Position_Offset(int32_t position) = 0;
  virtual int32_t Paragraph_Length(int32_t paragraph) = 0;
  virtual int32_t Paragraph_Start_Position(int32_t paragraph) = 0;
  virtual int32_t Paragraph_With_Position(int32_t offset) = 0;
  virtual int32_t Paragraph_Of_Key(uint32_t key) = 0;
  virtual void Print(platform::ui::DeviceContext& dc) = 0;
  virtual int32_t Position_At(int32_t x, int32_t y) = 0;
  virtual bool Between(Titerator_position position, const Titerator_range& range) = 0;
  // 200
  virtual void Copy_Position_Cleared(Titerator_position from, Titerator_position& to) = 0;
  virtual bool Positions_Equal(Titerator_position a, Titerator_position b) = 0;
  virtual bool Is_Loaded(Titerator_position position) = 0;
  virtual void Show_Search_Hit(uint32_t key, int32_t index, const TTag& tag, int32_t offset) = 0;
  virtual int32_t Focus_Tag(uint32_t key, const TTag& tag) = 0;
  virtual void Focus_Tag_Anywhere(const TTag& tag) = 0;
  virtual int32_t Previous_Like_Tag(int32_t tag_type, int32_t limit, int32_t offset) = 0;
  virtual int32_t Previous_Tag(TTag& tag, int32_t limit, int32_t offset) = 0;
  virtual void Type_Character(uint16_t character, int32_t count) = 0;
  virtual void Load_Forward(bool fill_backwards) = 0;
  // 210
  virtual bool Render_Key(uint32_t key) = 0;
  virtual void Invalidate_Panel() = 0;
  virtual void Reload_All() = 0;
  virtual TVirtual_Editor_Render_Interface* Get_Render_Interface() = 0;
  virtual void Go_To_First() = 0;
  virtual void Restore_Caret() = 0;
  virtual void Restrict_Key(uint32_t key) = 0;
  virtual int32_t Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag) = 0;
  virtual void Render_Selection(TRender_Interface* ri, int32_t selection) = 0;
  virtual void Save_Caret() = 0;
  // 220
  virtual int32_t Save_File(const char* file_name) = 0;
  virtual void Mouse_Wheel(bool down) = 0;
  virtual int32_t Find_Text_From(const char* text, int32_t start) = 0;
  virtual void Focus_Tag_From(const TTag& key_tag, const TTag& tag, int32_t offset) = 0;
  virtual int32_t Find_Text(const char* text, int32_t start, int32_t flags, int32_t end) = 0;
  virtual void Set_Selection_Range_With_Tag(int32_t selection, int32_t start, int32_t end) = 0;
  virtual void Select_Focused_Word(int32_t selection) = 0;
  virtual void Select_Paragraph(int32_t selection, int32_t paragraph) = 0;
  virtual uint32_t Selection_Anchor_Key(int32_t selection) = 0;
  virtual bool Mouse_Selecting() = 0;
  // 230
  virtual int32_t Selection_Count() = 0;
  virtual int32_t Selection_End_Offset(int32_t selection) = 0;
  virtual void Selection_End_Position(int32_t selection, Titerator_position& position) = 0;
  virtual int32_t Selection_Tag_Offset(int32_t selection) = 0;
  virtual int32_t Selection_Start_Offset(int32_t selection) = 0;
  virtual int32_t Selection_Start_Paragraph(int32_t selection) = 0;
  virtual void Selection_Start_Position(int32_t selection, Titerator_position& position) = 0;
  virtual void Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
  virtual void Add_Bitmap(foundation::TShared_Handle* bitmap) = 0;
  virtual void Set_Hold_Caret(bool on) = 0;
  // 240
  virtual void Add_Font(foundation::TShared_Handle* font) = 0;
  virtual void Set_Top(int32_t paragraph, int32_t line, int32_t pixels) = 0;
  virtual void Reload_From(Titerator_position position) = 0;
  virtual void Show_Key(uint32_t key) = 0;
  virtual void Select_By_Tags(int32_t selection, const TTag& start_tag, const TTag& end_tag, int32_t start_distance, int32_t end_distance) = 0;
  virtual void Set_Selection_Range(int32_t selection, int32_t start, int32_t end) = 0;
  virtual bool Scroll_Caret_Into_Window() = 0;
  virtual bool Single_Key() = 0;
  virtual bool Has_Selection_Set(int32_t selection) = 0;
  virtual void Tag_At(int32_t offset, TTag& tag) = 0;
  // 250
  virtual int32_t Tag_Position_At_Offset(const TTag& tag) = 0;
  virtual int32_t Top_Line() = 0;
  virtual int32_t Top_Paragraph() = 0;
  virtual int32_t Version() = 0;
  virtual void View_Bitmap(int32_t position) = 0;
};

class TVirtual_Editor_Interface : public TAbstract_Virtual_Editor {
 public:
  // Makes a new virtual editor without owner and holds it (the library face's interface).
  TVirtual_Editor_Interface();
  // An interface without a virtual editor: the virtual editor makes one for its observer calls
  // and fills in the link itself.
  explicit TVirtual_Editor_Interface(std::nullptr_t);
  // Frees the virtual editor unless the link was cleared first.
  ~TVirtual_Editor_Interface() override;
  TVirtual_Editor* Virtual_Editor() const { return editor_; }
  void Set_Virtual_Editor(TVirtual_Editor* editor) { editor_ = editor; }

  bool Get_Deferred_Font_Update() override;
  int32_t Get_Absolute_Caret_Position() override;
  TAlignment Get_Alignment() override;
  int32_t Get_Auto_Scroll_LPS() override;
  bool Get_Auto_Track() override;
  foundation::TXBrush* Get_Background_Brush() override;
  int32_t Get_Bottom_Margin() override;
  bool Get_Caret_Enabled() override;
  int32_t Get_Caret_Position() override;
  bool Get_Caret_Wrap() override;
  int32_t Get_Display_Cursor() override;
  TEditor_Customizer* Get_Customizer() override;
  bool Get_Whole_Lines_Only() override;
  TGeneric_Iterator* Get_Data_Source() override;
  void Get_First_Position(Titerator_position& position) override;
  bool Get_Focus_Enabled() override;
  uint32_t Get_Caret_Key() override;
  void Get_Caret_Paragraph_Key(Titerator_position& position) override;
  bool Get_Force_Fill() override;
  int32_t Get_Panel_Height() override;
  TControlScroller* Get_Horizontal_Scrollbar() override;
  uint8_t Get_Host_Flag() override;
  uint32_t Get_Key() override;
  void Get_Last_Position(Titerator_position& position) override;
  int32_t Get_Left_Margin() override;
  bool Get_Fill_EOL() override;
  const char* Get_Line_Text(int32_t line) override;
  TWindows_Logger* Get_Logger() override;
  void Get_Margins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
  int32_t Get_Keep_Count() override;
  int32_t Get_Read_Ahead_Count() override;
  bool Get_Modified() override;
  bool Get_No_Wrap() override;
  bool Get_Vertical_Bar_Inside() override;
  TVirtual_Editor_Observer* Get_Observer() override;
  bool Get_Paragraph_Key_Synch() override;
  const char* Get_Paragraph_Style_Name(int32_t paragraph) override;
  QWidget* Get_Parent_Window() override;
  bool Get_Repaint_Suspended() override;
  bool Get_Read_All() override;
  bool Get_Read_Only() override;
  TVirtual_Editor_Resources* Get_Resources() override;
  int32_t Get_Right_Margin() override;
  bool Get_Scroll_Percentage() override;
  int32_t Get_Scroll_Reason() override;
  const char* Get_Selection_Text(int32_t selection, bool plain) override;
  bool Has_Selection(int32_t selection) override;
  TSelection_Mode Get_Selection_Background_Mode(int32_t selection) override;
  uint32_t Get_Selection_End_Key(int32_t selection) override;
  uint32_t Get_Selection_Foreground_Color(int32_t selection) override;
  TSelection_Mode Get_Selection_Foreground_Mode(int32_t selection) override;
  uint32_t Get_Selection_Start_Key(int32_t selection) override;
  bool Get_Selection_Active(int32_t selection) override;
  bool Get_Pixel_Mode() override;
  QWidget* Get_Target_Window() override;
  const char* Get_Text() override;
  int32_t Get_Top_Margin() override;
  TKey_Translator* Get_Translator() override;
  bool Get_User_Modified() override;
  TControlScroller* Get_Vertical_Scrollbar() override;
  bool Get_Visible() override;
  const char* Get_Word_Delimiters() override;
  void Set_Absolute_Caret_Position(int32_t offset) override;
  void Set_Alignment(TAlignment alignment) override;
  void Set_Auto_Scroll_LPS(int32_t lines) override;
  void Set_Auto_Track(bool on) override;
  void Set_Background_Brush(foundation::TShared_Handle* brush) override;
  void Set_Blinking_Text_Background_Brush(foundation::TShared_Handle* brush) override;
  void Set_Blinking_Text_Background_Mode(TSelection_Mode mode) override;
  void Set_Blinking_Text_Foreground_Color(uint32_t colour) override;
  void Set_Blinking_Text_Foreground_Mode(TSelection_Mode mode) override;
  void Set_Blink_State(bool on) override;
  void Set_Bottom_Margin(int32_t margin) override;
  void Set_Caret_Enabled(bool on) override;
  void Set_Caret_Position(int32_t offset) override;
  void Set_Caret_Width(int32_t width) override;
  void Set_Caret_Wrap(bool on) override;
  void Set_Display_Cursor(int32_t cursor) override;
  void Set_Customizer(TEditor_Customizer* customizer) override;
  void Set_Deferred_Font_Update(bool on) override;
  void Set_Whole_Lines_Only(bool on) override;
  void Set_Data_Source(TGeneric_Iterator* source) override;
  void Set_Data_Source_Position(Titerator_position position) override;
  void Set_Focus_Enabled(bool on) override;
  int32_t Set_Focus_Key(uint32_t key) override;
  int32_t Set_Focus_Position(Titerator_position position) override;
  void Set_Force_Fill(bool on) override;
  void Set_Panel_Height(int32_t height) override;
  void Set_Horizontal_Scrollbar(TControlScroller* bar) override;
  void Set_Host_Flag(uint8_t flag) override;
  void Set_Key(uint32_t key) override;
  void Set_Last_Position(Titerator_position position) override;
  void Set_Fill_EOL(bool on) override;
  void Set_Left_Margin(int32_t margin) override;
  void Set_Line_Text(int32_t line, const char* text) override;
  void Set_Logger(TWindows_Logger* logger) override;
  void Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void Set_Keep_Count(int32_t count) override;
  void Set_Read_Ahead_Count(int32_t count) override;
  void Set_Modified(bool on) override;
  void Set_No_Wrap(bool on) override;
  void Set_Vertical_Bar_Inside(bool on) override;
  void Set_Observer(TVirtual_Editor_Observer* observer) override;
  void Set_Paragraph_Key_Synch(bool on) override;
  void Set_Paragraph_Style_Name(int32_t paragraph, const char* name) override;
  void Set_Parent_Window(QWidget* parent) override;
  void Set_Repaint_Suspended(bool on) override;
  void Set_Read_All(bool on) override;
  void Set_Read_Only(bool on) override;
  void Set_Resources(TVirtual_Editor_Resources* resources) override;
  void Set_Right_Margin(int32_t margin) override;
  void Set_Scroll_Percentage(bool on) override;
  void Set_Scroll_Reason(int32_t reason) override;
  void Set_Selection_Text(int32_t selection, const char* text) override;
  void Set_Selection_Background_Brush(int32_t selection, foundation::TShared_Handle* brush) override;
  void Set_Selection_Background_Mode(int32_t selection, TSelection_Mode mode) override;
  void Set_Selection_Foreground_Color(int32_t selection, uint32_t colour) override;
  void Set_Selection_Foreground_Mode(int32_t selection, TSelection_Mode mode) override;
  void Set_Pixel_Mode(bool on) override;
  void Set_Text(const char* text) override;
  void Set_Top_Margin(int32_t margin) override;
  void Set_Translator(TKey_Translator* translator) override;
  void Set_User_Modified(bool on) override;
  void Set_Vertical_Scrollbar(TControlScroller* bar) override;
  void Set_Visible(bool on) override;
  void Set_Word_Delimiters(const char* text) override;
  int32_t Find_Key_Tag(uint32_t key) override;
  int32_t Find_Tag_Near_Key(uint32_t key, const TTag& tag) override;
  void Position_Of_Offset(int32_t offset, Titerator_position& position) override;
  bool Selection_Has_Text(int32_t selection) override;
  bool Any_Selection() override;
  TObject_Data Object_At(int32_t position, int type) override;
  int32_t Bottom_Line(int32_t& pixels, int32_t& paragraph) override;
  void Make_Caret_Visible() override;
  void View_Caret() override;
  void View_Selection(int32_t selection) override;
  int32_t Paragraph_Count() override;
  void End_Mouse_Selection(bool keep_capture) override;
  bool Caret_Fully_Visible() override;
  int32_t Get_Caret_Paragraph() override;
  bool Caret_Visible() override;
  int32_t Text_Length_Between(int32_t start, int32_t end) override;
  void Clear() override;
  void Reset() override;
  int32_t New_Selection(int32_t first) override;
  int32_t Compare_Positions(Titerator_position a, Titerator_position b) override;
  int32_t Delete() override;
  void Delete_Range(int32_t start, int32_t end) override;
  void Trim_Window() override;
  void Delete_Paragraph(int32_t paragraph) override;
  bool Display_Full() override;
  void Fill() override;
  int32_t Next_Tag_Position(int32_t position) override;
  int32_t Execute_Command(int32_t command) override;
  void Fill_View() override;
  int32_t First_Visible_Offset(int32_t paragraph) override;
  void Tag_Before_Caret(int32_t& distance, TTag& tag) override;
  const char* Word_At(int32_t& position) override;
  const char* Caret_Paragraph_Text() override;
  void Selection_Tags(int32_t selection, TTag& start_tag, TTag& end_tag, int32_t& start_distance, int32_t& end_distance) override;
  const char* Selection_Text(int32_t selection, bool ignore_soft_line_ends, bool include_tags) override;
  foundation::TXBitmap* Selection_Bitmap(int32_t selection) override;
  const char* Selection_Text_Unblocked(int32_t selection, bool ignore_soft_line_ends, bool include_tags) override;
  const char* Render_Selection_Into(int32_t selection, TRender_Interface* ri) override;
  void Goto_Bottom() override;
  void Goto_Top() override;
  QWidget* Get_Handle() override;
  void Class_Name(std::string& name) override;
  void Copy_Position(Titerator_position from, Titerator_position& to) override;
  uint32_t Key_Of_Offset(int32_t offset) override;
  uint8_t Last_Command() override;
  uint8_t Last_Builtin_Command() override;
  int32_t Line_Count() override;
  int32_t Lines_In_Paragraph(int32_t paragraph) override;
  int32_t Line_End_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Begin_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Of(int32_t position) override;
  int32_t Line_Of_Key(uint32_t key) override;
  int32_t Load_File(const char* file_name) override;
  void Read_Ahead() override;
  int32_t Mouse_Button() override;
  int32_t Next_Like_Tag(int32_t tag_type, int32_t offset) override;
  TObject_Data Find_Object_Value(int type, int32_t position) override;
  bool Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) override;
  int32_t Next_Tag(int32_t offset, TTag& tag) override;
  int32_t Position_Of_Text_Index(int32_t index) override;
  bool Key_Out_Of_Range(uint32_t key) override;
  void Print_On_Printer(bool printing) override;
  int32_t Paragraph_End_Position(int32_t paragraph) override;
  int32_t Paragraph_Height(int32_t paragraph) override;
  uint32_t Paragraph_Key(int32_t paragraph) override;
  int32_t Position_Offset(int32_t position) override;
  int32_t Paragraph_Length(int32_t paragraph) override;
  int32_t Paragraph_Start_Position(int32_t paragraph) override;
  int32_t Paragraph_With_Position(int32_t offset) override;
  int32_t Paragraph_Of_Key(uint32_t key) override;
  void Print(platform::ui::DeviceContext& dc) override;
  int32_t Position_At(int32_t x, int32_t y) override;
  bool Between(Titerator_position position, const Titerator_range& range) override;
  void Copy_Position_Cleared(Titerator_position from, Titerator_position& to) override;
  bool Positions_Equal(Titerator_position a, Titerator_position b) override;
  bool Is_Loaded(Titerator_position position) override;
  void Show_Search_Hit(uint32_t key, int32_t index, const TTag& tag, int32_t offset) override;
  int32_t Focus_Tag(uint32_t key, const TTag& tag) override;
  void Focus_Tag_Anywhere(const TTag& tag) override;
  int32_t Previous_Like_Tag(int32_t tag_type, int32_t limit, int32_t offset) override;
  int32_t Previous_Tag(TTag& tag, int32_t limit, int32_t offset) override;
  void Type_Character(uint16_t character, int32_t count) override;
  void Load_Forward(bool fill_backwards) override;
  bool Render_Key(uint32_t key) override;
  void Invalidate_Panel() override;
  void Reload_All() override;
  TVirtual_Editor_Render_Interface* Get_Render_Interface() override;
  void Go_To_First() override;
  void Restore_Caret() override;
  void Restrict_Key(uint32_t key) override;
  int32_t Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag) override;
  void Render_Selection(TRender_Interface* ri, int32_t selection) override;
  void Save_Caret() override;
  int32_t Save_File(const char* file_name) override;
  void Mouse_Wheel(bool down) override;
  int32_t Find_Text_From(const char* text, int32_t start) override;
  void Focus_Tag_From(const TTag& key_tag, const TTag& tag, int32_t offset) override;
  int32_t Find_Text(const char* text, int32_t start, int32_t flags, int32_t end) override;
  void Set_Selection_Range_With_Tag(int32_t selection, int32_t start, int32_t end) override;
  void Select_Focused_Word(int32_t selection) override;
  void Select_Paragraph(int32_t selection, int32_t paragraph) override;
  uint32_t Selection_Anchor_Key(int32_t selection) override;
  bool Mouse_Selecting() override;
  int32_t Selection_Count() override;
  int32_t Selection_End_Offset(int32_t selection) override;
  void Selection_End_Position(int32_t selection, Titerator_position& position) override;
  int32_t Selection_Tag_Offset(int32_t selection) override;
  int32_t Selection_Start_Offset(int32_t selection) override;
  int32_t Selection_Start_Paragraph(int32_t selection) override;
  void Selection_Start_Position(int32_t selection, Titerator_position& position) override;
  void Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void Add_Bitmap(foundation::TShared_Handle* bitmap) override;
  void Set_Hold_Caret(bool on) override;
  void Add_Font(foundation::TShared_Handle* font) override;
  void Set_Top(int32_t paragraph, int32_t line, int32_t pixels) override;
  void Reload_From(Titerator_position position) override;
  void Show_Key(uint32_t key) override;
  void Select_By_Tags(int32_t selection, const TTag& start_tag, const TTag& end_tag, int32_t start_distance, int32_t end_distance) override;
  void Set_Selection_Range(int32_t selection, int32_t start, int32_t end) override;
  bool Scroll_Caret_Into_Window() override;
  bool Single_Key() override;
  bool Has_Selection_Set(int32_t selection) override;
  void Tag_At(int32_t offset, TTag& tag) override;
  int32_t Tag_Position_At_Offset(const TTag& tag) override;
  int32_t Top_Line() override;
  int32_t Top_Paragraph() override;
  int32_t Version() override;
  void View_Bitmap(int32_t position) override;

 private:
  class TEditor& Inner();
  TAbstract_Editor& Face();

  TVirtual_Editor* editor_ = nullptr;
  // One text per operation that returns one.
  std::string line_text_, editor_selection_text_, all_text_, word_text_, style_name_, caret_paragraph_text_,
      selection_text_, selection_text_unblocked_, render_into_text_, word_delimiters_;
};

}  // namespace display
