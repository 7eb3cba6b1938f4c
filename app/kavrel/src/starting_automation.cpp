/*
 * Registers the object as the automation main window only where none is set, and on destruction
 * clears the registration only if it is still its own.
 */
#include "app_kavrel/starting_automation.h"

namespace kavrel {

TStarting_Main_Window::TStarting_Main_Window() {
  // The setter returns the window it replaces, so an earlier one is found by replacing it and then
  // put back.
  app_script::TAutomation_Main_Window* before = app_script::Set_Automation_Main_Window(this);
  if (before != nullptr) app_script::Set_Automation_Main_Window(before);
}

TStarting_Main_Window::~TStarting_Main_Window() {
  app_script::TAutomation_Main_Window* current = app_script::Set_Automation_Main_Window(nullptr);
  if (current != this) app_script::Set_Automation_Main_Window(current);
}

}  // namespace kavrel
