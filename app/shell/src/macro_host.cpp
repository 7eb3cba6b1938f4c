/*
 * Answers what a running macro asks of the program: status values by name, settings, message and
 * help boxes, the pane its commands go to, and bringing an open document window forward.
 * TVLDR_Main_Form creates the host, sets Main_Window to itself and then hands it to
 * Set_Macro_Host. Main_Window is a plain pointer, so methods that use it do nothing while it is
 * null. Program_Value and Assign_Setting share the program status values: a CALLBACK or
 * CALLBACK_HINT assigned through one is read back through the other.
 */
#include "app_shell/macro_host.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app_core/catalogue_lookups.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/kind_relations.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/message_boxes.h"
#include "app_core/program_status.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/control_retirement.h"
#include "app_script/info_panel_face.h"
#include "app_script/pane_control.h"
#include "app_script/script_control.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/window_list.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "foundation/utility_texts.h"

namespace app_shell {

namespace {

// The walk starts with the widget itself, so a script control finds itself; a null widget gives
// null.
app_script::TScript_Control* Script_Control_At_Or_Above(QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (auto* control = dynamic_cast<app_script::TScript_Control*>(widget)) return control;
  return nullptr;
}

}  // namespace

// A hit list of 4 and 9 ends the text with "4,9" in quotes, and an empty list ends it with a pair
// of quotes. With Work at -1 the name is left out but its comma stays, so the later fields keep
// their places.
std::string Reference_Info_Text(const app_script::TPathmark_Reference_Info& info) {
  std::string text;
  if (info.Work != -1) text += "\"" + app_core::Reference_Work_Name(info.Work) + "\"";
  text += ", " + std::string(foundation::Data_Kind_Name(info.Kind)) + ", \"" +
          app_core::Reference_Text_For_Kind(info.Work, info.Kind, int32_t(info.Key)) + "\", ";
  text += std::string(foundation::Data_Kind_Name(info.Target_Kind)) + ", " + std::to_string(info.Target_Key) + ", \"";
  for (size_t i = 0; i < info.Hits.size(); ++i) text += (i ? "," : "") + std::to_string(info.Hits[i]);
  return text + "\"";
}

// Event handlers run inside this call, so windows and panes may have changed by the time it
// returns.
void TProgram_Macro_Host::Handle_Pending_Messages() { QCoreApplication::processEvents(); }

// Words are compared exactly, case included, and an unknown word gives an empty text. Only GET_CA
// uses the argument.
std::string TProgram_Macro_Host::Program_Value(const std::string& word, const std::string& argument) {
  app_core::TProgram_Status_Values& status = app_core::Program_Status_Values();
  if (word == "APPLICATION_ACTIVE")
    return QGuiApplication::applicationState() == Qt::ApplicationActive ? "True" : "False";
  if (word == "CLIPBOARD_COUNT") return std::to_string(status.Clipboard_Count);
  if (word == "GET_CA") return app_core::Get_Lesson_Completion_Text(argument);
  if (word == "GET_REF_INFO") {
    app_script::TVLDR_Control* pane = app_script::Last_Active_Pane();
    if (!pane) return "";
    app_script::TPathmark_Reference_Info info;
    // The command parameter carries the address of the local info, through which the pane's
    // handler can write its answer. The address is good only until this method returns.
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&info);
    pane->Send_Command(app_script::Script_Query_Pathmark_Reference_Info, cell);
    return Reference_Info_Text(info);
  }
  if (word == "INFO_VISIBLE") {
    const auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
    const app_script::TInfo_Panel_Face* panel = pane ? app_script::Info_Panel_For(*pane) : nullptr;
    // Truth is "-1" or "0" here, unlike the "True" and "False" of APPLICATION_ACTIVE. A current
    // pane that is missing or no TVLDR_Control counts as not shown.
    return panel && panel->Info_Panel_Shown() ? "-1" : "0";
  }
  if (word == "LAST_LESSON_RW") {
    // Reading uses the value up: it is copied before the clear, and a second read gives an empty
    // text until a work is stored again.
    std::string work = status.Last_Lesson_Work;
    status.Last_Lesson_Work.clear();
    return work;
  }
  if (word == "LAST_LESSON") return std::to_string(status.Last_Lesson);
  if (word == "SYSTEM_KEY_TEXT") {
    // The pane of the latest current-context change answers with its reference text as it stands
    // (a chapter step moves its key without a new context); once that pane is gone, the text it
    // had last.
    if (const app_script::TVLDR_Control* pane = app_script::Current_Context().Pane)
      status.System_Key_Text = pane->Reference_Text;
    return status.System_Key_Text;
  }
  if (word == "WINDOW_COUNT") return std::to_string(Window_List().Open_Window_Count());
  if (word == "CALLBACK") return std::to_string(status.Callback_Handle);
  if (word == "CALLBACK_HINT") return status.Callback_Hint;
  return "";
}

void TProgram_Macro_Host::Show_Message(const std::string& text) { app_core::Message_Box(text, 0); }

void TProgram_Macro_Host::Show_Help(int32_t context) { app_core::Show_Help_Context(context, false); }

