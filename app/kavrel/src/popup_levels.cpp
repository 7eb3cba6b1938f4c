#include "app_kavrel/popup_levels.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "app_core/bible_references.h"
#include "app_core/control_tree.h"
#include "app_core/main_window.h"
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

std::string work_name(const app_script::TVLDR_Control& pane) {
  const int32_t work = pane.Work_Index();
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work)->Short_Name() : std::string("-");
}

std::string place(const app_script::TVLDR_Control& pane) {
  const int32_t key = pane.Pane_Key();
  if (key < 0) return "none";
  if (pane.Data_Kind == foundation::DK_Bible) return app_core::Bible_Reference_Text(uint32_t(key));
  return "kind " + std::to_string(pane.Data_Kind) + " key " + std::to_string(key);
}

std::string panel_line(const app_panes::TPopup_Panel& panel) {
  QWidget* window = app_core::Find_Owner_Window(&panel);
  std::string text = "Popup levels: " + std::to_string(panel.Stack_Count()) + " in " +
                     (window ? quoted(window->windowTitle().toStdString()) : std::string("none"));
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
          quoted(app_panes::Level_Label_Text());
  // Where the program's commands go now: the current control's pane.
  const auto pane_text = [](QWidget* control) {
    const app_script::TVLDR_Control* pane = nullptr;
    for (QWidget* w = control; w && !pane; w = w->parentWidget()) pane = dynamic_cast<const app_script::TVLDR_Control*>(w);
    return pane ? pane->Script_Name() + " " + quoted(pane->Caption_Title()) : std::string("none");
  };
  return text + "; current " + pane_text(app_script::Current_Control()) + "; focus in " +
         pane_text(QApplication::focusWidget());
}

// The lines of every shown popup panel; "Popup levels: none" without one.
std::string lines() {
  std::string text;
  for (QWidget* widget : QApplication::allWidgets()) {
    const auto* panel = dynamic_cast<const app_panes::TPopup_Panel*>(widget);
    if (!panel || !panel->isVisible() || panel->Stack_Count() == 0) continue;
    text += (text.empty() ? "" : "\n") + panel_line(*panel);
  }
  return text.empty() ? "Popup levels: none" : text;
}

}  // namespace

void Start_Popup_Levels_Log() {
  if (qEnvironmentVariable("VELDARO_POPUP_LEVELS") != "1") return;
  const QString picture = qEnvironmentVariable("VELDARO_POPUP_LEVELS_PICTURE");
  auto* timer = new QTimer(app_core::Main_Window());
  auto last = std::make_shared<std::string>();
  auto pictures = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [last, pictures, picture] {
    const std::string now = lines();
    if (now == *last) return;
    *last = now;
    size_t start = 0;
    while (start <= now.size()) {
      const size_t end = std::min(now.find('\n', start), now.size());
      foundation::Log_Message(now.substr(start, end - start), foundation::LOG_Other);
      foundation::Log_Outdent();
      start = end + 1;
    }
    if (!picture.isEmpty())
      if (QWidget* main = app_core::Main_Window())
        main->grab().toImage().save(picture + "-" + QString::number(++*pictures) + ".png", "PNG");
  });
  timer->start(50);
}

}  // namespace kavrel
