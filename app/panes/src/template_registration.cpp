/*
 * Turns plain descriptions of a template's buttons and menu entries into controls on the command
 * shell's local toolbars and a submenu on its main menu. A registration routine looks up its
 * script class, declares its groups, then adds buttons and spacers under a path that names the
 * group and its button group. Buttons go through one factory and one placing step, so hints,
 * command numbers and starting state are treated alike. The public functions that need the shell
 * return early without one, except the one that fills a submenu, which relies on the caller
 * holding a submenu that was really made.
 */
#include "app_panes/template_registration.h"

#include "app_panes/template_style_2_1.h"

#include <QAction>
#include <QMenuBar>
#include <optional>

#include "app_core/button_factories.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_core/style_2_1_controls.h"
#include "app_core/toolbar_groups.h"
#include "app_display/key_text.h"
#include "app_script/script_class.h"
#include "foundation/message_table.h"

namespace app_panes {

namespace {

// The frame control of a caption button: a scroll arrow, left (previous) or right (next).
constexpr int32_t SCROLL_ARROW = 3, ARROW_LEFT = 2, ARROW_RIGHT = 3;

// Empty text skips the lookup, so a button described without a disabled hint is given an empty one
// instead of whatever is stored under its key.
std::string hint(const std::string& key, const std::string& text, bool enabled) {
  if (text.empty()) return text;
  return app_core::Load_Hint(key, text, std::nullopt, enabled);
}

// Falls back to no gap when the preferences can't be read, so registration goes on.
int32_t group_spacing() {
  try {
    return app_core::Preferences().Group_Spacing;
  } catch (const std::exception&) {
    return 0;
  }
}

// Counts as switched on when the preferences can't be read, so the button then goes straight to
// its toolbar.
bool style_2_1_buttons() {
  try {
    return app_core::Preferences().Style_2_1_Buttons;
  } catch (const std::exception&) {
    return true;
  }
}

// Both hints share one key and differ in the enabled flag passed to the lookup. The shell is used
// unchecked here, so callers must test Has_Command_Shell first. The new button is not on a toolbar
// until it is passed to place.
app_core::TProgram_Speed_Button* make_button(const std::string& class_name, const TTemplate_Button& b) {
  app_core::TProgram_Speed_Button* button = app_core::Create_Speed_Button(
      app_core::Command_Shell().Tool_Panel(), b.Glyph, b.Glyph_Count, hint(b.Hint_Key, b.Hint, true),
      hint(b.Hint_Key, b.Disabled_Hint, false), b.Help, 0, {app_core::GLOBAL_COMMANDS, b.Number}, class_name);
  if (b.Toggle) button->Button()->setCheckable(true);
  if (b.Disabled) button->Button()->setEnabled(false);
  return button;
}

// A toolbar number for which the shell has no toolbar is skipped silently.
void place(int32_t toolbar, QWidget* control, const std::string& group_path) {
  if (app_core::TProgram_Toolbar* bar = app_core::Command_Shell().Local_Toolbar(toolbar))
    bar->Add_Control(control, group_path);
}

}  // namespace

// Gives null for an unknown name; the registration routines take that as nothing to set up.
app_script::TScript_Class* Template_Class(const std::string& name) {
  app_script::TScript_Class_List& list = app_script::Script_Class_List();
  const int32_t at = list.Find_Name(name);
  return at < 0 ? nullptr : list.Get_Item(at);
}

void Declare_Template_Groups(const std::string& group, const std::string& button_group) {
  if (!app_core::Has_Command_Shell() || group.empty()) return;
  app_core::Declare_Toolbar_Group("", group);
  // A group without parent starts hidden everywhere: it shows while a pane of its template is
  // active.
  app_core::Show_Toolbar_Group("", group, false);
  // The button group is declared after its parent and gets no hiding of its own here.
  if (!button_group.empty()) app_core::Declare_Toolbar_Group(group, button_group);
}

// Null means no shell or no main menu. Callers pass the result on only after testing it.
app_core::TProgram_Menu_Item* Add_Template_Submenu(const std::string& caption, int32_t help) {
  if (!app_core::Has_Command_Shell()) return nullptr;
  QMenuBar* bar = app_core::Command_Shell().Main_Menu();
  if (!bar) return nullptr;
  app_core::TProgram_Menu_Item* submenu =
      app_core::Create_Menu_Item(caption, "", 0, {app_core::GLOBAL_COMMANDS, -1}, false, true);
  if (help != 0) submenu->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, help);
  // The submenu gets its menu now, so that the bar shows it as a menu once it is visible.
  submenu->Action()->setMenu(new QMenu(bar));
  submenu->Action()->menu()->setTitle(submenu->Action()->text());
  // When no Window menu is found this stays null, and Qt then appends the submenu at the end of
  // the bar.
  QAction* before = nullptr;
  if (app_core::TProgram_Menu_Item* window = app_core::Find_Menu_Item(foundation::Msg_Window_738(), ""))
    before = window->Action();
  bar->insertAction(before, submenu->Action());
  // Hidden from the start, so that registering a template doesn't by itself add a visible menu to
  // the bar.
  submenu->Action()->setVisible(false);
  return submenu;
}

