// Command state over the program's buttons and menu items, the tool-state lists and the
// registries of controls that follow the selection, the clipboard and the clear command.
#include "app_core/command_state.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <algorithm>

#include "app_core/program_globals.h"
#include "app_core/program_status.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_core {

// While true, Enable_Selection_Commands does nothing in either direction. A change asked for in
// that time is not made up later, so the caller has to ask again after clearing it.
bool Selection_Commands_Frozen = false;

namespace {

constexpr int32_t PRINT_SELECTION = 88;
constexpr int32_t CLEAR = 162;
constexpr int32_t FIND = 181;
constexpr int32_t CALLBACK_BUTTON = 259;

// The sets are not owned; each must be removed with Remove_Tool_Button_Set before it is destroyed.
std::vector<TTool_Button_Set*>& tool_sets() {
  static std::vector<TTool_Button_Set*> sets;
  return sets;
}

// Registries hold guarded pointers: a control that goes away leaves a null entry, skipped.
struct Registries {
  std::vector<QPointer<QAbstractButton>> selection_buttons, clear_buttons, paste_buttons;
  std::vector<QPointer<QAction>> selection_items, paste_items;
};
Registries& registries() {
  static Registries r;
  return r;
}

void enable_all(const std::vector<QPointer<QAbstractButton>>& buttons, bool enabled) {
  for (const auto& button : buttons)
    if (!button.isNull()) button->setEnabled(enabled);
}

void enable_all(const std::vector<QPointer<QAction>>& actions, bool enabled) {
  for (const auto& action : actions)
    if (!action.isNull()) {
      // A program menu item enables the button that mirrors it as well.
      if (TProgram_Menu_Item* item = As_Menu_Item(action.data())) item->Set_Is_Enabled(enabled);
      else action->setEnabled(enabled);
    }
}

// Not owned. While it is null, the three Set_Command functions for enabled, checked and visible do
// nothing.
TCommand_Controls* command_controls_ = nullptr;

}  // namespace

// Numbers below 500 have a slot of their own. Higher ones fold into slots 500 to 999 by their
// place within a block of 500: 1203 gives 203 + 500 = 703, so 703 and 1203 share a slot.
int32_t TTools_List::Slot_Of(int32_t number) { return number >= 500 ? number % 500 + 500 : number; }

// A slot that was never written, or lies out of range, reads as 0, that is, with no bit set.
uint32_t TTools_List::Word(int32_t slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= words_.size()) return 0;
  return words_[static_cast<size_t>(slot)];
}

bool TTools_List::Test(int32_t slot, uint32_t bit) const { return (Word(slot) & bit) != 0; }

// The storage grows only as far as the highest slot written. Slots outside the range are ignored,
// and the other bits of the word are kept.
void TTools_List::Set(int32_t slot, uint32_t bit, bool on) {
  if (slot < 0 || slot >= SLOTS) return;
  if (static_cast<size_t>(slot) >= words_.size()) words_.resize(static_cast<size_t>(slot) + 1, 0);
  uint32_t& word = words_[static_cast<size_t>(slot)];
  word = on ? (word | bit) : (word & ~bit);
}

void Add_Tool_Button_Set(TTool_Button_Set* set) {
  if (set != nullptr) tool_sets().push_back(set);
}

// Takes out every occurrence, so a set that was added twice is gone after one call.
void Remove_Tool_Button_Set(TTool_Button_Set* set) {
  auto& sets = tool_sets();
  sets.erase(std::remove(sets.begin(), sets.end(), set), sets.end());
}

// Returns the former controls, so a caller can put them back later.
TCommand_Controls* Set_Command_Controls(TCommand_Controls* controls) {
  TCommand_Controls* before = command_controls_;
  command_controls_ = controls;
  return before;
}

void Set_Command_Enabled(TCommand_Id command, bool enabled) {
  if (command_controls_ != nullptr) command_controls_->Set_Enabled(command, enabled);
}

void Set_Command_Checked(TCommand_Id command, bool checked) {
  if (command_controls_ != nullptr) command_controls_->Set_Checked(command, checked);
}

void Set_Command_Visible(TCommand_Id command, bool visible) {
  if (command_controls_ != nullptr) command_controls_->Set_Visible(command, visible);
}

// The two flags of reach are independent: global changes the live controls and button sets, while
// a list only records the state for Apply_Tools_List_State to show later. A call may do both.
void Broadcast_Command(TCommand_Id command, bool enabled, TTools_List* list, bool global) {
  if (global) {
    Set_Command_Enabled(command, enabled);
    // Walks a copy, because a set that adds or removes sets while it is being told would otherwise
    // upset the loop.
    const std::vector<TTool_Button_Set*> sets = tool_sets();
    for (TTool_Button_Set* set : sets) set->Enable_Command_Buttons(command, enabled);
  }
  // Runs whether or not the call is global, and looks only at the command's number.
  if (!Classic_UI && command.Number == FIND && Has_Command_Shell()) Command_Shell().Enable_Find_Control(enabled);
  if (list != nullptr) {
    const int32_t slot = TTools_List::Slot_Of(command.Number);
    list->Set(slot, TTools_List::DISABLED, !enabled);
    // Only the slots below 500 need this mark, since Apply_Tools_List_State skips unmarked ones
    // there but applies all the higher slots.
    if (slot < 500) list->Set(slot, TTools_List::IN_USE, true);
  }
}

