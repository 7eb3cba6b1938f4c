/*
 * Describes the note-editing state of the running program as rows of plain text: the current pane,
 * the study-note panes, the Edit menu, the places of menu items, the visible dialogs and the
 * active window. dump() joins these sections, each built by its own function straight from the
 * live widgets, with nothing kept between calls. Places are given in screen coordinates.
 * Start_Note_Edit_Dump hands dump() to Start_Dump_File under the name VELDARO_NOTE_EDIT_DUMP.
 */
#include "app_kavrel/note_edit_dump.h"
#include "app_kavrel/dump_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <string>

#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/main_window.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"

namespace kavrel {

namespace {

// The study-note items of the Edit menu that follow the note editor: Save, Exit, Cut, Copy and
// Paste, by their commands.
const int32_t EDIT_ITEMS[] = {123, 119, 132, 133, 134};

// A rectangle of the widget as the screen has it: "X Y W H".
std::string place_text(const QWidget& widget, const QRect& rect) {
  // Only the corner needs mapping, since the size is the same in both systems. A 30 by 12
  // rectangle whose corner maps to 400, 250 gives "400 250 30 12".
  const QPoint at = widget.mapToGlobal(rect.topLeft());
  return std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(rect.width()) + " " +
         std::to_string(rect.height());
}

std::string rect_text(const QWidget& widget) { return place_text(widget, widget.rect()); }

std::string without_ampersands(std::string text) {
  std::erase(text, '&');
  return text;
}

std::string caption_of(const QAction& action) {
  std::string caption = without_ampersands(action.text().toStdString());
  // Menu text can carry its shortcut after a tab, which is cut off here. Without a tab, find gives
  // npos and substr keeps the whole caption.
  return caption.substr(0, caption.find('\t'));
}

std::string one_line(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skipping the CR of a CRLF pair makes the pair one bar and not two; a lone CR or LF becomes a
    // bar as well.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i] == '\r' || text[i] == '\n' ? '|' : text[i]);
  }
  return out;
}

// Finds the menu by its caption "Edit" without ampersands. A missing menu bar and a missing Edit
// menu give the same row, "edit_menu none".
std::string edit_menu() {
  QWidget* main = app_core::Main_Window();
  QMenuBar* bar = main ? main->findChild<QMenuBar*>() : nullptr;
  if (!bar) return "edit_menu none\n";
  for (app_core::TProgram_Menu_Item* top : app_core::Menu_Bar_Items(*bar)) {
    if (without_ampersands(top->Action()->text().toStdString()) != "Edit") continue;
    std::string text = "edit_menu " + std::to_string(top->Action()->isVisible() ? 1 : 0) +
                       " Edit=" + std::to_string(top->Action()->isEnabled() ? 1 : 0);
    // Looping over the numbers on the outside keeps the entries in the order of EDIT_ITEMS,
    // whatever the order in the menu. A command that the menu lacks is left out of the row.
    for (int32_t number : EDIT_ITEMS)
      for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*top))
        if (item->Command.Number == number) {
          std::string caption = caption_of(*item->Action());
          // Without its spaces each entry stays one word, so the row can be split at spaces: "Save
          // Note" would print as "SaveNote=1".
          std::erase(caption, ' ');
          text += " " + caption + "=" + std::to_string(item->Action()->isEnabled() ? 1 : 0);
        }
    return text + "\n";
  }
  return "edit_menu none\n";
}

