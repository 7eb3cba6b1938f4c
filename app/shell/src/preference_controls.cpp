/*
 * Carries preference changes into the open window: the look of the main toolbar's buttons, the
 * choice between search and concordance, the information panel's controls and the controls of the
 * 2.1 style. A command's button has the frame's tool panel, the pool, as its parent while it
 * waits, and a function reads the parent to decide whether the button has to move.
 * Mark_Main_Toolbar_Buttons has to run before Apply_Main_Toolbar_Style, which finds its buttons by
 * category. The text results are fragments that open with a comma, ready to be joined to a
 * message.
 */
#include "app_shell/preference_controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "app_core/program_controls.h"
#include "app_core/style_2_1_controls.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_shell/command_frame.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar.h"
#include "foundation/message_table.h"

namespace app_shell {

namespace {

// Numbers within GLOBAL_COMMANDS: a button or menu item is matched by the pair of command set and
// number, not by the number alone.
constexpr int32_t kScript_Toggle_Info = 56, kScript_Open_Search = 183, kScript_Open_Concordance = 219;

// The first button of the command that lies in the button pool; nullptr when none does.
QWidget* free_button(TCommand_Frame& frame, int32_t number) {
  const app_core::TCommand_Id command{app_core::GLOBAL_COMMANDS, number};
  // The direct parent decides: a button already placed on a toolbar has another parent and is
  // passed over, so callers cannot pull it from its place.
  for (app_core::TProgram_Speed_Button* button : app_core::Speed_Button_List())
    if (button->Command == command && button->Button()->parentWidget() == frame.Tool_Panel()) return button->Button();
  return nullptr;
}

// Every item of the menus below the bar, at any depth.
void each_menu_item(const QList<QAction*>& actions, std::vector<QAction*>& items) {
  // The actions passed in are not collected themselves, just what their menus hold. A bar with
  // File over Open and Recent, and Recent over A, gives Open, Recent, A.
  for (QAction* action : actions)
    if (QMenu* menu = action->menu())
      for (QAction* item : menu->actions()) {
        items.push_back(item);
        // The item went into the list above, so the recursion adds its submenu's items without
        // entering the item twice.
        if (item->menu() != nullptr) each_menu_item({item}, items);
      }
}

}  // namespace

// The result is the number of buttons found, and 0 also when the toolbar does not exist.
// findChildren searches at any depth, so buttons inside nested groups are marked too; one added
// later stays unmarked until the next call.
int32_t Mark_Main_Toolbar_Buttons(TCommand_Frame& frame) {
  TVLDR_Toolbar* toolbar = frame.Toolbar(true, 1);
  if (toolbar == nullptr) return 0;
  int32_t marked = 0;
  for (TVLDR_Speed_Button* button : toolbar->findChildren<TVLDR_Speed_Button*>()) {
    button->Categories.insert(MAIN_TOOLBAR_CATEGORY);
    ++marked;
  }
  return marked;
}

std::string Apply_Main_Toolbar_Style(int32_t style) {
  const TCategory_Words main{MAIN_TOOLBAR_CATEGORY};
  // The two tests together give three looks: style 0 has text without glyph, 1 has glyph without
  // text, and any other value has both.
  Set_Category_Show_Glyph(style != 0, main);
  Set_Category_Show_Text(style != 1, main);
  return style == 0 ? ", the main toolbar in words" : style == 1 ? ", the main toolbar in pictures"
                                                                  : ", the main toolbar in pictures and words";
}

std::string Renew_Search_Commands() {
  // A copy: nothing here closes a pane, but the list is the pane control's. The active panes come
  // last, so the shared tools end with their states.
  const std::vector<app_script::TVLDR_Control*> panes = app_script::All_Panes();
  int32_t renewed = 0;
  // Both passes keep the list's own order: with B active among A, B, C the panes are renewed as A,
  // C, B.
  for (bool active : {false, true})
    for (app_script::TVLDR_Control* pane : panes)
      if (pane->Active_Mark() == active) {
        pane->Update_Search_Commands();
        ++renewed;
      }
  return renewed == 0 ? std::string() : ", the search commands of " + std::to_string(renewed) + " open panes renewed";
}

// Hiding the search counts only together with the classic setting; in the other three combinations
// the search stays and the concordance's button goes.
std::string Apply_Hide_Search(TCommand_Frame& frame, bool hide_search, bool classic) {
  const bool concordance = classic && hide_search;
  std::string done;
  const int32_t bible = app_script::Script_Class_List().Find_Name("Bible Pane");
  if (bible >= 0) {
    // Set ahead of the renewal below, so the panes refresh their commands with the class already
    // changed. When no class has this name, the rest still runs.
    app_script::Script_Class_List().Get_Item(bible)->No_Search = concordance;
    done += concordance ? ", Bible panes without search" : ", Bible panes with search";
  }
  done += Renew_Search_Commands();
  const int32_t wanted = concordance ? kScript_Open_Concordance : kScript_Open_Search;
  const int32_t unwanted = concordance ? kScript_Open_Search : kScript_Open_Concordance;
  // The unwanted button leaves before the wanted one enters, and it leaves even when there is no
  // main toolbar to place the other on.
  Unplace_Buttons({app_core::GLOBAL_COMMANDS, unwanted});
  TVLDR_Toolbar* toolbar = frame.Toolbar(true, 0);
  if (toolbar == nullptr) return done;
  const std::string group = foundation::Msg_Bookshelf_719();
  // Null when the wanted button is already out of the pool, so a repeated call neither adds it
  // again nor reports it.
  if (QWidget* button = free_button(frame, wanted)) {
    toolbar->Add_Control(button, group);
    done += concordance ? ", the concordance's button on the main toolbar" : ", the search button on the main toolbar";
  }
  if (concordance) toolbar->Set_Group_Visible("", group, true);
  return done;
}

// Reports just what it changed: a second call with the same value finds the button and the menu
// items in place and returns an empty text.
std::string Show_Info_Panel_Controls(TCommand_Frame& frame, bool shown) {
  std::string done;
  const app_core::TCommand_Id command{app_core::GLOBAL_COMMANDS, kScript_Toggle_Info};
  TVLDR_Toolbar* local = frame.Toolbar(false, 0);
  QWidget* pool = frame.Tool_Panel();
  if (local != nullptr && pool != nullptr) {
    // A copy: moving a button changes no list, but the list is the core's.
    const std::vector<app_core::TProgram_Speed_Button*> buttons = app_core::Speed_Button_List();
    for (app_core::TProgram_Speed_Button* button : buttons) {
      if (!(button->Command == command)) continue;
      QWidget* widget = button->Button();
      if (shown && widget->parentWidget() == pool) {
        local->Add_Control(widget, button->Toolbar_Group_Name);
        done += ", the information panel's button on the local toolbar";
        break;
      }
      // isAncestorOf looks through every level, so a button inside a group widget of the toolbar
      // is found as well.
      if (!shown && local->isAncestorOf(widget)) {
        Toolbar_Button_Changed(local, widget);
        done += ", the information panel's button off the local toolbar";
        break;
      }
    }
  }
  if (QMenuBar* bar = frame.Main_Menu()) {
    std::vector<QAction*> items;
    each_menu_item(bar->actions(), items);
    // The menu part does not depend on the toolbar part. Actions that are not program menu items
    // give null and are left alone, and each matching item that changes adds its own fragment.
    for (QAction* item : items)
      if (const app_core::TProgram_Menu_Item* menu_item = app_core::As_Menu_Item(item);
          menu_item != nullptr && menu_item->Command == command && item->isVisible() != shown) {
        item->setVisible(shown);
        done += shown ? ", its menu item shown" : ", its menu item hidden";
      }
  }
  return done;
}

std::string Place_Style_2_1_Buttons(TCommand_Frame& frame, bool on) {
  std::string done;
  TVLDR_Toolbar* local = frame.Toolbar(false, 0);
  QWidget* pool = frame.Tool_Panel();
  if (local != nullptr && pool != nullptr) {
    int32_t moved = 0;
    // A copy: the list is the core's, and a button that goes meanwhile leaves it.
    const std::vector<app_core::TProgram_Speed_Button*> buttons = app_core::Style_2_1_Button_List();
    for (app_core::TProgram_Speed_Button* button : buttons) {
      QWidget* widget = button->Button();
      const bool pooled = widget->parentWidget() == pool;
      // A button that sits on some other toolbar meets neither condition and keeps its place,
      // whichever way the style is switched.
      if (on && pooled) {
        local->Add_Control(widget, button->Toolbar_Group_Name);
        ++moved;
      } else if (!on && !pooled && local->isAncestorOf(widget)) {
        Toolbar_Button_Changed(local, widget);
        ++moved;
      }
    }
    if (moved > 0)
      done += ", " + std::to_string(moved) + (moved == 1 ? " button" : " buttons") + " of the 2.1 style " +
              (on ? "onto the local toolbar" : "off the local toolbar");
  }
  // The two lists work against each other: what the first shows, the second hides. This happens
  // even when there is no local toolbar.
  for (QWidget* control : app_core::Style_2_1_Controls(false)) control->setVisible(on);
  for (QWidget* control : app_core::Style_2_1_Controls(true)) control->setVisible(!on);
  return done;
}

}  // namespace app_shell
