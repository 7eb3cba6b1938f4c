#pragma once
// The enabled, checked and visible state of every button and menu item bound to a command, kept
// in step program-wide and in the per-pane tool-state lists; the registries of controls that
// follow the selection, the clipboard and the clear command; the callback window.
#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>
#include <QObject>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app_core/program_controls.h"

namespace app_core {

// A pane's tool-state list: one 32-bit word per slot; slots 0 to 499 for the global command
// numbers, 500 to 999 for the pane's class commands (number mod 500, plus 500). A slot past the
// end reads 0; setting or clearing a bit there first extends the list with zero words.
class TTools_List {
 public:
  static constexpr uint32_t IN_USE = 1;
  static constexpr uint32_t CHECKED = 2;
  static constexpr uint32_t DISABLED = 4;
  static constexpr int32_t SLOTS = 1000;

  // The slot of a command number (numbers from 500 map to their class slot).
  static int32_t Slot_Of(int32_t number);
  bool Test(int32_t slot, uint32_t bit) const;
  // Negative slots and slots from SLOTS on are refused (nothing changes).
  void Set(int32_t slot, uint32_t bit, bool on);
  uint32_t Word(int32_t slot) const;
  size_t Count() const { return words_.size(); }

 private:
  std::vector<uint32_t> words_;
};

// A set of tool buttons of its own (a toolbar iterator) that the global tools list reaches.
class TTool_Button_Set {
 public:
  virtual void Enable_Command_Buttons(TCommand_Id command, bool enabled) = 0;

 protected:
  ~TTool_Button_Set() = default;
};
// The global tools list: sets enter when made and leave before they go.
void Add_Tool_Button_Set(TTool_Button_Set* set);
void Remove_Tool_Button_Set(TTool_Button_Set* set);

// The controls' side of command state. The main window's layer, which owns the program's
// speed buttons and menu items, registers how every control bound to a command is enabled,
// pressed or checked, and shown: its buttons by the speed-button list, its menu items through
// the command index (their command or toggle command) with the parent rule of their menus.
class TCommand_Controls {
 public:
  virtual void Set_Enabled(TCommand_Id command, bool enabled) = 0;
  virtual void Set_Checked(TCommand_Id command, bool checked) = 0;
  virtual void Set_Visible(TCommand_Id command, bool visible) = 0;

 protected:
  ~TCommand_Controls() = default;
};
// Registers the controls' side (nullptr takes it back); answers the one registered before.
TCommand_Controls* Set_Command_Controls(TCommand_Controls* controls);

// Every program speed button and menu item bound to the command: enabled, down or checked,
// shown, through the registered controls' side (nothing while none is registered: there are
// then no program controls). Menu items are reached through their command or their toggle
// command; a shown or hidden button that belongs to a toolbar group shows or hides that group
// on every toolbar.
void Set_Command_Enabled(TCommand_Id command, bool enabled);
void Set_Command_Checked(TCommand_Id command, bool checked);
void Set_Command_Visible(TCommand_Id command, bool visible);

// With global: Set_Command_Enabled and every set of the global tools list; in the tabbed
// interface command 181 (find) also the navigation panel's find control; with a list, the
// command's slot gets its disabled bit (a global slot is also marked in use).
void Broadcast_Command(TCommand_Id command, bool enabled, TTools_List* list, bool global);
// With global, Set_Command_Checked; with a list, the slot's checked bit (a global slot is also
// marked in use).
void Set_Command_Checked_In(TCommand_Id command, bool checked, TTools_List* list, bool global);
// The list's state onto the program's controls: every global slot in use, then every class slot
// (in use or not) as command (-1, class_base + slot - 500). A class base of 0 does nothing.
void Apply_Tools_List_State(const TTools_List& list, int32_t class_base);
// Every control stored beside a line gets that line as its text.
void Apply_Control_Texts(const std::vector<std::pair<std::string, QObject*>>& lines);

// The registries of buttons and menu items that follow the selection, the clipboard (paste) and
// the clear command. Controls that go away drop out by themselves.
void Register_Selection_Button(TProgram_Speed_Button* button);
void Register_Clear_Button(TProgram_Speed_Button* button);
void Register_Paste_Button(TProgram_Speed_Button* button);
void Register_Selection_Menu_Item(TProgram_Menu_Item* item);
void Register_Paste_Menu_Item(TProgram_Menu_Item* item);

// While set, Enable_Selection_Commands does nothing.
extern bool Selection_Commands_Frozen;
// The selection controls, then command 88 (print the selection).
void Enable_Selection_Commands(bool enabled);
void Enable_Paste_Commands(bool enabled);
// Command 162 (clear) program-wide, then every clear button.
void Enable_Clear_Commands(bool enabled);
// Enable_Clear_Commands with whether the clipboard holds text or a picture.
void Update_Clear_State();
// Enables the paste commands when the clipboard holds text or a picture (otherwise they stay as
// they are).
void Update_Paste_State();

// The window handle given with the CALLBACK option or by the macro language; 0 when none. It is
// the CALLBACK value of the program's status values (Program_Status_Values().Callback_Handle).
intptr_t Callback_Window();
// A new handle is stored, and the controls of command 259 (the callback button) are shown while
// a handle is set and hidden when it is 0; the handle already held changes nothing.
void Set_Callback_Window(intptr_t handle);

// The item's position among the menu bar's top-level items; -1 when it is none of them.
int32_t Main_Menu_Index(QMenuBar* menu, TProgram_Menu_Item* item);

}  // namespace app_core