std::string pane_rows(app_script::TVLDR_Control& pane) {
  std::string text = "pane " + pane.Script_Name() + " \"" + pane.Caption_Title() + "\"";
  QWidget* window = app_core::Find_Owner_Window(&pane);
  text += " in " + (window ? "\"" + window->windowTitle().toStdString() + "\"" : std::string("none")) + "\n";
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  const int32_t work = pane.Work_Index();
  // The index is checked against both ends of the list before Get_Item. A pane without a valid
  // work prints "-" here and "locked 0" below.
  app_core::TReference_Work_Info* info = work >= 0 && work < works.Count() ? works.Get_Item(work) : nullptr;
  text += "work " + (info ? info->Short_Name() : std::string("-")) + " kind " + std::to_string(pane.Data_Kind) +
          " key " + std::to_string(pane.Note_Key) + "\n";
  text += "editing " + std::to_string(pane.Is_Editing() ? 1 : 0) + "\n";
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  // A pane without an editor ends its rows here, so the modified, locked, text, keyboard, panel
  // and caret rows are absent.
  if (!editor) return text;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  text += "modified " + std::to_string(ve.Get_Modified() ? 1 : 0) + "\n";
  text += "locked " + std::to_string(info && info->Has_Kind_Mark(pane.Data_Kind, pane.Note_Key) ? 1 : 0) + "\n";
  const char* plain = ve.Get_Text();
  // The limit is applied after the line breaks have become bars, and counts bytes.
  text += "text " + one_line(plain ? plain : "").substr(0, 400) + "\n";
  QWidget* focused = QApplication::focusWidget();
  // The focus can sit on a child of the editor, so a descendant counts as much as the editor
  // itself. The class name shows where the keyboard is when the answer is 0.
  text += "keyboard " + std::to_string(focused && (focused == editor || editor->isAncestorOf(focused)) ? 1 : 0) + " " +
          (focused ? focused->metaObject()->className() : "none") + "\n";
  // The paint window is the one that holds the caret.
  for (QWidget* caret : editor->findChildren<QWidget*>("Caret")) {
    QWidget* panel = caret->parentWidget();
    // A caret in a hidden panel is passed over, and the first one in a visible panel ends the
    // search. The caret's own visibility is only reported, so a hidden caret still gives its
    // place.
    if (!panel || !panel->isVisible()) continue;
    text += "panel " + rect_text(*panel) + "\n";
    text += "caret " + rect_text(*caret) + " " + std::to_string(caret->isVisible() ? 1 : 0) + "\n";
    break;
  }
  return text;
}

// Where each shown study-note pane is painted (a pane of a writable work with its editor shown),
// for clicking into it.
std::string note_panes() {
  std::string text;
  app_core::TReference_Work_List& works = app_core::Reference_Work_List();
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget);
    // The cast gives null for every widget that is not a pane, so it must be tested before the
    // other conditions.
    if (!pane || !pane->isVisible() || !pane->Editor() || !pane->Editor()->isVisible()) continue;
    const int32_t work = pane->Work_Index();
    // The range test comes first because Get_Item is called only with an index inside the list.
    if (work < 0 || work >= works.Count() || works.Get_Item(work)->Is_Read_Only()) continue;
    text += "note_pane " + rect_text(*pane->Editor()) + " " + pane->Caption_Title() + "\n";
    // The buttons its text holds (the placeholder's), by name.
    for (QAbstractButton* button : pane->Editor()->findChildren<QAbstractButton*>())
      if (button->isVisible() && !button->objectName().isEmpty())
        text += "note_button " + rect_text(*button) + " " + button->objectName().toStdString() + "\n";
  }
  return text;
}

// Where the main menu's titles and the items of every open menu are, for clicking them.
std::string menu_places() {
  std::string text;
  QWidget* main = app_core::Main_Window();
  // An action with an empty rectangle has no place on the bar to click, so it gets no row.
  if (QMenuBar* bar = main ? main->findChild<QMenuBar*>() : nullptr)
    for (QAction* action : bar->actions())
      if (action->isVisible() && !bar->actionGeometry(action).isEmpty())
        text += "menubar " + place_text(*bar, bar->actionGeometry(action)) + " " + caption_of(*action) + "\n";
  // An open menu is a top-level window of its own, so an open submenu is found here beside its
  // parent menu.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
      for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
          text += "menu_item " + place_text(*menu, menu->actionGeometry(action)) + " " +
                  std::to_string(action->isEnabled() ? 1 : 0) + " " + caption_of(*action) + "\n";
  return text;
}

// Every dialog on the screen: its title and the texts of its labels.
std::string dialogs() {
  std::string text;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (!dialog || !dialog->isVisible()) continue;
    text += "dialog " + dialog->windowTitle().toStdString();
    // A label can hold several lines; one_line keeps the whole dialog on a single row, with " | "
    // between labels.
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->isVisible() && !label->text().isEmpty()) text += " | " + one_line(label->text().toStdString());
    text += "\n";
  }
  return text;
}

// The window that has the keyboard, by its title.
std::string active_window() {
  QWidget* window = QApplication::activeWindow();
  // Qt gives null when no window of this application is active, which prints as "active none".
  return "active " + (window ? "\"" + window->windowTitle().toStdString() + "\"" : std::string("none")) + "\n";
}

std::string dump() {
  // The current pane may be absent or of another class. Either way the cast gives null and the row
  // "pane none", while the remaining sections are still written.
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
  return (pane ? pane_rows(*pane) : std::string("pane none\n")) + note_panes() + edit_menu() + menu_places() +
         dialogs() + active_window();
}

}  // namespace

// The QApplication must exist before this call, because qApp is passed on.
void Start_Note_Edit_Dump() {
  Start_Dump_File("VELDARO_NOTE_EDIT_DUMP", qApp, 100, [] { return std::optional<std::string>(dump()); });
}

}  // namespace kavrel
