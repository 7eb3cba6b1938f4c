// Global command 5: the main window brought up to date with the number of open document windows.
#include "app_shell/windows_changed.h"

#include <QAction>
#include <functional>

#include "app_core/command_state.h"
#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/toolbar_docking.h"
#include "app_core/toolbar_groups.h"
#include "app_shell/command_frame.h"
#include "app_shell/global_actions.h"
#include "app_shell/toolbar.h"
#include "foundation/message_table.h"

namespace app_shell {

namespace {

constexpr int32_t kScript_Arrange = 161, kScript_Remove_Pane = 657, kScript_Go_To_Reference = 102,
                  kScript_Go_To_Reference_Work = 100;
constexpr int32_t kToolbars = 10, kFourth = 3;

void enable(int32_t number, bool enabled) {
  app_core::Set_Command_Enabled({app_core::GLOBAL_COMMANDS, number}, enabled);
}

// Local toolbar i as its preference wants it while windows are open in the classic arrangement:
// 0 the local toolbar's, 1 the navigation toolbar's, 2 the cross-reference toolbar's; the
// fourth is never shown here; the others keep what they are.
bool wanted(const app_core::TPreferences& preferences, int32_t i, const TVLDR_Toolbar& toolbar) {
  switch (i) {
    case 0: return preferences.Toolbars_Local_Toolbar0_Enable;
    case 1: return preferences.Toolbars_Navigation_Toolbar_Enabled;
    case 2: return preferences.Toolbars_XRef_Toolbar_Enable;
    case kFourth: return false;
    default: return !toolbar.isHidden();
  }
}

// Whether the toolbar lies on the top or the bottom edge, where it takes height from the window.
bool across(TCommand_Frame& frame, const TVLDR_Toolbar& toolbar) {
  for (int32_t edge : {1, 2})
    if (toolbar.parentWidget() != nullptr && toolbar.parentWidget() == frame.Dock_Edge(edge).Panel) return true;
  return false;
}

// Shows or hides the local toolbars (the widget and its visible flag) as shown(i) says; the
// height the window gains (or loses) on the top and bottom edges. The names of the toolbars
// changed go to the two lists.
int32_t show_local_toolbars(TCommand_Frame& frame, const std::function<bool(int32_t, TVLDR_Toolbar&)>& shown,
                            std::vector<std::string>& on, std::vector<std::string>& off) {
  int32_t change = 0;
  for (int32_t i = 0; i < kToolbars; ++i) {
    TVLDR_Toolbar* toolbar = frame.Toolbar(false, i);
    if (toolbar == nullptr) continue;
    const bool show = shown(i, *toolbar);
    const bool was = !toolbar->isHidden();
    const int32_t height = was ? toolbar->height() : 0;
    toolbar->setVisible(show);
    toolbar->Set_Visible_Flag(show);
    if (was == show) continue;
    (show ? on : off).push_back(toolbar->objectName().toStdString());
    if (across(frame, *toolbar)) change += show ? toolbar->Needed_Height() : -height;
  }
  return change;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

void show_classic_groups(bool classic, std::vector<std::string>& done) {
  for (const std::string& group : {foundation::Msg_Popup_727(), foundation::Msg_Search_724()})
    app_core::Show_Toolbar_Group("", group, classic);
  done.push_back(std::string("the Popup and Search groups ") + (classic ? "shown" : "hidden"));
}

}  // namespace

std::vector<std::string> Show_Window_Menus(bool shown) {
  std::vector<std::string> found;
  if (!app_core::Has_Command_Shell()) return found;
  const std::string captions[] = {foundation::Msg_Window_738(), foundation::Msg_Clipboard_741(),
                                  foundation::Msg_Pathmarks_736(), foundation::Msg_Crossrefs_737(),
                                  foundation::Msg_Navigation_742()};
  for (const std::string& caption : captions) {
    app_core::TProgram_Menu_Item* menu = app_core::Find_Menu_Item(caption, "");
    // The navigation menu goes by its short caption where the long one is not used.
    if (menu == nullptr && caption == foundation::Msg_Navigation_742())
      menu = app_core::Find_Menu_Item(foundation::Msg_Nav_743(), "");
    if (menu == nullptr) continue;
    menu->Action()->setVisible(shown);
    found.push_back(caption);
  }
  return found;
}

std::vector<std::string> Windows_Changed(const app_core::TPreferences& preferences, TCommand_Frame& frame,
                                         TWindows_Changed_Form& form) {
  std::vector<std::string> done;
  const int32_t count = form.Window_Count();
  const bool any = count > 0;
  const bool mdi = form.MDI_Frame();
  const bool classic = form.Classic();
  // 1
  const bool arrange = mdi && form.Minimised_Windows() > 0;
  enable(kScript_Arrange, arrange);
  done.push_back(std::string("arrange (161) ") + (arrange ? "on" : "off"));
  // 2, 3
  Set_Window_Count_Commands(count, mdi);
  if (!any) app_core::Enable_Paste_Commands(false);
  // 4
  if (any) {
    const std::vector<std::string> menus = Show_Window_Menus(true);
    done.push_back("menus shown: " + (menus.empty() ? std::string("none") : joined(menus)));
  } else {
    Disable_Window_Commands();
    form.Empty_Right_Panel();
    for (int32_t number : {kScript_Remove_Pane, kScript_Go_To_Reference, kScript_Go_To_Reference_Work})
      enable(number, false);
    done.push_back("window commands off, right-hand panel emptied, 657, 102 and 100 off");
  }
  // 5
  form.Rebuild_Window_List();
  if (mdi) {
    const bool keep = form.Active_Window_Maximised();
    form.Set_Keep_Maximised(keep);
    done.push_back(keep ? "keep maximised" : "not kept maximised");
  }
  form.Show_Welcome_Page(!any);
  done.push_back(any ? "welcome page hidden" : "welcome page shown");
  // 6
  std::vector<std::string> on, off;
  int32_t change = 0;
  if (!any) {
    change = show_local_toolbars(frame, [](int32_t i, TVLDR_Toolbar& toolbar) {
      return i == kFourth && !toolbar.isHidden();
    }, on, off);
  } else if (classic) {
    change = show_local_toolbars(frame, [&preferences](int32_t i, TVLDR_Toolbar& toolbar) {
      return wanted(preferences, i, toolbar);
    }, on, off);
  } else {
    // The tabbed arrangement shows the navigation toolbar too: it holds the reference bar, the
    // place where the current pane's reference is typed.
    change = show_local_toolbars(frame, [&preferences](int32_t i, TVLDR_Toolbar& toolbar) {
      return i == 1 ? preferences.Toolbars_Navigation_Toolbar_Enabled : !toolbar.isHidden();
    }, on, off);
  }
  {
    if (!mdi && change != 0) form.Change_Client_Height(change);
    // The toolbars shown again take their size before the edges are laid out around them.
    Repaint_Marked_Toolbars();
    app_core::Update_Status_Bar_Grip();
    frame.Realign();
    done.push_back("local toolbars" + (on.empty() ? std::string() : " shown: " + joined(on)) +
                   (off.empty() ? std::string() : std::string(on.empty() ? "" : ";") + " hidden: " + joined(off)) +
                   (on.empty() && off.empty() ? " unchanged" : ""));
  }
  if (!any || !classic) show_classic_groups(classic, done);
  return done;
}

}  // namespace app_shell
