#pragma once
// The document window: the form that holds one window template's tree of panes together with the
// parts every template shares.
//
// Two forms of it:
//   - the bare window (TVLDR_Window(parent)): a top-level window filled by its root pane, entered
//     in the window list while it is open, remembering its last focused pane; the template's panes
//     sit directly in the root pane. Dialogs and tests that only need a pane tree use it.
//   - the document window (TVLDR_Window(owner, work), made by the main window's window frame):
//     the root pane (filling the window) holds the hidden content pane, whose edges keep the
//     preference "Margin size" from the root pane's; the window template builds into the content
//     pane and shows it. The window is in the window list and in the list of all document windows
//     from construction to destruction, carries a serial number and the tick count of its
//     creation, and gets the parts below on first use: the drop-down choice pane and (classic
//     arrangement) its own information panel, and the popup area. A window has no search pane yet.
//
// Closing asks the root pane to close (Script_Close_Window: the pane's close action must stay
// free), then each further part that exists in the order popup panel, search pane, choice pane;
// the first refusal keeps the window open. A window that closes runs Window_Closed (the main
// window's bookkeeping) and is deleted.
//
// The choice pane lies in the content pane, captioned with a close button, holding a virtual list
// of the Choices strings. Placed for a pane it keeps its right edge on that pane's right edge and
// its vertical centre on that pane's; its height is the strings' rows plus its caption plus 4,
// never more than the owner's content height (the owner's height less its visible caption), and
// its top never lies above the bottom of the owner's caption.
//
// The layout stream: the number of child panes of the template's pane (the content pane, in a
// bare window the root pane) as a 32-bit little-endian integer, then the layout record of each
// child pane in child order, then that pane's own record (doc/formats/pane_layout.md). Read back,
// a child is made for each record (an editor child of the record's work, its template named by
// the record's base code when one is registered) and the records' keys, references and child
// bounds are given to the panes. A damaged stream (a record refused by the pane, a pane count
// above 64, a work outside the catalogue) leaves the window in its default layout with a line in
// the log.
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_script/pane_control.h"

namespace app_core {
struct TOpen_Request;
}
namespace app_panes {
class TPopup_Panel;
}

namespace app_shell {

class TInfo_Panel;
class TVLDR_VirtualListBox;
class TSearch_Box;
class TSearch_Place_Log;

class TVLDR_Window : public QWidget, public app_core::TDocument_Window_Face {
 public:
  // The bare window.
  explicit TVLDR_Window(QWidget* parent = nullptr);
  // The document window for the work (a catalogue index, -1 none); caption message 200.
  TVLDR_Window(QWidget* owner, int32_t work);
  ~TVLDR_Window() override;

  app_script::TVLDR_Control& Root_Pane() const { return *root_; }
  // Guarded: a pane replaced or freed elsewhere leaves these null, never dangling.
  QPointer<app_script::TVLDR_Control> Last_Focused_Pane;
  // The pane the window template builds into: the content pane, in a bare window the root pane.
  QWidget* Content_Pane() const override { return content_ ? content_.data() : root_; }
  QWidget* Remembered_Pane() const override { return Last_Focused_Pane; }
  // The window's title (its MDI frame's too); a changed title of a document window is written to
  // the message log (Windows) as: Document window SERIAL caption "TITLE".
  void Set_Window_Caption(const std::string& text) override;
  QWidget* Shown_Choice_Pane() const override;
  void Hide_Choice_Pane_For(QWidget* pane) override;
  // The content pane of a document window; nullptr in a bare window.
  app_script::TVLDR_Control* Document_Content() const { return content_; }
  // Page mode: the content pane leaves the window, its ties to the root pane with it, and is the
  // caller's from now on; nullptr in a bare window or once released.
  app_script::TVLDR_Control* Release_Content();
  // The pane becomes the content pane, tied into the root pane as a new window's is, and shows;
  // the content pane it had is discarded. Nothing in a bare window.
  void Adopt_Content(app_script::TVLDR_Control* pane);

  void Write_Layout(std::string& stream) const;
  // False for a damaged stream (the default layout is kept).
  bool Read_Layout(const std::string& stream);

