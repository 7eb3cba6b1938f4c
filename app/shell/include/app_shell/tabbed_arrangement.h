#pragma once
// The tabbed arrangement of the main window (Build_New_UI). From left to right in the frame's
// central area: the left panel host (its control strip on top, the navigation panel below it),
// the left splitter, and the main panel. The main panel holds, on top, the tab holder (where the
// tab row is mounted: Mount_Tab_Row) across its whole width, with the close-tab button at the
// row's right end, and below the row the window area with the current tab's document window and,
// at its right end, the right-hand splitter and the right-hand panel, which shows the
// current tab's companion window (Right_Panel, captioned by Right_Caption) or the shared
// information panel (Right_Info_Holder). A small floating strip (Button_Strip) on the right-hand
// panel's left edge holds the toggle that expands and collapses the panel and the information
// toggle.
//
// Widths: the collapsed right-hand panel is half the strip's width + 2 wide (Collapsed_Width);
// it counts as expanded when it is wider. Expanded it is Right_Panel_Width = main panel client
// width + half the splitter width - round(client width * Right_Split / 10000); Right_Split, the
// split in ten-thousandths of the client width, starts as 10000 - "Combination Pane\Width" * 100
// and follows the splitter when the user drags it, so a later resize keeps the proportion.
//
// Every document window opened in the arrangement is a tab (Add_Tab) of the tab row (TTab_Row,
// tab_list.h), which the arrangement makes, mounts in the tab holder and serves as its host: the
// window fills the window area while its tab is current and is hidden otherwise; each tab (TTab)
// keeps a back/forward history and whether it wants the information panel. A new tab starts as
// "(" + the window's work name + ")" (a window of no work: its title); then the tab's caption is Tab_Caption_Text of the window's
// main pane, or while it has no main pane the window's own title, or without a title the caption
// of the window's content pane. It is made anew whenever the window's title changes, a pane of
// the window asks for it (Retitle_Tab) and, for the current tab, at the idle pass after a window
// was added (Retitle_Current_Tab). The row's limit may hide the least recently
// used tabs behind its unbound tab; Tab_Windows and Tab_Of see those too. The window a tab shows in
// the right-hand panel is the tab window's Right_Window; the panel's expanded state is remembered
// per window (Right_Expanded) and restored when its tab becomes current. Closing the current tab
// selects the most recently used remaining one; closing the last window collapses the right-hand
// panel and hides the strip.
//
// The switch to the classic frame of document windows and back (Set_MDI_Mode) keeps every
// window, with its panes and their references: on, each tab's window becomes an MDI child of a
// new MDI area in the central area and the tabbed controls are hidden; off, each child's window
// becomes a tab again and the area goes.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/history_lists.h"
#include "app_shell/tab_list.h"

class QAbstractButton;
class QMdiArea;

namespace app_shell {

class TLeft_Panel;
class TRight_Info_Face;
class TVLDR_Window;
class TWindow_Frame;

// A thin bar the user drags sideways; Moved tells its new left edge once the drag ends.
class TPanel_Splitter final : public QWidget {
 public:
  explicit TPanel_Splitter(QWidget* parent);
  std::function<void(int32_t left)> Moved;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int32_t grab_ = -1;
};

// The grow, shrink and anchor buttons above the navigation panel.
class TLeft_Panel_Controls final : public QWidget {
 public:
  explicit TLeft_Panel_Controls(QWidget* parent);
  QWidget* Grow_Button() const { return grow_; }
  QWidget* Shrink_Button() const { return shrink_; }
  QAbstractButton* Anchor_Button() const { return anchor_; }
  // Places the buttons for the strip's width: narrower than the three buttons together, the
  // anchor sits at the grow button's width and the shrink button right after it; otherwise the
  // shrink button is right-aligned and the anchor just left of it.
  void Place_Buttons();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* grow_ = nullptr;
  QWidget* shrink_ = nullptr;
  QAbstractButton* anchor_ = nullptr;
};

// The right-hand panel's caption: the toggle at its left end, vertically centred (expands or
// collapses the panel), the text after it (also the caption's hint; font tags are not shown), and
// at its right end, at the toggle's top and its top away from the right edge but never left of the
// toggle, the button that opens the companion's reference in a new tabbed window. Active, it is
// drawn in the active caption colours.
class TRight_Panel_Caption final : public QWidget {
 public:
  explicit TRight_Panel_Caption(QWidget* parent);
  QAbstractButton* Toggle_Button() const { return toggle_; }
  QAbstractButton* New_Window_Button() const { return new_window_; }
  const std::string& Text() const { return text_; }
  void Set_Text(const std::string& text);
  bool Active() const { return active_; }
  void Set_Active(bool active);
  // The toggle's look and hint for a collapsed (false) or expanded panel.
  void Show_Expanded(bool expanded);
  void Place_Buttons();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QAbstractButton* toggle_ = nullptr;
  QAbstractButton* new_window_ = nullptr;
  std::string text_;
  bool active_ = false;
};

class TTabbed_Arrangement final : public QWidget {
 public:
  // The arrangement made first and not yet destroyed (the main window's); nullptr when none.
  static TTabbed_Arrangement* Live();

