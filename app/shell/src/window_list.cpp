/*
 * Keeps root panes in the order they were added, in one list that app_script is also pointed at.
 * Start_Window_List has to run before Window_List, which throws while there is no list.
 */
#include "app_shell/window_list.h"

#include <algorithm>
#include <memory>

namespace app_shell {

namespace {
std::unique_ptr<TWindow_List> list_;
}

void TWindow_List::Add(app_script::TScript_Control* root_pane) { roots_.push_back(root_pane); }

void TWindow_List::Remove(app_script::TScript_Control* root_pane) {
  auto found = std::find(roots_.begin(), roots_.end(), root_pane);
  if (found != roots_.end()) roots_.erase(found);
}

app_script::TScript_Control* TWindow_List::Newest_Root_Pane() const {
  return roots_.empty() ? nullptr : roots_.back();
}

void Start_Window_List() {
  if (list_) return;
  list_ = std::make_unique<TWindow_List>();
  app_script::Set_Document_Windows(list_.get());
}

void Finish_Window_List() {
  // The script side lets go of the list first, so it holds no pointer to a destroyed one.
  app_script::Set_Document_Windows(nullptr);
  list_.reset();
}

TWindow_List& Window_List() {
  if (!list_) throw app_script::EWindow_List_Missing();
  return *list_;
}

}  // namespace app_shell