  // ---- The document window's state ----
  int32_t Work() const { return work_; }
  int32_t Serial() const { return serial_; }
  uint32_t Last_Used = 0;
  bool Destroying() const { return destroying_; }
  // The first pane that ever had the focus; the window's captions are computed from it.
  QPointer<QWidget> Main_Pane;
  // The control that last had the focus, and the one saved while the choice pane is open.
  QPointer<QWidget> Focus_Memory, Saved_Focus;
  // The window becomes Current_Window (nothing while it is being destroyed); run when it is
  // activated.
  void Note_Current_Window();
  // Main_Pane takes the control when it has none; Focus_Memory takes it. A document window is
  // told of every pane (other than its root pane) that the keyboard focus enters in it.
  void Note_Focused_Control(QWidget* control) override;
  // One flag per data kind: the window holds a pane that opens that kind in place (marked by
  // its template).
  std::array<bool, 40> Kinds{};
  void Mark_Window_Kind(int32_t kind) override;
  bool Holds_Window_Kind(int32_t kind) const override;

  // ---- The tabbed arrangement ----
  // The companion window shown in the right-hand panel while this window's tab is current, and
  // whether the panel was expanded when this window's tab was last current.
  QPointer<TVLDR_Window> Right_Window;
  bool Right_Expanded = false;

  // ---- Closing ----
  // The close query (above); true when the window may close.
  bool Form_Close_Query();
  // The main window's bookkeeping for a window that closes.
  std::function<void(TVLDR_Window&)> Window_Closed;

  // ---- The choice pane ----
  // Takes the strings (the previous ones go), makes the choice pane on first use; answers it.
  app_script::TVLDR_Control* Show_Choices(std::vector<std::string> strings);
  // Ties the choice pane to the pane and fits it; nothing without a choice pane or a pane.
  void Place_Choice_Pane(app_script::TVLDR_Control* pane);
  // Sizes and shows the choice pane for the pane.
  void Fit_Choice_Pane(app_script::TVLDR_Control* pane);
  // Hides a visible choice pane when the pane is nullptr or its owner; the saved focus returns.
  void Hide_Choice_Pane(app_script::TVLDR_Control* pane);
  // The list's first (or last) entry chosen as by a double click.
  void Choose_Choice_End(bool first);
  app_script::TVLDR_Control* Choice_Pane() const { return choice_pane_; }
  TVLDR_VirtualListBox* Choice_List() const { return choice_list_; }
  app_script::TVLDR_Control* Choice_Owner() const { return choice_owner_; }
  const std::vector<std::string>& Choices() const { return choices_; }

  // ---- The information panel (classic arrangement) ----
  // Moves the window's information panel to the pane (made on first use, shown when the
  // preference "Show Info Panels" is on); nullptr frees it. Nothing outside the classic
  // arrangement.
  void Attach_Info_Panel(app_script::TVLDR_Control* pane);
  // Shows or hides the panel (never shown while "Show Info Panels" is off); then global command 56
  // is checked by the panel's visibility and enabled.
  void Show_Info_Panel(bool show);
  bool Info_Panel_Visible() const;
  TInfo_Panel* Info_Panel() const { return info_panel_; }
  app_script::TVLDR_Control* Info_Owner() const { return info_owner_; }
  // The information panel and its companion control as plain widgets (the layout record's parts).
  QWidget* Info_Panel_Widget() const;
  QWidget* Info_Companion() const { return info_companion_; }

  // ---- The search pane (window_search_pane.cpp) ----
  // A pane above the content, made on first show, whose search box lists the window's search
  // hits. Showing it checks global command 211 (Script_Search_Pane); its caption's Close button
  // hides it again and unchecks the command.
  void Show_Search_Pane();
  void Hide_Search_Pane();
  void Toggle_Search_Pane();
  bool Is_Search_Pane_Visible() const;
  bool Search_Opened() const { return search_opened_; }
  app_script::TVLDR_Control* Search_Pane() const { return search_pane_; }
  TSearch_Box* Search_Box() const { return search_box_; }
  // The results pane inside the search pane (holding the search box); nullptr before the first show.
  app_script::TVLDR_Control* Search_Results_Pane() const { return search_results_; }
  // The list takes the hits (nullptr: a new empty list) and the pane the caption ("NO SEARCH
  // RESULTS" for an empty one).
  void Set_Search_Hits(app_core::TSearch_Hit_List* list, const std::string& caption);
  void Set_Search_Caption(const std::string& text);
  // The pane a chosen hit moves, and that Enter in the list gives the focus to.
  void Link_Search_Target(app_script::TVLDR_Control* pane);
  app_script::TVLDR_Control* Search_Target() const { return search_target_; }
  // Moves the target pane to the selected hit (a row chosen by a click or a key); global command
  // 182 (Script_Find_Next) is enabled unless the selected hit is the last.
  void Dispatch_Selected_Hit();
  // Find Next: the first after new hits goes to the first hit, each further one to the next (the
  // last hit stays selected), and the target pane follows.
  void Search_Find_Next();

