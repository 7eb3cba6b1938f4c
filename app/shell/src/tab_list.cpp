/*
 * Runs a strip of tabs for document windows and decides which window is in front. Tabs that would
 * need more rows than the preference allows move from the strip into hidden_, and an unbound tab,
 * one added without a window, stands in for them and opens a chooser list. Enforce_Tab_Limit moves
 * tabs both ways, ranked by Last_Used, whenever tabs, captions or the strip's size change. A
 * change of selection sets the strip's index and then calls On_Tab_Changed, which swaps the
 * visible window and informs the TTab_Row_Host.
 */
#include "app_shell/tab_list.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QVariant>
#include <algorithm>
#include <stdexcept>

#include "app_core/current_pane.h"
#include "app_core/pane_freeze.h"
#include "app_core/preferences.h"
#include "app_script/pane_control.h"
#include "app_shell/document_window.h"
#include "app_shell/tagged_text.h"
#include "app_shell/virtual_list_box.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// Throws instead of ending the program, so the scope guards in Enforce_Tab_Limit and
// On_Tab_Changed still run on the way out.
[[noreturn]] void assertion_failure() { throw std::logic_error("Assertion failure in VLDRMa"); }

constexpr int32_t kChooserBorder = 4;
constexpr int32_t kChooserMinimumRows = 8;
constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr uint32_t kGrey = 0x808080u;

// A null or non-document window counts as 0, the oldest possible use: its tab is the first to be
// hidden and the last to be brought back.
uint32_t last_used(const QWidget* window) {
  auto* document = dynamic_cast<const TVLDR_Window*>(window);
  return document == nullptr ? 0 : document->Last_Used;
}

QWidget* main_pane_of(QWidget* window) {
  auto* document = dynamic_cast<TVLDR_Window*>(window);
  return document == nullptr ? nullptr : document->Main_Pane.data();
}

constexpr int kTabRole = Qt::UserRole + 1;

void log_line(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Windows);
  foundation::Log_Outdent();
}

std::string point_text(const QPoint& point) { return std::to_string(point.x()) + "," + std::to_string(point.y()); }

// Moving the mouse over the chooser selects the item under it, the last one below the end.
class Tchooser_tracking final : public QObject {
 public:
  explicit Tchooser_tracking(QListWidget& list) : QObject(&list), list_(list) {}
  // Returns false on each path, so the list still handles the move itself. The position needs no
  // mapping, because the filter sits on the viewport and itemAt expects viewport coordinates.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseMove || list_.count() == 0) return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    QListWidgetItem* item = list_.itemAt(at);
    if (item == nullptr) item = list_.item(list_.count() - 1);
    list_.setCurrentItem(item);
    return false;
  }

 private:
  QListWidget& list_;
};

}  // namespace

// ---- TVLDR_Tab_List ----

TVLDR_Tab_List::~TVLDR_Tab_List() {
  // The pointers are moved out first, so a tab whose destruction reaches back to this list finds
  // it empty instead of changing a vector that is being walked.
  std::vector<TTab*> tabs;
  tabs.swap(tabs_);
  for (TTab* tab : tabs) delete tab;
}

// Takes ownership, since the destructor deletes what is still listed. A tab may therefore stand
// here once at most, and has to be extracted before anyone else deletes it.
void TVLDR_Tab_List::Add(TTab* tab) { tabs_.push_back(tab); }

// Hands ownership back to the caller. The null result for an unlisted tab is relied on:
// Choose_Hidden_Tab uses it as its membership test.
TTab* TVLDR_Tab_List::Extract(TTab* tab) {
  auto it = std::find(tabs_.begin(), tabs_.end(), tab);
  if (it == tabs_.end()) return nullptr;
  tabs_.erase(it);
  return tab;
}

TTab* TVLDR_Tab_List::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return tabs_[size_t(index)];
}

int32_t TVLDR_Tab_List::IndexOf(const TTab* tab) const {
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i] == tab) return int32_t(i);
  return -1;
}

// ---- TTab_Row ----

