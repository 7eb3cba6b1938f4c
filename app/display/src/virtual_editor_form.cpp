// The virtual editor as a form: its interface object, the host window it is placed in and its
// visibility, the two scroll bars (replacing them, the horizontal bar's scrolling, the wheel),
// the read-only override, pausing updates and the data source's paragraph/key synchronisation.
#include <QApplication>
#include <QVariant>
#include <QWheelEvent>
#include <QStyle>
#include <algorithm>

#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/iterator.h"
#include "app_display/scroller.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "scope_finally.h"

namespace display {

TVirtual_Editor_Interface* TVirtual_Editor::Interface() {
  if (!interface_) {
    interface_ = std::make_unique<TVirtual_Editor_Interface>(nullptr);
    interface_->Set_Virtual_Editor(this);
  }
  return interface_.get();
}

void TVirtual_Editor::Clear_And_Notify() {
  Clear_Window();
  if (Observer) Observer->Cleared(Interface());
}

// ---- Placing ----

void TVirtual_Editor::Set_Host_Window(QWidget* host) {
  host_window_ = host;
  const Qt::WindowFlags flags = windowFlags();
  setParent(host, host ? (flags & ~Qt::Window) : flags);
}

void TVirtual_Editor::Set_Placed_Visible(bool on) {
  if (!host_window_) return;
  const bool was_visible = isVisible();
  setVisible(on);
  editor_->setVisible(on);
  if (on && !was_visible && source_) {
    const uint32_t key = Caret_Key();
    Go_To_Key(key == 0xFFFFFFFFu ? source_->Get_Key() : key);
  }
}

void TVirtual_Editor::Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  setGeometry(left, top, width, height);
}

// ---- Settings that reach the editor or the source ----

bool TVirtual_Editor::Paragraph_Key_Synch() { return source_ ? source_->Get_Paragraph_Key_Sync() : false; }

void TVirtual_Editor::Set_Paragraph_Key_Synch(bool on) {
  if (!source_) throw EVirtual_Editor("Setting Paragraph_Key_Synch on Virtual Editor with no data source");
  if (source_->Get_Paragraph_Key_Sync() == on || editor_->User_Modified) return;
  caret_by_object_ = true;
  TFinally done{[&] { caret_by_object_ = false; }};
  editor_->Kill_Selections();
  source_->Set_Paragraph_Key_Sync(on);
  Go_To_Key(Caret_Key());
  Reload_All();
}

void TVirtual_Editor::Set_Pause_Updates(bool on) {
  pause_updates_ = on;
  editor_->Display().Set_Repaint_Suspended(on);
  if (!on) Update_Scroll_Bar();
}

bool TVirtual_Editor::Read_Only() { return editor_->Read_Only; }

void TVirtual_Editor::Set_Read_Only(bool on) {
  read_only_override_ = on;
  editor_->Read_Only = on || (source_ && source_->Get_Read_Only());
}

// ---- Scroll bars ----

void TVirtual_Editor::Set_Vertical_Bar_Inside(bool on) {
  vertical_bar_inside_ = on;
  if (vertical_bar_ && on && vertical_bar_->parentWidget() != this) vertical_bar_->setParent(this);
  Place_Children();
}

int32_t TVirtual_Editor::Available_Width() {
  const bool inside = vertical_bar_ && vertical_bar_inside_ && vertical_bar_->parentWidget() == this;
  const int32_t bar = inside && !vertical_bar_->isHidden() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  return std::max(width() - bar, 0);
}

void TVirtual_Editor::Take_Bar(TControlScroller* bar, bool vertical) {
  TControlScroller*& current = vertical ? vertical_bar_ : horizontal_bar_;
  bool& owned = vertical ? owns_vertical_bar_ : owns_horizontal_bar_;
  if (bar == current) return;
  TControlScroller* old = current;
  if (bar) {
    if (old)
      bar->Set_Params(old->Position(), old->Min(), old->Max(), old->Page());
    else
      bar->Set_Params(0, 0, 0, 0);
    if (!vertical || vertical_bar_inside_) bar->setParent(this);
    bar->Set_Kind(vertical ? sbVertical : sbHorizontal);
    bar->setFocusPolicy(Qt::NoFocus);
    // The form the bar's scroll handler reaches now (a bar can go from one form to another).
    bar->setProperty(SCROLLED_FORM, QVariant::fromValue(static_cast<void*>(this)));
    if (vertical)
      bar->OnScroll = [this](TCustomScroller& b, int32_t code, int32_t& position) { Vertical_Scroll(b, code, position); };
    else
      bar->OnScroll = [this](TCustomScroller&, int32_t, int32_t& position) { Horizontal_Scroll(position); };
  }
  current = bar;
  if (old) {
    if (owned) {
      delete old;
    } else {
      // The host's bar goes back to the host: it must not die with this form.
      if (old->parentWidget() == this) {
        old->hide();
        old->setParent(nullptr);
      }
      released_bars_.emplace_back(old);
    }
  }
  owned = false;
  if (vertical && bar && !old) Update_Scroll_Range();
  Place_Children();
  Update_Scroll_Bar();
}

