#pragma once
// What a template's registration routine makes once at start, beside its script class: its tool
// groups on every toolbar, its submenu in the main menu (hidden until a pane of the template is
// active), the submenu's items and the template's toolbar buttons, each with its command, help
// context and hints (read under the hint key, with the default text when none is stored).
//
// The registration routines of the Bible pane, the multipane Bible window, the fixed Bible pane,
// the combination pane, the commentary panes, the tabbed commentary pane and the commentary
// window are the Register overrides of their templates (template_registrations.cpp). Without the
// main window's command shell (a probe, a test without one) a routine fills only the class.
#include <cstdint>
#include <string>
#include <vector>

#include "app_core/program_controls.h"

class QWidget;

namespace app_script {
class TScript_Class;
}

namespace app_panes {

// One item of a template's submenu. Number is the global command (category -1) it runs. A key
// after a tab in the caption (Key_Suffix) is the item's shortcut. A toggle item shows its check
// mark while its command is checked, as every item does (no empty box before).
struct TTemplate_Menu_Entry {
  std::string Caption;
  int32_t Number = 0;
  int32_t Help = 0;
  std::string Hint_Key;
  std::string Hint;
  bool Toggle = false;
  // The template the command is meant for; "" for none.
  std::string Class_Name;
  // Made disabled (the pane enables it when it applies).
  bool Disabled = false;
};

// One toolbar button. Toolbar is the local toolbar (0 to 9) that receives it; with Paired the
// button is made twice, once for local toolbar 3 and once for Toolbar.
struct TTemplate_Button {
  std::string Glyph;
  int32_t Glyph_Count = 1;
  int32_t Number = 0;
  int32_t Help = 0;
  std::string Hint_Key;
  std::string Hint;
  std::string Disabled_Hint;
  int32_t Toolbar = 0;
  bool Toggle = false;
  bool Paired = false;
  // Made disabled (the pane enables it when it applies).
  bool Disabled = false;
};

// The registered class of that name; nullptr when none.
app_script::TScript_Class* Template_Class(const std::string& name);
// Declares the group at the top of every toolbar, hidden there, and the button group below it
// (none when empty; a button group may carry the group's own name, as "Commentary\Commentary").
void Declare_Template_Groups(const std::string& group, const std::string& button_group);
// A hidden submenu of the main menu, before its "Window" item (at the end without one), with
// the caption and help context; nullptr without a command shell.
app_core::TProgram_Menu_Item* Add_Template_Submenu(const std::string& caption, int32_t help);
// Appends the items to the submenu.
void Add_Submenu_Entries(app_core::TProgram_Menu_Item& submenu, const std::vector<TTemplate_Menu_Entry>& entries);
// One template button bound to its command like the toolbar's, placed nowhere: for a tool panel
// that a pane keeps of its own. nullptr without a command shell.
QWidget* New_Template_Button(const std::string& class_name, const TTemplate_Button& button);
// Makes the buttons and places them in the group path of their toolbars; the class name is the
// template each button's command is meant for ("" none).
void Add_Template_Buttons(const std::string& class_name, const std::string& group_path,
                          const std::vector<TTemplate_Button>& buttons);
// A left-arrow previous and a right-arrow next caption button on each of the local toolbars.
void Add_Caption_Button_Pair(const std::string& class_name, const std::string& group_path, const TTemplate_Button& previous,
                             const TTemplate_Button& next, const std::vector<int32_t>& toolbars);
// Places a control of the template's own (a label, a panel) at the end of the group path on the
// local toolbar; nothing without a command shell.
void Add_Group_Control(int32_t toolbar, QWidget* control, const std::string& group_path);
// A gap of the preferences' spacing at the end of the group path on the local toolbar.
void Add_Group_Spacer(int32_t toolbar, const std::string& group_path);

// The menu text of a key: a tab and the key in the toolkit's portable text ("\tCtrl+C"), which the
// menu item factory makes the item's shortcut.
std::string Key_Suffix(int32_t key, int32_t shift);

}  // namespace app_panes
