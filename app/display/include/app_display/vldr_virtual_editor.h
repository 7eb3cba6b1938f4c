#pragma once
// The program's editor control: the window control a pane takes as its content whenever it shows
// reference-work text. It owns one virtual editor, made through the editor library's face
// (Create_Virtual_Editor) and used only through TAbstract_Virtual_Editor (Virtual_Editor()), and
// adds:
//   - the program's logger, resources, observer and customizer, and through the resources the
//     program's render interface (topic words, serial tags, paragraph styles);
//   - the virtual editor's events turned into program messages to its parent, and the answers to
//     the program messages that panes and global commands send it (below);
//   - a hint panel beside the vertical bar naming the reference (or paragraph) under the thumb
//     while the user drags it; its parent is the registered main window (app_core/main_window.h),
//     else the control's top-level window;
//   - the preferences taken when it is made and when a scroll ends;
//   - printing of a page range on a printer (a PDF file or a printer) a caller started;
//   - membership of the program-wide list of editor controls.
//
// Messages to the parent (Perform_Program_Message; nothing without a parent; the first six
// nothing while the control is being destroyed):
//   caret moved        Child_Command_Notification  65528 (CBCOMMAND_Caret_Movement)  the observer
//   command            Child_Command_Notification  the command                     the control
//   data source        Child_Command_Notification  65527 (CBCOMMAND_Data_Source_Change) the control
//   selection changed  Child_Command_Notification  65529 (CBCOMMAND_Selection_Change) the observer
//   scrolled           Child_Command_Notification  65530 (CBCOMMAND_Scroll)          the observer
//   key down           Key_Down                    the shift state in its low byte  the key code
//   defocus / focus    Child_(De)focus_Notification the editor's target window      the editor
//   cleared            Show_Startup_Hint           0                               the control
// A key below 65515 (not a mouse code), with the host byte 0, clears selection set 2.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app_core/editor_control_list.h"
#include "app_display/scroller_panel.h"
#include "app_display/vldr_editor_hooks.h"
#include "app_display/virtual_editor_hosts.h"

class QPainter;
class QPrinter;

namespace foundation {
class TXBitmap;
}

namespace display {

class TAbstract_Virtual_Editor;
class TControlScroller;
class TCustomControlScroller;
class TVLDR_VE_Render_Interface;
class TVLDR_Virtual_Editor;

// The child command codes the control sends.
inline constexpr int32_t CBCOMMAND_Data_Source_Change = 65527;
inline constexpr int32_t CBCOMMAND_Caret_Movement = 65528;
inline constexpr int32_t CBCOMMAND_Selection_Change = 65529;
inline constexpr int32_t CBCOMMAND_Scroll = 65530;
// Key codes from this one up are the editor's mouse codes.
inline constexpr uint32_t FIRST_MOUSE_KEY_CODE = 65515;

// The program messages the control sends or answers, by index (program_messages.h).
namespace vldr_message {
inline constexpr int32_t Child_Focus_Notification = 2, Child_Defocus_Notification = 3,
                         Child_Command_Notification = 4, Key_Down = 5, Reload_Selection = 6, Invalidate = 7,
                         Query_Selection_Active = 8, Reload_All = 9, Query_Selection_Start_Key = 10,
                         Query_Selection_End_Key = 11, Query_Can_Align_Text = 12, Query_Text_Alignment = 13,
                         Read_Only = 14, Caret_Wrap = 15, Attach_List = 16, Detach_List = 17,
                         Query_Selection_Text = 18, Detach_By_Priority = 19, Broadcast_Focus_Change = 25,
                         Reload_RSK = 30, Set_Alignment = 31, Cancel_Mode = 33, Selection_Low_Key = 34,
                         Selection_High_Key = 35, Reset_Display_Options = 36, Query_Height_Within_Margins = 37,
                         Set_Height_Within_Margins = 38, Get_Margin = 39, Query_Selection_Bitmap = 41,
                         Show_Startup_Hint = 42, Parent_Visibility_Change = 52;
}

// The record a Reload_RSK message points to: keys first to last of a work's data kind changed.
struct TReload_RSK_Record {
  int32_t Work;
  uint8_t Kind;
  uint32_t First;
  uint32_t Last;
};

// Passes the virtual editor's events to its control.
class TVLDR_VE_Observer final : public TVirtual_Editor_Observer {
 public:
  void Caret_Movement(TAbstract_Virtual_Editor* editor) override;
  void Click(TAbstract_Virtual_Editor* editor, int32_t value) override;
  void Command(TAbstract_Virtual_Editor* editor, int32_t command) override;
  void Data_Source_Change(TAbstract_Virtual_Editor* editor) override;
  void Delete(TAbstract_Virtual_Editor* editor, int32_t first, int32_t last) override;
  void Double_Click(TAbstract_Virtual_Editor* editor, int32_t value) override;
  void End_Scroll(TAbstract_Virtual_Editor* editor) override;
  // Focus, defocus and cleared go to the control's parent directly.
  void Defocus(TAbstract_Editor* editor) override;
  void Focus(TAbstract_Editor* editor) override;
  void Cleared(TAbstract_Virtual_Editor* editor) override;
  void Key_Down(TAbstract_Virtual_Editor* editor, uint16_t& key, uint8_t shift) override;
  void Processed_Key_Down(TAbstract_Virtual_Editor* editor, uint16_t& key, uint8_t shift) override;
  void Selection_Change(TAbstract_Virtual_Editor* editor, int32_t selection) override;
  void Scroll(TAbstract_Virtual_Editor* editor) override;