TTab_Row::TTab_Row(QWidget* main_form, TTab_Row_Host& host)
    : host_(host), main_form_(main_form), row_(new TVLDR_Tab_Control(nullptr)) {
  row_->setObjectName("Tab_Row");
  QFont bold = row_->font();
  bold.setBold(true);
  row_->setFont(bold);
  row_->Set_Tab_Positioning(app_core::Preferences().UI_Tab_Positioning);
  // The callbacks capture this row, while the strip may belong to another widget and outlive it.
  // The destructor therefore clears each of them before it deletes any tab.
  row_->On_Resize = [this](TCustom_Tab_Control&) { Tab_Row_Resized(); };
  row_->On_Change = [this](TCustom_Tab_Control&) { On_Tab_Changed(); };
  row_->On_Changing = [this](TCustom_Tab_Control&, int32_t& index, const platform::ui::Rect& rect, bool& allow) {
    Tab_Changing(index, rect, allow);
  };
  row_->On_Draw_Tab = [this](TCustom_Tab_Control&, platform::ui::Canvas& canvas, int32_t index, int32_t x, int32_t y,
                             bool& handled) { Draw_Tab(canvas, index, x, y, handled); };
  row_->On_Measure_Tab = [this](TCustom_Tab_Control&, platform::ui::Canvas& canvas, int32_t index, int32_t& width) {
    Measure_Tab(canvas, index, width);
  };
}

TTab_Row::~TTab_Row() {
  if (!row_) return;  // the strip went with its holder; its tabs know it is gone
  row_->On_Resize = nullptr;
  row_->On_Change = nullptr;
  row_->On_Changing = nullptr;
  row_->On_Draw_Tab = nullptr;
  row_->On_Measure_Tab = nullptr;
  // Deleting a tab takes it out of the strip and shifts the indexes, so the tabs are gathered
  // before the first one goes. Hidden tabs are not among them; hidden_ deletes those.
  std::vector<TTab*> tabs;
  for (int32_t i = 0; i < row_->Tab_Count(); ++i) tabs.push_back(row_->Get_Tab(i));
  for (TTab* tab : tabs) delete tab;
  // A strip never mounted is the row's own.
  if (row_->parentWidget() == nullptr) delete row_.data();
}

std::string TTab_Row::Caption_For(QWidget* window) {
  if (QWidget* pane = main_pane_of(window)) return host_.Tab_Caption(pane);
  // A window whose panes never had the focus yet is captioned by its own title.
  return window ? platform::ui::stored_text(window->windowTitle()) : std::string();
}

// The first match is enough: Enforce_Tab_Limit adds an unbound tab only when this search finds
// none.
TTab* TTab_Row::Unbound_Tab() const {
  for (int32_t i = 0; i < row_->Tab_Count(); ++i)
    if (row_->Get_Tab(i)->Is_Unbound()) return row_->Get_Tab(i);
  return nullptr;
}

TTab* TTab_Row::Current_Tab() const { return row_->Selected_Tab(); }

// Skips the unbound tab and returns null when no other is left. The comparison is strict, so the
// leftmost tab wins a tie: with Last_Used values 5, 9, 9 the second tab is returned.
TTab* TTab_Row::Most_Recently_Used_Tab() const {
  TTab* best = nullptr;
  for (int32_t i = 0; i < row_->Tab_Count(); ++i) {
    TTab* tab = row_->Get_Tab(i);
    if (tab->Is_Unbound()) continue;
    if (best == nullptr || last_used(tab->Get_Form()) > last_used(best->Get_Form())) best = tab;
  }
  return best;
}

void TTab_Row::Free_Unbound_Tab() {
  if (TTab* unbound = Unbound_Tab()) delete unbound;
}

void TTab_Row::Hide_Tab_Chooser() {
  if (chooser_panel_ != nullptr) chooser_panel_->hide();
}

