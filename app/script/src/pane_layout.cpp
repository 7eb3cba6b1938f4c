// The pane's layout: its constraint list with the redirections around the caption, the popup
// panel and the multipane scroll bar; side by side and tabs; the multipane grid; the popup panel.
#include <QApplication>
#include <algorithm>

#include "app_core/focus.h"
#include "app_core/pane_freeze.h"
#include "app_core/program_flags.h"
#include "app_core/preferences.h"
#include "app_display/caption_button.h"
#include "app_display/layout.h"
#include "app_display/scroller.h"
#include "app_display/splitter.h"
#include "app_display/system_metrics.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/control_retirement.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"

namespace app_script {

namespace {

using display::Edge_Bottom;
using display::Edge_Left;
using display::Edge_Right;
using display::Edge_Top;

// When the grid holds 8 panes, Update_Pane_Count_Commands turns the add command off.
constexpr int32_t MAX_GRID_PANES = 8;

// The program's repaint freeze taken for the pane for the length of a scope.
class Tpane_update_hold {
 public:
  // Each lock is paired with an unlock in the destructor, so the early returns of the grid methods
  // cannot leave the pane frozen.
  explicit Tpane_update_hold(QWidget* pane) : pane_(pane) { app_core::Lock_Pane_Updates(pane); }
  ~Tpane_update_hold() { app_core::Unlock_Pane_Updates(pane_); }
  Tpane_update_hold(const Tpane_update_hold&) = delete;
  Tpane_update_hold& operator=(const Tpane_update_hold&) = delete;