void Add_Submenu_Entries(app_core::TProgram_Menu_Item& submenu, const std::vector<TTemplate_Menu_Entry>& entries) {
  for (const TTemplate_Menu_Entry& e : entries) {
    app_core::TProgram_Menu_Item* item = app_core::Create_Menu_Item(
        e.Caption, hint(e.Hint_Key, e.Hint, true), 0, {app_core::GLOBAL_COMMANDS, e.Number}, true, true);
    item->Class_Name = e.Class_Name;
    if (e.Help != 0) item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, e.Help);
    if (e.Disabled) item->Action()->setEnabled(false);
    submenu.Add_Item(item);
  }
}

void Add_Template_Buttons(const std::string& class_name, const std::string& group_path,
                          const std::vector<TTemplate_Button>& buttons) {
  if (!app_core::Has_Command_Shell()) return;
  for (const TTemplate_Button& b : buttons) {
    // A paired entry needs two separate buttons, as a widget can sit in one place only: one on
    // toolbar 3, one on the entry's own toolbar.
    if (b.Paired) place(3, make_button(class_name, b)->Button(), group_path);
    place(b.Toolbar, make_button(class_name, b)->Button(), group_path);
  }
}

void Add_Style_2_1_Template_Button(const std::string& class_name, const std::string& group_path,
                                   const TTemplate_Button& b) {
  if (!app_core::Has_Command_Shell()) return;
  app_core::TProgram_Speed_Button* button = make_button(class_name, b);
  app_core::Add_Style_2_1_Button(button);
  // The button is in the style 2.1 list by now, whichever way the preference stands.
  if (style_2_1_buttons()) {
    place(b.Toolbar, button->Button(), group_path);
    return;
  }
  // Off the toolbar at once with the preference off; the group it goes to later is kept.
  if (button->Toolbar_Group_Name.empty()) button->Toolbar_Group_Name = group_path;
}

// The caller has to place the widget itself; without a shell there is none.
QWidget* New_Template_Button(const std::string& class_name, const TTemplate_Button& button) {
  return app_core::Has_Command_Shell() ? make_button(class_name, button)->Button() : nullptr;
}

void Add_Caption_Button_Pair(const std::string& class_name, const std::string& group_path, const TTemplate_Button& previous,
                             const TTemplate_Button& next, const std::vector<int32_t>& toolbars) {
  if (!app_core::Has_Command_Shell()) return;
  // Side of the square buttons in pixels, kept when the preference is zero, negative or
  // unreadable.
  int32_t side = 16;
  try {
    if (app_core::Preferences().Toolbars_Local_Tool_Size > 0) side = app_core::Preferences().Toolbars_Local_Tool_Size;
  } catch (const std::exception&) {
  }
  // Makes one button for each description and toolbar: with toolbars 0 and 3 that is four, both
  // previous ones first. Walking over addresses lets the arrow be chosen by comparing with
  // &previous.
  for (const auto* b : {&previous, &next})
    for (int32_t toolbar : toolbars) {
      app_core::TProgram_Speed_Button* button = app_core::Create_Caption_Button(
          app_core::Command_Shell().Tool_Panel(), hint(b->Hint_Key, b->Hint, true),
          hint(b->Hint_Key, b->Disabled_Hint, false), b->Help, 0, {app_core::GLOBAL_COMMANDS, b->Number}, class_name,
          SCROLL_ARROW, b == &previous ? ARROW_LEFT : ARROW_RIGHT);
      button->Button()->resize(side, side);
      place(toolbar, button->Button(), group_path);
    }
}

void Add_Group_Control(int32_t toolbar, QWidget* control, const std::string& group_path) {
  if (app_core::Has_Command_Shell()) place(toolbar, control, group_path);
}

void Add_Group_Spacer(int32_t toolbar, const std::string& group_path) {
  if (!app_core::Has_Command_Shell()) return;
  if (app_core::TProgram_Toolbar* bar = app_core::Command_Shell().Local_Toolbar(toolbar))
    bar->Add_Spacer(group_path, group_spacing());
}

// Qt menus show the text after a tab in the shortcut column. This adds the label alone; the key
// itself must be bound elsewhere.
std::string Key_Suffix(int32_t key, int32_t shift) {
  return "\t" + display::Key_Sequence(key, shift).toString(QKeySequence::PortableText).toStdString();
}

}  // namespace app_panes