TTab* TTab_Row::Add_Window_Tab(QWidget* window, const std::string& caption) {
  TTab* tab = new TTab(row_);
  tab->Set_Form(window);
  // context_ is the receiver, so the connection ends with it and the lambda is not called with a
  // row that is gone.
  QObject::connect(window, &QObject::destroyed, &context_, [this](QObject* gone) { Window_Destroyed(gone); });
  // Inserting at the unbound tab's index keeps that tab last: if it stands at 4, the new tab takes
  // 4 and the unbound one moves to 5.
  if (TTab* unbound = Unbound_Tab()) row_->Insert_Tab(unbound->Index(), caption, tab);
  else row_->Add_Tab_Object(caption, tab);
  Enforce_Tab_Limit();
  // The new window's tab is current, or the unbound tab when the limit hid it.
  const int32_t index = tab->Index();
  if (index >= 0) row_->Set_Tab_Index(index);
  else if (TTab* unbound = Unbound_Tab()) row_->Set_Tab_Index(unbound->Index());
  On_Tab_Changed();
  return tab;
}

void TTab_Row::Window_Destroyed(QObject* window) {
  // Close_Current_Tab deletes this window's tab itself once the host has closed the window;
  // removing it here as well would delete it twice.
  if (window == closing_window_) return;
  // Only the address is compared: the window is going.
  for (int32_t i = 0; i < row_->Tab_Count(); ++i)
    if (row_->Get_Tab(i)->Get_Form() == window) {
      Remove_Window_Tab(static_cast<QWidget*>(window));
      return;
    }
  for (int32_t i = 0; i < hidden_.Count(); ++i)
    if (hidden_.Items(i)->Get_Form() == window) {
      Remove_Window_Tab(static_cast<QWidget*>(window));
      return;
    }
}

void TTab_Row::Remove_Window_Tab(QWidget* window) {
  // Forgotten first, so that the On_Tab_Changed further down does not call hide() on a window that
  // may be halfway through its destruction.
  if (shown_window_ == window) shown_window_ = nullptr;
  for (int32_t i = 0; i < hidden_.Count(); ++i) {
    TTab* tab = hidden_.Items(i);
    if (tab->Get_Form() != window) continue;
    delete hidden_.Extract(tab);
    if (hidden_.Count() == 0) {
      Hide_Tab_Chooser();
      Free_Unbound_Tab();
    }
    return;
  }
  for (int32_t i = 0; i < row_->Tab_Count(); ++i) {
    TTab* tab = row_->Get_Tab(i);
    if (tab->Get_Form() != window) continue;
    // Has to be read before the tab is deleted, because afterwards the strip's selection no longer
    // tells whether this tab was the current one.
    const bool current = tab == Current_Tab();
    delete tab;
    if (current && row_->Tab_Count() > 0) {
      if (TTab* next = Most_Recently_Used_Tab()) row_->Set_Tab_Index(next->Index());
      if (!host_.Closing()) On_Tab_Changed();
    } else if (current && On_Current_Changed) {
      On_Current_Changed(nullptr);
    }
    // The tab that went may have freed a row, in which case a hidden tab can return.
    if (!host_.Closing()) Enforce_Tab_Limit();
    return;
  }
}