 private:
  QWidget* pane_;
};

// The gap between grid panes and the popup's sizes, from the preferences with sound defaults.
int32_t grid_gap() { return 2; }
int32_t popup_splitter_height() { return 5; }
int32_t popup_size_percent() { return 30; }

bool is_pane(QObject* object) { return dynamic_cast<TVLDR_Control*>(object) != nullptr; }

}  // namespace

// ---- Constraints ----

void TVLDR_Control::Apply_Constraint(const TPane_Constraint& c) {
  // Works on a copy, so the list in constraints_ keeps the ties as they were asked for.
  // Renew_Constraints can then redirect them afresh when the popup or the scroll bar comes or
  // goes.
  TPane_Constraint applied = c;
  // Relation 4 with no target, or with the pane itself as target, is a tie to the pane's own edge.
  // Only such ties are redirected.
  if (applied.Relation == 4 && (!applied.Target || applied.Target == this)) {
    applied.Target = nullptr;
    const bool popup_shown = popup_panel_ && popup_panel_->isVisibleTo(this);
    const bool popup_part = applied.Control == popup_splitter_ || applied.Control == popup_panel_;
    // A control tied to the pane's top goes below the caption instead. The caption itself is left
    // out, or it would be tied to its own bottom.
    if (applied.Edge == Edge_Top && applied.Target_Edge == Edge_Top && applied.Control != caption_) {
      applied.Target = caption_;
      applied.Target_Edge = Edge_Bottom;
    } else if (applied.Edge == Edge_Bottom && applied.Target_Edge == Edge_Bottom && !popup_part && popup_shown) {
      // While the popup is shown, a control tied to the pane's bottom ends above the splitter. The
      // splitter and the panel keep their own ties.
      applied.Target = popup_splitter_;
      applied.Target_Edge = Edge_Top;
    } else if (applied.Edge == Edge_Right && applied.Target_Edge == Edge_Right && !popup_part &&
               applied.Control != caption_ && applied.Control != scroller_ && scroller_) {
      // The multipane scroll bar takes the right side, so other controls end at its left edge. The
      // caption is exempt and runs across the full width above the bar.
      applied.Target = scroller_;
      applied.Target_Edge = Edge_Left;
    }
  }
  try {
    TLayout::Add_Constraint(applied.Control, applied.Edge, applied.Offset, applied.Target_Edge, applied.Target,
                            applied.Relation);
  } catch (const display::ELayout&) {
    // An edge tied twice keeps its first tie, as the layout itself does.
  }
}

// The tie is always remembered, but laid out at once only when the pane is not tabbed;
// Renew_Constraints applies it when the tabs go. A target that is the pane itself is stored as
// null, the form the redirection expects.
void TVLDR_Control::Add_Constraint(QWidget* control, int32_t edge, int32_t offset, int32_t target_edge,
                                   QWidget* target, int32_t relation) {
  if (!control) return;
  TPane_Constraint c{control, edge, relation, target == this ? nullptr : target, target_edge, offset};
  constraints_.push_back(c);
  if (!Is_Tabbed()) Apply_Constraint(c);
}

// Drops each remembered tie of that control's edge, then builds the whole layout anew from the
// rest.
void TVLDR_Control::Remove_Constraint(QWidget* control, int32_t edge) {
  constraints_.erase(std::remove_if(constraints_.begin(), constraints_.end(),
                                    [&](const TPane_Constraint& c) { return c.Control == control && c.Edge == edge; }),
                     constraints_.end());
  Renew_Constraints();
}

void TVLDR_Control::Apply_Standard_Constraints() {
  // These ties go straight to the layout without the redirections of Apply_Constraint, so they
  // must name the caption or the splitter themselves where that is the true neighbour.
  auto tie = [this](QWidget* control, int32_t edge, int32_t offset, int32_t target_edge, QWidget* target) {
    try {
      TLayout::Add_Constraint(control, edge, offset, target_edge, target, 4);
    } catch (const display::ELayout&) {
    }
  };
  tie(caption_, Edge_Top, 0, Edge_Top, nullptr);
  tie(caption_, Edge_Left, 0, Edge_Left, nullptr);
  tie(caption_, Edge_Right, 0, Edge_Right, nullptr);
  tie(page_control_, Edge_Top, 0, Edge_Bottom, caption_);
  tie(page_control_, Edge_Right, 0, Edge_Right, nullptr);
  tie(page_control_, Edge_Left, 0, Edge_Left, nullptr);
  // The content goes through Apply_Constraint, which puts its top under the caption, its right
  // edge beside the scroll bar and its bottom above a shown popup. A content that lives in another
  // parent is not tied here.
  if (content_ && content_->parentWidget() == this)
    for (int32_t edge : {int32_t(Edge_Top), int32_t(Edge_Bottom), int32_t(Edge_Left), int32_t(Edge_Right)})
      Apply_Constraint(TPane_Constraint{content_, edge, 4, nullptr, edge, 0});
  if (scroller_)
    for (int32_t edge : {int32_t(Edge_Top), int32_t(Edge_Right), int32_t(Edge_Bottom)})
      Apply_Constraint(TPane_Constraint{scroller_, edge, 4, nullptr, edge, 0});
  // From top to bottom come the page control, the splitter and the popup panel. The splitter gets
  // only its left and right ties here; its height in the pane comes from its percentage, applied
  // in Show_Popup_Panel.
  if (popup_panel_ && popup_panel_->isVisibleTo(this)) {
    tie(page_control_, Edge_Bottom, 0, Edge_Top, popup_splitter_);
    tie(popup_splitter_, Edge_Right, 0, Edge_Right, nullptr);
    tie(popup_splitter_, Edge_Left, 0, Edge_Left, nullptr);
    tie(popup_panel_, Edge_Top, 0, Edge_Bottom, popup_splitter_);
    tie(popup_panel_, Edge_Right, 0, Edge_Right, nullptr);
    tie(popup_panel_, Edge_Left, 0, Edge_Left, nullptr);
    tie(popup_panel_, Edge_Bottom, 0, Edge_Bottom, nullptr);
  } else {
    tie(page_control_, Edge_Bottom, 0, Edge_Bottom, nullptr);
  }
}

// Rebuilds the layout from nothing. The standard ties go in before the remembered ones, and since
// an edge keeps its first tie, the standard ones win where both name the same edge. Call it after
// the visibility of the page control or the popup has changed, as the ties depend on it.
void TVLDR_Control::Renew_Constraints() {
  Clear_Constraints();
  Apply_Standard_Constraints();
  if (!Is_Tabbed())
    for (const TPane_Constraint& c : constraints_) Apply_Constraint(c);
  // The close button sits on the caption, centred in its height at the right end.
  const int32_t d = (caption_->height() - close_button_->height()) / 2;
  close_button_->move(caption_->width() - d - close_button_->width(), d);
  Realign();
  // Placed a second time because Realign can change the caption's width.
  close_button_->move(caption_->width() - d - close_button_->width(), d);
}

// ---- Tabs ----

bool TVLDR_Control::Is_Tabbed() const { return page_control_ && page_control_->isVisibleTo(this); }

// Moves the child panes between the pane itself and the sheets of the page control. Bounds and
// caption visibility are saved on the way into tabs and restored on the way out, and the focus is
// handed back at the end.
void TVLDR_Control::Set_Tabbed(bool tabbed) {
  if (tabbed == Is_Tabbed()) return;
  // Tabs and the grid exclude each other: Set_Multipane turns the tabs off in the same way when
  // the grid comes on.
  if (tabbed) Set_Multipane(false);
  QWidget* focused = QApplication::focusWidget();
  // Only a focus inside this pane is remembered, since moving a widget to another parent can cost
  // it the focus.
  if (focused && !isAncestorOf(focused)) focused = nullptr;

  std::vector<TVLDR_Control*> child_panes;
  if (tabbed) {
    for (QObject* child : children())
      if (auto* pane = dynamic_cast<TVLDR_Control*>(child)) {
        pane->Saved_Bounds = pane->geometry();
        child_panes.push_back(pane);
      }
    Clear_Constraints();
  } else {
    for (int32_t i = 0; i < page_control_->Page_Count(); ++i)
      for (QObject* child : page_control_->Page(i)->children())
        if (auto* pane = dynamic_cast<TVLDR_Control*>(child)) {
          pane->setParent(this);
          child_panes.push_back(pane);
        }
  }

  // The earlier value is kept and put back below, so a switch made while the flag is already up
  // does not lower it.
  const bool was_switching = app_core::Shutting_Down;
  app_core::Shutting_Down = true;
  const QObjectList kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* widget = qobject_cast<QWidget*>(*it);
    // The caption and the content are left as they are. Of the other widgets that are not panes,
    // the page control is shown with the tabs and the rest without them, and separate windows are
    // not touched. Once the page control is switched, Is_Tabbed gives the new answer, which
    // Renew_Constraints relies on below.
    if (!widget || widget == caption_ || widget == content_) continue;
    if (!is_pane(widget)) {
      if (widget == page_control_)
        widget->setVisible(tabbed);
      else if (!widget->isWindow())
        widget->setVisible(!tabbed);
    }
  }
  // The sheets are made in child order, so that the tabs keep the order of the panes.
  if (tabbed)
    for (TVLDR_Control* pane : child_panes)
      if (!pane->own_sheet_) pane->own_sheet_ = page_control_->Add_Sheet();
  for (auto it = child_panes.rbegin(); it != child_panes.rend(); ++it) {
    TVLDR_Control* pane = *it;
    if (!tabbed) {
      pane->Set_Caption_Visible(pane->Saved_Caption_Visible);
      pane->setGeometry(pane->Saved_Bounds);
      pane->show();
    } else {
      // Read before setParent, because Qt hides a widget that gets a new parent. The value is used
      // for the tab and then set on the pane again.
      const bool visible = pane->isVisibleTo(this);
      pane->own_sheet_->Set_Tab_Visible(visible);
      pane->setParent(pane->own_sheet_);
      pane->own_sheet_->Set_Text(pane->Caption_Title());
      // The tab carries the title, so the pane's caption is hidden, and its earlier state is kept
      // for the way back.
      pane->Saved_Caption_Visible = pane->Caption_Visible();
      pane->Set_Caption_Visible(false);
      pane->setGeometry(0, 0, pane->own_sheet_->width(), pane->own_sheet_->height());
      pane->setVisible(visible);
      if (focused && pane->isAncestorOf(focused)) page_control_->Set_Active_Page(pane->own_sheet_);
    }
  }
  app_core::Shutting_Down = was_switching;
  Renew_Constraints();
  if (tabbed) page_control_->Realign_Pages();
  if (focused) app_script::Set_Focus_Destination(focused);
  Realign();
}

