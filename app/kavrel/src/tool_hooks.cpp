/*
 * Drives toolbars and popup menus from environment variables and writes what happened to the
 * message log. Run_Toolbar_Editor_Hooks is the entry: it can drop an entry from the open toolbar
 * editor on main toolbar 0, list the buttons of the toolbars, and right-click a list of targets.
 * The edit comes before the listing, so the listing shows the toolbar with the new button. For
 * each right click, the menus then open are logged and hidden before the next target is tried.
 */
#include "app_kavrel/tool_hooks.h"
#include "app_core/children_of_type.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "app_core/bookshelf_load.h"
#include "app_core/categories.h"
#include "app_core/current_pane.h"
#include "app_core/button_commands.h"
#include "app_core/program_controls.h"
#include "app_script/pane_control.h"
#include "app_shell/main_form.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar.h"
#include "app_shell/toolbar_editor.h"
#include "foundation/message_log.h"
#include "platform/ui/toolkit_text.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// Null when there is no toolbar 0, when it has no widget, or when the widget is of another class;
// callers must check.
app_shell::TVLDR_Toolbar* Main_Toolbar_0() {
  app_core::TProgram_Toolbar* toolbar = app_core::Command_Shell().Main_Toolbar(0);
  return toolbar != nullptr ? dynamic_cast<app_shell::TVLDR_Toolbar*>(toolbar->Widget()) : nullptr;
}

// The drop of the entry on main toolbar 0; the log line says what became of it.
void Edit_Main_Toolbar(const std::string& path) {
  app_shell::TMain_Toolbar_Property_Dialog* editor = app_shell::TMain_Toolbar_Property_Dialog::Shown_Editor();
  app_shell::TVLDR_Toolbar* toolbar = Main_Toolbar_0();
  if (editor == nullptr || toolbar == nullptr) {
    Log("Toolbar editor: none shown");
    return;
  }
  // The categories as the editor lists them.
  std::string categories;
  for (int i = 0; i < editor->Category_ListBox->count(); ++i)
    categories += (i > 0 ? " | " : "") + platform::ui::stored_text(editor->Category_ListBox->item(i)->text());
  Log("Toolbar editor categories: " + categories);
  // Split at the first '>': "File>Open" gives the category "File" and the entry "Open", and
  // "A>B>C" gives "A" and "B>C". Without a '>' the whole path is the category and the entry is
  // empty.
  const size_t cut = path.find('>');
  const QString category = QString::fromStdString(path.substr(0, cut));
  const std::string entry = cut == std::string::npos ? std::string() : path.substr(cut + 1);
  const QList<QListWidgetItem*> found = editor->Category_ListBox->findItems(category, Qt::MatchExactly);
  int32_t row = -1;
  // A category that is missing or listed twice leaves the row at -1, which is logged as not
  // listed.
  if (found.size() == 1) {
    editor->Category_ListBox->setCurrentItem(found[0]);
    const std::vector<std::string> texts = editor->Entry_Texts();
    // The index in Entry_Texts is used below as a row of Command_ListBox, so the two must keep the
    // same order. The loop does not stop at a match: of equal texts the last one counts.
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == entry) row = int32_t(i);
  }
  if (row < 0) {
    Log("Toolbar editor: " + path + " not listed");
  } else {
    // The row is made current first, because Drop is given the list box and not the entry.
    editor->Command_ListBox->setCurrentRow(row);
    // Dropped beyond the last button: the toolbar puts it at its end.
    const bool placed = toolbar->Drop(editor->Command_ListBox, toolbar->width() - 2, toolbar->height() / 2);
    Log("Toolbar editor: " + path + (placed ? " placed on main toolbar 0" : " refused by main toolbar 0"));
  }
  // Taken after the drop and before the editor closes, and also when the entry was not listed.
  const QString picture = qEnvironmentVariable("VELDARO_TOOLBAR_EDITOR_PICTURE");
  if (!picture.isEmpty()) editor->grab().save(picture, "PNG");
  editor->Close_Click();
}

// The toolbar's visible buttons from left to right: their names, or their texts when asked (the
// Bible toolbar's buttons show their work's short name); the explore/focus button with the glyph
// it shows.
void Log_Toolbar(app_core::TProgram_Toolbar* toolbar, const std::string& label, bool texts) {
  QWidget* widget = toolbar != nullptr ? toolbar->Widget() : nullptr;
  // A missing or hidden toolbar writes no line. Visibility is asked relative to the window, so a
  // toolbar counts even while the window itself is not shown.
  if (widget == nullptr || !widget->isVisibleTo(widget->window())) return;
  std::vector<std::pair<int, std::string>> buttons;
  for (auto* button : app_core::Children_Of_Type<app_shell::TVLDR_Speed_Button>(*widget, Qt::FindDirectChildrenOnly)) {
    if (!button->isVisibleTo(widget)) continue;
    std::string name = platform::ui::stored_text(texts ? button->text() : button->objectName());
    if (button->Command.Number == 151 && !texts) name += "=" + button->Glyph_Name;
    buttons.emplace_back(button->x(), name);
  }
  // Child widgets come in no promised left-to-right order. The pairs sort by x first, so buttons
  // at 60 and 10 are logged with the one at 10 in front; equal positions fall back to the name.
  std::sort(buttons.begin(), buttons.end());
  std::string line = label + ":";
  for (const auto& button : buttons) line += " " + button.second;
  Log(line);
}

