#pragma once
// The editor: the program's editable text view. A borderless widget that shows one display in a
// paint window (a display window) inside four margins, with a caret that it draws itself, any
// number of numbered selections, optional scroll bars, a key translator and notifications.
// Everything the user does (keys, mouse, scroll bars) becomes a 16-bit key code with a shift
// state; the translator turns keys into the built-in commands below (0 to 60), and keys it does
// not know are typed or passed on. Programs reach an editor through TAbstract_Editor
// (editor_interface.h).
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/caret_blink.h"
#include "app_display/display.h"
#include "app_display/editor_hosts.h"
#include "app_display/key_translator.h"
#include "app_display/object_manager.h"

class QScrollBar;
class QTimer;

namespace display {

class TDisplay_Window;
class TEditor_Interface;
class TGeneric_Render_Interface;

class EEditor : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The built-in commands.
enum TEditor_Command : int32_t {
  COMMAND_Null = 0, COMMAND_BOL, COMMAND_Bottom, COMMAND_Bottom_Line, COMMAND_Data, COMMAND_Delete,
  COMMAND_Delete_Back, COMMAND_Caret_Left, COMMAND_Caret_Left_Word, COMMAND_Caret_Line_Down, COMMAND_Caret_Line_Up,
  COMMAND_Caret_Page_Up, COMMAND_Caret_Page_Down, COMMAND_Caret_Paragraph_Down, COMMAND_Caret_Paragraph_Up,
  COMMAND_Caret_Previous_Paragraph, COMMAND_Caret_Right, COMMAND_Caret_Right_Word, COMMAND_EOL,
  COMMAND_Extend_Selection, COMMAND_Indirect0, COMMAND_Indirect19 = 39, COMMAND_Insert_Character = 40,
  COMMAND_Kill_Selection, COMMAND_Kill_Selections, COMMAND_Position_Caret, COMMAND_Reset_Mouse_State,
  COMMAND_Scroll_Line_Down, COMMAND_Scroll_Line_Up, COMMAND_Scroll_Page_Down, COMMAND_Scroll_Page_Up,
  COMMAND_Scroll_Paragraph_Down, COMMAND_Scroll_Paragraph_Up, COMMAND_Scroll_Previous_Paragraph, COMMAND_Select,
  COMMAND_Select_Focused_Word, COMMAND_Show_Bottom, COMMAND_Show_Top, COMMAND_Start_Selection,
  COMMAND_Terminate_Selection, COMMAND_Top, COMMAND_Top_Line, COMMAND_View_Caret,
};
inline constexpr int32_t EDITOR_COMMAND_COUNT = 61;
// The names of the 61 commands ("COMMAND_Null" ... "COMMAND_View_Caret").
const char* Editor_Command_Name(int32_t command);

// The text an editor logs for each command it runs while its logger traces: "$" stands for the
// command's number; empty until the program sets one.
void Set_Command_Trace_Template(const std::string& text);

// Pseudo keys of the mouse and the scroll bars.
enum TEditor_Pseudo_Key : uint16_t {
  KEY_Left_Button_Up = 65517, KEY_Right_Button_Up = 65516, KEY_Middle_Button_Up = 65515,
  KEY_Scroll_Page_Down = 65523, KEY_Scroll_Page_Up = 65522, KEY_Scroll_Line_Down = 65521,
  KEY_Scroll_Line_Up = 65520, KEY_Scroll_Top = 65519, KEY_Scroll_Bottom = 65518,
  KEY_Left_Double_Click = 65526, KEY_Right_Double_Click = 65525, KEY_Middle_Double_Click = 65524,
  KEY_Left_Down = 65529, KEY_Right_Down = 65528, KEY_Middle_Down = 65527,
  KEY_Left_Drag_Done = 65532, KEY_Right_Drag_Done = 65531, KEY_Middle_Drag_Done = 65530,
  KEY_Left_Drag = 65535, KEY_Right_Drag = 65534, KEY_Middle_Drag = 65533,
};
inline constexpr uint16_t KEY_Backspace = 264, KEY_Delete = 302;

// One selection's record: 28 bytes as the interface hands it out.
struct TSelection_Record {
  uint8_t Active = 0;
  uint8_t Reversed = 0;
  uint8_t Reserved_1[2] = {0, 0};
  int32_t Anchor = 0;
  foundation::TXBrush* Brush = nullptr;  // 4 bytes in the stored form: a shared handle
  uint8_t Reserved_2[4] = {0, 0, 0, 0};
  uint32_t Foreground_Color = 0;
  uint8_t Background_Mode = SELECTION_Invert;
  uint8_t Foreground_Mode = SELECTION_Invert;
  uint8_t Dragging = 0;
  uint8_t Mouse_Started = 0;
  uint8_t Reserved_3[4] = {0, 0, 0, 0};
};

class TEditor : public QWidget, public app_core::TCaret_Phase_Receiver {
 public:
  explicit TEditor(QWidget* owner = nullptr);
  ~TEditor() override;