// Gives a new child its place in the present mode: in a sheet of its own, with the caption saved
// and hidden as in Set_Tabbed, or directly in the pane. The script hears of the child only after
// it is placed and shown.
void TVLDR_Control::Place_Child(TVLDR_Control* child) {
  if (Is_Tabbed()) {
    if (!child->own_sheet_) child->own_sheet_ = page_control_->Add_Sheet();
    child->setParent(child->own_sheet_);
    child->own_sheet_->Set_Text(child->Caption_Title());
    child->Saved_Caption_Visible = child->Caption_Visible();
    child->Set_Caption_Visible(false);
    child->setGeometry(0, 0, child->own_sheet_->width(), child->own_sheet_->height());
    page_control_->Realign_Pages();
  } else {
    child->setParent(this);
  }
  child->show();
  Send_New_Child(reinterpret_cast<TScript_Cell>(child));
}

void TVLDR_Control::Set_Pane_Visible(bool visible) {
  setVisible(visible);
  // A pane being destroyed changes only its own visibility and leaves the tabs alone.
  if (Flags & PANE_DESTROYING) return;
  // A pane keeps its sheet after the tabs are switched off, so having a sheet is not enough: it
  // must also sit in it.
  if (own_sheet_ && parentWidget() == own_sheet_) {
    own_sheet_->Set_Tab_Visible(visible);
    if (!visible) {
      auto* pages = dynamic_cast<TVLDR_Page_Control*>(own_sheet_->parentWidget());
      if (pages && pages->Active_Page() == own_sheet_) {
        const int32_t count = pages->Page_Count();
        int32_t at = 0;
        while (at < count && pages->Page(at) != own_sheet_) ++at;
        // Looks for the next visible tab, going round past the end. With four pages and page 2
        // being hidden, the order is 3, 0, 1. If none is visible, the active page stays.
        for (int32_t step = 1; step < count; ++step) {
          TVLDR_Sheet* next = pages->Page((at + step) % count);
          if (next->Tab_Visible()) {
            pages->Set_Active_Page(next);
            break;
          }
        }
      }
    }
  }
}

