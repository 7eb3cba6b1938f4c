#pragma once
// Global command 15: the preferences of one page of the Preferences dialog taken over by the main
// window once the dialog has stored them (the page's number is the command's data).
//
//   Page 2: every main toolbar docked on the edge "Toolbars\Main Toolbar0\Position" names (1 top,
//           2 bottom, 3 left, 4 right); in the classic arrangement every main toolbar but the
//           second, in the tabbed one only the second, shown or hidden as
//           "Toolbars\Main Toolbar0\Enable" says; the windows tiled side by side
//           ("Tiling\Vertical") or one above the other; the "Append Mode" item (global command
//           239) checked as "Clipboard\Append" is. The hint switch and pauses need nothing here:
//           the preferences keep them in the application's hint settings.
//   Page 3: local toolbar 1 docked where "Toolbars\Navigation Toolbar\Position" says, every other
//           local toolbar but the fourth where "Toolbars\Local Toolbar0\Position" says; the status
//           bar docked where "Status bar\Position" says (1 top, 2 bottom); the short hint pause
//           from "Hints\Short Delay" (seconds × 1000, rounded); in the classic arrangement, when
//           "Application\MDI" differs from whether the window is a frame of document windows, the
//           window list leaves the Window menu (when it was no frame), the window switches and the
//           windows-changed command (5) runs; when "Application\Tabbed" differs from page mode,
//           the window switches page mode and command 5 runs.
//
// At the start, once the preferences are loaded, the main window takes both pages over in one go
// (Apply_Start_Preferences), the fourth local toolbar docked with the others and the third where
// "Toolbars\XRef Toolbar\Position" says; which local toolbars then show while windows are open
// is the windows-changed command's business.
//
// A toolbar that holds no control at all is an empty slot and left as it is (it would only show as
// an empty strip); one whose controls are all hidden is docked, for its groups show with their
// panes. While a page is applied no edge is laid out (Layout_Being_Applied); the edges and the
// status bar's size grip are laid out once at the end.
#include <cstdint>
#include <string>
#include <vector>

namespace app_core {
class TPreferences;
}

namespace app_shell {

class TCommand_Frame;

// What of the main window beyond its frame a page changes.
class TPreference_Window_Modes {
 public:
  virtual ~TPreference_Window_Modes() = default;
  virtual bool Classic() const = 0;
  virtual bool MDI_Frame() const = 0;
  virtual void Set_MDI_Mode(bool on) = 0;
  virtual bool Page_Mode() const = 0;
  virtual void Set_Page_Mode(bool on) = 0;
  // The window list's entries leave the Window menu.
  virtual void Remove_Window_List() = 0;
  // Global command 5.
  virtual void Windows_Changed() = 0;
  virtual void Set_Tile_Vertical(bool vertical) = 0;
};

// Applies the page (2 or 3; other pages change nothing); what it did, one entry per step, for the
// message log.
std::vector<std::string> Apply_Preferences_Page(int32_t page, const app_core::TPreferences& preferences,
                                                TCommand_Frame& frame, TPreference_Window_Modes& modes);
// Both pages at the start (above).
std::vector<std::string> Apply_Start_Preferences(const app_core::TPreferences& preferences, TCommand_Frame& frame,
                                                 TPreference_Window_Modes& modes);

}  // namespace app_shell
