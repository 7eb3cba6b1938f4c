/*
 * Describes the state of the user interface as text, one keyword-led line per fact, from the focus
 * and the current pane through windows and clipboard to the menus. The text is built afresh on
 * each call of the callback given to Start_Dump_File, and nothing is kept between calls except a
 * guarded pointer to the main form. Lines whose subject is absent are mostly left out, so a reader
 * must go by the keyword and not by position. The menu part is recursive and writes a parent's
 * line before those of its submenu.
 */
#include "app_kavrel/screen_dump.h"
#include "app_kavrel/dump_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <string>

#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/program_controls.h"
#include "app_display/editor.h"
#include "app_script/main_menus.h"
#include "app_script/pane_control.h"
#include "app_shell/command_frame.h"
#include "app_shell/document_window.h"
#include "app_shell/main_form.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/window_frame.h"
#include "platform/cp1252.h"

namespace kavrel {

namespace {

// Replaces each line break by a backslash and an n, so that text from a widget can't split a line
// of the dump.
std::string one_line(const QString& text) {
  std::string line = text.toStdString();
  for (size_t at = line.find_first_of("\r\n"); at != std::string::npos; at = line.find_first_of("\r\n", at)) {
    // A CR LF pair counts as one break: "a\r\nb" gets one mark, not two. At the last character
    // compare sees a shorter string, so a lone CR there has length 1. The search may resume at the
    // same position because the inserted characters are no breaks themselves.
    const size_t length = line.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    line.replace(at, length, "\\n");
  }
  return line;
}

// The rectangle is in the widget's own coordinates; its corner is mapped to the screen and its
// size is kept.
std::string place(const QWidget* widget, const QRect& rect) {
  const QPoint at = widget->mapToGlobal(rect.topLeft());
  return std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(rect.width()) + " " +
         std::to_string(rect.height());
}

// Drops the access key marker, so "&File" reads "File".
std::string caption(const QAction* action) { return QString(action->text()).remove('&').toStdString(); }

// Every item below the action's menu, depth first, with its path.
void items(const QAction* menu_action, const std::string& path, std::string& text) {
  const QMenu* menu = menu_action->menu();
  // An action without a submenu ends the recursion.
  if (menu == nullptr) return;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const std::string here = path + ">" + caption(action);
    std::string marks;
    // The letters add up in this order: "cx" is a checkable item that is checked, "cd" one that is
    // unchecked and disabled. Hidden items are still listed, with "h".
    if (action->isCheckable()) marks += "c";
    if (action->isChecked()) marks += "x";
    if (!action->isEnabled()) marks += "d";
    if (!action->isVisible()) marks += "h";
    text += "item " + here + "\t" + action->shortcut().toString(QKeySequence::PortableText).toStdString() + "\t" +
            (marks.empty() ? "-" : marks) + "\n";
    items(action, here, text);
  }
}

std::string dump(app_shell::TVLDR_Main_Form& form) {
  std::string text;
  if (QWidget* focus = QApplication::focusWidget()) {
    const std::string description = app_core::Focus_Description(focus);
    // Cuts the description before " ($". Without that mark find gives npos and substr keeps the
    // whole text.
    text += "focus " + place(focus, focus->rect()) + " " + description.substr(0, description.find(" ($")) + "\n";
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) text += "focus_text " + one_line(edit->text()) + "\n";
    // This editor hands out its text in code page 1252, while the dump is UTF-8.
    if (auto* editor = dynamic_cast<display::TEditor*>(focus))
      text += "focus_text " + one_line(QString::fromStdString(platform::cp1252_to_utf8(editor->Get_Text()))) + "\n";
  }
  if (QWidget* active = QApplication::activeWindow()) text += "active " + one_line(active->windowTitle()) + "\n";
  // Popups that are no QMenu, such as a combo box's list, fail the cast and give no line.
  if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
    text += "popup " + QString(popup->title()).remove('&').toStdString() + "\n";
  if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane())) {
    text += "pane " + place(pane, pane->rect()) + " " + pane->Script_Name() + " \"" + pane->Caption_Title() + "\"\n";
    // The shown panes of the current pane's template in its window.
    int32_t panes = 0;
    // The search goes through all depths of the window and counts the current pane too when it is
    // visible. Without an owner window the count stays 0.
    if (QWidget* window = app_core::Find_Owner_Window(pane))
      for (auto* other : window->findChildren<app_script::TVLDR_Control*>())
        if (other->isVisible() && other->Script_Name() == pane->Script_Name()) ++panes;
    text += "panes " + std::to_string(panes) + "\n";
  }
  const std::vector<app_shell::TVLDR_Window*> windows = form.Windows().Created_Windows();
  text += "windows " + std::to_string(windows.size()) + "\n";
  for (const app_shell::TVLDR_Window* window : windows) text += "window " + one_line(window->windowTitle()) + "\n";
  // Null for an MDI frame, and the window list then names the active window; otherwise the tabbed
  // arrangement knows which one is current.
  const app_shell::TTabbed_Arrangement* tabs = form.Is_MDI_Frame() ? nullptr : form.Arrangement();
  if (const app_shell::TVLDR_Window* current = tabs ? tabs->Current_Window() : form.Windows().Active_Window())
    text += "current " + one_line(current->windowTitle()) + "\n";
  text += "clipboard " + one_line(QGuiApplication::clipboard()->text()) + "\n";
  if (const QLabel* time = form.findChild<QLabel*>(QStringLiteral("Time_Label")))
    text += "music_time " + one_line(time->text()) + "\n";
  // The player buttons of a music window's own tool panel (the tabbed arrangement), with their
  // hints and "d" when disabled.
  if (const QWidget* panel = form.findChild<QWidget*>(QStringLiteral("Music_Tool_Panel")))
    for (QAbstractButton* widget : panel->findChildren<QAbstractButton*>())
      if (const app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(widget); button && widget->isVisible())
        text += "music_button " + place(widget, widget->rect()) + " \"" + button->Enabled_Hint + "\"" +
                (widget->isEnabled() ? "" : " d") + "\n";
  QMenuBar* bar = form.Frame().Main_Menu();
  for (QAction* action : bar->actions()) {
    // A hidden menu is skipped with all its items, unlike hidden items inside a shown menu.
    if (!action->isVisible()) continue;
    text += "bar " + place(bar, bar->actionGeometry(action)) + " " + caption(action) + "\n";
    items(action, caption(action), text);
  }
  // These two menus are listed apart from the bar's, under fixed path roots instead of their
  // captions, and have no "bar" line.
  items(app_script::Workspace_Menu().Action(), "Workspace", text);
  items(app_script::Pane_Menu().Action(), "Pane", text);
  return text;
}

}  // namespace

void Start_Screen_Dump(app_shell::TVLDR_Main_Form& form) {
  // Becomes null by itself when the form is destroyed, which the callback may outlive.
  QPointer<app_shell::TVLDR_Main_Form> kept(&form);
  // The return type is spelled out because nullopt and a string would not deduce to one type.
  Start_Dump_File("VELDARO_SCREEN_DUMP", &form, 100, [kept]() -> std::optional<std::string> {
    // The pointer is tested first, since Closing can be asked only of a living form.
    if (!kept || kept->Closing()) return std::nullopt;
    return dump(*kept);
  });
}

}  // namespace kavrel
