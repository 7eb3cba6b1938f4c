/*
 * Logs where the focus is and which commands are on, when the environment asks for it. A timer
 * builds the focus row ten times a second; when it differs from the last one logged, the new row
 * and a fresh list of click places go to the message log. A pane that only moves therefore logs
 * nothing. The row takes its command states from Global_Command_State, which reads the program's
 * speed buttons and menu items.
 */
#include "app_kavrel/focus_table.h"

#include <QApplication>
#include <QTimer>
#include <string>

#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/main_window.h"
#include "app_core/program_controls.h"
#include "app_script/entered_controls.h"
#include "app_script/pane_control.h"
#include "foundation/message_log.h"

namespace kavrel {

namespace {

// The tool groups of the Bible and commentary templates.
const char* const GROUPS[] = {"Bible Pane", "Multipane Bible Window", "Combination Pane", "Commentary",
                              "Commentary Window"};
// Copy (54, 107, the Bible pane's 1164, the commentary pane's 5158), print (77, 87) and print the
// selection (88).
const int32_t COMMANDS[] = {54, 107, 1164, 5158, 77, 87, 88};

// Starts at the control itself and climbs its parents, so the innermost pane wins; a null control
// gives null.
app_script::TVLDR_Control* pane_at_or_above(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(w)) return pane;
  return nullptr;
}

std::string template_of(const app_script::TVLDR_Control* pane) {
  if (!pane) return "none";
  return pane->Script_Name().empty() ? std::string("(no template)") : pane->Script_Name();
}


// The row is both the log text and the value compared for a change, so whatever is added here also
// decides when a new row is logged.
std::string row() {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
  std::string text = "Focus row: pane " + template_of(pane);
  if (pane) {
    text += " \"" + pane->Caption_Title() + "\"";
    QWidget* window = app_core::Find_Owner_Window(pane);
    text += " in " + (window ? "\"" + window->windowTitle().toStdString() + "\"" : std::string("none"));
  }
  // The focused control's class (its description up to the address).
  const std::string focused = app_core::Focused_Control() ? app_core::Focus_Description(app_core::Focused_Control()) : "none";
  // With no " ($" in the text, find gives npos and substr keeps it whole, as for "none".
  text += "; focused " + focused.substr(0, focused.find(" ($"));
  text += "; entered " + template_of(pane_at_or_above(app_script::Entered_Control())) + "; groups";
  app_core::TProgram_Toolbar* toolbar =
      app_core::Has_Command_Shell() ? app_core::Command_Shell().Local_Toolbar(0) : nullptr;
  for (const char* group : GROUPS)
    text += std::string(" ") + group + "=" + (toolbar && toolbar->Group_Visible("", group) ? "on" : "off");
  text += "; commands";
  for (int32_t number : COMMANDS) text += " " + std::to_string(number) + "=" + Global_Command_State(number);
  return text;
}

// Where a person clicks to work in each shown pane of a template: its centre in the main window.
std::string places() {
  QWidget* main = app_core::Main_Window();
  std::string text = "Focus places:";
  if (!main) return text;
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget);
    if (!pane || pane->Script_Name().empty() || !pane->isVisible() || pane->width() == 0) continue;
    QWidget* window = app_core::Find_Owner_Window(pane);
    // mapTo needs the main window to be an ancestor of the pane, so panes in separate top-level
    // windows are left out.
    if (!window || !main->isAncestorOf(pane)) continue;
    const QPoint centre = pane->mapTo(main, pane->rect().center());
    text += " " + pane->Script_Name() + " in \"" + window->windowTitle().toStdString() + "\" at " +
            std::to_string(centre.x()) + "," + std::to_string(centre.y()) + ";";
  }
  return text;
}

}  // namespace

// Counts the buttons and menu items that carry the command and how many are enabled: two buttons
// and one item with a single one enabled give 1 of 3, "mixed".
std::string Global_Command_State(int32_t number) {
  int32_t enabled = 0, all = 0;
  const app_core::TCommand_Id command{app_core::GLOBAL_COMMANDS, number};
  for (app_core::TProgram_Speed_Button* button : app_core::Speed_Button_List())
    if (button->Command == command) {
      ++all;
      enabled += button->Button()->isEnabled() ? 1 : 0;
    }
  for (app_core::TProgram_Menu_Item* item : app_core::Menu_Item_List())
    if (item->Command == command) {
      ++all;
      enabled += item->Is_Enabled() ? 1 : 0;
    }
  // Must come before the comparison below: with nothing found, 0 == 0 would read as "on".
  if (all == 0) return "none";
  return enabled == all ? "on" : enabled == 0 ? "off" : "mixed";
}

void Start_Focus_Table() {
  if (qEnvironmentVariable("VELDARO_FOCUS_TABLE") != "1") return;
  auto* timer = new QTimer(qApp);
  auto* last = new std::string;
  QObject::connect(timer, &QTimer::timeout, timer, [last] {
    const std::string now = row();
    if (now == *last) return;
    *last = now;
    for (const std::string& line : {now, places()}) {
      foundation::Log_Message(line, foundation::LOG_Windows);
      foundation::Log_Outdent();
    }
  });
  // The ticks share this string through a plain pointer, so it is freed only when the timer, a
  // child of the application, is destroyed.
  QObject::connect(timer, &QObject::destroyed, [last] { delete last; });
  timer->start(100);
}

}  // namespace kavrel
