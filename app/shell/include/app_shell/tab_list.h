#pragma once
// The tab row of the tabbed arrangement: one tab per document window in a tab strip, at most
// "UI\Main Tab Row Max Count" rows of them. The least recently used windows beyond that (by
// their Last_Used tick) are taken off the strip into the hidden tabs, their windows hidden, and
// reached through one unbound tab, captioned "More tabs", which opens a chooser list of them.
//
// Mounting it (the arrangement that holds it):
//   - make a TTab_Row over the main form (the chooser's parent) with a TTab_Row_Host, and put
//     its strip (Tab_Row()) into the panel that holds it, at the strip's own height (the row sets
//     it to the rows' Needed_Height, at least the close-tab button's height);
//   - optionally hand it the close-tab button (shown exactly while tabs exist);
//   - for each new document window in the main panel, Add_Window_Tab; for a window that is to be
//     current, Activate_Document_Window; Close_Current_Tab and Close_All_Tabs close windows
//     through the host; a window that goes otherwise takes its tab with it;
//   - On_Current_Changed runs whenever another tab became current (nullptr: none left).
//
// Invariants: every window has exactly one tab, in the strip or hidden; the unbound tab exists
// exactly while tabs are hidden; the current window's tab is never hidden. A broken invariant
// raises std::logic_error "Assertion failure in VLDRMa". A limit that cannot be met (one tab
// wider than the row, or only the current window's tab left to hide) leaves the rows as they are.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/vldr_tab_control.h"

class QFrame;
class QListWidget;

namespace app_shell {

// The tabs taken off the strip. It frees the tabs it still holds when it goes.
class TVLDR_Tab_List {
 public:
  TVLDR_Tab_List() = default;
  ~TVLDR_Tab_List();
  TVLDR_Tab_List(const TVLDR_Tab_List&) = delete;
  TVLDR_Tab_List& operator=(const TVLDR_Tab_List&) = delete;

  void Add(TTab* tab);
  // Takes the tab out without freeing it; nullptr when the list does not hold it.
  TTab* Extract(TTab* tab);
  // Raises std::out_of_range for an index outside the list.
  TTab* Items(int32_t index) const;
  int32_t Count() const { return int32_t(tabs_.size()); }
  int32_t IndexOf(const TTab* tab) const;

 private:
  std::vector<TTab*> tabs_;
};

// What the row asks of the arrangement that holds it.
class TTab_Row_Host {
 public:
  virtual ~TTab_Row_Host() = default;
  // The main window is closing: the row's handlers do nothing.
  virtual bool Closing() const = 0;
  // The caption of a tab for the window's main pane: in the program Tab_Caption_Text
  // (tab_caption.h) with the default limit. A window without a main pane is captioned by its
  // title without asking.
  virtual std::string Tab_Caption(QWidget* main_pane) = 0;
  // The window's companion in the right-hand panel; nullptr when none.
  virtual QWidget* Companion_Of(QWidget* window) = 0;
  // A bound tab became current and its window is shown: the history commands and the right-hand
  // panel follow the tab.
  virtual void Tab_Window_Shown(TTab& tab) = 0;
  // The current tab's state reached the rest of the arrangement (the navigation panel, the
  // companion window, the right-hand panel); nullptr when no tab is left.
  virtual void Tab_State_Synced(TTab* tab) = 0;
  // The close query of the tab's window; when it agrees, its companion and the window are
  // removed and freed and the answer is true.
  virtual bool Close_Tab_Window(TTab& tab) = 0;
  // A tab closed; tabs_exist tells whether any is left.
  virtual void Window_Count_Changed(bool tabs_exist) = 0;
};

class TTab_Row {
 public:
  // The strip is made without a parent, to be mounted by the arrangement (a strip never mounted
  // goes with the row); the chooser is made in main_form on first use.
  TTab_Row(QWidget* main_form, TTab_Row_Host& host);
  ~TTab_Row();
  TTab_Row(const TTab_Row&) = delete;
  TTab_Row& operator=(const TTab_Row&) = delete;

  TVLDR_Tab_Control& Tab_Row() const { return *row_; }
  TVLDR_Tab_List& Hidden_Tabs() { return hidden_; }
  // Shown and enabled exactly while tabs exist; the row is at least as tall as it. Not owned.
  QPointer<QWidget> Close_Tab_Button;
  // Runs after another tab became current (nullptr when none is left).
  std::function<void(TTab*)> On_Current_Changed;

  // ---- Mounting ----
  // Adds the window's tab before the unbound tab (or at the end), runs the limit and makes the
  // window current. Answers the tab.
  TTab* Add_Window_Tab(QWidget* window, const std::string& caption);
  // Frees the window's tab (in the strip or hidden); when it was current the most recently used
  // remaining tab becomes current. Nothing when the window has no tab.
  void Remove_Window_Tab(QWidget* window);

  // ---- The tab row's operations ----
  void Enforce_Tab_Limit();
  // The strip's events.
  void Tab_Row_Resized();
  void On_Tab_Changed();
  void Tab_Changing(int32_t& index, const platform::ui::Rect& tab_rect, bool& allow);
  void Draw_Tab(platform::ui::Canvas& canvas, int32_t index, int32_t x, int32_t y, bool& handled);
  void Measure_Tab(platform::ui::Canvas& canvas, int32_t index, int32_t& width);
  // The chooser at (x, y) in the main form's client coordinates; hiding it.
  void Show_Tab_Chooser(int32_t x, int32_t y);
  void Hide_Tab_Chooser();
  void Choose_Hidden_Tab(TTab* tab);
  void Sync_Tab_State();
  bool Close_Current_Tab();
  bool Close_All_Tabs();
  void Activate_Document_Window(QWidget* window);
  // The first tab in the strip whose window is the form or holds it, or whose window's companion
  // is or holds it; nullptr for nullptr and when none does.
  TTab* Find_Tab_Of(QWidget* form) const;
  TTab* Current_Tab() const;
  void Retitle_Tab(QWidget* pane);
  void Retitle_All_Tabs();
  // Writes the row to the message log (Windows) when it changed since it was last written:
  //   Tab row: "CAPTION" X,Y | ...; hidden: "CAPTION" | ...; current: "CAPTION"
  // with the centre of each tab in the main form's client coordinates. Showing the chooser
  // writes: Tab chooser at X,Y, W x H, rows of N: "CAPTION" X,Y | ... (each item's centre).
  void Log_Row_State();

  // The unbound tab; nullptr when none.
  TTab* Unbound_Tab() const;
  // The chooser's panel and list; nullptr before first use.
  QFrame* Tab_Chooser_Panel() const { return chooser_panel_; }
  QListWidget* Tab_Chooser() const { return chooser_; }

 private:
  std::string Caption_For(QWidget* window);
  void Free_Unbound_Tab();
  void Window_Destroyed(QObject* window);
  // The bound tab in the strip whose window has the largest Last_Used (first on ties).
  TTab* Most_Recently_Used_Tab() const;

  TTab_Row_Host& host_;
  QWidget* main_form_;
  QPointer<TVLDR_Tab_Control> row_;
  // The context of the row's connections, which end with the row.
  QObject context_;
  // The window Close_Current_Tab is closing.
  QObject* closing_window_ = nullptr;
  TVLDR_Tab_List hidden_;
  QFrame* chooser_panel_ = nullptr;
  QListWidget* chooser_ = nullptr;
  // The window the row showed last.
  QPointer<QWidget> shown_window_;
  bool enforcing_ = false;
  std::string logged_state_;
};

}  // namespace app_shell