void Log_Main_Toolbar() {
  app_core::TCommand_Shell& shell = app_core::Command_Shell();
  Log_Toolbar(shell.Main_Toolbar(0), "Main toolbar 0", false);
  Log_Toolbar(shell.Main_Toolbar(1), "Main toolbar 1", false);
  Log_Toolbar(app_core::Bible_Toolbar(), "Bible toolbar", true);
}

// The popup menu's items, separators left out, a submenu's items in brackets.
std::string Menu_Items(const QMenu& menu) {
  std::string text;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    if (!text.empty()) text += " | ";
    // The part after the tab is the shortcut and '&' marks the access key: "&Open\tCtrl+O" becomes
    // "Open".
    text += platform::ui::stored_text(action->text().section('\t', 0, 0).remove('&'));
    // Calls itself for a submenu, giving a line such as "Open | Recent [a | b]".
    if (action->menu() != nullptr) text += " [" + Menu_Items(*action->menu()) + "]";
  }
  return text;
}

// The popup menus now open; each is closed.
std::vector<QMenu*> Open_Popups() {
  std::vector<QMenu*> menus;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible()) menus.push_back(menu);
  return menus;
}

// Right-clicks the target as the user would; false when there is no such target.
bool Right_Click(const std::string& target) {
  // True means that the click was passed on, not that a menu opened; Right_Click_Targets finds
  // that out from the popups. The fixed names are tried first, then "bookshelf N", and any other
  // text is looked up as the name of a speed button on the main form.
  app_shell::TVLDR_Main_Form* form = app_shell::Main_Form();
  if (form == nullptr) return false;
  if (target == "status bar") {
    QWidget* bar = app_core::Command_Shell().Status_Bar();
    // Emitting the signal runs the slots of a real request, with the bar's centre as the position.
    Q_EMIT bar->customContextMenuRequested(bar->rect().center());
    return true;
  }
  if (target == "pane") {
    auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
    return pane != nullptr && pane->Context_Menu();
  }
  if (target == "main form") {
    app_core::Execute_Button_Command(app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, 271}, "*", form, nullptr);
    return true;
  }
  if (target == "main toolbar 0") {
    app_shell::TVLDR_Toolbar* toolbar = Main_Toolbar_0();
    if (toolbar == nullptr) return false;
    // As a right click where no button is.
    app_core::Execute_Button_Command(app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, 271}, "*", toolbar, nullptr);
    return true;
  }
  app_shell::TVLDR_Speed_Button* button = nullptr;
  if (target.rfind("bookshelf ", 0) == 0) {
    // The prefix is 10 characters long, so "bookshelf 3" gives 3, counted from 0. Text that is no
    // number gives 0, the first category.
    const int32_t index = std::atoi(target.c_str() + 10);
    const app_core::TCategory_List& categories = app_core::Category_List();
    if (index >= 0 && index < categories.Count())
      button = dynamic_cast<app_shell::TVLDR_Speed_Button*>(categories.Get_Item(index)->Open_Button);
  } else {
    button = app_core::Child_Of_Type<app_shell::TVLDR_Speed_Button>(*form, QString::fromStdString(target));
  }
  if (button == nullptr) return false;
  button->Right_Button_Up();
  return true;
}

void Right_Click_Targets(const std::string& targets) {
  size_t start = 0;
  while (start < targets.size()) {
    // For "pane;status bar" the first piece ends at 4 and the next starts at 5. The last piece
    // needs no semicolon, and one at the end adds no empty target.
    size_t end = targets.find(';', start);
    if (end == std::string::npos) end = targets.size();
    const std::string target = targets.substr(start, end - start);
    start = end + 1;
    if (!Right_Click(target)) {
      Log("Right click on " + target + ": no such control");
      continue;
    }
    // This finds menus that are still open when Right_Click returns; a menu that blocked until it
    // was closed would be logged as no menu.
    const std::vector<QMenu*> menus = Open_Popups();
    if (menus.empty()) Log("Right click on " + target + ": no menu");
    for (QMenu* menu : menus) {
      Log("Right click on " + target + ": menu " + Menu_Items(*menu));
      // Hidden before the next target, or this menu would be logged again under that one's name.
      menu->hide();
    }
  }
}

}  // namespace

void Run_Toolbar_Editor_Hooks() {
  // An unset variable reads as empty and skips its step; the listing needs exactly "1".
  const std::string edit = qEnvironmentVariable("VELDARO_TOOLBAR_EDIT").toStdString();
  if (!edit.empty()) Edit_Main_Toolbar(edit);
  if (qEnvironmentVariable("VELDARO_LOG_MAIN_TOOLBAR") == "1") Log_Main_Toolbar();
  const std::string right_clicks = qEnvironmentVariable("VELDARO_RIGHT_CLICK").toStdString();
  if (!right_clicks.empty()) Right_Click_Targets(right_clicks);
}

}  // namespace kavrel