// First brings hidden tabs back until the rows overflow or none is left, then hides the oldest
// until they fit, and finally restores the selection it found. Changing tabs or the height can
// resize the strip, and On_Resize leads back here; enforcing_ turns such nested calls into no-ops.
void TTab_Row::Enforce_Tab_Limit() {
  if (enforcing_ || host_.Closing()) return;
  enforcing_ = true;
  struct Tdone {
    bool& flag;
    ~Tdone() { flag = false; }
  } done{enforcing_};

  const bool tabs_exist = row_->Tab_Count() > 0;
  TTab* current = Current_Tab();
  const bool current_unbound = current != nullptr && current->Is_Unbound();
  QWidget* noted = current != nullptr ? current->Get_Form() : nullptr;
  const int32_t limit = app_core::Preferences().UI_Main_Tab_Row_Max_Count;

  // Hidden tabs come back, most recently used first, while the rows fit.
  while (row_->Row_Count <= limit && hidden_.Count() > 0) {
    // A hidden tab implies an unbound tab in the strip, as the place where it comes back. A broken
    // rule stops here with an exception.
    TTab* unbound = Unbound_Tab();
    if (unbound == nullptr) assertion_failure();
    // Picks the highest Last_Used. The last tab brought back may push the rows over the limit, say
    // to 3 with a limit of 2; this loop then ends, and the next one hides the least recently used
    // tab again.
    TTab* back = hidden_.Items(0);
    for (int32_t i = 1; i < hidden_.Count(); ++i)
      if (last_used(hidden_.Items(i)->Get_Form()) > last_used(back->Get_Form())) back = hidden_.Items(i);
    hidden_.Extract(back);
    row_->Insert_Tab(unbound->Index(), Caption_For(back->Get_Form()), back);
    if (hidden_.Count() == 0) {
      Hide_Tab_Chooser();
      delete unbound;
    }
  }
  // The least recently used tabs other than the current window's go while the rows do not fit;
  // when none is left to hide the rows stay as they are.
  while (row_->Row_Count > limit) {
    TTab* out = nullptr;
    for (int32_t i = 0; i < row_->Tab_Count(); ++i) {
      TTab* tab = row_->Get_Tab(i);
      // noted is the window that was current on entry. Sparing it keeps the user's window open
      // even when it is the oldest and its tab alone takes too many rows.
      if (tab->Is_Unbound() || tab->Get_Form() == noted) continue;
      if (out == nullptr || last_used(tab->Get_Form()) < last_used(out->Get_Form())) out = tab;
    }
    if (out == nullptr) break;
    hidden_.Add(out);
    out->Get_Form()->hide();
    if (shown_window_ == out->Get_Form()) shown_window_ = nullptr;
    out->Remove_From_Control();
    // The unbound tab takes up width too. Because it is added inside the loop, the next check of
    // Row_Count includes it and may hide one more tab.
    if (Unbound_Tab() == nullptr) row_->Add_Tab(foundation::Msg_More_Tabs_1576());
  }

  TTab* now = Current_Tab();
  // The selection may have moved while tabs came and went. If the unbound tab was current it is
  // selected again, or, when it has been deleted, the window of the tab now selected comes up.
  if (current_unbound) {
    if (now != nullptr && !now->Is_Unbound()) {
      if (TTab* unbound = Unbound_Tab()) {
        row_->Set_Tab_Index(unbound->Index());
      } else {
        // The window comes up without taking the repaint freeze.
        const bool suppressed = app_core::Freeze_Suppressed();
        app_core::Set_Freeze_Suppressed(true);
        struct Trestore {
          bool before;
          ~Trestore() { app_core::Set_Freeze_Suppressed(before); }
        } restore{suppressed};
        On_Tab_Changed();
      }
    }
    Sync_Tab_State();
  } else if (tabs_exist && now != nullptr) {
    if (now->Is_Unbound()) {
      const int32_t index = now->Index();
      // The unbound tab may not become current by accident, so a neighbour is taken: from index 3
      // the selection goes to 2, from index 0 to 1.
      row_->Set_Tab_Index(index > 0 ? index - 1 : index + 1);
      On_Tab_Changed();
    } else if (now->Get_Form() != noted) {
      bool found = false;
      for (int32_t i = 0; i < row_->Tab_Count(); ++i)
        if (row_->Get_Tab(i)->Get_Form() == noted) {
          row_->Set_Tab_Index(i);
          found = true;
          break;
        }
      if (!found) On_Tab_Changed();
    }
  }

  const bool any = row_->Tab_Count() > 0;
  int32_t height = row_->Needed_Height();
  if (Close_Tab_Button) {
    Close_Tab_Button->setVisible(any);
    Close_Tab_Button->setEnabled(any);
    // Without tabs the row takes no room, the hidden button none either.
    if (any) height = std::max(height, Close_Tab_Button->height());
  }
  // enforcing_ is still set here, so a resize caused by the new height does not arrange the row a
  // second time.
  row_->setFixedHeight(height);
  Log_Row_State();
}