  TVLDR_Virtual_Editor* Control = nullptr;
};

// Makes the program's render interface and names the control's window as the host.
class TVLDR_Resources final : public TVirtual_Editor_Resources {
 public:
  TRender_Interface* Create_Render_Interface(TAbstract_Editor* editor, TGeneric_Iterator* source) override;
  QWidget* Parent_Window() override;

  TVLDR_Virtual_Editor* Control = nullptr;
};

class TVLDR_Virtual_Editor : public QWidget, public TVLDR_Hook_Control, public app_core::TEditor_Control_Member {
 public:
  explicit TVLDR_Virtual_Editor(QWidget* owner = nullptr);
  ~TVLDR_Virtual_Editor() override;

  // The virtual editor: every operation of its face is reached here.
  TAbstract_Virtual_Editor& Virtual_Editor() { return *virtual_editor_; }
  TScroller_Panel& Hint_Panel() { return *hint_panel_; }
  bool Has_Hint_Panel() const { return !hint_panel_.isNull(); }
  bool Destroying() const { return destroying_; }

  // ---- Event slots: called by the observer when set, with the observer as sender ----
  using TSender = TVLDR_VE_Observer*;
  std::function<void(TSender)> On_Caret_Movement;
  std::function<void(TSender, int32_t)> On_Click;
  std::function<void(TSender, int32_t)> On_Command;
  std::function<void(TSender)> On_Data_Source_Change;
  std::function<void(TSender, int32_t, int32_t)> On_Delete;
  std::function<void(TSender, int32_t)> On_Double_Click;
  std::function<void(TSender)> On_End_Scroll;
  std::function<void(TSender, uint16_t&, uint8_t)> On_Key_Down;
  std::function<void(TSender, uint16_t&, uint8_t)> On_Processed_Key_Down;
  std::function<void(TSender, int32_t)> On_Selection_Change;
  std::function<void(TSender)> On_Scroll;