void Set_Command_Checked_In(TCommand_Id command, bool checked, TTools_List* list, bool global) {
  if (global) Set_Command_Checked(command, checked);
  if (list != nullptr) {
    const int32_t slot = TTools_List::Slot_Of(command.Number);
    list->Set(slot, TTools_List::CHECKED, checked);
    if (slot < 500) list->Set(slot, TTools_List::IN_USE, true);
  }
}

// Brings the live controls to the state recorded in the list. A class base of 0 leaves them alone,
// the shared commands below 500 included.
void Apply_Tools_List_State(const TTools_List& list, int32_t class_base) {
  if (class_base == 0) return;
  for (int32_t slot = 0; slot < 500; ++slot) {
    if (!list.Test(slot, TTools_List::IN_USE)) continue;
    const TCommand_Id command{GLOBAL_COMMANDS, slot};
    Set_Command_Enabled(command, !list.Test(slot, TTools_List::DISABLED));
    Set_Command_Checked(command, list.Test(slot, TTools_List::CHECKED));
  }
  // Undoes the folding of Slot_Of: with a class base of 1000, slot 703 becomes command 1203. A
  // slot that was never written has neither bit set, so its command is enabled and unchecked.
  for (int32_t slot = 500; slot < TTools_List::SLOTS; ++slot) {
    const TCommand_Id command{GLOBAL_COMMANDS, class_base + slot - 500};
    Set_Command_Enabled(command, !list.Test(slot, TTools_List::DISABLED));
    Set_Command_Checked(command, list.Test(slot, TTools_List::CHECKED));
  }
}

void Apply_Control_Texts(const std::vector<std::pair<std::string, QObject*>>& lines) {
  for (const auto& [text, control] : lines)
    if (control != nullptr) control->setProperty("text", platform::ui::toolkit_text(text));
}

// Registering does not change the button; it keeps its present state until the next
// Enable_Selection_Commands.
void Register_Selection_Button(TProgram_Speed_Button* button) {
  if (button != nullptr) registries().selection_buttons.emplace_back(button->Button());
}
void Register_Clear_Button(TProgram_Speed_Button* button) {
  if (button != nullptr) registries().clear_buttons.emplace_back(button->Button());
}
void Register_Paste_Button(TProgram_Speed_Button* button) {
  if (button != nullptr) registries().paste_buttons.emplace_back(button->Button());
}
void Register_Selection_Menu_Item(TProgram_Menu_Item* item) {
  if (item != nullptr) registries().selection_items.emplace_back(item->Action());
}
void Register_Paste_Menu_Item(TProgram_Menu_Item* item) {
  if (item != nullptr) registries().paste_items.emplace_back(item->Action());
}

// Print selection is reached through the command controls, as it has no place in the two
// registries.
void Enable_Selection_Commands(bool enabled) {
  if (Selection_Commands_Frozen) return;
  enable_all(registries().selection_items, enabled);
  enable_all(registries().selection_buttons, enabled);
  Set_Command_Enabled({GLOBAL_COMMANDS, PRINT_SELECTION}, enabled);
}

void Enable_Paste_Commands(bool enabled) {
  enable_all(registries().paste_items, enabled);
  enable_all(registries().paste_buttons, enabled);
}

// Passes no list, so the state reaches the live controls but is not recorded in a tools list.
void Enable_Clear_Commands(bool enabled) {
  Broadcast_Command({GLOBAL_COMMANDS, CLEAR}, enabled, nullptr, true);
  enable_all(registries().clear_buttons, enabled);
}

// Enables or disables according to whether there is text or an image. Without a clipboard or its
// data the state stays as it is.
void Update_Clear_State() {
  QClipboard* clipboard = QApplication::clipboard();
  if (clipboard == nullptr) return;
  const QMimeData* data = clipboard->mimeData();
  if (data == nullptr) return;
  Enable_Clear_Commands(data->hasText() || data->hasImage());
}

// Only ever enables: a clipboard without text or image leaves the paste commands as they are, so
// disabling them takes a direct call of Enable_Paste_Commands.
void Update_Paste_State() {
  QClipboard* clipboard = QApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (data != nullptr && (data->hasText() || data->hasImage())) Enable_Paste_Commands(true);
}

intptr_t Callback_Window() { return static_cast<intptr_t>(Program_Status_Values().Callback_Handle); }

void Set_Callback_Window(intptr_t handle) {
  // A reference, so the assignment below changes the program status itself. An unchanged handle
  // returns early and leaves the button's visibility alone.
  int64_t& held = Program_Status_Values().Callback_Handle;
  if (handle == held) return;
  held = handle;
  Set_Command_Visible({GLOBAL_COMMANDS, CALLBACK_BUTTON}, handle != 0);
}

// Counts from 0 among the menu bar's actions; -1 stands for a null argument as well as for an item
// that is not on the bar.
int32_t Main_Menu_Index(QMenuBar* menu, TProgram_Menu_Item* item) {
  if (menu == nullptr || item == nullptr) return -1;
  const QList<QAction*> actions = menu->actions();
  const int32_t at = static_cast<int32_t>(actions.indexOf(item->Action()));
  return at;
}

}  // namespace app_core
