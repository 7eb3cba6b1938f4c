/*
 * Answers five global commands for the main form: the history menus, the step to a chosen history
 * entry, the toolbar editor and the right-click menus of controls. Installing binds the handlers
 * to one form; each takes what it acts on from the script cell, as an object's address, or ignores
 * the cell. Menus go through one opener that remembers the latest popup, so that it can be asked
 * for afterwards. The handlers keep a bare pointer to the form, so they must be removed before the
 * form is destroyed.
 */
#include "app_shell/main_menu_commands.h"

#include <QCursor>

#include "app_core/categories.h"
#include "app_core/help.h"
#include "app_script/main_menus.h"
#include "app_shell/main_form.h"
#include "app_shell/shell_global_commands.h"
#include "app_shell/speed_button.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/toolbar.h"
#include "app_shell/toolbar_editor.h"
#include "app_shell/vldr_tab_control.h"
#include "app_shell/window_history.h"

namespace app_shell {

namespace {

// The first two numbers have handlers here that open history menus; kBack and kForward are only
// compared with a speed button's command, to recognise the buttons that show the same menus on a
// right click.
constexpr int32_t kBack_History = 229, kForward_History = 230, kHistory_Entry = app_script::HISTORY_ENTRY_COMMAND,
                  kTool_Properties = 271, kToolbar_Editor = 180, kBack = 272, kForward = 273;

// Not owned: it is cleared when the menu it points to is destroyed.
QMenu* last_popup_ = nullptr;

// Popups open 2 pixels above and left of the mouse.
void open_at_mouse(QMenu& menu) {
  last_popup_ = &menu;
  // The comparison matters when an older menu dies after a newer one has opened: the newer pointer
  // must stay.
  QObject::connect(&menu, &QObject::destroyed, [&menu] {
    if (last_popup_ == &menu) last_popup_ = nullptr;
  });
  // popup() returns at once, so the menu has to live on after this call.
  menu.popup(QCursor::pos() - QPoint(2, 2));
}

// The cell must hold zero or the address of a live QObject. Zero and objects that are not widgets
// both give nullptr, which the callers accept.
QWidget* widget_of(app_script::TScript_Cell& data) {
  QObject* component = reinterpret_cast<QObject*>(data);
  return component != nullptr && component->isWidgetType() ? static_cast<QWidget*>(component) : nullptr;
}

void show_history(TVLDR_Main_Form& form, bool back, QWidget* control) {
  int32_t current = -1;
  const std::vector<std::string> texts = Current_History_Texts(form, current);
  // No current tab, or a history without a current entry: no menu opens.
  if (current < 0) return;
  open_at_mouse(app_script::History_Menu(texts, current, back, true, control));
}

// The index of the bookshelf category whose open button the button is; -1 for none.
int32_t bookshelf_category_of(const TVLDR_Speed_Button* button) {
  const app_core::TCategory_List& categories = app_core::Category_List();
  for (int32_t i = 0; i < categories.Count(); ++i)
    if (categories.Get_Item(i)->Open_Button == button) return i;
  return -1;
}

// The right-click menu of the control: the main form's own menu, a toolbar's position menu, a
// bookshelf button's menu, an enabled back or forward button's history; any other button shows
// its help (the disabled help context while disabled, when it has one).
void show_tool_properties(TVLDR_Main_Form& form, QWidget* control) {
  // The order of the tests decides: a bookshelf button gets its category menu before its command
  // number or help is looked at.
  if (control == nullptr) return;
  if (control == &form) {
    if (QMenu* menu = app_script::Workspace_Menu().Action()->menu()) open_at_mouse(*menu);
    return;
  }
  if (auto* toolbar = dynamic_cast<TVLDR_Toolbar*>(control)) {
    open_at_mouse(app_script::Tool_Position_Menu(toolbar));
    return;
  }
  auto* button = dynamic_cast<TVLDR_Speed_Button*>(control);
  if (button == nullptr) return;
  if (const int32_t category = bookshelf_category_of(button); category >= 0) {
    open_at_mouse(app_script::Bookshelf_Button_Menu(category));
    return;
  }
  const bool enabled = button->isEnabled();
  // A disabled back or forward button falls through to its help.
  if (enabled && (button->Command.Number == kBack || button->Command.Number == kForward)) {
    show_history(form, button->Command.Number == kBack, button);
    return;
  }
  // Zero means no context. A disabled button with contexts 0 (disabled), 40 (enabled) and 7
  // (general) shows 40; with 0, 0 and 7 it shows 7.
  const int32_t context = !enabled && button->Disabled_Help_Context != 0 ? button->Disabled_Help_Context
                          : button->Enabled_Help_Context != 0           ? button->Enabled_Help_Context
                                                                        : button->Help_Context;
  app_core::Show_Help_Context(context, false);
}

}  // namespace

// Without a current tab the result is empty and current stays -1, which show_history tests.
std::vector<std::string> Current_History_Texts(TVLDR_Main_Form& form, int32_t& current) {
  current = -1;
  std::vector<std::string> texts;
  TTabbed_Arrangement* tabs = form.Arrangement();
  if (tabs == nullptr || tabs->Current_Window() == nullptr) return texts;
  display::THistory_List& history = tabs->Current_Tab()->History();
  for (int32_t i = 0; i < history.Count(); ++i) {
    auto* snapshot = dynamic_cast<TStandard_History_Snapshot*>(history.Snapshot(i));
    // A snapshot of another type still adds an empty text, so that position i in the texts remains
    // entry i of the history.
    texts.push_back(snapshot != nullptr ? snapshot->Caption() : std::string());
  }
  current = history.Current();
  return texts;
}

QMenu* Last_Command_Popup() { return last_popup_; }

void Install_Main_Menu_Commands(TVLDR_Main_Form& form) {
  TVLDR_Main_Form* f = &form;
  Set_Global_Command_Handler(kBack_History, [f](app_script::TScript_Control*, app_script::TScript_Cell& data) {
    show_history(*f, true, widget_of(data));
  });
  Set_Global_Command_Handler(kForward_History, [f](app_script::TScript_Control*, app_script::TScript_Cell& data) {
    show_history(*f, false, widget_of(data));
  });
  Set_Global_Command_Handler(kHistory_Entry, [f](app_script::TScript_Control*, app_script::TScript_Cell& data) {
    // The cell carries the chosen menu item; its tag property is the index of the history entry to
    // go to.
    QObject* item = reinterpret_cast<QObject*>(data);
    if (item != nullptr) f->History_Go_To(item->property("tag").toInt());
  });
  // The toolbar editor is modeless: the command returns while it is shown.
  Set_Global_Command_Handler(kToolbar_Editor,
                             [](app_script::TScript_Control*, app_script::TScript_Cell&) { Show_Toolbar_Editor(); });
  Set_Global_Command_Handler(kTool_Properties, [f](app_script::TScript_Control*, app_script::TScript_Cell& data) {
    show_tool_properties(*f, widget_of(data));
  });
}

// The numbers must match those installed above, or a handler would keep its pointer to the form.
// An open popup is only forgotten here, neither closed nor deleted.
void Remove_Main_Menu_Commands() {
  for (int32_t number : {kBack_History, kForward_History, kHistory_Entry, kTool_Properties, kToolbar_Editor})
    Set_Global_Command_Handler(number, nullptr);
  last_popup_ = nullptr;
}

}  // namespace app_shell