  // Built into the host (the frame's central area), filling it; the windows are the frame's.
  TTabbed_Arrangement(QWidget* host, TWindow_Frame& windows);
  ~TTabbed_Arrangement() override;

  // ---- Controls ----
  QWidget* Left_Host = nullptr;
  TLeft_Panel_Controls* Left_Controls = nullptr;
  TLeft_Panel* Left_Panel = nullptr;
  TPanel_Splitter* Left_Splitter = nullptr;
  QWidget* Main_Panel = nullptr;
  QWidget* Tab_Holder = nullptr;
  QWidget* Window_Area = nullptr;
  TPanel_Splitter* Simplified_Splitter = nullptr;
  QWidget* Right_Side_Panel = nullptr;
  QWidget* Right_Panel = nullptr;
  TRight_Panel_Caption* Right_Caption = nullptr;
  QWidget* Right_Info_Holder = nullptr;
  QWidget* Button_Strip = nullptr;
  QAbstractButton* Right_Side_Toggle = nullptr;
  QAbstractButton* Info_Toggle = nullptr;
  int32_t Right_Split = 5500;

  // At the tab row's right end, shown while tabs exist: a click closes the current tab through
  // Close_Tab_Clicked (the main window's global command 11).
  QAbstractButton* Close_Tab_Button = nullptr;
  std::function<void()> Close_Tab_Clicked;

  // The tab row, mounted in the tab holder from the start.
  TTab_Row& Row() const { return *row_; }
  // Puts a strip into the tab holder, which takes the strip's height, also whenever the strip
  // changes it; the window area starts below it.
  void Mount_Tab_Row(QWidget* row);
  // Puts the welcome page into the window area; it shows while no tab exists.
  void Mount_Welcome_Page(QWidget* page);

  // ---- The navigation panel ----
  // Shrinks or restores the navigation panel; the strip's grow button shows exactly while it is
  // shrunk.
  void Toggle_Navigation_Panel();
  // The strip's anchor is down.
  bool Left_Panel_Anchored() const;
  // A control flying out of the navigation panel (its topic or word list): it moves into the
  // main panel at the left host's right edge, at the top, with its own width and the main
  // panel's full height, in front.
  void Place_Fly_Out(QWidget* control);

  // ---- The right-hand panel ----
  int32_t Collapsed_Width() const;
  bool Expanded() const;
  int32_t Right_Panel_Width() const;
  void Toggle_Right_Panel();
  // The information panel wanted (shown while expanded) or not.
  void Show_Right_Info(bool show);
  bool Right_Info_Wanted() const { return right_info_wanted_; }
  // The window becomes the current tab's companion in the right-hand panel (a previous one is
  // closed); nullptr shows the information panel. Raises std::logic_error "Assertion failure in
  // VLDRMa" without a current tab.
  void Set_Right_Panel_Window(TVLDR_Window* window);
  // The caption of the right-hand panel for the window: nullptr empties it and makes it inactive;
  // a window in the right-hand panel gives it the tab caption of its main pane (its title while
  // it has none), active while the keyboard focus lies in the panel. Nothing in the frame of
  // document windows or while closing.
  void Update_Right_Caption(TVLDR_Window* window);
  // With no window left: a window still in the right-hand panel is hidden and the caption emptied
  // (Update_Right_Caption(nullptr)). Nothing in the frame of document windows or while closing.
  void Empty_Right_Panel();
  void Refresh_Right_Toggle();
  void Info_Toggle_Click();
  // The splitter's new left edge: the split follows it while expanded.
  void Simplified_Splitter_Moved(int32_t left);
  // Main_PanelResize: the widths and places again.
  void Main_Panel_Resize();

  // A press of the mouse or a focus change on the widget: the navigation panel's drop-down lists
  // close unless the widget is theirs (TLeft_Panel::Dismiss_Popups), the tab chooser unless the
  // widget lies in it. Esc closes a shown chooser: true when it did.
  void Dismiss_Popups(QWidget* widget);
  bool Escape_Tab_Chooser();

