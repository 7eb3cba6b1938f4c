// Global command 15: a page of the Preferences dialog taken over by the main window.
#include "app_shell/apply_preferences.h"

#include <cmath>

#include "app_core/application_hints.h"
#include "app_core/command_state.h"
#include "app_core/preferences.h"
#include "app_core/toolbar_docking.h"
#include "app_shell/command_frame.h"
#include "app_shell/toolbar.h"

namespace app_shell {

namespace {

constexpr int32_t kScript_Append_Mode = 239;

// A slot whose toolbar holds no control at all has nothing worth docking or showing. A control
// that is hidden counts: a template's group stays hidden until a pane of the template is active.
TVLDR_Toolbar* filled(TCommand_Frame& frame, bool main_set, int32_t i) {
  TVLDR_Toolbar* toolbar = frame.Toolbar(main_set, i);
  if (toolbar == nullptr) return nullptr;
  for (QObject* child : toolbar->children())
    if (child->isWidgetType()) return toolbar;
  return nullptr;
}

std::string name_of(const TVLDR_Toolbar& toolbar) { return toolbar.objectName().toStdString(); }

void dock(TVLDR_Toolbar& toolbar, int32_t edge, std::vector<std::string>& done) {
  if (edge < 1 || edge > 4) return;
  app_core::Dock_Toolbar(&toolbar, edge);
  done.push_back(name_of(toolbar) + " on edge " + std::to_string(edge));
}

void page_2(const app_core::TPreferences& preferences, TCommand_Frame& frame, TPreference_Window_Modes& modes,
            std::vector<std::string>& done) {
  const bool classic = modes.Classic();
  for (int32_t i = 0; i < 10; ++i) {
    TVLDR_Toolbar* toolbar = filled(frame, true, i);
    if (toolbar == nullptr) continue;
    dock(*toolbar, preferences.Toolbars_Main_Toolbar0_Position, done);
    // The second main toolbar is the tabbed arrangement's; the others are the classic one's.
    if ((i == 1) != classic) {
      toolbar->setVisible(preferences.Toolbars_Main_Toolbar0_Enable);
      done.push_back(name_of(*toolbar) + (preferences.Toolbars_Main_Toolbar0_Enable ? " shown" : " hidden"));
    }
  }
  modes.Set_Tile_Vertical(preferences.Tiling_Vertical);
  done.push_back(preferences.Tiling_Vertical ? "tiling side by side" : "tiling one above the other");
  app_core::Set_Command_Checked({app_core::GLOBAL_COMMANDS, kScript_Append_Mode}, preferences.Clipboard_Append);
  done.push_back(preferences.Clipboard_Append ? "Append Mode checked" : "Append Mode unchecked");
}

// The local toolbars: the second where the navigation toolbar's position says, the others where
// the local toolbar's says. At the start the fourth comes along and the third goes where the
// cross-reference toolbar's position says; the page leaves the fourth alone.
void dock_local_toolbars(const app_core::TPreferences& preferences, TCommand_Frame& frame, bool at_start,
                         std::vector<std::string>& done) {
  for (int32_t i = 0; i < 10; ++i) {
    if (i == 3 && !at_start) continue;
    TVLDR_Toolbar* toolbar = filled(frame, false, i);
    if (toolbar == nullptr) continue;
    int32_t edge = preferences.Toolbars_Local_Toolbar0_Position;
    if (i == 1) edge = preferences.Toolbars_Navigation_Toolbar_Position;
    if (i == 2 && at_start) edge = preferences.Toolbars_XRef_Toolbar_Position;
    dock(*toolbar, edge, done);
  }
}

// The status bar, the hint pause and the window modes of page 3.
void window_modes(const app_core::TPreferences& preferences, TCommand_Frame& frame, TPreference_Window_Modes& modes,
                  std::vector<std::string>& done) {
  const int32_t status_edge = preferences.Status_Bar_Position;
  if (status_edge == 1 || status_edge == 2) {
    frame.Set_Status_Bar_Edge(status_edge);
    done.push_back("the status bar on edge " + std::to_string(status_edge));
  }
  const int32_t short_pause = int32_t(std::lround(preferences.Hints_Short_Delay * 1000));
  app_core::Set_Hint_Short_Pause(short_pause);
  done.push_back("short hint pause " + std::to_string(short_pause) + " ms");
  // The frame of document windows against free windows is the classic arrangement's choice.
  if (modes.Classic() && preferences.Application_MDI != modes.MDI_Frame()) {
    if (!modes.MDI_Frame()) modes.Remove_Window_List();
    modes.Set_MDI_Mode(preferences.Application_MDI);
    modes.Windows_Changed();
    // What the window is now: a window that cannot switch stays as it was.
    done.push_back(modes.MDI_Frame() ? "a frame of document windows" : "no frame of document windows");
  }
  if (preferences.Application_Tabbed != modes.Page_Mode()) {
    modes.Set_Page_Mode(preferences.Application_Tabbed);
    modes.Windows_Changed();
    done.push_back(modes.Page_Mode() ? "page mode on" : "page mode off");
  }
}

// Runs the steps with no edge laid out meanwhile; the edges are laid out once, after every toolbar
// has moved.
template <class Steps>
void applying(Steps steps) {
  struct Tapplying {
    bool before = app_core::Layout_Being_Applied;
    Tapplying() { app_core::Layout_Being_Applied = true; }
    ~Tapplying() { app_core::Layout_Being_Applied = before; }
  };
  {
    Tapplying during;
    steps();
  }
  app_core::Update_Status_Bar_Grip();
}

}  // namespace

std::vector<std::string> Apply_Preferences_Page(int32_t page, const app_core::TPreferences& preferences,
                                                TCommand_Frame& frame, TPreference_Window_Modes& modes) {
  std::vector<std::string> done;
  if (page != 2 && page != 3) return done;
  applying([&] {
    if (page == 2) {
      page_2(preferences, frame, modes, done);
      return;
    }
    dock_local_toolbars(preferences, frame, false, done);
    window_modes(preferences, frame, modes, done);
  });
  return done;
}

std::vector<std::string> Apply_Start_Preferences(const app_core::TPreferences& preferences, TCommand_Frame& frame,
                                                 TPreference_Window_Modes& modes) {
  std::vector<std::string> done;
  applying([&] {
    page_2(preferences, frame, modes, done);
    dock_local_toolbars(preferences, frame, true, done);
    window_modes(preferences, frame, modes, done);
  });
  return done;
}

}  // namespace app_shell