// ---- Multipane grid ----

void TVLDR_Control::Take_Scroll_Bar(display::TVLDR_Virtual_Editor* editor) {
  // The grid has one scroll bar, which serves one editor at a time. This takes it from the editor
  // that had it and gives it to the new one; null only releases it.
  auto* bar = dynamic_cast<display::TControlScroller*>(scroller_.data());
  if (editor == scrolled_content_.data()) return;
  // The former editor loses its bar only if it still holds this one, so a bar it was given since
  // then is kept.
  if (auto* previous = dynamic_cast<display::TVLDR_Virtual_Editor*>(scrolled_content_.data());
      previous && previous != editor && previous->Virtual_Editor().Get_Vertical_Scrollbar() == bar)
    previous->Set_Vertical_Scrollbar(nullptr);
  scrolled_content_ = editor;
  if (editor && bar) {
    // The bar stays where the grid placed it, beside the panes.
    editor->Virtual_Editor().Set_Vertical_Bar_Inside(false);
    editor->Set_Vertical_Scrollbar(bar);
  }
}

// Switches the grid on or off. The scroll bar exists only while the grid is on, and the
// constraints are renewed after it is made or deleted, because they make room for it at the right.
void TVLDR_Control::Set_Multipane(bool on) {
  if (on == multipane_) return;
  multipane_ = on;
  if (on) {
    auto* scroller = new display::TControlScroller(this);
    scroller->Set_Kind(display::sbVertical);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->resize(display::System_Metric(display::SM_CXVSCROLL), height());
    scroller->show();
    scroller->raise();
    scroller_ = scroller;
    scrolled_content_ = nullptr;
    Renew_Constraints();
    Set_Tabbed(false);
    Send_Size();
    Update_Pane_Count_Commands();
  } else {
    // The editor must let go of the bar before the bar is deleted, or it would keep a pointer to a
    // dead widget.
    Take_Scroll_Bar(nullptr);
    delete scroller_.data();
    scroller_ = nullptr;
    Renew_Constraints();
  }
  for (int32_t command : {Script_Add_Pane, Script_Remove_Pane, Script_Toggle_Multipane_Link,
                          Script_Toggle_Multipane_Paging})
    Set_Command_Suppressed(command, on);
}

void TVLDR_Control::Set_Multipane_Link(bool on) {
  if (on == multipane_link_) return;
  multipane_link_ = on;
  // The paging command is offered only while the link is off, so it has to follow this switch.
  Update_Pane_Count_Commands();
}

// Counts direct children only, so panes sitting in tab sheets are not included. The header and
// barred controls are left out, and in the grid only panes with the group's script name count.
int32_t TVLDR_Control::Child_Pane_Count() const {
  int32_t count = 0;
  for (QObject* child : children()) {
    auto* pane = dynamic_cast<TVLDR_Control*>(child);
    if (!pane || pane == Header_Control || app_core::Is_Barred_Control(pane)) continue;
    if (multipane_ && pane->Script_Name() != Group_Script_Name) continue;
    ++count;
  }
  return count;
}

