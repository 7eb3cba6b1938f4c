/*
 * Remembers which script command belongs to which splitter and runs it when the splitter moves. A
 * registration is spread over parallel vectors, one position per splitter; Splitter_Moved looks
 * its splitter up there and passes the stored pane on. Register_Splitter returns that function as
 * the one to call on a move.
 */
#include "app_core/splitter_commands.h"

#include <algorithm>

#include "app_core/button_commands.h"

namespace app_core {

namespace {

TSplitter_Lists lists_;
// Whether each registration named a pane (a pane that went away leaves a null pointer).
std::vector<bool> had_pane_;

int32_t index_of(QWidget* splitter) {
  for (size_t i = 0; i < lists_.Splitters.size(); ++i)
    if (lists_.Splitters[i] == splitter) return int32_t(i);
  return -1;
}

// The five vectors share positions, so an entry has to leave all of them together.
void erase_at(int32_t i) {
  lists_.Splitters.erase(lists_.Splitters.begin() + i);
  lists_.Panes.erase(lists_.Panes.begin() + i);
  lists_.Categories.erase(lists_.Categories.begin() + i);
  lists_.Numbers.erase(lists_.Numbers.begin() + i);
  had_pane_.erase(had_pane_.begin() + i);
}

}  // namespace

TSplitter_Moved Register_Splitter(QWidget* splitter, QWidget* pane, TCommand_Id command) {
  if (splitter == nullptr) return Splitter_Moved;
  // Registering again replaces the old entry, so a splitter never runs two commands.
  if (const int32_t old = index_of(splitter); old >= 0) erase_at(old);
  lists_.Splitters.emplace_back(splitter);
  lists_.Panes.emplace_back(pane);
  lists_.Categories.push_back(command.Category);
  lists_.Numbers.push_back(command.Number);
  had_pane_.push_back(pane != nullptr);
  return Splitter_Moved;
}

void Splitter_Moved(QWidget* splitter) {
  if (splitter == nullptr) return;
  const int32_t i = index_of(splitter);
  if (i < 0) return;
  QWidget* pane = lists_.Panes[size_t(i)];
  if (had_pane_[size_t(i)] && pane == nullptr) return;
  Run_Script_For_Command({lists_.Categories[size_t(i)], lists_.Numbers[size_t(i)]}, pane, 0);
}

const TSplitter_Lists& Splitter_Lists() { return lists_; }

void Clear_Splitters() {
  lists_ = TSplitter_Lists{};
  had_pane_.clear();
}

}  // namespace app_core