void TTab_Row::Log_Row_State() {
  if (host_.Closing()) return;
  std::string hidden = "; hidden:";
  for (int32_t i = 0; i < hidden_.Count(); ++i)
    hidden += (i > 0 ? " | \"" : " \"") + Caption_For(hidden_.Items(i)->Get_Form()) + "\"";
  TTab* current = Current_Tab();
  hidden += "; current: \"" + (current ? current->Get_Caption() : std::string()) + "\"";
  // The tabs' places are looked for only when something else changed.
  // (Where the row stands in the main form counts too: toolbars docked later move it.)
  const QPoint origin = row_->mapTo(main_form_, QPoint(0, 0));
  // Holds what can shift a tab or alter its text, for example 800/2@0,30|A|B followed by the
  // hidden and current captions. While it equals logged_state_ the pixel search below is skipped.
  std::string signature = std::to_string(row_->width()) + "/" + std::to_string(row_->Row_Count) + "@" +
                          std::to_string(origin.x()) + "," + std::to_string(origin.y());
  for (int32_t i = 0; i < row_->Tab_Count(); ++i) signature += "|" + row_->Get_Tabs().Strings(i);
  signature += hidden;
  if (signature == logged_state_) return;
  logged_state_ = signature;
  // Each caption with the centre of its tab in the main form's client coordinates, found by
  // walking the middle line of every row.
  std::vector<std::string> centres(size_t(row_->Tab_Count()));
  const int32_t row_height = row_->Text_Height() + row_->Inner_Margins.top + row_->Inner_Margins.bottom + 2;
  for (int32_t row = 0; row < row_->Row_Count; ++row) {
    // The middle line of a row. With a text height of 14 and inner margins of 3 and 3 a row is 22
    // high; an outer top margin of 2 and a gap of 1 put the middle of row 1 at 2 + 23 + 11 = 36.
    const int32_t y = row_->Outer_Margins.top + row * (row_height + row_->Row_Gap) + row_height / 2;
    for (int32_t x = 0; x < row_->width(); x += 2) {
      platform::ui::Rect rect{};
      const int32_t index = row_->Tab_At(x, y, nullptr, rect);
      if (index < 0 || !centres[size_t(index)].empty()) continue;
      centres[size_t(index)] =
          point_text(row_->mapTo(main_form_, QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)));
    }
  }
  std::string text = "Tab row:";
  for (int32_t i = 0; i < row_->Tab_Count(); ++i)
    text += (i > 0 ? " | \"" : " \"") + row_->Get_Tabs().Strings(i) + "\" " + centres[size_t(i)];
  log_line(text + hidden);
}

// Sets the close button flush with the strip's right end: for a strip 600 wide and a button 20
// wide its left edge is at 580, mapped to the button's own parent. The chooser closes because it
// was placed for the old layout.
void TTab_Row::Tab_Row_Resized() {
  if (host_.Closing()) return;
  if (Close_Tab_Button && Close_Tab_Button->parentWidget() != nullptr) {
    Close_Tab_Button->move(row_->mapTo(Close_Tab_Button->parentWidget(), QPoint(row_->width(), 0)) -
                           QPoint(Close_Tab_Button->width(), 0));
    Close_Tab_Button->raise();
  }
  Enforce_Tab_Limit();
  Hide_Tab_Chooser();
}

// Needs a strip with a selected tab and throws otherwise, so callers check Tab_Count first where
// the strip can be empty. For the unbound tab no window changes: the one shown before stays in
// front.
void TTab_Row::On_Tab_Changed() {
  if (host_.Closing()) return;
  if (row_->Tab_Count() == 0) assertion_failure();
  TTab* tab = Current_Tab();
  if (tab == nullptr) assertion_failure();
  struct Tlog_after {
    TTab_Row& row;
    ~Tlog_after() {
      // Also while an assertion failure leaves: the log line is no reason to end the program.
      try {
        row.Log_Row_State();
      } catch (...) {
      }
    }
  } log_after{*this};
  if (tab->Is_Unbound()) {
    Sync_Tab_State();
    if (On_Current_Changed) On_Current_Changed(tab);
    return;
  }
  QWidget* window = tab->Get_Form();
  if (shown_window_ != nullptr && shown_window_ != window) shown_window_->hide();
  shown_window_ = window;
  window->show();
  window->raise();
  app_core::Set_Focus_Destination(nullptr);
  window->setFocus();
  host_.Tab_Window_Shown(*tab);
  if (On_Current_Changed) On_Current_Changed(tab);
}