  // ---- Operations of its own ----
  // Gives the virtual editor another vertical bar (a pane's bar beside its panes; nullptr: none)
  // and moves the hint panel and the hint text with it: the bar the control gives up no longer
  // shows them.
  void Set_Vertical_Scrollbar(TControlScroller* bar);
  // Types each character of the text once.
  void Type_Text(const std::string& text);
  // A new bitmap copied from the bitmap object (type OT_Bitmap) at the position; nullptr for
  // another type or when there is none.
  foundation::TXBitmap* Object_Bitmap(int32_t position, int type);
  // A new program render interface over the editor and the source (the resources' answer).
  virtual TVLDR_VE_Render_Interface* Create_Render_Interface(TAbstract_Editor* editor, TGeneric_Iterator* source);
  // The render interface in use: the program's once the first source came, else the virtual
  // editor's own.
  TRender_Interface* Editor_Control_Render_Interface();
  int32_t Load_File(const std::string& file_name);
  int32_t Save_File(const std::string& file_name);
  // The source's data kind; 0 without a source.
  uint8_t Editor_Control_Data_Kind();
  // The source's first and last key; both 0 without a source.
  void Editor_Control_Key_Range(uint32_t& first, uint32_t& last);

  // Prints pages first to last (counted from 1 at the source's first position) on a printer
  // whose job the caller started, through the painter active on it: each page is the control's
  // view less its margins, laid out at the control's width and scaled to the printer's page.
  // Pages before the first are laid out and passed over. Answers the number of pages printed
  // (0 for a first page above the last). A new page is started before every printed page but
  // the first; a cancelled job (Cancel_Print_Job) ends the loop after the page being printed.
  // The display measures and draws its fonts at the device's resolution while the page maps the
  // control's pixels onto the paper: the printer is set up at the screen's resolution
  // (QPrinter::ScreenResolution; a PDF keeps its text as text at any size).
  int32_t Print_Pages(QPrinter& printer, QPainter& painter, int32_t first, int32_t last, bool new_job);

  // The text the last selection-text query answered (the next query replaces it).
  static const std::string& Last_Selection_Text();

  // ---- Program-wide settings ----
  static int32_t Get_Maximum_Threshold();
  static void Set_Maximum_Threshold(int32_t value);
  static int32_t Get_Minimum_Threshold();
  static void Set_Minimum_Threshold(int32_t value);
  // The exception-report file of the editor library, the word sparse array and the text buffer.
  static void Set_Editor_Exception_File_Name(const std::string& name);

  // TVLDR_Hook_Control, TEditor_Control_Member.
  TGeneric_Iterator* Hook_Data_Source() override;
  QWidget* Member_Widget() override { return this; }
  void Set_Member_Visible(bool visible) override;
  void Set_Member_Blink_State(bool on) override;

  // The handlers of the eight slots set at creation (public for the observer's direct messages).
  void Send_To_Parent(int32_t message, intptr_t word, intptr_t parameter);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  intptr_t Answer(int32_t index, intptr_t word, intptr_t parameter, intptr_t result);
  void Reload_RSK(const TReload_RSK_Record* record);
  void Reset_Display_Options();
  void Parent_Visibility_Change(bool visible, QWidget* control);
  void Scroll_Hint(TCustomControlScroller& bar, int32_t position, int32_t percent, std::string& text, bool& shown);
  // The bar shows the hint panel beside its thumb and asks the control for its text.
  void Attach_Hint(TControlScroller* bar);
  void Detach_Hint(TControlScroller* bar);
  void Command_Handler(TSender sender, int32_t command);
  void End_Scroll_Handler();
  void Processed_Key_Down_Handler(uint16_t key);
  void Apply_Auto_Scroll();

  bool destroying_ = false;
  // Owned by the control, but a child of another window (which may go first).
  QPointer<TScroller_Panel> hint_panel_;
  TAbstract_Virtual_Editor* virtual_editor_ = nullptr;
  std::unique_ptr<TVLDR_Logger> logger_;
  std::unique_ptr<TVLDR_Resources> resources_;
  std::unique_ptr<TVLDR_VE_Observer> observer_;
  std::unique_ptr<TVLDR_Customizer> customizer_;
};

}  // namespace display
