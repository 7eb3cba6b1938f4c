#pragma once
// The main window's share in its document windows: opening them (Add_Window_Page), counting them,
// the list of the windows it made in creation order (Created_Windows), forgetting a window that
// closed (Window_Removed) and stepping between them.
//
// In the classic arrangement the main window is a frame of document windows: the frame holds an
// MDI area and every document window is a TMDI_Child_Window in it; without an area a document
// window is a top-level TVLDR_Window. The area shows scroll bars while a window reaches past it.
//
// Opening a window (work, caption, window kind): an active pane is told it is no longer active;
// Window_Count rises and the Window menu is due (Windows_Changed(true)); the window is made (none
// when the system's free resources are too low: the count falls back and the answer is nullptr),
// captioned, appended to Created_Windows and placed by the kind's size mode (the preference
// "Windows\Sizes\" + kind name; kind 2 and kinds outside 0..16 take kind 0's settings): mode 0
// maximised; mode 1 "Windows\Widths\" and "Windows\Heights\" per cent of the area; other modes
// keep the window's own size, clipped to the area; "Windows\Fixed Position\" puts it at the top
// left corner; with "Tiling\Auto Tile" on and the window not maximised the windows are tiled.
// Then the window is shown.
//
// A window that closes: Window_Count falls, the Window menu is due, tiling is due with automatic
// tiling on (Windows_Changed(false)), and the window leaves Created_Windows.
//
// Ctrl+F6 (Next_Window) activates the next window in creation order, Ctrl+Shift+F6 the previous
// one, the last wrapping to the first.
//
// The active window is, in an MDI area, the document window of the area's active sub-window (the
// program's own top-level window is then the active one), else the active top-level window when
// it is a document window. The main window's idle pass asks Note_Active_Child at every call: in
// an MDI area, a document window that has become the active child since the last call is
// remembered (Last_MDI_Child) and, when it is maximised, told its size twice (as restored, then as
// maximised; Relayout) so that it lays its panes out anew.
#include <QMetaObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMdiArea;
class QWidget;


namespace app_shell {

class TVLDR_Window;
class TWindow_Info_Face;

// The window kinds whose settings place a window, 0..16.
inline constexpr int32_t WINDOW_KIND_MAX = 16;

// Tiles the area's windows that are shown and not minimised, in creation order, row by row over
// a grid of lines: vertical puts them side by side (one row of up to three, more columns than
// rows after), else one above the other (more rows than columns). The windows of a last row that
// is not full share its width. A maximised window is restored first.
void Tile_Windows(QMdiArea& area, bool vertical);

class TWindow_Frame {
 public:
  // The area (nullptr: top-level windows) stays its owner's.
  explicit TWindow_Frame(QMdiArea* area);
  ~TWindow_Frame();
  TWindow_Frame(const TWindow_Frame&) = delete;
  TWindow_Frame& operator=(const TWindow_Frame&) = delete;

  QMdiArea* Area() const { return area_; }
  // The MDI area the windows open in from now on (nullptr: none); the windows open stay where
  // they are.
  void Set_Area(QMdiArea* area);
  bool Is_MDI_Frame() const { return area_ != nullptr; }

  // Adds and shows a document window; nullptr when none could be made.
  TVLDR_Window* Add_Window_Page(int32_t work, const std::string& caption, int32_t window_kind);
  // The bookkeeping for a window that closes.
  void Window_Removed(TVLDR_Window& window);
  // Asks every open window to close (Form_Close_Query) in creation order; false at the first
  // refusal.
  bool Close_Query_Windows();
  // Ctrl+F6 (forward) and Ctrl+Shift+F6.
  void Next_Window(bool forward);
  // Tiles the windows of the area (Tile_Windows) as Tile_Vertical says.
  void Tile();
  // Side by side (the start) or one above the other; the preference "Tiling\Vertical".
  bool Tile_Vertical = true;
  // Set by the windows-changed command while the active window of the area is maximised: a
  // window opened in the area then opens maximised too, whatever its kind's size mode says.
  bool Keep_Maximised = false;
  // The active document window (above); nullptr when none is.
  TVLDR_Window* Active_Window() const;
  // The window (its MDI sub-window in an area) is maximised.
  bool Is_Maximised(const TVLDR_Window& window) const;
  // The window is told its present size twice, as restored and then as maximised.
  void Relayout(TVLDR_Window& window);
  // The idle pass's step (above); true when it laid a newly active maximised child out anew.
  bool Note_Active_Child();
  TVLDR_Window* Last_MDI_Child() const { return last_child_; }

  int32_t Window_Count = 0;
  // The windows made and not yet closed, in creation order.
  std::vector<TVLDR_Window*> Created_Windows() const;
  // The main window's pending flags: a window was added (true) or one closed (false).
  std::function<void(bool added)> Windows_Changed;
  // Outside an MDI area, the tabbed arrangement's share: a window just made (before it is
  // placed or shown; the arrangement places it) and a window that closes.
  std::function<void(TVLDR_Window&)> Window_Opened;
  std::function<void(TVLDR_Window&)> Window_Gone;

 private:
  TVLDR_Window* New_Document_Window(int32_t work, const std::string& caption, int32_t window_kind);
  void Place(TVLDR_Window& window, int32_t window_kind);

  QMdiArea* area_;
  QMetaObject::Connection activation_;
  std::vector<QPointer<TVLDR_Window>> created_;
  QPointer<TVLDR_Window> last_child_;
  // Each window's information panel as the panes' Script_Toggle_Info reaches it.
  std::map<TVLDR_Window*, std::unique_ptr<TWindow_Info_Face>> info_faces_;
};

}  // namespace app_shell
