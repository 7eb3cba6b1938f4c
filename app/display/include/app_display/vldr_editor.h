#pragma once
// The editor wrapper: a panel that hosts one editor (TAbstract_Editor) inside the program's
// control tree. The editor's window is a child of the wrapper and always the size of the
// wrapper's client area; the keyboard focus given to the wrapper goes into the editor; the
// program's alignment messages are answered for it; every notification of the editor becomes an
// event of the wrapper (with the wrapper as sender); and the wrapper owns the program's render
// interface over the editor, through which a work's text is rendered into it.
//
// Visible wrappers hold text in dialogs; hidden ones (never shown) collect rendered text to be
// printed or copied and are freed by their caller. Every wrapper is in the program's list of
// editor controls from its construction to its destruction, so a closing document window hides
// the wrappers inside it.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app_core/editor_control_list.h"
#include "app_display/display_window.h"
#include "app_display/editor_hosts.h"

class QPainter;

namespace display {

class TAbstract_Editor;
class TKey_Translator;
class TRender_Interface;
class TVLDR_Customizer;
class TVLDR_Render_Interface;
class TVLDR_Editor;

// Hands the wrapper's window to its editor as the editor's parent window.
class TVLDR_Editor_Resources final : public TEditor_Resources {
 public:
  QWidget* Parent_Window() override;
  TVLDR_Editor* Owner = nullptr;
};

// Passes each notification of the editor on as the wrapper's event of the same name.
class TVLDR_Editor_Observer final : public TEditor_Observer {
 public:
  void Caret_Movement(TAbstract_Editor*) override;
  void Command(TAbstract_Editor*, int32_t command) override;
  void Key_Down(TAbstract_Editor*, uint16_t& key, uint8_t shift) override;
  void Processed_Key_Down(TAbstract_Editor*, uint16_t& key, uint8_t shift) override;
  void View_Caret(TAbstract_Editor*) override;
  void Click(TAbstract_Editor*, int32_t value) override;
  void Defocus(TAbstract_Editor*) override;
  void Delete(TAbstract_Editor*, int32_t first, int32_t last) override;
  void Double_Click(TAbstract_Editor*, int32_t value) override;
  void Focus(TAbstract_Editor*) override;
  void Scroll(TAbstract_Editor*) override;
  void Selection_Change(TAbstract_Editor*, int32_t index) override;
  void Bottom(TAbstract_Editor*) override;
  void Data_Request(TAbstract_Editor*, int32_t value) override;
  void Tag_Delete(TAbstract_Editor*, const TTag& tag) override;
  void Top(TAbstract_Editor*) override;
  TVLDR_Editor* Owner = nullptr;
};

class TVLDR_Editor : public TTransparent_Panel, public app_core::TEditor_Control_Member {
 public:
  explicit TVLDR_Editor(QWidget* owner = nullptr);
  ~TVLDR_Editor() override;
  TVLDR_Editor(const TVLDR_Editor&) = delete;
  TVLDR_Editor& operator=(const TVLDR_Editor&) = delete;

  TAbstract_Editor* Editor() const { return editor_; }
  // The render interface over the editor (no data source); the wrapper keeps it.
  TVLDR_Render_Interface& Editor_Render_Interface() const { return *render_interface_; }

  // The events; each is called only when set, with this wrapper as sender.
  using TSender = TVLDR_Editor*;
  std::function<void(TSender)> On_Caret_Movement;
  std::function<void(TSender, int32_t)> On_Click;
  std::function<void(TSender, int32_t)> On_Command;
  std::function<void(TSender)> On_Defocus;
  std::function<void(TSender, int32_t, int32_t)> On_Delete;
  std::function<void(TSender, int32_t)> On_Double_Click;
  std::function<void(TSender)> On_Focus;
  std::function<void(TSender, uint16_t&, uint8_t)> On_Key_Down;
  std::function<void(TSender, uint16_t&, uint8_t)> On_Processed_Key_Down;
  std::function<void(TSender, int32_t)> On_Selection_Change;
  std::function<void(TSender)> On_Scroll;
  std::function<void(TSender)> On_View_Caret;
  std::function<void(TSender)> On_Bottom;
  std::function<void(TSender, int32_t)> On_Data_Request;
  std::function<void(TSender, const TTag&)> On_Tag_Delete;
  std::function<void(TSender)> On_Top;

  // Each forwards to the editor.
  TAlignment Get_Alignment();
  void Set_Alignment(TAlignment alignment);
  void Get_Margins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
  int32_t Get_Top_Margin();
  int32_t Get_Bottom_Margin();
  bool Is_Read_Only();
  void Show_Scroll_Bars(bool on);
  // The translator stays the caller's.
  void Set_Key_Translator(TKey_Translator* translator);
  // Shows or hides the wrapper and the editor's window.
  void Set_Editor_Visible(bool visible);
  // Replaces the content with the plain text (a paragraph per line), caret at the start, top shown.
  void Load_Text(const std::string& text);
  // Appends plain text, a paragraph per line.
  void Add_Plain_Text(const std::string& text);
  // Appends to the current paragraph; length -1: up to the terminating zero.
  void Add_Text(const char* text, int32_t length = -1);
  void Add_EOL();
  void Set_Direction(int32_t direction);
  // The whole content as plain text, without the final line break.
  std::string Get_Text();
  // One paragraph's plain text; "" outside the paragraphs.
  std::string Get_Paragraph_Text(int32_t paragraph, bool plain = true);
  int32_t Paragraph_Count();
  bool Paragraph_Has_Content(int32_t paragraph);
  // Clears the content and the view.
  void Reset_View();
  // Line `line` (from 1) of the paragraph, moved up by the pixel offset, becomes the top of the view.
  void Set_Top_Position(int32_t paragraph, int32_t line, int32_t offset);
  // The last line wholly in the view from the current top: its number within its paragraph
  // (from 1), its paragraph and the pixel height used down to its foot. 0 when no line fits.
  int32_t Last_Visible_Line(int32_t& pixels, int32_t& paragraph);
  int32_t Paragraph_Line_Count(int32_t paragraph);
  // The height of the content from the top of the view to its end.
  int32_t Content_Height();
  bool Fits_In_View();
  // Paints the current view on the painter (the printer's page, the whole page), with the
  // display's printing option set to `option` for that time; only whole lines are painted.
  void Paint_To_Printer(QPainter& painter, bool option = true);
  void Get_Current_Tag(TTag& tag, int32_t& position);
  bool Execute_Command(int32_t command, int32_t& result);
  int32_t Render_Range(TRender_Interface* ri, int32_t from, int32_t to, bool flag);

  // Puts the editor at (0, 0) with the wrapper's client size. A hidden wrapper hears of its new
  // size only when it is shown, so whoever lays out a hidden one (the print routine) calls this.
  void Place_Editor();

  // The list member's side.
  QWidget* Member_Widget() override { return this; }
  void Set_Member_Visible(bool visible) override { Set_Editor_Visible(visible); }
  void Set_Member_Blink_State(bool on) override;

  bool Destroying() const { return destroying_; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  TAbstract_Editor* editor_ = nullptr;
  std::unique_ptr<TVLDR_Editor_Resources> resources_;
  std::unique_ptr<TVLDR_Editor_Observer> observer_;
  std::unique_ptr<TVLDR_Customizer> customizer_;
  std::unique_ptr<TVLDR_Render_Interface> render_interface_;
  bool destroying_ = false;
};

}  // namespace display