// Refuses the selection of the unbound tab and opens the chooser at its lower left corner instead,
// in the main form's coordinates because the chooser panel is a child of that form.
void TTab_Row::Tab_Changing(int32_t& index, const platform::ui::Rect& tab_rect, bool& allow) {
  if (index >= row_->Tab_Count()) assertion_failure();
  TTab* tab = row_->Get_Tab(index);
  allow = !tab->Is_Unbound();
  if (!allow) {
    const QPoint at = row_->mapTo(main_form_, QPoint(tab_rect.left, tab_rect.bottom));
    Show_Tab_Chooser(at.x(), at.y());
  }
}

// Leaves handled untouched for the unbound tab and for panes without a work, so the strip draws
// those captions itself. The test has to match the one in Measure_Tab, or a tab's width would not
// fit its text.
void TTab_Row::Draw_Tab(platform::ui::Canvas& canvas, int32_t index, int32_t x, int32_t y, bool& handled) {
  if (host_.Closing()) return;
  TTab* tab = row_->Get_Tab(index);
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(main_pane_of(tab->Get_Form()));
  if (tab->Is_Unbound() || pane == nullptr || pane->Work_Index() < 0) return;
  const uint32_t colour = tab == Current_Tab() ? kWhite : kGrey;
  Draw_Tagged_Text(canvas, row_->Font_Handle(), colour, row_->Get_Tabs().Strings(index), y, x, true);
  handled = true;
}

void TTab_Row::Measure_Tab(platform::ui::Canvas& canvas, int32_t index, int32_t& width) {
  if (host_.Closing()) return;
  TTab* tab = row_->Get_Tab(index);
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(main_pane_of(tab->Get_Form()));
  if (tab->Is_Unbound() || pane == nullptr || pane->Work_Index() < 0) return;
  width = Draw_Tagged_Text(canvas, row_->Font_Handle(), kWhite, row_->Get_Tabs().Strings(index), 0, 0, false);
}

