#pragma once
// Opening a link followed from a pane (a hot spot, a search hit, a cross reference): the link
// names a data kind, a key and perhaps a work; Open_Category_Pane chooses the work, the category
// and the window template that show it and opens it in a new document window, in the right
// panel of the tabbed interface, in the pane that panel already shows, or in the popup panel of
// the source window (Replace_Pane_Work, pane_replacement.h, shows it in the right panel's pane).
// The searches below it look through the categories' entry trees for a work
// that has data for the link.
//
// The panes, windows and the main window belong to the layers above the core; they register a
// TCategory_Pane_Host at start. Asking with none registered raises ENo_Category_Pane_Host.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app_core/open_reference_work.h"

class QWidget;

namespace app_core {

class TCategory_Entry_List;

// What a link's source pane tells about itself.
struct TLink_Pane_Facts {
  int32_t Work = -1;  // catalogue index
  uint8_t Kind = 0;
  int32_t Category = -1;
  // The pane's own new-window flag: links from it open in a window of their own.
  bool New_Window = false;
  std::string Location_Text;
};

class TCategory_Pane_Host {
 public:
  virtual ~TCategory_Pane_Host() = default;
  virtual TLink_Pane_Facts Pane_Facts(QWidget* pane) = 0;
  // The classic interface's preference: whether the template opens a new document window.
  virtual bool New_Window_Flag(int32_t script_class) = 0;
  // Whether the main window shows its document windows as pages.
  virtual bool Page_Mode() = 0;
  // Whether the main window's left panel is anchored (the focus then goes back where it was).
  virtual bool Left_Panel_Anchored() = 0;
  // The main window's flag raised while a window for the right panel is made.
  virtual void Set_Right_Panel_Opening(bool opening) = 0;
  // The content pane of the current tab's right-panel window; nullptr when there is none.
  virtual QWidget* Right_Panel_Pane() = 0;
  // When the current tab has a right-panel window: asks it whether it may close and closes it;
  // false when it refused.
  virtual bool Close_Right_Panel_Window() = 0;
  // The pane's window becomes the current tab's right-panel window.
  virtual void Set_Right_Panel_Window(QWidget* pane) = 0;
  // Releases any window-update lock and repaints the pane.
  virtual void Repaint_Pane(QWidget* pane) = 0;
  // Opens the request with the open command in the popup panel of the document window; the new
  // pane, nullptr when none opened.
  virtual QWidget* Open_In_Popup_Panel(QWidget* window, int32_t command, const TOpen_Request& request) = 0;
  // Lays the pane out anew inside its parent pane with the relative size.
  virtual void Relayout_In_Parent(QWidget* pane, int32_t relative_size) = 0;
  // Opens the footnote in the popup panel of the pane, makes that popup current and puts its
  // caret on the footnote's tag; the popup's pane, nullptr when none opened.
  virtual QWidget* Open_Footnote_In_Popup(QWidget* pane, int32_t work, int32_t key) = 0;
  // The catalogue indexes of the synthetic Strong's-by-verse work and parsings work; -1 none.
  virtual int32_t Strongs_By_Verse_Work() { return -1; }
  virtual int32_t Parsings_Work() { return -1; }
};

class ENo_Category_Pane_Host : public std::logic_error {
 public:
  ENo_Category_Pane_Host() : std::logic_error("No host opens links in panes") {}
};

// Registers the host (nullptr takes it back); answers the one before.
TCategory_Pane_Host* Set_Category_Pane_Host(TCategory_Pane_Host* host);
// The registered host; nullptr when none is.
TCategory_Pane_Host* Registered_Category_Pane_Host();

// The first work of the tree (depth first, entries in order, folders in place) other than the
// skipped one whose key table holds the text and that has dictionary data at that entry; -2 none.
int32_t Find_Work_With_Key_Text(const TCategory_Entry_List& list, const std::string& text, int32_t skip);
// The first encyclopedia entry of the tree (depth first) whose work is not the skipped one and has
// the topic; -2 none.
int32_t Find_Work_With_Topic(const TCategory_Entry_List& list, const std::string& topic, int32_t skip);
int32_t Find_Topic_Work(const TCategory_Entry_List& list, const std::string& topic);
// The key unchanged when both works are the same; else the target work's key of the topic.
int32_t Convert_Topic_Key(int32_t source_work, int32_t target_work, int32_t key, const std::string& topic);

// Opens the link of kind and key from the source control (a pane, another control or nullptr);
// work -2 lets the routine choose one: the source pane's work when it has data at the key, else
// a work of the kind's own category, else of any category, else the kind's default work. A
// dictionary or encyclopedia link that no work answers shows "There are no articles for <text>
// in the system." and opens nothing; a (work, kind) that no category offers is reported as the
// application error "Cannot find category for RW/Section: <work><kind name>"; a kind no link
// opens raises std::runtime_error "Attempt to create a cross-reference for unsupported section: "
// + the kind's number. Answers the pane that is current afterwards, or nullptr.
QWidget* Open_Category_Pane(QWidget* source, int32_t work, uint8_t kind, int32_t key, bool new_window);

// Follows the footnote (work, key) through the footnotes it leads to, opens the reference at the
// end of the chain with Open_Reference_Work, then each footnote of the chain, last to first, in
// the popup panel of the pane reached so far. Answers the last pane reached. A chain that leads
// back to a footnote met before raises std::runtime_error (the work's footnote table is
// damaged) and opens nothing.
QWidget* Open_Footnote_Chain(int32_t work, int32_t key);

}  // namespace app_core