// Qt keeps a switch here, not a count: after two locks a single unlock turns painting on again.
void TProgram_Macro_Host::Lock_Pane_Updates() {
  if (Main_Window) Main_Window->setUpdatesEnabled(false);
}

void TProgram_Macro_Host::Unlock_Pane_Updates() {
  if (Main_Window) Main_Window->setUpdatesEnabled(true);
}

// The main form's closeEvent may refuse, for instance while a reading plan runs; the window then
// stays open and the macro is not told.
void TProgram_Macro_Host::Close_Main_Window() {
  if (Main_Window) Main_Window->close();
}

void TProgram_Macro_Host::Focus_Application() {
  if (!Main_Window) return;
  Main_Window->raise();
  Main_Window->activateWindow();
}

// The first three targets work without a main window; the MAIN ones need it. Unknown targets are
// ignored.
void TProgram_Macro_Host::Assign_Setting(const std::string& target, const std::string& value) {
  app_core::TProgram_Status_Values& status = app_core::Program_Status_Values();
  if (target == "CALLBACK") {
    status.Callback_Handle = std::stoll(value);
  } else if (target == "CALLBACK_HINT") {
    status.Callback_Hint = value;
  } else if (target == "CURRENT_LANGUAGE") {
    foundation::Load_Language_Texts(value);
  } else if (Main_Window) {
    QWidget& window = *Main_Window;
    const bool yes = foundation::utility::Is_True_Text(value);
    if (target == "MAIN.HEIGHT") {
      // The other dimension is kept: "700" on an 800 by 600 window gives 800 by 700.
      window.resize(window.width(), std::stoi(value));
    } else if (target == "MAIN.WIDTH") {
      window.resize(std::stoi(value), window.height());
    } else if (target == "MAIN.MAXIMIZED") {
      // A false value undoes only the state named, so a window that is not maximised is left as it
      // is.
      if (yes)
        window.showMaximized();
      else if (window.isMaximized())
        window.showNormal();
    } else if (target == "MAIN.MINIMIZED") {
      if (yes)
        window.showMinimized();
      else if (window.isMinimized())
        window.showNormal();
    } else if (target == "MAIN.NORMAL" && yes) {
      window.showNormal();
    }
  }
}

// The script's current control goes before the focus. The focus is also tried when a current
// control exists but has no script control at or above it.
app_script::TScript_Control* TProgram_Macro_Host::Current_Pane() {
  if (auto* pane = Script_Control_At_Or_Above(app_script::Current_Control())) return pane;
  return Script_Control_At_Or_Above(app_core::Focused_Control());
}

bool TProgram_Macro_Host::Run_Editor_Command(int32_t command) {
  // The current control's editor, the focused one's, else the editor of the pane the macro's
  // commands go to (which the focus need not be in: a window system may give the focus to no
  // window of the program once a dialog is gone).
  for (QWidget* start : {app_script::Current_Control(), QApplication::focusWidget(),
                         static_cast<QWidget*>(dynamic_cast<app_script::TVLDR_Control*>(Current_Pane()))})
    for (QWidget* widget = start; widget; widget = widget->parentWidget()) {
      auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(widget);
      // A pane that has no editor does not end the search; the walk goes on to its parents.
      if (!editor)
        if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget)) editor = pane->Editor();
      if (editor) {
        editor->Virtual_Editor().Execute_Command(command);
        // True means that an editor was given the command, not that the command changed anything.
        return true;
      }
    }
  return false;
}

// The first match in the order of All_Document_Windows wins, and null means that none matched. A
// negative work accepts any work.
app_script::TScript_Control* TProgram_Macro_Host::Bring_Existing_Window_To_Front(uint8_t kind, int32_t work) {
  for (TVLDR_Window* window : All_Document_Windows()) {
    auto* pane = window ? dynamic_cast<app_script::TVLDR_Control*>(window->Content_Pane()) : nullptr;
    if (!pane || !app_core::Kinds_Compatible(pane->Data_Kind, kind)) continue;
    if (work >= 0 && pane->Work_Index() != work) continue;
    TTabbed_Arrangement* tabs = Main_Form() ? Main_Form()->Arrangement() : nullptr;
    // The window's place decides how it comes forward: as an MDI child, as a tab, or as a window
    // of its own.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && sub->mdiArea()) {
      sub->mdiArea()->setActiveSubWindow(sub);
    } else if (tabs && tabs->Tab_Of(window)) {
      tabs->Select_Tab(window);
    } else {
      window->raise();
      window->activateWindow();
    }
    return pane;
  }
  return nullptr;
}

void TProgram_Macro_Host::Before_Go_To(app_script::TScript_Control* pane) {
  TVLDR_Main_Form* form = Main_Form();
  TTabbed_Arrangement* tabs = form ? form->Arrangement() : nullptr;
  if (!tabs || tabs->Is_MDI_Mode() || !pane) return;
  TVLDR_Window* current = tabs->Current_Window();
  // The snapshot is taken only when the pane belongs to the current tab's window or sits in the
  // right panel; a pane in a background tab leaves it alone.
  if (current && (Document_Window_Around(pane) == current || tabs->In_Right_Panel(pane))) form->Save_Tab_Snapshot();
}

}  // namespace app_shell