  TDisplay& Display() { return *display_; }
  TDisplay_Window& Panel() { return *panel_; }
  // The interface passed to observers; made on first need and owned by the editor unless an
  // interface owns the editor.
  TAbstract_Editor* Interface();
  void Set_Owning_Interface(TEditor_Interface* face) { owning_interface_ = face; }
  TGeneric_Render_Interface& Render_Interface() { return *render_interface_; }

  // ---- Margins and layout ----
  int32_t Margin(int32_t side) const { return margins_[side]; }  // 0 left, 1 top, 2 right, 3 bottom
  void Set_Margin_Side(int32_t side, int32_t value);
  void Store_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void Place_Panel();
  bool Scroll_Bars() const { return v_scrollbar_ != nullptr; }
  bool Set_Scroll_Bars(bool on);
  QScrollBar* Vertical_Bar() const { return v_scrollbar_; }
  QScrollBar* Horizontal_Bar() const { return h_scrollbar_; }
  void Sync_Scroll_Bars();

  // ---- Caret ----
  int32_t Caret_Paragraph() const { return caret_paragraph_; }
  int32_t Caret_Line() const { return caret_line_; }
  int32_t Caret_Offset_In_Line() const { return caret_offset_in_line_; }
  int32_t Caret_Position();
  void Set_Caret_Position(int32_t position);
  void Set_Caret_And_Insertion(int32_t position);
  void Take_Caret_From_Display();
  void Update_Caret();
  bool Caret_Enabled() const { return caret_enabled_; }
  void Set_Caret_Enabled(bool on);
  // The width this editor's caret takes: its own once set, else the program's default (0 = the
  // system's width, one pixel here).
  int32_t Caret_Width() const;
  void Set_Caret_Width(int32_t width);
  // The caret as drawn: its rectangle in the paint window and whether it is showing.
  QRect Caret_Rect() const;
  bool Caret_Shown() const;
  // The caret is on the screen now (in the blink's on phase).
  bool Caret_Drawn() const;
  void Set_Caret_Phase(bool on) override;
  void View_Caret();
  // The display's answer to a numbered question about its view: 0 the number of paragraphs, 1
  // the top paragraph, 2 the top line, 3 the pixels of the top line above the view, 4 the
  // insertion point; -1 for any other number.
  int32_t Display_Query(int32_t what);
  bool Caret_Wrap = false;
  int32_t Logical_X_Pixel = 0;
  // The characters that part words for the word moves (a blank and a no-break space).
  std::string Word_Delimiters = " \xA0";

  // ---- Selections ----
  int32_t Selection_Count() const { return int32_t(selections_.size()); }
  const TSelection_Record& Selection(int32_t n) const { return selections_.at(size_t(n)); }
  void Set_Selection(int32_t n, const TSelection_Record& record);
  void Select(int32_t n, int32_t anchor, int32_t end);
  void Kill_Selection(int32_t n, bool notify);
  void Kill_Selections();
  void Extend_Selection(int32_t position);
  void Set_Selection_Range(int32_t n, int32_t anchor, int32_t end, bool notify);
  void Terminate_Selection(int32_t n);
  std::string Selection_Text(int32_t n, bool plain);
  int32_t Last_Selection_Position = 0x7FFFFFFF;

