#pragma once
// Carrying out the command of a menu item or button on the right pane: the current pane, the
// nearest enclosing pane that runs the command's window template, or the program as a whole.
//
// Sending a command to a pane and running one program-wide are the script layer's, above the
// core: it registers its target at start (Set_Button_Command_Target). Carrying out a command with
// none registered raises ENo_Button_Command_Target.
#include <QObject>
#include <QWidget>
#include <stdexcept>
#include <string>

#include "app_core/program_controls.h"

namespace app_core {

class ENo_Button_Command_Target : public std::logic_error {
 public:
  ENo_Button_Command_Target() : std::logic_error("No target of button commands has been set") {}
};

class TButton_Command_Target {
 public:
  // The pane's own road of commands, with the component as the command's data.
  virtual void Send_Command(QWidget* pane, TCommand_Id command, QObject* component) = 0;
  // The command run for the program as a whole (no pane).
  virtual void Run_Program_Wide(TCommand_Id command, QObject* component) = 0;
  // The pane (or the pane it shows inside itself) runs the window template of that name or one
  // derived from it.
  virtual bool Runs_Script_Class(QWidget* pane, const std::string& class_name) = 0;
  // The script of the command's category runs the command with the control (nullptr: none) and
  // the request (the address of an open request or a dispatch record; 0: none).
  virtual void Run_Command_Script(TCommand_Id command, QWidget* control, intptr_t request) = 0;

 protected:
  ~TButton_Command_Target() = default;
};

// The target (nullptr: none); answers the one registered before.
TButton_Command_Target* Set_Button_Command_Target(TButton_Command_Target* target);

// Carries out the command of a component (a menu item or a button) and answers the pane or the
// main window that ran it, nullptr when nothing ran:
// - without a class name: on the current pane, program-wide when there is none (answer: the main
//   window);
// - with a class name: on the first pane from the current pane outwards that runs the class;
//   else program-wide for "*"; else, with a window, on the first pane from that window outwards
//   that runs the class, or program-wide for "*"; else nothing.
QWidget* Execute_Button_Command(TCommand_Id command, const std::string& class_name, QObject* component,
                                QWidget* window);

// How near the current pane a command of the class name would run, as Execute_Button_Command
// finds its pane without a window: the steps from the current pane outwards to the pane that
// runs the class (0: the current pane itself); BUTTON_COMMAND_ANYWHERE for a command that runs
// whatever pane is current (no class name, or "*" without such a pane); -1 when it would run
// nowhere (also while no target is registered).
inline constexpr int32_t BUTTON_COMMAND_ANYWHERE = 1 << 20;
int32_t Button_Command_Reach(const std::string& class_name);

// Sends the command to the pane through its own road of commands, with the component as the
// command's data (a button inside a pane runs its command there).
void Send_Pane_Command(QWidget* pane, TCommand_Id command, QObject* component);

// The menu item or speed button whose command is being carried out: its click records it before
// the command runs, and global commands read it. nullptr when none was recorded or the control
// has gone since.
QObject* Invoking_Control();
void Set_Invoking_Control(QObject* control);

// Runs the command's script with the control and the request through the registered target;
// nothing while none is registered (there are no scripts yet).
void Run_Script_For_Command(TCommand_Id command, QWidget* control, intptr_t request);

}  // namespace app_core