  // ---- The popup area ----
  // Opens the request in the window's popup area. On first use a resizable holder is made in the
  // root pane, "Popup\Width" and "Popup\Height" per cent of the window's client area in its
  // lower right corner, holding a popup panel (app_panes/popup_panel.h) for the request's work;
  // Script_Popup (191) is enabled and checked. A new pane for the work is made inside the panel
  // with the value as its pane number, the template command runs with it as the target, and the
  // built pane is handed to the panel's Script_Open, which makes it the newest level; it becomes
  // the focus destination and the holder is shown and raised. Answers the pane.
  app_script::TVLDR_Control* Open_In_Popup_Panel(int32_t command, const app_core::TOpen_Request& request,
                                                 int32_t value = 0);
  app_panes::TPopup_Panel* Popup_Panel() const { return popup_panel_; }
  QWidget* Popup_Holder() const { return popup_holder_; }
  // Whether the control lies in the window's popup area.
  bool Is_In_Popup_Panel(const QWidget* control) const;
  // The popup panel is asked to close; when it agrees (its close action is free) the holder is
  // hidden, taken out of its parent and queued for freeing with the panel. Without a popup area:
  // the application error "Attempting to delete a non-existant morphable pane".
  void Close_Popup_Panel();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A document window's program messages: Key_Down goes to the main window; Enter makes the
  // window current; Destroyed clears every reference the window holds to the control that goes
  // (the choice pane with its list and owner, the information panel with its companion and
  // owner); Child_Size_Change_Notice about the choice pane's owner fits the visible choice pane
  // again; other broadcast messages go to the children.
  bool event(QEvent* event) override;

 private:
  app_script::TVLDR_Control& Layout_Pane() const { return content_ ? *content_ : *root_; }
  // Ties the content pane's edges to the root pane's, the preference "Margin size" apart.
  void tie_content();

  app_script::TVLDR_Control* root_;
  QPointer<app_script::TVLDR_Control> content_;
  int32_t work_ = -1;
  int32_t serial_ = 0;
  bool document_ = false;
  bool destroying_ = false;
  bool closed_ = false;
  app_script::TVLDR_Control* choice_pane_ = nullptr;
  TVLDR_VirtualListBox* choice_list_ = nullptr;
  app_script::TVLDR_Control* choice_owner_ = nullptr;
  std::vector<std::string> choices_;
  TInfo_Panel* info_panel_ = nullptr;
  app_script::TVLDR_Control* info_companion_ = nullptr;
  app_script::TVLDR_Control* info_owner_ = nullptr;
  QWidget* popup_holder_ = nullptr;
  app_panes::TPopup_Panel* popup_panel_ = nullptr;
  void Place_Popup_Holder();
  app_script::TVLDR_Control* search_pane_ = nullptr;
  TSearch_Place_Log* place_log_ = nullptr;
  app_script::TVLDR_Control* search_results_ = nullptr;
  TSearch_Box* search_box_ = nullptr;
  QPointer<app_script::TVLDR_Control> search_target_;
  bool search_opened_ = false;
  bool first_pending_ = true;
};

// Every document window from construction to destruction, in construction order.
const std::vector<TVLDR_Window*>& All_Document_Windows();
// The window the user last worked in; nullptr when none (or when it went).
TVLDR_Window* Current_Window();
// The nearest document window around the control (the control itself when it is one); nullptr
// outside one.
TVLDR_Window* Document_Window_Around(QWidget* control);
// The search pane of the pane's document window lists the hits with the caption and follows the
// pane (its chosen hits move it); answers the window, nullptr when the pane is in none.
TVLDR_Window* Show_Hits_In_Window_Search_Pane(app_script::TVLDR_Control& pane, app_core::TSearch_Hit_List* hits,
                                              const std::string& caption);

}  // namespace app_shell