  // ---- Text ----
  void Clear();
  void Clear_Text();
  void Set_Text(const std::string& text);
  void Append_Text(const std::string& text);
  std::string Get_Text();
  std::string Line_Text(int32_t line);
  void Set_Line_Text(int32_t line, const std::string& text);
  void Replace_Selection_Text(int32_t n, const std::string& text);
  int32_t Line_Count();
  // 0 on success, else the I/O error number (errno).
  int32_t Load_File(const std::string& file_name);
  int32_t Save_File(const std::string& file_name);
  void Delete(int32_t count);
  void Delete_Back(int32_t count);
  void Delete_Range(int32_t start, int32_t end);
  void Begin_Paragraph();
  void New_Paragraph();
  bool Read_Only = false;
  bool User_Modified = false;
  bool Show_Errors = true;
  bool Focus_Enabled = true;
  TEditor_Customizer* Customizer = nullptr;
  TEditor_Observer* Observer = nullptr;
  TWindows_Logger* Logger = nullptr;
  TEditor_Resources* Resources = nullptr;
  // A block is open in the content added so far.
  bool Nested_Blocks = false;
  // The display settings as last set through the interface.
  bool Deferred_Font_Update = false;
  bool Fill_EOL = true;
  bool Whole_Lines_Only = false;
  bool Prevent_Scrolling = false;
  int32_t Inner_Margin = 0;
  // The window that took the focus when this editor lost it.
  QWidget* Target_Window() const { return target_window_.data(); }

  // ---- Input ----
  TKey_Translator* Translator() const { return translator_.get(); }
  void Set_Translator(TKey_Translator* translator) { translator_.reset(translator); }
  void Process_Key(uint16_t& key, uint8_t shift);
  // Answers whether the command wants auto-scrolling; count: lines or pages moved.
  bool Execute_Command(int32_t command, int32_t& count);
  void Type_Character(uint16_t character, int32_t count);
  // Each character of the text as a key with the shift state, the way a key that types it comes
  // in: its Windows-1252 code through Process_Key; a character that code page lacks is left out.
  void Type_Text(const QString& text, uint8_t shift);
  // Whether the editor takes the key event itself before the window's shortcuts: it types text,
  // it is Tab, Enter, Backspace or Delete, or the translator knows it (a definition begins with
  // it, or a sequence is under way).
  bool Uses_Key(const QKeyEvent* event) const;
  // The input methods' questions: the editor takes their text, at the caret.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void Position_Caret(bool use_current_point);
  int32_t Indirection_Count = 0;
  uint8_t Last_Command = 0, Last_Builtin_Command = 0;

  // Caret movement; each answers whether (or how far) it moved.
  bool Caret_Left(int32_t count);
  bool Caret_Right(int32_t count);
  bool Caret_Left_Word(int32_t count);
  bool Caret_Right_Word(int32_t count);
  int32_t Caret_Line_Down(int32_t count);
  int32_t Caret_Line_Up(int32_t count);
  void Caret_BOL();
  void Caret_EOL();
  void Goto_Top();
  void Goto_Bottom();

  // ---- Auto-scroll (one program-wide timer) ----
  void Start_Auto_Scroll();
  static void Stop_Auto_Scroll();
  void Auto_Scroll_Tick();
  static bool Auto_Scroll_Running();
  static int32_t Auto_Scroll_Interval();
  static int32_t Auto_Scroll_Lines_Per_Tick();
  static TEditor* Auto_Scroll_Editor();

