/*
 * Watches the shown popup panels from a timer and logs their state whenever it changes. Each tick
 * builds the whole text anew, compares it with the text of the last change and stays silent when
 * they are equal. Levels are told apart by numbers kept in one map, which is filled while a
 * panel's line is built and emptied by the levels' own destroyed signals. The same tick also keeps
 * the panels' stacking switch in step with a file and can save a picture of the main window.
 */
#include "app_kavrel/popup_levels.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "app_core/bible_references.h"
#include "app_core/control_tree.h"
#include "app_core/main_window.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_kavrel/focus_table.h"
#include "app_panes/popup_panel.h"
#include "app_script/control_retirement.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"

namespace kavrel {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// An index outside the list, negative ones included, gives "-" instead of reaching Get_Item.
std::string work_name(const app_script::TVLDR_Control& pane) {
  const int32_t work = pane.Work_Index();
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work)->Short_Name() : std::string("-");
}

std::string place(const app_script::TVLDR_Control& pane) {
  const int32_t key = pane.Pane_Key();
  // Negative keys must leave here, before the cast below would turn them into huge unsigned ones.
  if (key < 0) return "none";
  if (pane.Data_Kind == foundation::DK_Bible) return app_core::Bible_Reference_Text(uint32_t(key));
  return "kind " + std::to_string(pane.Data_Kind) + " key " + std::to_string(key);
}

// The number of each level the hook has seen; a freed level logs its number once.
std::map<const QObject*, int32_t>& level_numbers() {
  static std::map<const QObject*, int32_t> numbers;
  return numbers;
}

int32_t level_number(const app_script::TVLDR_Control& level) {
  std::map<const QObject*, int32_t>& numbers = level_numbers();
  // The address is only an identity. The map is keyed by QObject pointer so that it matches the
  // pointer the destroyed signal passes.
  const auto found = numbers.find(&level);
  if (found != numbers.end()) return found->second;
  static int32_t last = 0;
  // Numbers start at 1 and are not given out again, even after their level is gone.
  const int32_t number = ++last;
  numbers[&level] = number;
  // Connected once, when the level gets its number. The entry must go with the level: a later one
  // created at the same address would otherwise inherit its number. The object is already being
  // destroyed here, so the pointer serves as a key and nothing more.
  QObject::connect(&level, &QObject::destroyed, [number](QObject* gone) {
    level_numbers().erase(gone);
    foundation::Log_Message("Popup level freed: #" + std::to_string(number), foundation::LOG_Other);
    foundation::Log_Outdent();
  });
  return number;
}

// Whether Script_Popup is checked on its menu items and speed buttons.
std::string popup_command_check() {
  const app_core::TCommand_Id command{app_core::GLOBAL_COMMANDS, 191};
  int32_t checked = 0, all = 0;
  for (app_core::TProgram_Speed_Button* button : app_core::Speed_Button_List())
    if (button->Command == command) {
      ++all;
      checked += button->Button()->isChecked() ? 1 : 0;
    }
  for (app_core::TProgram_Menu_Item* item : app_core::Menu_Item_List())
    if (item->Command == command) {
      ++all;
      checked += item->Action()->isChecked() ? 1 : 0;
    }
  // Zero has to be caught first, since checked == all would hold for 0 of 0. With 1 of 2 checked
  // the answer is "mixed".
  if (all == 0) return "none";
  return checked == all ? "checked" : checked == 0 ? "unchecked" : "mixed";
}

