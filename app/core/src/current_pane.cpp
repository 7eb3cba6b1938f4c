#include "app_core/current_pane.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app_core/active_pane.h"
#include "app_core/control_tree.h"
#include "app_core/focus.h"
#include "app_core/main_window.h"
#include "app_core/mouse_input.h"
#include "app_core/pane_framework.h"
#include "app_core/pane_freeze.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_globals.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/text_filter.h"

namespace app_core {

namespace {

QPointer<QWidget> focus_destination;
QPointer<QWidget> reload_marked;
int32_t opening_windows = 0;

std::string class_name(const QWidget* control) {
  const char* mangled = typeid(*control).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The first pane at or above the control, climbing with Parent_Of_Control.
QWidget* pane_at_or_above(QWidget* control) {
  for (QWidget* c = control; c; c = Parent_Of_Control(c))
    if (Is_Pane(c)) return c;
  return nullptr;
}

QWidget* last_child_control(const QWidget* control) {
  QWidget* last = nullptr;
  for (QObject* child : control->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) last = widget;
  return last;
}

int child_pane_count(const QWidget* pane) {
  int count = 0;
  for (QWidget* child : pane->findChildren<QWidget*>())
    if (Is_Pane(child) && Parent_Pane(child) == pane) ++count;
  return count;
}

}  // namespace

QWidget* Current_Control() { return focus_destination.data(); }

void Set_Current_Control(QWidget* control) { focus_destination = control; }

std::string Focus_Description(const QWidget* control) {
  if (!control) return std::string();
  std::string text = class_name(control) + " ($" + foundation::Object_Address_Hex(control) + ")";
  if (const TPane_Face* pane = Pane_Face_Of(control)) {
    const std::string name = pane->Script_Class_Name();
    if (!name.empty()) text += " [" + name + "]";
    text += " \"" + pane->Pane_Caption_Text() + "\"";
  }
  return text;
}

void Set_Focus_Destination(QWidget* pane) {
  QWidget* present = Current_Control();
  const int32_t nesting = foundation::Log_Nesting;
  if (pane != present) {
    if (!present)
      foundation::Log_Message(foundation::Msg_Focus_Destination_544() + Focus_Description(pane), foundation::LOG_Other);
    else if (pane)
      foundation::Log_Message(foundation::Msg_Changing_Previous_Focus_Destination_To_543() + Focus_Description(pane),
                              foundation::LOG_Other);
    else
      foundation::Log_Message(foundation::Msg_Canceling_Previous_Focus_Destination_542(), foundation::LOG_Other);
  }
  Set_Current_Control(pane);
  // Only the level the trace line opened is closed: a call that changes nothing leaves the
  // caller's nesting as it was instead of closing a level the caller opened.
  if (foundation::Log_Nesting > nesting) foundation::Log_Outdent();
}

QWidget* Focused_Control() {
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  QWidget* main = Main_Window();
  return main ? main->focusWidget() : nullptr;
}

QWidget* Get_Current_Pane() {
  TPane_Framework& framework = Pane_Framework();
  if (Control_Role_Of(QApplication::activeWindow()) == TControl_Role::Macro_Dialog)
    return pane_at_or_above(framework.Macro_Dialog_Pane());
  if (!Classic_UI)
    if (QWidget* pane = framework.Last_Active_Pane()) return pane;
  for (QWidget* c = Focused_Control(); c; c = Parent_Of_Control(c)) {
    if (Is_Pane(c)) return c;
    const TControl_Role role = Control_Role_Of(c);
    if (role == TControl_Role::Document_Window) return Document_Window_Face_Of(c)->Content_Pane();
    if (role == TControl_Role::Dialog || role == TControl_Role::Toolbar)
      if (QWidget* pane = framework.Last_Activated_Pane()) return pane;
  }
  return nullptr;
}

QWidget* Current_Form() {
  if (QWidget* window = Find_Owner_Window(Get_Current_Pane())) return window;
  return QApplication::activeWindow();
}

QWidget* Remembered_Window_Pane() {
  QWidget* window = Classic_UI ? Current_Form() : Pane_Framework().Current_Tab_Window();
  const TDocument_Window_Face* face = Document_Window_Face_Of(window);
  return face ? face->Remembered_Pane() : nullptr;
}

QWidget* Current_Content_Pane() {
  QWidget* pane = pane_at_or_above(Current_Control());
  if (!pane) return Get_Current_Pane();
  if (Control_Role_Of(pane) == TControl_Role::Popup_Panel) return last_child_control(pane);
  return pane;
}

QWidget* Reload_Marked_Pane() { return reload_marked.data(); }

void Set_Reload_Marked_Pane(QWidget* pane) { reload_marked = pane; }

void Forget_Control(QWidget* control) {
  if (!control) return;
  Broadcast_Message({VLDR_MESSAGE_DESTROYED, 0, reinterpret_cast<intptr_t>(control), 0});
  if (reload_marked.data() == control) reload_marked = nullptr;
  TPane_Framework& framework = Pane_Framework();
  framework.Leave_Control(control);
  if (Is_Pane(control)) {
    if (framework.Last_Activated_Pane() == control) framework.Clear_Last_Activated_Pane();
    if (Current_Control() == control) Set_Focus_Destination(nullptr);
    Forget_Active_Pane(control);
    framework.Remove_Dispatcher_Links(control);
  }
  if (Locked_Pane() == control) Unlock_Pane_Updates(control);
}

void Retire_Control(QWidget* control) {
  if (!control) return;
  Bar_Control(control);
  Forget_Control(control);
  control->hide();
}

QWidget* Search_Pane_Tree(QWidget* control, const std::string& script_class_name) {
  if (!control) return nullptr;
  if (const TPane_Face* pane = Pane_Face_Of(control))
    if (pane->Script_Class_Name() == script_class_name) return control;
  for (QObject* child : control->children())
    if (auto* widget = qobject_cast<QWidget*>(child))
      if (QWidget* hit = Search_Pane_Tree(widget, script_class_name)) return hit;
  return nullptr;
}

QWidget* Find_Pane_By_Script_Name(QWidget* control, const std::string& script_class_name) {
  return control ? Search_Pane_Tree(control, script_class_name) : nullptr;
}

bool Window_Has_Focus(QWidget* window) {
  if (!window) return false;
  const QWidget* focused = QApplication::focusWidget();
  if (focused && (focused == window || window->isAncestorOf(focused))) return true;
  if (Control_Role_Of(window) == TControl_Role::Caption_Bar) return false;
  for (QWidget* c = window; c;) {
    if (const TPane_Face* pane = Pane_Face_Of(c)) return pane->Active_Mark();
    c = c->parentWidget();
    if (c && Is_Pane(c) && child_pane_count(c) > 1) return false;
  }
  return false;
}

QWidget* Open_Window(QWidget* control, const std::string& name, bool flag) {
  struct Topening {
    Topening() { ++opening_windows; }
    ~Topening() { --opening_windows; }
  };
  QWidget* window = nullptr;
  {
    Topening opening;
    window = Pane_Framework().Add_Window_Page(control, name, flag);
  }
  Purge_Mouse_Input();
  return window;
}

QWidget* Open_Window(int32_t work, const std::string& caption, int32_t window_kind) {
  struct Topening {
    Topening() { ++opening_windows; }
    ~Topening() { --opening_windows; }
  };
  QWidget* window = nullptr;
  {
    Topening opening;
    window = Pane_Framework().Open_Document_Window(work, caption, window_kind);
  }
  Purge_Mouse_Input();
  return window;
}

int32_t Opening_Window_Count() { return opening_windows; }

int32_t Document_Window_Count() { return Pane_Framework().Open_Window_Count(); }

void Empty_Reference_Record(TReference_Record& record) { record = TReference_Record(); }

}  // namespace app_core
