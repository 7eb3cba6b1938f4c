#pragma once
// Global command 5: everything of the main window that follows the number of open document
// windows, brought up to date after a window opened or closed (and after a switch of the frame of
// document windows or of page mode).
//
//   1. Arrange (161) is enabled only in a frame of document windows that holds minimised windows.
//   2. and 3. The window-count commands (Set_Window_Count_Commands); without a window the paste
//      commands go off too.
//   4. With windows the menus "Window", "Clipboard", "Pathmarks", "Crossrefs" and "Navigation"
//      (else "Nav") are shown. Without: the window commands go off (Disable_Window_Commands,
//      which also hides those menus), the tabbed arrangement's right-hand panel is emptied, and
//      Remove Pane (657), Go to Reference (102) and Go to Reference Work (100) are disabled.
//   5. The Window menu's window list is rebuilt; in a frame of document windows the keep-maximised
//      mark follows whether the active window is maximised; the welcome page shows only while no
//      window is open.
//   6. No window: every local toolbar but the fourth is hidden (the widget and its visible flag),
//      and the main window laid out again; the toolbar groups "Popup" and "Search" are shown as
//      the classic flag says. With windows in the classic arrangement: local toolbar 0 shows as
//      "Toolbars\Local Toolbar0\Enable" says, 1 as "Toolbars\Navigation Toolbar\Enabled", 2 as
//      "Toolbars\XRef Toolbar\Enable", the fourth is hidden, the others keep what they are. With
//      windows in the tabbed arrangement: local toolbar 1, which holds the reference bar, shows as
//      "Toolbars\Navigation Toolbar\Enabled" says, the others keep what they are; the "Popup" and
//      "Search" groups as the classic flag says.
//      Outside a frame of document windows, the main window's height changes by the height of each
//      toolbar on the top or bottom edge whose visibility changed; the edges are laid out again.
#include <cstdint>
#include <string>
#include <vector>

namespace app_core {
class TPreferences;
}

namespace app_shell {

class TCommand_Frame;

// What of the main window beyond its frame of commands the command reads and changes.
class TWindows_Changed_Form {
 public:
  virtual ~TWindows_Changed_Form() = default;
  virtual int32_t Window_Count() const = 0;
  virtual bool Classic() const = 0;
  virtual bool MDI_Frame() const = 0;
  virtual int32_t Minimised_Windows() const = 0;
  virtual bool Active_Window_Maximised() const = 0;
  virtual void Set_Keep_Maximised(bool keep) = 0;
  virtual void Rebuild_Window_List() = 0;
  virtual void Show_Welcome_Page(bool shown) = 0;
  virtual void Empty_Right_Panel() = 0;
  // The main window grows (positive) or shrinks by that many pixels.
  virtual void Change_Client_Height(int32_t change) = 0;
};

// Carries the command out; what it did, one entry per step, for the message log.
std::vector<std::string> Windows_Changed(const app_core::TPreferences& preferences, TCommand_Frame& frame,
                                         TWindows_Changed_Form& form);

// Shows or hides the menus of the menu bar that serve document windows ("Window", "Clipboard",
// "Pathmarks", "Crossrefs", "Navigation", else "Nav"); a menu the bar lacks is skipped. The
// captions of those found, in that order.
std::vector<std::string> Show_Window_Menus(bool shown);

}  // namespace app_shell