std::string panel_line(const app_panes::TPopup_Panel& panel) {
  QWidget* window = app_core::Find_Owner_Window(&panel);
  std::string text = "Popup levels: " + std::to_string(panel.Stack_Count()) + " in " +
                     (window ? quoted(window->windowTitle().toStdString()) : std::string("none"));
  // Item 0 of the stack is taken as the level on view; the remaining items appear just by caption
  // and number.
  if (const app_script::TVLDR_Control* shown = panel.Stack_Item(0))
    text += "; on view " + shown->Script_Name() + " " + quoted(shown->Caption_Title()) + " " + work_name(*shown) +
            " at " + place(*shown);
  text += "; levels";
  for (int32_t i = 0; i < panel.Stack_Count(); ++i)
    if (const app_script::TVLDR_Control* level = panel.Stack_Item(i))
      text += (i ? " | " : " ") + quoted(level->Caption_Title());
  const int32_t back = app_panes::POPUP_BASE_CODE + app_panes::POPUP_BACK;
  const int32_t home = app_panes::POPUP_BASE_CODE + app_panes::POPUP_HOME;
  text += "; back " + Global_Command_State(back) + "; home " + Global_Command_State(home) + "; label " +
          quoted(app_panes::Level_Label_Text()) + "; caption " + quoted(panel.Caption_Title()) + "; numbers";
  // Runs in the same order as the captions above, so the nth number belongs to the nth caption.
  // Asking for a number also assigns it: two new levels get #1 and #2, and a third that then turns
  // up at item 0 makes the list read #3 #1 #2.
  for (int32_t i = 0; i < panel.Stack_Count(); ++i)
    if (const app_script::TVLDR_Control* level = panel.Stack_Item(i)) text += " #" + std::to_string(level_number(*level));
  // Where the program's commands go now: the current control's pane.
  const auto pane_text = [](QWidget* control) {
    const app_script::TVLDR_Control* pane = nullptr;
    // The control itself may be the pane; otherwise the nearest ancestor that is one counts. A
    // null control skips the loop and gives "none".
    for (QWidget* w = control; w && !pane; w = w->parentWidget()) pane = dynamic_cast<const app_script::TVLDR_Control*>(w);
    return pane ? pane->Script_Name() + " " + quoted(pane->Caption_Title()) : std::string("none");
  };
  return text + "; current " + pane_text(app_script::Current_Control()) + "; focus in " +
         pane_text(QApplication::focusWidget()) + "; popup command " + popup_command_check();
}

// The lines of every shown popup panel; "Popup levels: none" without one.
std::string lines() {
  std::string text;
  for (QWidget* widget : QApplication::allWidgets()) {
    const auto* panel = dynamic_cast<const app_panes::TPopup_Panel*>(widget);
    if (!panel || !panel->isVisible() || panel->Stack_Count() == 0) continue;
    text += (text.empty() ? "" : "\n") + panel_line(*panel);
  }
  return text.empty() ? "Popup levels: none; popup command " + popup_command_check() : text;
}

}  // namespace

void Start_Popup_Levels_Log() {
  if (qEnvironmentVariable("VELDARO_POPUP_LEVELS") != "1") return;
  const QString picture = qEnvironmentVariable("VELDARO_POPUP_LEVELS_PICTURE");
  // The main window owns the timer, so the ticks end with it.
  auto* timer = new QTimer(app_core::Main_Window());
  // Held by shared pointer because the text and the picture count must outlive this function and
  // last from tick to tick.
  auto last = std::make_shared<std::string>();
  auto pictures = std::make_shared<int>(0);
  const QString stacking_file = qEnvironmentVariable("VELDARO_POPUP_STACKING_FILE");
  QObject::connect(timer, &QTimer::timeout, [last, pictures, picture, stacking_file] {
    // Stacking is meant to be on while the file is absent, so equal values mean the two disagree.
    // With the file present and stacking on, both are true and the switch flips to off; the next
    // tick finds them different and leaves it.
    if (!stacking_file.isEmpty() && app_panes::Popup_Stacking == QFileInfo::exists(stacking_file)) {
      app_panes::Popup_Stacking = !app_panes::Popup_Stacking;
      foundation::Log_Message(std::string("Popup stacking: ") + (app_panes::Popup_Stacking ? "on" : "off"),
                              foundation::LOG_Other);
      foundation::Log_Outdent();
    }
    const std::string now = lines();
    if (now == *last) return;
    *last = now;
    size_t start = 0;
    // Logs each line as its own message. For "ab\ncd", size 5, the pieces are 0 to 2 and 3 to 5;
    // start then becomes 6 and ends the loop. The min turns a failed find into the end of the
    // text.
    while (start <= now.size()) {
      const size_t end = std::min(now.find('\n', start), now.size());
      foundation::Log_Message(now.substr(start, end - start), foundation::LOG_Other);
      foundation::Log_Outdent();
      start = end + 1;
    }
    // One picture per changed text, however many lines it had, numbered from 1: "-1.png",
    // "-2.png".
    if (!picture.isEmpty())
      if (QWidget* main = app_core::Main_Window())
        main->grab().toImage().save(picture + "-" + QString::number(++*pictures) + ".png", "PNG");
  });
  timer->start(50);
}

}  // namespace kavrel
