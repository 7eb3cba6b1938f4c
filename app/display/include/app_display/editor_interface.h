#pragma once
// The one face through which the program uses an editor: TAbstract_Editor, a class without
// fields whose 271 operations are all abstract, in a fixed order (getters and setters first,
// then the rest), and TEditor_Interface, which owns a TEditor and forwards every operation to
// it and its display. Positions are display positions (paragraph << 16 | offset). Outgoing
// texts are kept in the interface and stay valid until the next operation of the same kind.
#include <cstdint>
#include <string>

#include "app_display/display.h"
#include "app_display/editor_hosts.h"
#include "app_display/object_types.h"
#include "engine_render/render_interface.h"

class QWidget;

namespace foundation {
class TShared_Handle;
}

namespace platform::ui {
class DeviceContext;
}

namespace display {

class TDebug_Iterator;
class TDisplay_Object;
class TEditor;
class TGeneric_Render_Interface;
class TKey_Translator;
struct TSelection_Record;

class TAbstract_Editor {
 public:
  virtual ~TAbstract_Editor() = default;
  // 0
  virtual TAlignment Get_Alignment() = 0;
  virtual bool Get_Scroll_Bars() = 0;
  virtual foundation::TXBrush* Get_Background_Brush() = 0;
  virtual void Get_Blink_Style(TSelection_Record& style) = 0;
  virtual int32_t Get_Bottom_Margin() = 0;
  virtual bool Get_Caret_Enabled() = 0;
  virtual int32_t Get_Caret_Line() = 0;
  virtual int32_t Get_Caret_Line_Start() = 0;
  virtual int32_t Get_Caret_Paragraph() = 0;
  virtual int32_t Get_Caret_Position() = 0;
  // 10
  virtual bool Get_Caret_Wrap() = 0;
  virtual TEditor_Customizer* Get_Customizer() = 0;
  virtual bool Get_Deferred_Font_Update() = 0;
  virtual int32_t Get_Display_Cursor() = 0;
  virtual bool Get_Whole_Lines_Only() = 0;
  virtual int32_t Get_Margin() = 0;
  virtual bool Get_Focus_Enabled() = 0;
  virtual int32_t Get_Focus_Position() = 0;
  virtual bool Get_Force_Fill() = 0;
  virtual int32_t Get_Panel_Height() = 0;
  // 20
  virtual int32_t Get_Left_Margin() = 0;
  virtual bool Get_Fill_EOL() = 0;
  virtual const char* Get_Line_Text(int32_t line) = 0;
  virtual TWindows_Logger* Get_Logger() = 0;
  virtual void Get_Margins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = 0;
  virtual bool Get_Modified() = 0;
  virtual bool Get_No_Wrap() = 0;
  virtual TEditor_Observer* Get_Observer() = 0;
  virtual TAlignment Get_Paragraph_Alignment(int32_t paragraph) = 0;
  virtual int32_t Get_Paragraph_Key(int32_t paragraph, int32_t key[2]) = 0;
  // 30
  virtual bool Get_Paragraph_Margins(int32_t paragraph, platform::ui::Rect& margins) = 0;
  virtual const char* Get_Paragraph_Style_Name(int32_t paragraph) = 0;
  virtual const char* Get_Paragraph_Tab_Set(int32_t paragraph) = 0;
  virtual QWidget* Get_Parent_Window() = 0;
  virtual bool Get_Repaint_Suspended() = 0;
  virtual int32_t Get_Insertion_Point() = 0;
  virtual bool Get_Prevent_Scrolling() = 0;
  virtual bool Get_Read_Only() = 0;
  virtual TEditor_Resources* Get_Resources() = 0;
  virtual int32_t Get_Right_Margin() = 0;
  // 40
  virtual int32_t Get_Scroll_Reason() = 0;
  virtual const char* Get_Selection_Text(int32_t selection, bool plain) = 0;
  virtual void Get_Selection(int32_t selection, TSelection_Record& record) = 0;
  virtual int32_t Get_Selection_End(int32_t selection) = 0;
  virtual int32_t Get_Selection_Start(int32_t selection) = 0;
  virtual bool Get_Selection_Temporary(int32_t selection) = 0;
  virtual bool Get_Show_Errors() = 0;
  virtual const char* Get_Text() = 0;
  virtual int32_t Get_Top_Margin() = 0;
  virtual TKey_Translator* Get_Translator() = 0;
  // 50
  virtual bool Get_User_Modified() = 0;
  virtual bool Get_Visible() = 0;
  virtual void Set_Alignment(TAlignment alignment) = 0;
  virtual bool Set_Scroll_Bars(bool on) = 0;
  virtual void Set_Background_Brush(foundation::TShared_Handle* brush) = 0;
  virtual void Set_Blink_State(bool on) = 0;
  virtual void Set_Blink_Style(const TSelection_Record& style) = 0;
  virtual void Set_Bottom_Margin(int32_t margin) = 0;
  virtual void Set_Caret_Enabled(int32_t on) = 0;
  virtual void Set_Caret_Line(int32_t line) = 0;
  // 60
  virtual void Set_Caret_Offset_In_Line(int32_t offset) = 0;
  virtual void Set_Caret_Paragraph(int32_t paragraph) = 0;
  virtual void Set_Caret_Position(int32_t position) = 0;
  virtual void Set_Caret_Width(int32_t width) = 0;
  virtual void Set_Caret_Wrap(int32_t on) = 0;
  virtual void Set_Customizer(TEditor_Customizer* customizer) = 0;
  virtual void Set_Deferred_Font_Update(bool on) = 0;
  virtual void Set_Display_Cursor(int32_t cursor) = 0;
  virtual void Set_Whole_Lines_Only(bool on) = 0;
  virtual void Set_Margin(int32_t margin) = 0;
  // 70
  virtual void Set_Force_Fill(bool on) = 0;
  virtual void Set_Focus_Enabled(bool on) = 0;
  virtual void Set_Caret_And_Insertion(int32_t position) = 0;
  virtual void Set_Panel_Height(int32_t height) = 0;
  virtual void Set_Left_Margin(int32_t margin) = 0;
  virtual void Set_Fill_EOL(bool on) = 0;
  virtual void Set_Line_Text(int32_t line, const char* text) = 0;
  virtual void Set_Logger(TWindows_Logger* logger) = 0;
  virtual void Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void Set_Modified(bool on) = 0;
  // 80
  virtual void Set_No_Wrap(bool on) = 0;
  virtual void Set_Observer(TEditor_Observer* observer) = 0;
  virtual void Set_Paragraph_Alignment(int32_t paragraph, TAlignment alignment) = 0;
  virtual void Set_Paragraph_Key(int32_t paragraph, const int32_t key[2]) = 0;
  virtual void Set_Paragraph_Margins(int32_t paragraph, const platform::ui::Rect& margins) = 0;
  virtual void Set_Paragraph_Style_Name(int32_t paragraph, const char* name) = 0;
  virtual void Set_Paragraph_Tab_Set(int32_t paragraph, const char* name) = 0;
  virtual void Set_Parent_Window(QWidget* parent) = 0;
  virtual void Set_Repaint_Suspended(int32_t on) = 0;
  virtual void Set_Insertion_Point(int32_t position) = 0;
  // 90
  virtual void Set_Prevent_Scrolling(bool on) = 0;
  virtual void Set_Read_Only(bool on) = 0;
  virtual void Set_Resources(TEditor_Resources* resources) = 0;
  virtual void Set_Right_Margin(int32_t margin) = 0;
  virtual void Set_Scroll_Reason(int32_t reason) = 0;
  virtual void Set_Selection_Text(int32_t selection, const char* text) = 0;
  virtual void Set_Selection(int32_t selection, const TSelection_Record& record) = 0;
  virtual void Set_Selection_End(int32_t selection, int32_t position) = 0;
  virtual void Set_Selection_Start(int32_t selection, int32_t position) = 0;
  virtual void Set_Show_Errors(bool on) = 0;
  // 100
  virtual void Set_Text(const char* text) = 0;
  virtual void Set_Top_Margin(int32_t margin) = 0;
  virtual void Set_Translator(TKey_Translator* translator) = 0;
  virtual void Set_User_Modified(bool on) = 0;
  virtual void Set_Visible(bool on) = 0;
  virtual void Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
  virtual void Add_Alignment(TAlignment alignment) = 0;
  virtual void Add_Background_Handle(foundation::TShared_Handle* brush) = 0;
  virtual void Add_Bitmap(foundation::TShared_Handle* bitmap) = 0;
  virtual void Add_Break() = 0;
  // 110
  virtual void Add_Embedding(TEmbedding_Object* embedding) = 0;
  virtual void Add_EOL() = 0;
  virtual void Add_False_Visible() = 0;
  virtual void Add_Font(foundation::TShared_Handle* font) = 0;
  virtual void Add_Foreground(uint32_t colour) = 0;
  virtual void Add_Horizontal_Line() = 0;
  virtual void Add_Hyphen() = 0;
  virtual void Add_Indent(int32_t value, TIndent_Type type) = 0;
  virtual void Add_Object(TDisplay_Object* object) = 0;
  virtual void Add_Page(int32_t page) = 0;
  // 120
  virtual int32_t Add_Paragraph(const Tparagraph_style_api* style, const int32_t key[2]) = 0;
  virtual void Append_Text(const char* text) = 0;
  virtual void Add_Normal_Text() = 0;
  virtual void Add_SubScript() = 0;
  virtual void Add_SuperScript() = 0;
  virtual void Add_Tab() = 0;
  virtual void Add_Tag(const TTag& tag) = 0;
  virtual void Add_Text(const char* text, int32_t length) = 0;
  virtual bool In_Block() = 0;
  virtual bool Selection_Has_Text(int32_t selection) = 0;
  // 130
  virtual TObject_Data Object_At(int32_t position, int type) = 0;
  virtual void Add_BL() = 0;
  virtual int32_t Bottom_Line(int32_t& pixels, int32_t& paragraph) = 0;
  virtual void View_Caret() = 0;
  virtual void Scroll_To(int32_t paragraph, int32_t line) = 0;
  virtual void End_Mouse_Selection(bool force_release) = 0;
  virtual bool Caret_Line_Down(int32_t count) = 0;
  virtual bool Caret_Fully_Visible() = 0;
  virtual bool Caret_Left(int32_t count) = 0;
  virtual bool Caret_Left_Word(int32_t count) = 0;
  // 140
  virtual int32_t Caret_Page_Down(int32_t count) = 0;
  virtual int32_t Caret_Page_Up(int32_t count) = 0;
  virtual int32_t Caret_Paragraph_Down(int32_t count) = 0;
  virtual int32_t Caret_Paragraph_Up(int32_t count) = 0;
  virtual int32_t Caret_Previous_Paragraph(int32_t count) = 0;
  virtual bool Caret_Right(int32_t count) = 0;
  virtual bool Caret_Right_Word(int32_t count) = 0;
  virtual int32_t Caret_Line_Up(int32_t count) = 0;
  virtual bool Caret_Visible() = 0;
  virtual void Add_New_Alignment(TAlignment alignment) = 0;
  // 150
  virtual int32_t Text_Length_Between(int32_t start, int32_t end) = 0;
  virtual void Clear() = 0;
  virtual void Clear_Text() = 0;
  virtual void Kill_Selections() = 0;
  virtual TDebug_Iterator* Debug_Iterator() = 0;
  virtual int32_t New_Selection(int32_t first) = 0;
  virtual void Delete_Range(int32_t start, int32_t end) = 0;
  virtual void Delete(int32_t count) = 0;
  virtual void Delete_Back(int32_t count) = 0;
  virtual int32_t Delete_Paragraph(int32_t paragraph) = 0;
  // 160
  virtual bool Display_Full() = 0;
  virtual bool Overflows() = 0;
  virtual void End_Blink() = 0;
  virtual void End_Block(bool flag) = 0;
  virtual void End_Comment(int32_t value) = 0;
  virtual void End_Decoration(TDecoration decoration) = 0;
  virtual int32_t Next_Tag_Position(int32_t position) = 0;
  virtual void End_Paragraph() = 0;
  virtual void End_Strikethrough(int32_t value) = 0;
  virtual bool Nothing_Between(int32_t a, int32_t b) = 0;
  // 170
  virtual bool Execute_Command(int32_t command, int32_t& count) = 0;
  virtual int32_t Normalize_Position(int32_t position) = 0;
  virtual int32_t First_Visible_Offset(int32_t paragraph) = 0;
  virtual void Take_Focus() = 0;
  virtual void Tag_Before_Caret(int32_t& distance, TTag& tag) = 0;
  virtual const char* Word_At(int32_t& position) = 0;
  virtual void Caret_BOL() = 0;
  virtual void Goto_Bottom() = 0;
  virtual void Caret_EOL() = 0;
  virtual void Goto_Top() = 0;
  // 180
  virtual QWidget* Get_Handle() = 0;
  virtual void Process_Key(uint16_t& key, uint8_t shift) = 0;
  virtual uint8_t Last_Command() = 0;
  virtual uint8_t Last_Builtin_Command() = 0;
  virtual int32_t Line_Count() = 0;
  virtual int32_t Scroll_Line_Down(int32_t count) = 0;
  virtual int32_t Line_End_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Height(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Scroll_Line_Up(int32_t count) = 0;
  virtual int32_t Line_Position(int32_t paragraph, int32_t line) = 0;
  // 190
  virtual int32_t Line_Begin_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Of(int32_t position) = 0;
  virtual int32_t Line_Y(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Lines_In_Paragraph(int32_t paragraph) = 0;
  virtual int32_t Load_File(const char* file_name) = 0;
  virtual int32_t Content_Height(int32_t paragraph) = 0;
  virtual int32_t Content_Width() = 0;
  virtual int32_t Max_Width() = 0;
  virtual int32_t Mouse_Button() = 0;
  virtual TObject_Data Find_Object_Value(int type, int32_t position) = 0;
  // 200
  virtual bool Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) = 0;
  virtual void Next_Tag(int32_t& position, TTag& tag) = 0;
  virtual void Begin_Paragraph() = 0;
  virtual void New_Paragraph() = 0;
  virtual int32_t Object_Position(int type, TObject_Data data) = 0;
  virtual int32_t Position_Of_Text_Index(int32_t index) = 0;
  virtual int32_t Scroll_Page_Down(int32_t count) = 0;
  virtual int32_t Scroll_Page_Up(int32_t count) = 0;
  virtual void Print_On_Printer(bool printing) = 0;
  virtual int32_t Paragraph_Count() = 0;
  // 210
  virtual int32_t Scroll_Paragraph_Down(int32_t count) = 0;
  virtual int32_t Paragraph_End_Position(int32_t paragraph) = 0;
  virtual int32_t Paragraph_Height(int32_t paragraph) = 0;
  virtual int32_t Line_In_Paragraph(int32_t line) = 0;
  virtual int32_t Position_Offset(int32_t position) = 0;
  virtual int32_t Paragraph_Length(int32_t paragraph) = 0;
  virtual int32_t Paragraph_Start_Position(int32_t paragraph) = 0;
  virtual int32_t Scroll_Paragraph_Up(int32_t count) = 0;
  virtual int32_t Paragraph_With_Position(int32_t position) = 0;
  virtual int32_t Paragraph_With_ID(const uint8_t key[8]) = 0;
  // 220
  virtual int32_t Paragraph_With_Line(int32_t line) = 0;
  virtual int32_t Position_At(int32_t x, int32_t y) = 0;
  virtual void Position_Caret(bool use_current_point) = 0;
  virtual TObject_Data Find_Prior_Object_Value(int type, int32_t limit, int32_t& position) = 0;
  virtual bool Find_Prior_Object(int type, int32_t limit, int32_t& position, TObject_Data& data, int32_t low,
                                 int32_t high) = 0;
  virtual int32_t Scroll_Previous_Paragraph(int32_t count) = 0;
  virtual int32_t Prior_Caret_Position_2(int32_t position) = 0;
  virtual void Get_Tag(int32_t limit, int32_t& position, TTag& tag) = 0;
  virtual void Find_Tag_Position(int32_t limit, int32_t type, TTag& tag, int32_t& position) = 0;
  virtual void Type_Character(uint16_t character, int32_t count) = 0;
  // 230
  virtual void Print(platform::ui::DeviceContext& dc) = 0;
  virtual void Invalidate_Panel() = 0;
  virtual int32_t Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag_c, bool flag_d) = 0;
  virtual TGeneric_Render_Interface* Get_Render_Interface() = 0;
  virtual void Update_Caret() = 0;
  virtual int32_t Save_File(const char* file_name) = 0;
  virtual void Auto_Scroll_Tick() = 0;
  virtual void Show_Bottom() = 0;
  virtual void Show_Top() = 0;
  virtual int32_t Find_Text(const char* text, int32_t start, int32_t flags, int32_t end) = 0;
  // 240
  virtual void Select(int32_t selection, int32_t anchor, int32_t end) = 0;
  virtual void Select_Focused_Word(int32_t selection) = 0;
  virtual void Select_Paragraph(int32_t selection, int32_t paragraph) = 0;
  virtual bool Selection_Exists(int32_t selection) = 0;
  virtual int32_t Selection_Count() = 0;
  virtual int32_t Selection_End_Paragraph(int32_t selection) = 0;
  virtual bool Mouse_Selecting() = 0;
  virtual int32_t Selection_Start_Paragraph(int32_t selection) = 0;
  virtual void Set_Bitmap_Fixed() = 0;
  virtual void Set_Bitmap_Font() = 0;
  // 250
  virtual void Set_Bitmap_Variable() = 0;
  virtual void Set_Bitmap_Stretch() = 0;
  virtual void Set_Center_Tag(const TTag& tag) = 0;
  virtual void Set_Direction(int32_t direction) = 0;
  virtual void Set_Top(int32_t paragraph, int32_t line, int32_t pixels) = 0;
  virtual void Set_Selection_Range(int32_t selection, int32_t anchor, int32_t end, bool notify) = 0;
  virtual void Start_Blink() = 0;
  virtual void Start_Block(const Tnested_block_style& block) = 0;
  virtual void Start_Comment(int32_t value, const char* text) = 0;
  virtual void Start_Decoration(TDecoration decoration) = 0;
  // 260
  virtual void Start_Strikethrough(int32_t value) = 0;
  virtual void Double_Click() = 0;
  virtual int32_t Tag_Position(const TTag& tag) = 0;
  virtual int32_t Tag_Position_From(const TTag& tag, int32_t position) = 0;
  virtual int32_t Tag_Position_At_Offset(const TTag& tag) = 0;
  virtual QWidget* Get_Target_Window() = 0;
  virtual int32_t Top_Line() = 0;
  virtual int32_t Top_Paragraph() = 0;
  virtual int32_t Top_Pixel() = 0;
  virtual int32_t Top_Line_Number() = 0;
  // 270
  virtual void View_Bitmap(int32_t position) = 0;
};

class TEditor_Interface : public TAbstract_Editor {
 public:
  // Makes a new editor without owner and owns it.
  TEditor_Interface();
  // An interface over an editor it does not own (the one the editor hands its observers);
  // owns = true makes it the editor's owner.
  TEditor_Interface(TEditor* editor, bool owns);
  ~TEditor_Interface() override;
  TEditor* Editor() const { return editor_; }
  // The editor went first: the interface must not free it again.
  void Forget_Editor() { editor_ = nullptr; }