void TTab_Row::Show_Tab_Chooser(int32_t x, int32_t y) {
  if (chooser_panel_ == nullptr) {
    chooser_panel_ = new QFrame(main_form_);
    chooser_panel_->setObjectName("Tab_Chooser_Panel");
    chooser_panel_->setFrameShape(QFrame::NoFrame);
    chooser_panel_->setAutoFillBackground(true);
    chooser_ = new QListWidget(chooser_panel_);
    chooser_->setObjectName("Tab_Chooser");
    chooser_->setFrameShape(QFrame::NoFrame);
    chooser_->setUniformItemSizes(true);
    chooser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chooser_->setMouseTracking(true);
    chooser_->viewport()->setMouseTracking(true);
    // Installed on the viewport because that is the widget under the mouse; the list itself does
    // not receive the moves over its items.
    chooser_->viewport()->installEventFilter(new Tchooser_tracking(*chooser_));
    QObject::connect(chooser_, &QListWidget::itemClicked, chooser_panel_, [this](QListWidgetItem* item) {
      Choose_Hidden_Tab(static_cast<TTab*>(item->data(kTabRole).value<void*>()));
    });
  }
  // Refilled at each showing: an item carries a plain TTab pointer, which holds only as long as
  // that tab stays in hidden_.
  chooser_->clear();
  int32_t widest = 0;
  const QFontMetrics metrics(chooser_->font());
  for (int32_t i = 0; i < hidden_.Count(); ++i) {
    TTab* tab = hidden_.Items(i);
    const std::string caption = Caption_For(tab->Get_Form());
    auto* item = new QListWidgetItem(platform::ui::toolkit_text(caption), chooser_);
    item->setData(kTabRole, QVariant::fromValue(static_cast<void*>(tab)));
    widest = std::max<int32_t>(widest, metrics.horizontalAdvance(item->text()));
  }
  QPalette palette = chooser_panel_->palette();
  palette.setColor(QPalette::Window, row_->palette().color(QPalette::Window));
  chooser_panel_->setPalette(palette);
  // An item's own margins come on top of its text.
  if (chooser_->count() > 0) widest = std::max<int32_t>(widest, chooser_->sizeHintForColumn(0));
  const int32_t item_height = std::max(metrics.height(), chooser_->count() > 0 ? chooser_->sizeHintForRow(0) : 0);
  int32_t width = widest + 4 + 2 * kChooserBorder;
  // Short lists still get the height of 8 rows: 3 tabs with rows of 20 give 8 * 20 + 2 * 4 = 168.
  // A widest caption of 150 gives a width of 150 + 4 + 8 = 162.
  int32_t height = std::max(chooser_->count(), kChooserMinimumRows) * item_height + 2 * kChooserBorder;
  const int32_t client_width = main_form_->width(), client_height = main_form_->height();
  // Moves the panel left before narrowing it: in a form 800 wide, x 700 with width 162 becomes x
  // 638, while a width of 900 becomes x 0 and width 800. Excess height is cut off without moving
  // the panel up.
  if (x + width > client_width) {
    x = std::max(0, client_width - width);
    if (x + width > client_width) width = client_width - x;
  }
  if (y + height > client_height) height = client_height - y;
  chooser_panel_->setGeometry(x, y, width, height);
  chooser_->setGeometry(kChooserBorder, kChooserBorder, width - 2 * kChooserBorder, height - 2 * kChooserBorder);
  chooser_panel_->show();
  chooser_panel_->raise();
  std::string text = "Tab chooser at " + point_text(QPoint(x, y)) + ", " + std::to_string(width) + " x " +
                     std::to_string(height) + ", rows of " + std::to_string(item_height) + ":";
  for (int32_t i = 0; i < chooser_->count(); ++i)
    text += (i > 0 ? " | \"" : " \"") + chooser_->item(i)->text().toStdString() + "\" " +
            point_text(chooser_->viewport()->mapTo(main_form_, chooser_->visualItemRect(chooser_->item(i)).center()));
  log_line(text);
}

void TTab_Row::Choose_Hidden_Tab(TTab* tab) {
  // Extract compares addresses only, so an item whose tab has left hidden_ is ignored without
  // being dereferenced.
  if (tab == nullptr || hidden_.Extract(tab) == nullptr) return;
  Hide_Tab_Chooser();
  // Stamped before the limit is enforced, so that the chosen tab counts as recently used and is
  // not picked as the oldest.
  if (auto* document = dynamic_cast<TVLDR_Window*>(tab->Get_Form()))
    document->Last_Used = uint32_t(Program_Tick_Count());
  TTab* unbound = Unbound_Tab();
  if (unbound == nullptr) assertion_failure();
  // The chosen tab comes in at the unbound tab's place already selected, so that the row is
  // arranged once, for it: arranged first around the tab current before, that tab would be moved
  // past the unbound tab and stay there.
  display::TIndexed_StringList& tabs = row_->Get_Tabs();
  tabs.Begin_Update();
  row_->Insert_Tab(unbound->Index(), Caption_For(tab->Get_Form()), tab);
  tabs.Set_Index(tab->Index());
  tabs.End_Update();
  row_->Set_Tab_Index(tab->Index());
  Enforce_Tab_Limit();
  On_Tab_Changed();
  if (hidden_.Count() == 0) Free_Unbound_Tab();
}

// Writes the tab's caption into the window title, then lets Retitle_Tab build the caption anew
// from the main pane. The host is told last, and with null when the strip is empty.
void TTab_Row::Sync_Tab_State() {
  if (host_.Closing()) return;
  try {
    if (row_->Tab_Count() == 0) {
      host_.Tab_State_Synced(nullptr);
      return;
    }
    Hide_Tab_Chooser();
    TTab* tab = Current_Tab();
    if (tab != nullptr && !tab->Is_Unbound()) {
      QWidget* window = tab->Get_Form();
      window->setWindowTitle(platform::ui::toolkit_text(tab->Get_Caption()));
      if (QWidget* pane = main_pane_of(window)) Retitle_Tab(pane);
    }
    host_.Tab_State_Synced(tab);
  } catch (const std::exception&) {
    // The rest of the arrangement keeps what it showed.
  }
}