// Numbers the panes by the same rules as Child_Pane_Count; the two filters must stay alike, or the
// last pane would not be at count - 1. A negative number asks for the child that last had the
// focus, or the first pane if there is none. A number past the end gives null.
TVLDR_Control* TVLDR_Control::Child_Pane(int32_t n) const {
  if (n < 0) {
    if (auto* pane = dynamic_cast<TVLDR_Control*>(current_focus_child_.data())) return pane;
    n = 0;
  }
  int32_t at = 0;
  for (QObject* child : children()) {
    auto* pane = dynamic_cast<TVLDR_Control*>(child);
    if (!pane || pane == Header_Control || app_core::Is_Barred_Control(pane)) continue;
    if (multipane_ && pane->Script_Name() != Group_Script_Name) continue;
    if (at++ == n) return pane;
  }
  return nullptr;
}

void TVLDR_Control::Update_Pane_Count_Commands() {
  const int32_t count = Child_Pane_Count();
  auto enable = [this](int32_t number, bool on) { Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, number), on); };
  if (count == 1) {
    enable(Script_Remove_Pane, false);
    enable(Script_Toggle_Multipane_Link, false);
    enable(Script_Toggle_Multipane_Paging, false);
  } else {
    enable(Script_Remove_Pane, true);
    enable(Script_Toggle_Multipane_Link, true);
    // Paging can be switched only while the panes are not linked.
    enable(Script_Toggle_Multipane_Paging, !multipane_link_);
  }
  enable(Script_Add_Pane, count != MAX_GRID_PANES);
}

// Places a run of panes side by side. The y given counts from below the caption and a visible
// header, whose heights are added here, so Layout_Grid need not add them.
void TVLDR_Control::Layout_Row(int32_t first, int32_t count, int32_t y, int32_t height, int32_t width) {
  const int32_t gap = grid_gap();
  int32_t x = 0;
  const int32_t top = y + Caption_Height() + (Header_Control && Header_Control->isVisibleTo(this)
                                                  ? Header_Control->height() + gap
                                                  : 0);
  for (int32_t i = 0; i < count; ++i) {
    TVLDR_Control* pane = Child_Pane(first + i);
    if (!pane) return;
    // The last pane takes what the division leaves over. With a width of 500, three panes and a
    // gap of 2, the first two are 165 wide at x = 0 and 167, and the last is 166 wide at 334.
    const int32_t w = i == count - 1 ? width - x : (width - (count - 1) * gap) / count;
    pane->setGeometry(x, top, w, height);
    x += w + gap;
  }
}

// Works out the area left by the caption, header, footer and scroll bar, then lays the panes in
// one row for up to three and in two rows from four on.
void TVLDR_Control::Layout_Grid() {
  if (!multipane_) return;
  const int32_t n = Child_Pane_Count();
  const int32_t gap = grid_gap();
  int32_t H = Client_Height_Below_Caption();
  int32_t W = width();
  if (Header_Control && Header_Control->isVisibleTo(this)) H -= Header_Control->height() + gap;
  if (Footer_Control && Footer_Control->isVisibleTo(this)) {
    const int32_t top = Caption_Height() + (Header_Control && Header_Control->isVisibleTo(this)
                                                ? Header_Control->height() + gap
                                                : 0);
    // The rows may not run into the footer, and the height never falls below 0 when the footer
    // stands higher than the top of the rows.
    H = std::max(0, std::min(H, Footer_Control->y() - top));
  }
  if (scroller_) W -= scroller_->width() + gap;
  if (n == 0) return;
  if (n == 1) {
    Layout_Row(0, 1, 0, H, W);
    return;
  }
  if (n <= 3) {
    Layout_Row(0, n, 0, H, W);
    return;
  }
  // With an odd count the lower row takes the extra pane: five panes give two above and three
  // below. For a height of 402 and a gap of 2 each row is 200 high, and the second starts at 202.
  const int32_t k = n / 2;
  const int32_t row = (H - gap) / 2;
  Layout_Row(0, k, 0, row, W);
  Layout_Row(k, n - k, row + gap, row, W);
}