  TAlignment Get_Alignment() override;
  bool Get_Scroll_Bars() override;
  foundation::TXBrush* Get_Background_Brush() override;
  void Get_Blink_Style(TSelection_Record& style) override;
  int32_t Get_Bottom_Margin() override;
  bool Get_Caret_Enabled() override;
  int32_t Get_Caret_Line() override;
  int32_t Get_Caret_Line_Start() override;
  int32_t Get_Caret_Paragraph() override;
  int32_t Get_Caret_Position() override;
  bool Get_Caret_Wrap() override;
  TEditor_Customizer* Get_Customizer() override;
  bool Get_Deferred_Font_Update() override;
  int32_t Get_Display_Cursor() override;
  bool Get_Whole_Lines_Only() override;
  int32_t Get_Margin() override;
  bool Get_Focus_Enabled() override;
  int32_t Get_Focus_Position() override;
  bool Get_Force_Fill() override;
  int32_t Get_Panel_Height() override;
  int32_t Get_Left_Margin() override;
  bool Get_Fill_EOL() override;
  const char* Get_Line_Text(int32_t line) override;
  TWindows_Logger* Get_Logger() override;
  void Get_Margins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
  bool Get_Modified() override;
  bool Get_No_Wrap() override;
  TEditor_Observer* Get_Observer() override;
  TAlignment Get_Paragraph_Alignment(int32_t paragraph) override;
  int32_t Get_Paragraph_Key(int32_t paragraph, int32_t key[2]) override;
  bool Get_Paragraph_Margins(int32_t paragraph, platform::ui::Rect& margins) override;
  const char* Get_Paragraph_Style_Name(int32_t paragraph) override;
  const char* Get_Paragraph_Tab_Set(int32_t paragraph) override;
  QWidget* Get_Parent_Window() override;
  bool Get_Repaint_Suspended() override;
  int32_t Get_Insertion_Point() override;
  bool Get_Prevent_Scrolling() override;
  bool Get_Read_Only() override;
  TEditor_Resources* Get_Resources() override;
  int32_t Get_Right_Margin() override;
  int32_t Get_Scroll_Reason() override;
  const char* Get_Selection_Text(int32_t selection, bool plain) override;
  void Get_Selection(int32_t selection, TSelection_Record& record) override;
  int32_t Get_Selection_End(int32_t selection) override;
  int32_t Get_Selection_Start(int32_t selection) override;
  bool Get_Selection_Temporary(int32_t selection) override;
  bool Get_Show_Errors() override;
  const char* Get_Text() override;
  int32_t Get_Top_Margin() override;
  TKey_Translator* Get_Translator() override;
  bool Get_User_Modified() override;
  bool Get_Visible() override;
  void Set_Alignment(TAlignment alignment) override;
  bool Set_Scroll_Bars(bool on) override;
  void Set_Background_Brush(foundation::TShared_Handle* brush) override;
  void Set_Blink_State(bool on) override;
  void Set_Blink_Style(const TSelection_Record& style) override;
  void Set_Bottom_Margin(int32_t margin) override;
  void Set_Caret_Enabled(int32_t on) override;
  void Set_Caret_Line(int32_t line) override;
  void Set_Caret_Offset_In_Line(int32_t offset) override;
  void Set_Caret_Paragraph(int32_t paragraph) override;
  void Set_Caret_Position(int32_t position) override;
  void Set_Caret_Width(int32_t width) override;
  void Set_Caret_Wrap(int32_t on) override;
  void Set_Customizer(TEditor_Customizer* customizer) override;
  void Set_Deferred_Font_Update(bool on) override;
  void Set_Display_Cursor(int32_t cursor) override;
  void Set_Whole_Lines_Only(bool on) override;
  void Set_Margin(int32_t margin) override;
  void Set_Force_Fill(bool on) override;
  void Set_Focus_Enabled(bool on) override;
  void Set_Caret_And_Insertion(int32_t position) override;
  void Set_Panel_Height(int32_t height) override;
  void Set_Left_Margin(int32_t margin) override;
  void Set_Fill_EOL(bool on) override;
  void Set_Line_Text(int32_t line, const char* text) override;
  void Set_Logger(TWindows_Logger* logger) override;
  void Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void Set_Modified(bool on) override;
  void Set_No_Wrap(bool on) override;
  void Set_Observer(TEditor_Observer* observer) override;
  void Set_Paragraph_Alignment(int32_t paragraph, TAlignment alignment) override;
  void Set_Paragraph_Key(int32_t paragraph, const int32_t key[2]) override;
  void Set_Paragraph_Margins(int32_t paragraph, const platform::ui::Rect& margins) override;
  void Set_Paragraph_Style_Name(int32_t paragraph, const char* name) override;
  void Set_Paragraph_Tab_Set(int32_t paragraph, const char* name) override;
  void Set_Parent_Window(QWidget* parent) override;
  void Set_Repaint_Suspended(int32_t on) override;
  void Set_Insertion_Point(int32_t position) override;
  void Set_Prevent_Scrolling(bool on) override;
  void Set_Read_Only(bool on) override;
  void Set_Resources(TEditor_Resources* resources) override;
  void Set_Right_Margin(int32_t margin) override;
  void Set_Scroll_Reason(int32_t reason) override;
  void Set_Selection_Text(int32_t selection, const char* text) override;
  void Set_Selection(int32_t selection, const TSelection_Record& record) override;
  void Set_Selection_End(int32_t selection, int32_t position) override;
  void Set_Selection_Start(int32_t selection, int32_t position) override;
  void Set_Show_Errors(bool on) override;
  void Set_Text(const char* text) override;
  void Set_Top_Margin(int32_t margin) override;
  void Set_Translator(TKey_Translator* translator) override;
  void Set_User_Modified(bool on) override;
  void Set_Visible(bool on) override;
  void Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void Add_Alignment(TAlignment alignment) override;
  void Add_Background_Handle(foundation::TShared_Handle* brush) override;
  void Add_Bitmap(foundation::TShared_Handle* bitmap) override;
  void Add_Break() override;
  void Add_Embedding(TEmbedding_Object* embedding) override;
  void Add_EOL() override;
  void Add_False_Visible() override;
  void Add_Font(foundation::TShared_Handle* font) override;
  void Add_Foreground(uint32_t colour) override;
  void Add_Horizontal_Line() override;
  void Add_Hyphen() override;
  void Add_Indent(int32_t value, TIndent_Type type) override;
  void Add_Object(TDisplay_Object* object) override;
  void Add_Page(int32_t page) override;
  int32_t Add_Paragraph(const Tparagraph_style_api* style, const int32_t key[2]) override;
  void Append_Text(const char* text) override;
  void Add_Normal_Text() override;
  void Add_SubScript() override;
  void Add_SuperScript() override;
  void Add_Tab() override;
  void Add_Tag(const TTag& tag) override;
  void Add_Text(const char* text, int32_t length) override;
  bool In_Block() override;
  bool Selection_Has_Text(int32_t selection) override;
  TObject_Data Object_At(int32_t position, int type) override;
  void Add_BL() override;
  int32_t Bottom_Line(int32_t& pixels, int32_t& paragraph) override;
  void View_Caret() override;
  void Scroll_To(int32_t paragraph, int32_t line) override;
  void End_Mouse_Selection(bool force_release) override;
  bool Caret_Line_Down(int32_t count) override;
  bool Caret_Fully_Visible() override;
  bool Caret_Left(int32_t count) override;
  bool Caret_Left_Word(int32_t count) override;
  int32_t Caret_Page_Down(int32_t count) override;
  int32_t Caret_Page_Up(int32_t count) override;
  int32_t Caret_Paragraph_Down(int32_t count) override;
  int32_t Caret_Paragraph_Up(int32_t count) override;
  int32_t Caret_Previous_Paragraph(int32_t count) override;
  bool Caret_Right(int32_t count) override;
  bool Caret_Right_Word(int32_t count) override;
  int32_t Caret_Line_Up(int32_t count) override;
  bool Caret_Visible() override;
  void Add_New_Alignment(TAlignment alignment) override;
  int32_t Text_Length_Between(int32_t start, int32_t end) override;
  void Clear() override;
  void Clear_Text() override;
  void Kill_Selections() override;
  TDebug_Iterator* Debug_Iterator() override;
  int32_t New_Selection(int32_t first) override;
  void Delete_Range(int32_t start, int32_t end) override;
  void Delete(int32_t count) override;
  void Delete_Back(int32_t count) override;
  int32_t Delete_Paragraph(int32_t paragraph) override;
  bool Display_Full() override;
  bool Overflows() override;
  void End_Blink() override;
  void End_Block(bool flag) override;
  void End_Comment(int32_t value) override;
  void End_Decoration(TDecoration decoration) override;
  int32_t Next_Tag_Position(int32_t position) override;
  void End_Paragraph() override;
  void End_Strikethrough(int32_t value) override;
  bool Nothing_Between(int32_t a, int32_t b) override;
  bool Execute_Command(int32_t command, int32_t& count) override;
  int32_t Normalize_Position(int32_t position) override;
  int32_t First_Visible_Offset(int32_t paragraph) override;
  void Take_Focus() override;
  void Tag_Before_Caret(int32_t& distance, TTag& tag) override;
  const char* Word_At(int32_t& position) override;
  void Caret_BOL() override;
  void Goto_Bottom() override;
  void Caret_EOL() override;
  void Goto_Top() override;
  QWidget* Get_Handle() override;
  void Process_Key(uint16_t& key, uint8_t shift) override;
  uint8_t Last_Command() override;
  uint8_t Last_Builtin_Command() override;
  int32_t Line_Count() override;
  int32_t Scroll_Line_Down(int32_t count) override;
  int32_t Line_End_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Height(int32_t paragraph, int32_t line) override;
  int32_t Scroll_Line_Up(int32_t count) override;
  int32_t Line_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Begin_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Of(int32_t position) override;
  int32_t Line_Y(int32_t paragraph, int32_t line) override;
  int32_t Lines_In_Paragraph(int32_t paragraph) override;
  int32_t Load_File(const char* file_name) override;
  int32_t Content_Height(int32_t paragraph) override;
  int32_t Content_Width() override;
  int32_t Max_Width() override;
  int32_t Mouse_Button() override;
  TObject_Data Find_Object_Value(int type, int32_t position) override;
  bool Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) override;
  void Next_Tag(int32_t& position, TTag& tag) override;
  void Begin_Paragraph() override;
  void New_Paragraph() override;
  int32_t Object_Position(int type, TObject_Data data) override;
  int32_t Position_Of_Text_Index(int32_t index) override;
  int32_t Scroll_Page_Down(int32_t count) override;
  int32_t Scroll_Page_Up(int32_t count) override;
  void Print_On_Printer(bool printing) override;
  int32_t Paragraph_Count() override;
  int32_t Scroll_Paragraph_Down(int32_t count) override;
  int32_t Paragraph_End_Position(int32_t paragraph) override;
  int32_t Paragraph_Height(int32_t paragraph) override;
  int32_t Line_In_Paragraph(int32_t line) override;
  int32_t Position_Offset(int32_t position) override;
  int32_t Paragraph_Length(int32_t paragraph) override;
  int32_t Paragraph_Start_Position(int32_t paragraph) override;
  int32_t Scroll_Paragraph_Up(int32_t count) override;
  int32_t Paragraph_With_Position(int32_t position) override;
  int32_t Paragraph_With_ID(const uint8_t key[8]) override;
  int32_t Paragraph_With_Line(int32_t line) override;
  int32_t Position_At(int32_t x, int32_t y) override;
  void Position_Caret(bool use_current_point) override;
  TObject_Data Find_Prior_Object_Value(int type, int32_t limit, int32_t& position) override;
  bool Find_Prior_Object(int type, int32_t limit, int32_t& position, TObject_Data& data, int32_t low, int32_t high) override;
  int32_t Scroll_Previous_Paragraph(int32_t count) override;
  int32_t Prior_Caret_Position_2(int32_t position) override;
  void Get_Tag(int32_t limit, int32_t& position, TTag& tag) override;
  void Find_Tag_Position(int32_t limit, int32_t type, TTag& tag, int32_t& position) override;
  void Type_Character(uint16_t character, int32_t count) override;
  void Print(platform::ui::DeviceContext& dc) override;
  void Invalidate_Panel() override;
  int32_t Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag_c, bool flag_d) override;
  TGeneric_Render_Interface* Get_Render_Interface() override;
  void Update_Caret() override;
  int32_t Save_File(const char* file_name) override;
  void Auto_Scroll_Tick() override;
  void Show_Bottom() override;
  void Show_Top() override;
  int32_t Find_Text(const char* text, int32_t start, int32_t flags, int32_t end) override;
  void Select(int32_t selection, int32_t anchor, int32_t end) override;
  void Select_Focused_Word(int32_t selection) override;
  void Select_Paragraph(int32_t selection, int32_t paragraph) override;
  bool Selection_Exists(int32_t selection) override;
  int32_t Selection_Count() override;
  int32_t Selection_End_Paragraph(int32_t selection) override;
  bool Mouse_Selecting() override;
  int32_t Selection_Start_Paragraph(int32_t selection) override;
  void Set_Bitmap_Fixed() override;
  void Set_Bitmap_Font() override;
  void Set_Bitmap_Variable() override;
  void Set_Bitmap_Stretch() override;
  void Set_Center_Tag(const TTag& tag) override;
  void Set_Direction(int32_t direction) override;
  void Set_Top(int32_t paragraph, int32_t line, int32_t pixels) override;
  void Set_Selection_Range(int32_t selection, int32_t anchor, int32_t end, bool notify) override;
  void Start_Blink() override;
  void Start_Block(const Tnested_block_style& block) override;
  void Start_Comment(int32_t value, const char* text) override;
  void Start_Decoration(TDecoration decoration) override;
  void Start_Strikethrough(int32_t value) override;
  void Double_Click() override;
  int32_t Tag_Position(const TTag& tag) override;
  int32_t Tag_Position_From(const TTag& tag, int32_t position) override;
  int32_t Tag_Position_At_Offset(const TTag& tag) override;
  QWidget* Get_Target_Window() override;
  int32_t Top_Line() override;
  int32_t Top_Paragraph() override;
  int32_t Top_Pixel() override;
  int32_t Top_Line_Number() override;
  void View_Bitmap(int32_t position) override;

 private:
  TEditor* editor_;
  bool owns_;
  std::string line_text_, selection_text_, all_text_, word_text_, style_name_;
  TSelection_Record* blink_style_;
};

}  // namespace display