void TVirtual_Editor::Set_Vertical_Scrollbar(TControlScroller* bar) { Take_Bar(bar, true); }
void TVirtual_Editor::Set_Horizontal_Scrollbar(TControlScroller* bar) { Take_Bar(bar, false); }

void TVirtual_Editor::Horizontal_Scroll(int32_t position) {
  const int32_t old_left = editor_->x();
  editor_->setGeometry(-position, editor_->y(), Available_Width() + position, editor_->height());
  editor_->Logical_X_Pixel += editor_->x() - old_left;
  editor_->update();
}

void TVirtual_Editor::Virtual_Editor_Mouse_Wheel(bool down) {
  if (!vertical_bar_ || vertical_bar_->isHidden()) return;
  TControlScroller& bar = *vertical_bar_;
  int32_t position = bar.Position();
  Vertical_Scroll(bar, down ? SB_LINEDOWN : SB_LINEUP, position);
  Vertical_Scroll(bar, SB_ENDSCROLL, position);
  bar.Set_Position(position);
}

// ---- The inner editor's events ----

void TVirtual_Editor::Connect_Editor_Events() {
  editor_->On_Caret_Movement = [this](TEditor&) {
    if (in_scroll_ || caret_move_as_no_move_ || suppress_caret_events_) return;
    if (Observer) Observer->Caret_Movement(Interface());
  };
  editor_->On_View_Caret = [this](TEditor&) { View_Caret_Requested(); };
  editor_->On_Click = [this](TEditor& editor, int32_t value) {
    if (Observer) Observer->Click(Interface(), value);
    if (editor.Focus_Enabled && editor.isVisible() && editor.isEnabled()) editor.setFocus();
  };
  editor_->On_Double_Click = [this](TEditor&, int32_t value) {
    if (Observer) Observer->Double_Click(Interface(), value);
  };
  editor_->On_Command = [this](TEditor&, int32_t command) {
    if (Observer) Observer->Command(Interface(), command);
  };
  editor_->On_Focus = [this](TEditor& editor) {
    if (Observer) Observer->Focus(editor.Interface());
  };
  editor_->On_Defocus = [this](TEditor& editor) {
    if (Observer) Observer->Defocus(editor.Interface());
  };
  editor_->On_Delete = [this](TEditor&, int32_t first, int32_t last) {
    if (Observer) Observer->Delete(Interface(), first, last);
  };
  editor_->On_Key_Down = [this](TEditor&, uint16_t& key, uint8_t shift) {
    if (Observer) Observer->Key_Down(Interface(), key, shift);
  };
  editor_->On_Processed_Key_Down = [this](TEditor&, uint16_t& key, uint8_t shift) {
    if (Observer) Observer->Processed_Key_Down(Interface(), key, shift);
  };
  editor_->On_Selection_Change = [this](TEditor&, int32_t selection) {
    Read_Selection(selection);
    if (Observer) Observer->Selection_Change(Interface(), selection);
  };
  // The data source is told nothing of deleted tags.
  editor_->On_Tag_Delete = [](TEditor&, const TTag&) {};
}

// The editor wants its caret shown: a virtual caret's paragraph is loaded first.
void TVirtual_Editor::View_Caret_Requested() {
  if (!source_) return;
  const int32_t caret_paragraph = editor_->Caret_Paragraph();
  if (caret_paragraph < 0 || caret_paragraph >= Paragraph_Count() || !window_loaded_) {
    int32_t p = -1;
    for (int32_t n = 0; n < Paragraph_Count() && p < 0; ++n)
      if (Compare_Positions(Paragraph_Position(n), saved_caret_.Position) == 1) p = n;
    if (p < 0) {
      Reset_Window();
      source_->Set_Position(saved_caret_.Position);
      first_position_ = saved_caret_.Position;
      Load_Forward(true);
      for (int32_t n = 0; n < Paragraph_Count() && p < 0; ++n)
        if (Compare_Positions(Paragraph_Position(n), saved_caret_.Position) == 1) p = n;
    }
    if (p >= 0) Set_Caret(TDisplay::Make_Position(p, 0) + std::max(saved_caret_.Offset, 0));
  }
  Fill_View();
}

void TVirtual_Editor::wheelEvent(QWheelEvent* event) {
  const int32_t delta = event->angleDelta().y();
  if (delta == 0) {
    QWidget::wheelEvent(event);
    return;
  }
  const int32_t steps = std::max(1, std::abs(delta) / 120);
  for (int32_t n = 0; n < steps; ++n) Virtual_Editor_Mouse_Wheel(delta < 0);
  event->accept();
}

void TVirtual_Editor::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (editor_->Focus_Enabled && isVisible() && editor_->isEnabled()) editor_->setFocus();
}

}  // namespace display
