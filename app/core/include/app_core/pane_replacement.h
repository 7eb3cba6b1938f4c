#pragma once
// Showing a work in a pane that is already open: in place when the pane shows a kind of the same
// family, otherwise by closing its window and opening a new one (classic interface) or by opening
// a new window that takes the old one's place, its tab's right panel or its popup form (tabbed
// interface).
//
// The panes and windows belong to the layers above the core; they register a
// TPane_Replacement_Host at start. Asking with none registered raises ENo_Pane_Replacement_Host.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app_core/open_reference_work.h"

class QWidget;

namespace app_core {

class TSearch_Hit_List;

class TPane_Replacement_Host {
 public:
  virtual ~TPane_Replacement_Host() = default;
  // The pane's work (catalogue index) and data kind.
  virtual int32_t Pane_Work(QWidget* pane) = 0;
  virtual uint8_t Pane_Kind(QWidget* pane) = 0;
  // Asks the pane's document window whether it may close; false when it refuses.
  virtual bool Window_May_Close(QWidget* pane) = 0;
  // Closes the pane's document window (it has agreed).
  virtual void Close_Window(QWidget* pane) = 0;
  // Hides, takes out and frees the current window's popup form; nothing when there is none.
  virtual void Free_Popup_Form() = 0;
  // Saves a back/forward snapshot of the current tab.
  virtual void Save_Tab_Snapshot() = 0;
  // Whether the pane lies in the right-side panel of its tab.
  virtual bool In_Right_Panel(QWidget* pane) = 0;
  // The main window's mark: while set, a new document window is not entered as a tab.
  virtual void Set_New_Window_Mark(bool marked) = 0;
  // The main window replaces the old pane's window by the window just opened.
  virtual void Replace_Window(QWidget* old_pane) = 0;
  // The window of the pane becomes the current window's popup form; the old popup form is freed.
  virtual void Make_Popup_Form(QWidget* pane) = 0;
  // The main window shows the pane's window.
  virtual void Show_Window(QWidget* pane) = 0;

  // Updating in place: switches the pane to the work (and its parent pane, when its reference
  // bar is shown) and refreshes it.
  virtual void Set_Pane_Work(QWidget* pane, int32_t work) = 0;
  // A map or photo legend key below -1, handed to the pane's own operation for such keys.
  virtual void Show_Legend_Key(QWidget* pane, int32_t key) = 0;
  // The reference text the pane shows.
  virtual std::string Pane_Reference_Text(QWidget* pane) = 0;
  // Sets the pane's key text (for a book also its work index) and refreshes it and its parent
  // pane when its reference bar is shown.
  virtual void Set_Pane_Key(QWidget* pane, const std::string& text, int32_t work, uint8_t kind) = 0;
  // Asks the pane's editor to show the text at the key and place its view at the scroll position.
  virtual void Place_View(QWidget* pane, const std::string& text, int32_t key, int32_t scroll) = 0;
  // Tells the pane that it was refreshed.
  virtual void Pane_Refreshed(QWidget* pane) = 0;
  // Hands the hits to the pane with its search caption; whether the pane keeps the list (then it
  // holds a reference of its own).
  virtual bool Set_Pane_Search_Hits(QWidget* pane, TSearch_Hit_List& hits, int32_t work, const std::string& caption) = 0;
};

class ENo_Pane_Replacement_Host : public std::logic_error {
 public:
  ENo_Pane_Replacement_Host() : std::logic_error("No host replaces the works of panes") {}
};

// Registers the host (nullptr takes it back); answers the one before.
TPane_Replacement_Host* Set_Pane_Replacement_Host(TPane_Replacement_Host* host);
// The registered host; nullptr when none is.
TPane_Replacement_Host* Registered_Pane_Replacement_Host();

// Shows the work (catalogue index) with the kind at the key in the pane (nullptr: none), with the
// options of Open_Reference_Work (its new-window flag is not used; the hit list is taken over)
// and, with snapshot set, a back/forward snapshot of the tab first where the tab stays. A lexicon
// key that the work reaches only through its Pathmark links is redirected first. A pane whose
// kind does not match the request asks its window whether it may close; a refusal answers false
// and changes nothing. A negative work frees the current window's popup form. Answers true
// otherwise.
bool Replace_Pane_Work(QWidget* pane, int32_t work, uint8_t kind, int32_t key, const TOpen_Options& options,
                       bool snapshot);

}  // namespace app_core