// Adds a pane to the grid and opens the given work in it; a negative work lets the script choose
// the next one. Outside the grid the request goes to the parent pane and the answer is null. Null
// also means that the open script left the child unusable.
TVLDR_Control* TVLDR_Control::Add_Grid_Pane(int32_t work) {
  if (!multipane_) {
    if (TVLDR_Control* parent = Parent_Pane()) parent->Send_Add_Pane();
    return nullptr;
  }
  Tpane_update_hold hold(this);
  const int32_t count = Child_Pane_Count();
  if (work < 0) work = int32_t(Send_Get_Next_Pane_Reference_Work());
  TVLDR_Control* child = Add_Editor_Child(work, "");
  // The grid's scroll bar is the only vertical bar: the child's editor drops its own.
  if (scroller_)
    if (display::TVLDR_Virtual_Editor* editor = child->Editor()) {
      editor->Virtual_Editor().Set_Vertical_Bar_Inside(false);
      editor->Set_Vertical_Scrollbar(nullptr);
    }
  // Kept hidden until the open script has run, so a child that fails is never shown.
  child->hide();
  TScript_Open_Record open;
  open.Reference_Work = work;
  open.Data_Kind = Data_Kind;
  open.Category = Category_Index;
  open.Target = child;
  // When the panes are not linked, a pane added beside others is opened with key -1. The first
  // pane, or one in a linked grid, leaves the record's own default in place.
  if (count > 0 && !multipane_link_) open.Key = -1;
  TScript_Class* own = Script_Class();
  const int32_t default_pane = own ? Find_Script_Class_By_Name(own->Default_Pane) : -1;
  if (default_pane > 0) {
    // The cell points at the local record, which lives only until this method returns, so a script
    // must not keep it.
    TScript_Cell cell = reinterpret_cast<TScript_Cell>(&open);
    Run_Script_For_Command(Make_Script_Id(GLOBAL_CATEGORY, Script_Class_List().Get_Item(default_pane)->Base_Code + Script_Open),
                           child, cell);
  }
  // A child still without a script name after the open script has not become a pane of the grid,
  // so it is retired.
  if (child->Script_Name().empty()) {
    app_script::Retire_Control(child);
    return nullptr;
  }
  child->show();
  // The first pane with an editor gets the shared scroll bar; later ones leave it where it is.
  if (!scrolled_content_ && child->Editor()) Take_Scroll_Bar(child->Editor());
  Send_Pane_Added(reinterpret_cast<TScript_Cell>(child));
  const int32_t now = Child_Pane_Count();
  // Above three panes the grid grows in pairs. Adding to four gives five, so a sixth is added at
  // once. The flag stops the inner call from starting a pair of its own.
  if (now > 3 && now % 2 == 1 && !pair_adding_) {
    pair_adding_ = true;
    struct Tguard {
      bool& flag;
      ~Tguard() { flag = false; }
    } guard{pair_adding_};
    Add_Grid_Pane(-1);
    // Still odd means that the second pane could not be added, so one is asked to go to make the
    // count even again.
    if (Child_Pane_Count() > 3 && Child_Pane_Count() % 2 == 1) {
      Send_Remove_Pane();
      return child;
    }
    return child;
  }
  Send_Size();
  Update_Pane_Count_Commands();
  return child;
}

void TVLDR_Control::Remove_Grid_Pane() {
  if (!multipane_) {
    if (TVLDR_Control* parent = Parent_Pane()) parent->Send_Remove_Pane();
    return;
  }
  {
    Tpane_update_hold hold(this);
    const int32_t n = Child_Pane_Count();
    if (TVLDR_Control* last = Child_Pane(n - 1)) {
      // Must be read before the pane is retired, as its editor is no longer to be asked
      // afterwards.
      const bool had_bar = last->Editor() && scrolled_content_ == last->Editor();
      app_script::Retire_Control(last);
      if (had_bar) Take_Scroll_Bar(Child_Pane(0) ? Child_Pane(0)->Editor() : nullptr);
    }
    // Keeps the pairs when shrinking: removing from six leaves five, so another is asked to go and
    // four remain. From four, one pane goes and three remain in a single row.
    if (n - 1 > 3 && n % 2 == 0) Send_Remove_Pane();
    Update_Pane_Count_Commands();
    Send_Size();
  }
  // Runs after the inner scope has released the repaint freeze.
  Realign();
  if (app_core::Can_Focus(this)) setFocus();
}