  // ---- Tabs ----
  // The window becomes a tab (in the window area) and the current one.
  void Add_Tab(TVLDR_Window& window);
  // The window's tab goes (the most recently used remaining tab becomes current when it was);
  // with none left the right-hand panel collapses and the strip hides. A companion window that
  // closes leaves its tab window's right-hand panel.
  void Window_Closed(TVLDR_Window& window);
  // The window's tab becomes current, brought back first when it is hidden.
  void Select_Tab(TVLDR_Window* window);
  // Closes the current tab's window through its close query; false when it refuses or the
  // current tab is the unbound one.
  bool Close_Current_Tab();
  // The row's current tab (it may be the unbound one); nullptr when none.
  TTab* Current_Tab() const;
  // The current tab's window; nullptr when the current tab is unbound or none is.
  TVLDR_Window* Current_Window() const;
  // The window's tab, in the row or hidden; nullptr when it has none.
  TTab* Tab_Of(const TVLDR_Window* window) const;
  // The windows with a tab: those in the row in row order, then the hidden ones.
  std::vector<TVLDR_Window*> Tab_Windows() const;
  int32_t Tab_Count() const { return int32_t(Tab_Windows().size()); }
  // The tab that shows the pane (a companion's pane: its tab window's tab) takes the caption
  // (Tab_Caption_Text) of the main pane of the pane's window, or of the pane while the window has
  // no main pane yet; nothing in the frame of document windows or while closing.
  void Retitle_Tab(QWidget* pane);
  // The current tab takes the caption of its window's main pane, or of the window's content pane
  // while no pane has had the focus yet.
  void Retitle_Current_Tab();
  // Set while a window opens that belongs into the current tab's right-hand panel.
  bool Open_Into_Right_Panel = false;
  // A window the frame opened: a companion (Open_Into_Right_Panel) or a new tab.
  void Window_Opened(TVLDR_Window& window);

  // Whether the widget lies in the right-hand panel.
  bool In_Right_Panel(const QWidget* widget) const;
  // The window a pane moved out of (old) gives its tab to the window that took its place (new,
  // opened as a tab of its own a moment before): old is asked to close (a refusal changes
  // nothing and answers false), new's own tab goes, old's tab, with its history, shows new and
  // becomes current, and old closes. A companion stands for its tab window. Nothing for the same
  // window.
  bool Replace_Tab_Window(TVLDR_Window* old_window, TVLDR_Window* new_window);

  // ---- The current tab's back/forward history ----
  // A new entry (TStandard_History_Snapshot); the first on a fresh tab is followed by a second,
  // so that the first holds the present state. False without a current tab or when the present
  // state has no place.
  bool Save_Tab_Snapshot();
  // Back, forward and to an entry; nothing without a current tab or for an entry outside the
  // history. True when the tab moved.
  bool History_Back();
  bool History_Forward();
  bool History_Go_To(int32_t index);

  // ---- The mode switch ----
  bool Is_MDI_Mode() const { return mdi_area_ != nullptr; }
  void Set_MDI_Mode(bool on);

  // The current tab's pane: the pane made current last when it lies in the current tab's window or
  // its companion, else the pane that window remembers, else its main pane, else its content
  // pane; nullptr without a current tab or while the arrangement shows a frame of document
  // windows. It stays while the keyboard focus is outside the panes (the navigation panel).
  QWidget* Current_Tab_Pane() const;
  // The current tab's window while it exists and is not being destroyed; nullptr otherwise and
  // while the arrangement shows a frame of document windows.
  TVLDR_Window* Live_Current_Window() const;

  // Set once the program closes: every handler does nothing from then on.
  std::function<bool()> Closing;
  // Runs after the current tab changed (history commands, captions).
  std::function<void()> Current_Tab_Changed;
  // Runs after the current tab's caption was made again: its pane may stand at another place.
  std::function<void()> Current_Tab_Retitled;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ---- The tab row's host (Trow_host hands its calls on) ----
  class Trow_host;
  void tab_window_shown(TTab& tab);
  void tab_state_synced(TTab* tab);
  bool close_tab_window(TTab& tab);

  void make_row();
  void drop_row();
  // The window's tab caption: its main pane's caption; without a main pane its title, or without
  // a title its content pane's caption.
  std::string caption_of(TVLDR_Window& window);
  // The caption a new tab starts with: "(" + the window's work name + ")", or the window's title
  // for a window of no work.
  std::string first_caption_of(TVLDR_Window& window);
  void retitle(TVLDR_Window& window);
  // No tab is left: the right-hand panel collapses, the strip hides and the welcome page shows.
  void after_last_tab();

  bool closing() const { return Closing && Closing(); }
  void lay_out();
  void lay_out_main_panel();
  void apply_right_width(int32_t width);
  int32_t client_width() const;

  TWindow_Frame& windows_;
  QWidget* host_;
  QPointer<QWidget> tab_row_, welcome_;
  std::unique_ptr<Trow_host> row_host_;
  std::unique_ptr<TTab_Row> row_;
  // The window Close_Current_Tab is closing: its tab is the row's to free.
  QObject* closing_tab_window_ = nullptr;
  int32_t right_width_ = 0;
  bool right_info_wanted_ = true;
  // The navigation panel floats over the main panel (auto-hide opened it) instead of pushing it.
  bool left_floating_ = false;
  // The left host's width as wanted (the panel's, the splitter's or the shrunk one); the layout
  // shows at most what the arrangement's width leaves.
  int32_t left_width_ = 0;
  QMdiArea* mdi_area_ = nullptr;
  // Script_Toggle_Info of the tabbed interface reaches the right-hand information panel through
  // this, registered as the main window's panel while the arrangement lives.
  std::unique_ptr<TRight_Info_Face> info_face_;
};

}  // namespace app_shell
