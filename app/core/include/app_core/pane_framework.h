#pragma once
// What the core asks of the program's panes, document windows and main window. The classes
// themselves live in the libraries above the core:
//
// - Each of the program's own controls that the core must tell apart (panes, pop-up panels,
//   document windows, resizable panels, tab sheets, caption bars, the macro dialog) inherits
//   TControl_Role_Face beside its widget class; a pane inherits TPane_Face and a document window
//   TDocument_Window_Face, which say it themselves.
// - The questions about the whole program (which document windows are open, which pane was last
//   activated, ...) go to the one TPane_Framework that the shell registers at start; asking with
//   none registered raises ENo_Pane_Framework. Tests register their own.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace app_core {

// The roles the core tells apart while it walks the control tree.
enum class TControl_Role : int32_t {
  Other,
  Pane,
  Popup_Panel,  // a pane shown inside another pane's window for a second work
  Document_Window,
  Resizable_Panel,
  Tab_Sheet,
  Caption_Bar,
  Dialog,
  Toolbar,
  Macro_Dialog,
};

class TControl_Role_Face {
 public:
  virtual TControl_Role Control_Role() const = 0;

 protected:
  ~TControl_Role_Face() = default;
};

// A pane of the program (its role is Pane or Popup_Panel).
class TPane_Face : public TControl_Role_Face {
 public:
  TControl_Role Control_Role() const override { return TControl_Role::Pane; }
  // The name of the pane's script class (empty for a pane that belongs to an enclosing one).
  virtual std::string Script_Class_Name() const = 0;
  // The caption without its prefix.
  virtual std::string Pane_Caption_Text() const = 0;
  // Set while the pane is the active one of its window.
  virtual bool Active_Mark() const = 0;
  // The pane's own handling of being made active (or inactive) with the value: a caret movement
  // that waited for it, whose value may be the control the caret moved in (pointer-sized).
  virtual void Activate(intptr_t value) = 0;
  // Sets the pane's caption and passes it on to its parent pane, window and tab.
  virtual void Set_Pane_Caption(const std::string& text) = 0;

 protected:
  ~TPane_Face() = default;
};

// A document window of the program.
class TDocument_Window_Face : public TControl_Role_Face {
 public:
  TControl_Role Control_Role() const override { return TControl_Role::Document_Window; }
  // The window's content pane; nullptr when none.
  virtual QWidget* Content_Pane() const = 0;
  // The pane the window remembers as the one last worked in; nullptr when none.
  virtual QWidget* Remembered_Pane() const = 0;
  virtual void Set_Window_Caption(const std::string& text) = 0;
  // The window remembers the control as the one worked in; the first it is told of becomes its
  // main pane, from which its captions are computed.
  virtual void Note_Focused_Control(QWidget* control) { (void)control; }
  // The window's drop-down choice pane while it is shown; nullptr when hidden or never made.
  virtual QWidget* Shown_Choice_Pane() const { return nullptr; }
  // Hides the choice pane when it is shown for the pane (nullptr: for any pane); the focus goes
  // back where it was before the choice pane took it.
  virtual void Hide_Choice_Pane_For(QWidget* pane) { (void)pane; }
  // The data kinds the window opens in place: a template whose pane shows a kind that way marks
  // it on its window; the window answers for the marked kinds only (not for every pane it holds).
  virtual void Mark_Window_Kind(int32_t kind) { (void)kind; }
  virtual bool Holds_Window_Kind(int32_t kind) const {
    (void)kind;
    return false;
  }

 protected:
  ~TDocument_Window_Face() = default;
};

// The role of any control: its own answer when it has a role face, Dialog for any other dialog,
// Toolbar for any other toolbar, Other for the rest and for nullptr.
TControl_Role Control_Role_Of(const QWidget* control);
// The control's pane or document-window face; nullptr when it is none.
TPane_Face* Pane_Face_Of(const QWidget* control);
TDocument_Window_Face* Document_Window_Face_Of(const QWidget* control);
bool Is_Pane(const QWidget* control);
bool Is_Document_Window(const QWidget* control);

class ENo_Pane_Framework : public std::logic_error {
 public:
  ENo_Pane_Framework() : std::logic_error("No pane framework is registered") {}
};

class ENo_Document_Windows : public std::logic_error {
 public:
  ENo_Document_Windows() : std::logic_error("No main window opens document windows") {}
};

// The program-wide answers of the main window and the pane framework.
class TPane_Framework {
 public:
  // Every document window, in the screen's order of forms.
  virtual std::vector<QWidget*> Document_Windows() const = 0;
  // The document window of the current tab (tabbed interface); nullptr when none.
  virtual QWidget* Current_Tab_Window() const = 0;
  // The pane whose activation ran last; nullptr when none.
  virtual QWidget* Last_Activated_Pane() const = 0;
  virtual void Clear_Last_Activated_Pane() = 0;
  // The tabbed interface's current pane; nullptr when none.
  virtual QWidget* Last_Active_Pane() const = 0;
  // The pane the macro dialog remembered while it is the active form; nullptr when none.
  virtual QWidget* Macro_Dialog_Pane() const = 0;
  // Pane-entry tracking: the control goes away.
  virtual void Leave_Control(QWidget* control) = 0;
  // Removes every dispatcher link of the pane (nothing while there is no dispatcher).
  virtual void Remove_Dispatcher_Links(QWidget* pane) = 0;
  // Adds a window for the control through the main window; answers the new window.
  virtual QWidget* Add_Window_Page(QWidget* control, const std::string& name, bool flag) = 0;
  // Adds a document window for the work (-1 none) with the caption and window kind through the
  // main window; answers the new window, nullptr when none could be made. A framework without
  // document windows of its own adds the window through Add_Window_Page.
  virtual QWidget* Open_Document_Window(int32_t work, const std::string& caption, int32_t window_kind);
  virtual int32_t Open_Window_Count() const = 0;
  // The tab of the pane's document window takes the window's caption anew (nothing without tabs).
  virtual void Retitle_Tab(QWidget* pane) { (void)pane; }

 protected:
  ~TPane_Framework() = default;
};

// Registers the framework (nullptr: none); answers the one registered before.
TPane_Framework* Set_Pane_Framework(TPane_Framework* framework);
// The registered framework; raises ENo_Pane_Framework without one.
TPane_Framework& Pane_Framework();

}  // namespace app_core