// Offers the work of the last pane in the grid, or the pane's own work while the grid is empty.
int32_t TVLDR_Control::Next_Grid_Work() {
  const int32_t n = Child_Pane_Count();
  if (n == 0) return Work_Index();
  return Child_Pane(n - 1)->Work_Index();
}

// ---- Popup panel ----

void TVLDR_Control::Show_Popup_Panel(bool show) {
  // A subordinate pane has no popup of its own to show and passes the request up to its parent.
  if (Subordinate()) {
    if (TVLDR_Control* parent = Parent_Pane()) parent->Show_Popup_Panel(show);
    return;
  }
  const bool shown = popup_panel_ && popup_panel_->isVisibleTo(this);
  if (shown == show) return;
  Check_Command(Make_Script_Id(GLOBAL_CATEGORY, Script_Toggle_Footnote), show);
  if (!show) {
    // The focus is moved out before the panel is hidden, so it is not left on a widget that is
    // going out of sight.
    if (popup_panel_->isAncestorOf(QApplication::focusWidget())) app_script::Set_Focus_Destination(this);
    popup_panel_->Set_Pane_Visible(false);
    popup_splitter_->hide();
    Renew_Constraints();
    return;
  }
  Tpane_update_hold hold(this);
  // The splitter and the panel are built at the first showing and only hidden afterwards, so a
  // later call finds them ready with their content.
  if (!popup_panel_) {
    popup_splitter_ = new display::TVLDR_Splitter(this);
    popup_splitter_->Borders = true;
    popup_splitter_->Set_Style(1);
    popup_splitter_->Set_Thickness(popup_splitter_height());
    popup_splitter_->Set_Percentage_Enabled(true);
    // The percentage is in hundredths: 10000 - 100 * 30 = 7000 puts the splitter at 70 percent and
    // leaves about 30 for the popup.
    popup_splitter_->Set_Percentage(10000 - 100 * popup_size_percent());
    popup_splitter_->Set_Min(display::System_Metric(display::SM_CYCAPTION));
    // Leaves room below the splitter for at least its minimum. A pane 400 high, with a minimum of
    // 20 and a splitter of 5, gives a maximum of 375.
    popup_splitter_->Set_Max(height() - popup_splitter_->Min() - popup_splitter_->height());
    popup_splitter_->hide();
    popup_panel_ = Pane_Builders().Create_Popup_Panel(this);
    popup_panel_->setParent(this);
    popup_panel_->hide();
    popup_panel_->Send_Init();
    popup_panel_->Set_Subordinate(true);
    // Comes after popup_panel_ is set, because Build_Popup_Content looks there for the panel to
    // put the content in.
    Build_Popup_Content(Work_Index(), Data_Kind, Pane_Key());
  }
  QWidget* current = QApplication::focusWidget();
  popup_panel_->show();
  // Showing the panel can draw the focus to it, so the widget that had it before gets it back.
  if (current) app_script::Set_Focus_Destination(current);
  popup_splitter_->show();
  // Both parts must be visible by now, since the ties for the popup are made only then. The
  // percentage is applied after the ties are in place.
  Renew_Constraints();
  popup_splitter_->Apply_Percentage();
  Realign();
}

// Builds the pane that shows the popup's text and adds it to this pane's panel, or to the parent's
// if this pane has none. Without either, the content is returned without being put in a panel.
TVLDR_Control* TVLDR_Control::Build_Popup_Content(int32_t work, uint8_t kind, int32_t key) {
  TVLDR_Control* content = Create_For_Work(nullptr, false, false, work);
  // Disabled while it is being built and filled, and enabled again only once it is in place.
  content->setEnabled(false);
  content->Ensure_Editor();
  content->Set_Subordinate(true);
  content->Data_Kind = kind;
  // Any negative key is stored as -1, the one value for no key.
  content->Stored_Key = key < 0 ? -1 : key;
  content->Popup_Owner = this;
  Pane_Builders().Build_Footnote_Pane(content, work, kind);
  TVLDR_Control* panel = popup_panel_ ? popup_panel_ : (Parent_Pane() ? Parent_Pane()->popup_panel_ : nullptr);
  if (panel) Pane_Builders().Add_Popup_Content(panel, content, 13);
  content->setEnabled(true);
  return content;
}

}  // namespace app_script
