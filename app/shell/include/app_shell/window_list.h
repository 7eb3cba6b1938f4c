#pragma once
// The list of open document windows in opening order, as far as the command road needs it: each
// window is known by its root pane. The document windows add themselves when they open and
// remove themselves when they close.
#include <cstdint>
#include <vector>

#include "app_script/execute_script.h"

namespace app_shell {

class TWindow_List final : public app_script::TDocument_Windows {
 public:
  // Adds a window by its root pane (nullptr for a window without one).
  void Add(app_script::TScript_Control* root_pane);
  // Removes the first window with that root pane; nothing when there is none.
  void Remove(app_script::TScript_Control* root_pane);
  int32_t Open_Window_Count() const override { return int32_t(roots_.size()); }
  // The root pane of the last window in the list; nullptr without windows.
  app_script::TScript_Control* Newest_Root_Pane() const override;
  // The root panes in opening order.
  const std::vector<app_script::TScript_Control*>& Root_Panes() const { return roots_; }

 private:
  std::vector<app_script::TScript_Control*> roots_;
};

// The program's window list, made and registered with the command road at unit start,
// unregistered and freed at unit end.
void Start_Window_List();
void Finish_Window_List();
TWindow_List& Window_List();

}  // namespace app_shell
