#pragma once
// The program as the macro language sees it (TMacro_Host): its values, its settings, its message
// box, its help and its main window. Values come from the core's program status values, the
// catalogue and the window list; the main window is the one the program registers here.
//
// The pane operations (OPEN ... EXISTING, FOCUS, editor commands) belong to the pane framework's
// host, which derives from this one; here no window or pane matches.
#include <QPointer>
#include <QWidget>
#include <string>

#include "app_script/command_records.h"
#include "app_script/macro_language.h"

namespace app_shell {

class TProgram_Macro_Host : public app_script::TMacro_Host {
 public:
  // The program lets Qt handle its pending events.
  void Handle_Pending_Messages() override;
  // APPLICATION_ACTIVE "True" or "False"; CLIPBOARD_COUNT, CALLBACK, CALLBACK_HINT, LAST_LESSON
  // and LAST_LESSON_RW (read once) from the program status values; SYSTEM_KEY_TEXT the reference
  // text of the pane of the latest current-context change (the status value keeps it once that
  // pane is gone); GET_CA the lesson-completion text of the work named by the argument;
  // GET_REF_INFO from the pane made active last (Reference_Info_Text); WINDOW_COUNT from the
  // window list; INFO_VISIBLE "-1" when the information panel that answers for the current pane
  // is shown, else (also without a current pane) "0"; "" for any other word.
  std::string Program_Value(const std::string& word, const std::string& argument) override;
  // OUTPUT: the program's message box (no help context).
  void Show_Message(const std::string& text) override;
  void Show_Help(int32_t context) override;
  void Lock_Pane_Updates() override;
  void Unlock_Pane_Updates() override;
  void Close_Main_Window() override;
  void Focus_Application() override;
  // CALLBACK (an integer) and CALLBACK_HINT into the program status values; CURRENT_LANGUAGE
  // loads the language texts again; MAIN.HEIGHT and MAIN.WIDTH (integers) resize the main
  // window; MAIN.MAXIMIZED and MAIN.MINIMIZED true put it in that state, false return it to
  // normal from that state; MAIN.NORMAL true returns it to normal.
  void Assign_Setting(const std::string& target, const std::string& value) override;
  // The nearest script control at or above the focus destination, else at or above the widget
  // that has the keyboard focus; nullptr when neither lies in a pane.
  app_script::TScript_Control* Current_Pane() override;
  // OPEN ..., EXISTING: the first document window, in creation order, whose content pane shows
  // data of the kind (or a kind compatible with it) and the work (any work for -1) comes to the
  // front (in the tabbed arrangement its tab becomes current); its content pane, nullptr when no
  // window qualifies.
  app_script::TScript_Control* Bring_Existing_Window_To_Front(uint8_t kind, int32_t work) override;
  // In the tabbed arrangement, a pane of the current tab's window or of its companion: a
  // back/forward snapshot of the tab (TVLDR_Main_Form::Save_Tab_Snapshot) before it moves.
  void Before_Go_To(app_script::TScript_Control* pane) override;
  // EXECUTE of an editor command: the virtual editor at or above the focus destination, else at
  // or above the widget that has the keyboard focus; a pane control met on the way stands for
  // its content editor. False when neither leads to a virtual editor.
  bool Run_Editor_Command(int32_t command) override;

  // The program's main window; nullptr while there is none (the window settings then do nothing).
  QPointer<QWidget> Main_Window;
};

// GET_REF_INFO's text of a pane's answer to Script_Query_Pathmark_Reference_Info: the work's
// catalogue name between double quotes (nothing for work -1), ", ", the kind's name, ", ", the
// reference text of the key between double quotes, ", ", the target kind's name, ", ", the target
// key in decimal, ", " and the hits in decimal joined by "," between double quotes.
std::string Reference_Info_Text(const app_script::TPathmark_Reference_Info& info);

}  // namespace app_shell