  // ---- Notifications ----
  std::function<void(TEditor&)> On_Caret_Movement;
  std::function<void(TEditor&, int32_t)> On_Command;
  std::function<void(TEditor&, uint16_t&, uint8_t)> On_Key_Down;
  std::function<void(TEditor&, uint16_t&, uint8_t)> On_Processed_Key_Down;
  std::function<void(TEditor&)> On_View_Caret;
  std::function<void(TEditor&, int32_t)> On_Click;
  std::function<void(TEditor&)> On_Defocus;
  std::function<void(TEditor&, int32_t, int32_t)> On_Delete;
  std::function<void(TEditor&, int32_t)> On_Double_Click;
  std::function<void(TEditor&)> On_Focus;
  std::function<void(TEditor&)> On_Scroll;
  std::function<void(TEditor&, int32_t)> On_Selection_Change;
  std::function<void(TEditor&, int32_t)> On_Bottom;
  std::function<void(TEditor&, int32_t)> On_Data_Request;
  std::function<void(TEditor&, const TTag&)> On_Tag_Delete;
  std::function<void(TEditor&, int32_t)> On_Top;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
  bool event(QEvent* event) override;

 private:
  friend class TEditor_Interface;
  void Raise_Caret_Movement();
  void Raise_Selection_Change(int32_t n);
  void Grow_Selections(int32_t n);
  void Mouse_Key(uint16_t key);
  void Guarded_Process_Key(uint16_t& key, uint8_t shift);
  void Run_Command(int32_t command, int32_t& count, bool& auto_scroll);
  bool Has_Focus() const;
  void Scroll_Up_Steps(int32_t n, int32_t& y);
  void Scroll_Down_Steps(int32_t n, int32_t& y);
  int32_t Page_Move(bool down, int32_t count, bool paragraphs);
  // Caret movement's parts (editor_caret.cpp).
  enum TWord_Class { WORD_Letter, WORD_Delimiter, WORD_Passed };
  TWord_Class Word_Class_At(int32_t paragraph, int32_t offset);
  // Asks the host for content after the end (0) or before the start (1); answers how many
  // paragraphs arrived.
  int32_t Request_Data(int32_t where);
  // The caret's line against the view: -1 above it or cut at its top, 1 below it or cut at its
  // bottom, 0 wholly in view.
  int32_t Caret_Line_Placement();
  void Follow_Caret_By_One_Line(bool up, bool down);
  void Refresh_Logical_X();
  void Move_Focus(int32_t position);
  int32_t Past_Roomless_Codes(int32_t p, int32_t line, int32_t position, int32_t at, bool forward);
  bool Step_Right();
  bool Step_Left();
  void Remove_Trailing_Empty_Paragraph();
  void Repair_Paragraph_Starts(int32_t remembered_paragraph);
  void Scroll_After_Replace(int32_t remembered_paragraph, int32_t remembered_line, int32_t top_paragraph,
                            int32_t top_line);
  // The paint window keeps its pixels: what an edit changed is painted again from the line that
  // holds `from` to the end of its paragraph, or to the bottom of the view when paragraphs came
  // or went (the count was `paragraphs_before`) or the paragraph's height is no longer
  // `height_before`.
  void Repaint_Change(int32_t from, int32_t paragraphs_before, int32_t height_before);

  TObject_Manager object_manager_;
  std::unique_ptr<TDisplay> display_;
  TDisplay_Window* panel_ = nullptr;
  QWidget* caret_ = nullptr;
  QScrollBar* v_scrollbar_ = nullptr;
  QScrollBar* h_scrollbar_ = nullptr;
  int32_t margins_[4];
  std::vector<TSelection_Record> selections_;
  std::unique_ptr<TKey_Translator> translator_;
  std::unique_ptr<TGeneric_Render_Interface> render_interface_;
  std::unique_ptr<TEditor_Interface> interface_;
  TEditor_Interface* owning_interface_ = nullptr;
  bool caret_enabled_ = true;
  // The caret has a place on the screen: shown only there, never where it was never put.
  bool caret_placed_ = false;
  int32_t caret_width_ = -1;
  int32_t caret_paragraph_ = 0, caret_line_ = 1, caret_offset_in_line_ = 0;
  bool key_processing_ = false;
  bool scroll_deferred_ = false;
  int32_t selection_end_ = 0;
  uint16_t last_button_ = 0;
  // Guarded: the control that took the focus may go away before it is asked for.
  QPointer<QWidget> target_window_;
};

}  // namespace display
