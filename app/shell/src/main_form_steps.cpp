// The main window's own steps of its creation (the display engine's exception file, the two
// tool windows) and the idle pass's steps for panes, menus and toolbars.
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QResizeEvent>

#include "app_core/background_jobs.h"
#include "app_core/command_state.h"
#include "app_core/active_pane.h"
#include "app_core/current_pane.h"
#include "app_core/program_flags.h"
#include "app_core/toolbar_docking.h"
#include "app_display/exception_report.h"
#include "app_display/program_message_delivery.h"
#include "app_display/tool_win.h"
#include "app_script/control_retirement.h"
#include "app_script/entered_controls.h"
#include "app_script/pane_control.h"
#include "app_shell/command_frame.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/window_frame.h"
#include "app_shell/toolbar.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/traced_window_messages.h"

namespace app_shell {

namespace {

// The program message that tells a control to give the focus to its child.
constexpr int32_t kFocus_Child_Message = 22;

}  // namespace

void TVLDR_Main_Form::Set_Display_Exception_File() {
  const std::string file = foundation::Exception_File_Name();
  display::Set_Exception_File_Name(file);
  foundation::Log_Message("Display exception reports go to " + file, foundation::LOG_Other);
  foundation::Log_Outdent();
}

void TVLDR_Main_Form::Build_Tool_Windows() {
  for (int i = 0; i < 2; ++i) {
    tool_windows_[i] = new display::TTool_Win(this);
    tool_windows_[i]->setObjectName(QStringLiteral("Tool_Win%1").arg(i + 1));
    tool_windows_[i]->hide();
  }
}

void TVLDR_Main_Form::Idle_Focus_Child() {
  if (app_script::Current_Control() != nullptr || !windows_ || windows_->Active_Window() == nullptr) return;
  // Sent at every pass while a document window is active: a trace's business, not the log's.
  const foundation::TTraced_Window_Messages traced;
  if (QWidget* focused = QApplication::focusWidget())
    display::Perform_Program_Message(focused, kFocus_Child_Message, 0, 0);
}

void TVLDR_Main_Form::Idle_Enter_Focused_Control() {
  // While no window of the program is active, the control that gets the focus back with the main
  // window is the one worked in.
  QWidget* focused = app_core::Focused_Control();
  if (!focused || focused == app_script::Entered_Control()) return;
  for (QWidget* up = focused; up; up = up->parentWidget())
    if (dynamic_cast<app_script::TVLDR_Control*>(up)) {
      app_script::Enter_Control(focused);
      return;
    }
}

void TVLDR_Main_Form::Idle_Menus_And_Toolbars() {
  if (app_core::Menu_Bar_Redraw_Pending) {
    TVLDR_Window* active = windows_ ? windows_->Active_Window() : nullptr;
    if (Is_MDI_Frame() && active != nullptr && windows_->Is_Maximised(*active)) {
      // A maximised window lays out its panes again: its size as restored, then as maximised.
      resizing_child_ = true;
      struct Tguard {
        bool& flag;
        ~Tguard() { flag = false; }
      } guard{resizing_child_};
      windows_->Relayout(*active);
    } else if (frame_ && frame_->Main_Menu()) {
      frame_->Main_Menu()->update();
    }
    app_core::Menu_Bar_Redraw_Pending = false;
  }
  if (Toolbars_Need_Repaint()) {
    Repaint_Marked_Toolbars();
    if (frame_) frame_->Realign();
    app_core::Update_Status_Bar_Grip();
  }
}

void TVLDR_Main_Form::Idle_Pane_Steps() {
  app_core::Set_Active_Pane(nullptr, 0);
  app_core::Update_Paste_State();
  const THeld_Inputs::TSample sample =
      held_inputs_.Sample(down_key_held_, (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0);
  if (sample.reread_caret)
    if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane()))
      pane->Update_Current_Context(false);
  if (sample.run_job) app_core::Run_Background_Job_Idle_Step();
}

}  // namespace app_shell