bool TTab_Row::Close_Current_Tab() {
  TTab* tab = Current_Tab();
  if (tab == nullptr || tab->Is_Unbound()) return false;
  // While the host closes the window, its going leaves the tab to this routine.
  closing_window_ = tab->Get_Form();
  bool closed = false;
  try {
    closed = host_.Close_Tab_Window(*tab);
  } catch (...) {
    // If the mark stayed set after an exception, Window_Destroyed would ignore this window later
    // and leave a tab for a window that is gone.
    closing_window_ = nullptr;
    throw;
  }
  closing_window_ = nullptr;
  if (!closed) return false;
  delete tab;
  if (row_->Tab_Count() > 0) {
    if (TTab* next = Most_Recently_Used_Tab()) row_->Set_Tab_Index(next->Index());
    On_Tab_Changed();
  } else if (On_Current_Changed) {
    On_Current_Changed(nullptr);
  }
  Enforce_Tab_Limit();
  host_.Window_Count_Changed(row_->Tab_Count() > 0);
  return true;
}

bool TTab_Row::Close_All_Tabs() {
  row_->Set_Tab_Positioning(TCustom_Tab_Control::Positioning_None);
  while (row_->Tab_Count() > 0) {
    row_->Set_Tab_Index(0);
    if (!Close_Current_Tab()) return false;
  }
  return true;
}

void TTab_Row::Activate_Document_Window(QWidget* window) {
  if (window == nullptr) return;
  bool chosen = false;
  // Choose_Hidden_Tab changes hidden_ during the walk; chosen ends this loop and skips the next
  // before another index is used.
  for (int32_t i = 0; i < hidden_.Count() && !chosen; ++i)
    if (hidden_.Items(i)->Get_Form() == window) {
      Choose_Hidden_Tab(hidden_.Items(i));
      chosen = true;
    }
  for (int32_t i = 0; i < row_->Tab_Count() && !chosen; ++i)
    if (row_->Get_Tab(i)->Get_Form() == window) {
      row_->Set_Tab_Index(i);
      On_Tab_Changed();
      chosen = true;
    }
  if (window->isVisible() && window->focusPolicy() != Qt::NoFocus) window->setFocus();
  window->raise();
}

// Finds the tab by the window itself, a widget inside it, or its companion. Hidden tabs are not
// searched, so Retitle_Tab does nothing for them; they get a fresh caption from Caption_For when
// they return to the strip.
TTab* TTab_Row::Find_Tab_Of(QWidget* form) const {
  if (form == nullptr) return nullptr;
  for (int32_t i = 0; i < row_->Tab_Count(); ++i) {
    TTab* tab = row_->Get_Tab(i);
    QWidget* window = tab->Get_Form();
    if (window == nullptr) continue;
    if (window == form || window->isAncestorOf(form)) return tab;
    QWidget* companion = host_.Companion_Of(window);
    if (companion != nullptr && (companion == form || companion->isAncestorOf(form))) return tab;
  }
  return nullptr;
}

void TTab_Row::Retitle_Tab(QWidget* pane) {
  if (host_.Closing()) return;
  TTab* tab = Find_Tab_Of(pane);
  if (tab == nullptr) return;
  tab->Set_Caption(host_.Tab_Caption(pane));
  Enforce_Tab_Limit();
}

void TTab_Row::Retitle_All_Tabs() {
  // The panes are gathered first because each Retitle_Tab runs Enforce_Tab_Limit, which can add or
  // remove tabs and would upset a loop by index.
  std::vector<QWidget*> panes;
  for (int32_t i = 0; i < row_->Tab_Count(); ++i)
    if (QWidget* pane = main_pane_of(row_->Get_Tab(i)->Get_Form())) panes.push_back(pane);
  for (QWidget* pane : panes) Retitle_Tab(pane);
}

}  // namespace app_shell
