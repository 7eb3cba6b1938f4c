/*
 * Implements a text editor widget around a display that holds and lays out the text, a child
 * window that shows it, a caret widget and optional scroll bars. Mouse callbacks from the window
 * become key codes, while the display's callbacks refresh the caret, scroll bars and selection
 * records before listeners hear of the change, first through the On_ callback and then through the
 * Observer. Text goes in at the display's insertion point, which is separate from the focus
 * position that the caret follows. Paragraphs count from 0 and lines inside them from 1, and a
 * position combines a paragraph with an offset. Edits made of several steps set the focus callback
 * aside or suspend repainting, and must restore both at the end.
 */
#include "app_display/editor.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app_core/editor_settings.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/display_window.h"
#include "app_display/editor_interface.h"
#include "app_display/generic_render_interface.h"
#include "foundation_ui/shared_handles.h"
#include "platform/files.h"
#include "platform/ui/device_context.h"
#include "platform/ui/windows.h"

namespace display {

namespace {

// The widest gap between margins the editor keeps when it is made smaller than its margins.
constexpr int32_t NO_POSITION = 0x7FFFFFFF;

}  // namespace

int32_t Default_Editor_Margin();
void Apply_Display_Defaults(TDisplay& display);

TEditor::TEditor(QWidget* owner) : QWidget(owner) {
  const int32_t margin = Default_Editor_Margin();
  Deferred_Font_Update = app_core::Get_Default_Deferred_Font_Update();
  Fill_EOL = app_core::Get_Default_Fill_EOL();
  std::fill(std::begin(margins_), std::end(margins_), margin);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Typed text comes through input methods too (dead keys, composed characters).
  setAttribute(Qt::WA_InputMethodEnabled);
  panel_ = new TDisplay_Window(this);
  panel_->setCursor(Qt::IBeamCursor);
  // A click on the paint window gives the keyboard focus to the editor, which receives the keys.
  panel_->setFocusProxy(this);
  display_ = std::make_unique<TDisplay>(&object_manager_);
  Apply_Display_Defaults(*display_);
  panel_->Set_Display(display_.get());
  // This size lasts only until Place_Panel first gives the display the paint window's real size.
  display_->Set_Width(103);
  display_->Set_Height(103);
  // As a child of the paint window the caret lies over the text and moves along when Scroll_Owner
  // shifts the child widgets.
  caret_ = new QWidget(panel_);
  caret_->setObjectName("Caret");
  // A press that lands on the caret must reach the paint window beneath it.
  caret_->setAttribute(Qt::WA_TransparentForMouseEvents);
  caret_->setAutoFillBackground(true);
  QPalette palette = caret_->palette();
  palette.setColor(QPalette::Window, Qt::black);
  caret_->setPalette(palette);
  caret_->hide();

  // The paint window's mouse events become keys.
  panel_->On_Mouse_Down = [this](TDisplay_Window& w) {
    // Remembered here because the window has already cleared its Mouse_Key when On_Mouse_Up runs.
    last_button_ = uint16_t(w.Mouse_Button());
    const uint16_t code = last_button_ == MOUSE_Right ? KEY_Right_Down
                          : last_button_ == MOUSE_Middle ? KEY_Middle_Down : KEY_Left_Down;
    Mouse_Key(code);
  };
  panel_->On_Drag = [this](TDisplay_Window& w) {
    const int32_t b = w.Mouse_Key();
    Mouse_Key(b == MOUSE_Right ? KEY_Right_Drag : b == MOUSE_Middle ? KEY_Middle_Drag : KEY_Left_Drag);
  };
  panel_->On_Click = [this](TDisplay_Window&, const platform::ui::Point& at) {
    // A plain click uses the button's own number as its key code, and counts as left when no press
    // has been recorded.
    Mouse_Key(last_button_ ? last_button_ : uint16_t(MOUSE_Left));
    // Packs x into the low 16 bits and y above them: (5, 3) becomes 0x00030005.
    const int32_t point = (at.x & 0xFFFF) | (at.y << 16);
    if (On_Click) On_Click(*this, point);
    if (Observer) Observer->Click(Interface(), point);
  };
  panel_->On_Drag_End = [this](TDisplay_Window&) {
    Mouse_Key(last_button_ == MOUSE_Right ? KEY_Right_Drag_Done
              : last_button_ == MOUSE_Middle ? KEY_Middle_Drag_Done : KEY_Left_Drag_Done);
  };
  panel_->On_Mouse_Up = [this](TDisplay_Window&) {
    switch (last_button_) {
      case MOUSE_Left: Mouse_Key(KEY_Left_Button_Up); break;
      case MOUSE_Right: Mouse_Key(KEY_Right_Button_Up); break;
      case MOUSE_Middle: Mouse_Key(KEY_Middle_Button_Up); break;
      default:
        if (Logger) Logger->Report_Error("TEditor.CB_Mouse_Up error");
    }
  };
  panel_->On_Double_Click = [this](TDisplay_Window&, const platform::ui::Point& at) {
    // A double click brings no mouse down callback of its own, so last_button_ still names the
    // button of the press before it.
    Mouse_Key(last_button_ == MOUSE_Right ? KEY_Right_Double_Click
              : last_button_ == MOUSE_Middle ? KEY_Middle_Double_Click : KEY_Left_Double_Click);
    const int32_t point = (at.x & 0xFFFF) | (at.y << 16);
    if (On_Double_Click) On_Double_Click(*this, point);
    if (Observer) Observer->Double_Click(Interface(), point);
  };

  // The display's events.
  display_->On_Paint_Notification = [this](bool starting) {
    if (caret_enabled_ && Has_Focus()) caret_->setVisible(!starting && Caret_Shown());
  };
  display_->On_Focus_Changed = [this] {
    // The caret record is refreshed first, so that listeners asking for the caret position get the
    // new one.
    Take_Caret_From_Display();
    Raise_Caret_Movement();
    Sync_Scroll_Bars();
  };
  display_->On_Scrolled = [this] {
    if (key_processing_) {
      // In the middle of a key the scroll is only noted; neither the listeners nor the caret are
      // updated here.
      scroll_deferred_ = true;
      return;
    }
    if (On_Scroll) On_Scroll(*this);
    if (Observer) Observer->Scroll(Interface());
    Update_Caret();
  };
  display_->On_Selection_End_Moved = [this](int32_t set) {
    // A reversed selection is anchored at its end, so the anchor must follow when the display
    // moves that end. The callback below does the same for the start of a selection that is not
    // reversed.
    if (set < Selection_Count() && selections_[size_t(set)].Reversed)
      selections_[size_t(set)].Anchor = display_->Selection_End(set);
    Raise_Selection_Change(set);
  };
  display_->On_Selection_Start_Moved = [this](int32_t set) {
    if (set < Selection_Count() && !selections_[size_t(set)].Reversed)
      selections_[size_t(set)].Anchor = display_->Selection_Start(set);
    Raise_Selection_Change(set);
  };
  display_->On_Tag_Deletion = [this](TDisplay&, const TTag& tag) {
    if (On_Tag_Delete) On_Tag_Delete(*this, tag);
    if (Observer) Observer->Tag_Delete(Interface(), tag);
  };
  display_->On_Need_Content = [this](int32_t where) {
    if (On_Data_Request) On_Data_Request(*this, where);
    if (Observer) Observer->Data_Request(Interface(), where);
  };
  display_->On_Before_GoTo_Bottom = [this] {
    if (On_Bottom) On_Bottom(*this, 0);
    if (Observer) Observer->Bottom(Interface());
  };
  display_->On_Before_GoTo_Top = [this] {
    if (On_Top) On_Top(*this, 0);
    if (Observer) Observer->Top(Interface());
  };
  render_interface_ = std::make_unique<TGeneric_Render_Interface>(this);
  // The destructor must take this registration back, or caret phases would be sent to a destroyed
  // editor.
  app_core::Add_Caret_Phase_Receiver(this);
  // WM_SETFOCUS with focus disabled: the window that lost the focus is given it back.
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
    connect(application, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
      // When old is null, as when no widget had the focus before, there is nothing to give it back
      // to.
      if (now == this && !Focus_Enabled && old && old != this) old->setFocus();
    });
}

TEditor::~TEditor() {
  app_core::Remove_Caret_Phase_Receiver(this);
  if (Auto_Scroll_Editor() == this) Stop_Auto_Scroll();
  // The callbacks capture this editor, so they are cleared before the teardown below can raise
  // them.
  display_->On_Focus_Changed = nullptr;
  display_->On_Scrolled = nullptr;
  display_->On_Selection_End_Moved = nullptr;
  display_->On_Selection_Start_Moved = nullptr;
  display_->On_Tag_Deletion = nullptr;
  display_->On_Paint_Notification = nullptr;
  Observer = nullptr;
  // Each record holds one reference to its brush, taken in Set_Selection.
  for (TSelection_Record& s : selections_)
    if (s.Brush) s.Brush->Detach();
  selections_.clear();
  // The paint window is a child widget and outlives this body, so it must drop its display pointer
  // before the display is destroyed.
  panel_->Set_Display(nullptr);
  display_.reset();
}

TAbstract_Editor* TEditor::Interface() {
  // An owning interface takes precedence. Otherwise one is made on first use and kept, so that
  // observers get the same object on later calls.
  if (owning_interface_) return owning_interface_;
  if (!interface_) interface_ = std::make_unique<TEditor_Interface>(this, false);
  return interface_.get();
}

// The paint window is checked as well as the editor, since both belong to the same input area.
bool TEditor::Has_Focus() const { return hasFocus() || panel_->hasFocus(); }

void TEditor::Raise_Caret_Movement() {
  if (On_Caret_Movement) On_Caret_Movement(*this);
  if (Observer) Observer->Caret_Movement(Interface());
}

void TEditor::Raise_Selection_Change(int32_t n) {
  if (On_Selection_Change) On_Selection_Change(*this, n);
  if (Observer) Observer->Selection_Change(Interface(), n);
}

// ---- Layout ----

void TEditor::Place_Panel() {
  // The size hint is used because a bar that was just created has not been laid out yet.
  const int32_t bar_w = v_scrollbar_ ? v_scrollbar_->sizeHint().width() : 0;
  const int32_t bar_h = h_scrollbar_ ? h_scrollbar_->sizeHint().height() : 0;
  // A width of 400 with side margins of 5 and a bar of 16 leaves 374. A widget smaller than its
  // margins gives 0, not a negative size.
  const int32_t w = std::max(0, width() - margins_[0] - margins_[2] - bar_w);
  const int32_t h = std::max(0, height() - margins_[1] - margins_[3] - bar_h);
  panel_->setGeometry(margins_[0], margins_[1], w, h);
  // The display's size must match the paint window's, since lines are laid out and scrolled by it.
  display_->Set_Width(w);
  display_->Set_Height(h);
  // Each bar stops short of the other, which leaves a free corner of bar_w by bar_h. The bars lie
  // outside the margins.
  if (v_scrollbar_) v_scrollbar_->setGeometry(width() - bar_w, 0, bar_w, height() - bar_h);
  if (h_scrollbar_) h_scrollbar_->setGeometry(0, height() - bar_h, width() - bar_w, bar_h);
  Sync_Scroll_Bars();
  update();
}

void TEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place_Panel();
  Update_Caret();
}

// The side is an index into left, top, right and bottom, 0 to 3, and is not checked.
void TEditor::Set_Margin_Side(int32_t side, int32_t value) {
  if (margins_[side] == value) return;
  margins_[side] = value;
  Place_Panel();
  panel_->update();
}

// Only stores the values; the layout changes at the next Place_Panel.
void TEditor::Store_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  margins_[0] = left;
  margins_[1] = top;
  margins_[2] = right;
  margins_[3] = bottom;
}

void TEditor::paintEvent(QPaintEvent*) {
  // The margins, in the margin brush's colour (the display's background).
  QPainter painter(this);
  // The whole widget is filled, since WA_OpaquePaintEvent tells Qt not to clear it first. The
  // paint window then covers the middle.
  if (foundation::TXBrush* brush = display_->Background()) {
    platform::ui::DeviceContext dc(&painter);
    dc.fill_rect({0, 0, width(), height()}, brush->Handle());
  } else {
    painter.fillRect(rect(), palette().color(QPalette::Base));
  }
}

bool TEditor::Set_Scroll_Bars(bool on) {
  // The two bars are made and deleted as a pair, which lets Sync_Scroll_Bars test just the
  // vertical one.
  if (on == Scroll_Bars()) return on;
  if (on) {
    v_scrollbar_ = new QScrollBar(Qt::Vertical, this);
    h_scrollbar_ = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {v_scrollbar_, h_scrollbar_}) {
      // Using a bar must not take the keyboard focus away from the text.
      bar->setFocusPolicy(Qt::NoFocus);
      bar->show();
    }
    connect(v_scrollbar_, &QScrollBar::actionTriggered, this, [this](int action) {
      uint16_t key = 0;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: key = KEY_Scroll_Line_Up; break;
        case QAbstractSlider::SliderSingleStepAdd: key = KEY_Scroll_Line_Down; break;
        case QAbstractSlider::SliderPageStepSub: key = KEY_Scroll_Page_Up; break;
        case QAbstractSlider::SliderPageStepAdd: key = KEY_Scroll_Page_Down; break;
        case QAbstractSlider::SliderToMinimum: key = KEY_Scroll_Top; break;
        case QAbstractSlider::SliderToMaximum: key = KEY_Scroll_Bottom; break;
        // Dragging the slider ends here; the text moves once the slider is released.
        default: return;
      }
      if (Focus_Enabled) setFocus();
      // The key is passed by reference and comes back as 0 when it has been dealt with, so the
      // original is kept to choose the command.
      const uint16_t asked = key;
      Guarded_Process_Key(key, 0);
      if (key != 0) {
        int32_t count = 0;
        const int32_t command = asked == KEY_Scroll_Line_Up     ? COMMAND_Scroll_Line_Up
                                : asked == KEY_Scroll_Line_Down ? COMMAND_Scroll_Line_Down
                                : asked == KEY_Scroll_Page_Up   ? COMMAND_Scroll_Page_Up
                                : asked == KEY_Scroll_Page_Down ? COMMAND_Scroll_Page_Down
                                : asked == KEY_Scroll_Top       ? COMMAND_Top
                                                                : COMMAND_Bottom;
        Execute_Command(command, count);
      }
      // At this point Qt has moved the slider but not yet its value. Setting the bar from the
      // display's top line makes it show where the text really went instead of Qt's own step.
      Sync_Scroll_Bars();
    });
    connect(v_scrollbar_, &QScrollBar::sliderReleased, this, [this] {
      const int32_t line = v_scrollbar_->sliderPosition() + 1;
      const int32_t p = display_->Paragraph_With_Line(line);
      if (p >= 0) {
        int32_t before = 0;
        for (int32_t i = 0; i < p; ++i) before += display_->Lines_In_Paragraph(i);
        display_->Scroll_To(p, line - before);
      }
      Sync_Scroll_Bars();
    });
    connect(h_scrollbar_, &QScrollBar::valueChanged, this, [this](int value) {
      // The bar's value is a pixel offset. The caret is a widget of its own and has to be placed
      // again after the text shifts.
      display_->Set_Horizontal_Offset(value);
      panel_->update();
      Update_Caret();
    });
  } else {
    delete v_scrollbar_;
    delete h_scrollbar_;
    v_scrollbar_ = h_scrollbar_ = nullptr;
  }
  Place_Panel();
  return on;
}

void TEditor::Sync_Scroll_Bars() {
  if (!v_scrollbar_) return;
  // Setting values from here must not count as the user scrolling; a valueChanged from the
  // horizontal bar would set the display's offset again.
  const QSignalBlocker hold_v(v_scrollbar_), hold_h(h_scrollbar_);
  if (display_->Content_Height(0) > panel_->height()) {
    v_scrollbar_->setEnabled(true);
    // The bar's value is the top line less one, so 40 lines give a range of 0 to 39 and the last
    // line can be scrolled to the top.
    v_scrollbar_->setMaximum(std::max(0, Line_Count() - 1));
    v_scrollbar_->setValue(display_->Top_Line_Number() - 1);
  } else {
    v_scrollbar_->setValue(0);
    v_scrollbar_->setEnabled(false);
  }
  const int32_t widest = display_->Widest_Line();
  if (widest > panel_->width()) {
    h_scrollbar_->setEnabled(true);
    h_scrollbar_->setMaximum(widest - panel_->width());
    // Line steps of 10 pixels, page steps of the paint window's width, both ways.
    h_scrollbar_->setSingleStep(10);
    h_scrollbar_->setPageStep(std::max(panel_->width(), 1));
  } else {
    h_scrollbar_->setValue(0);
    h_scrollbar_->setEnabled(false);
  }
}

// ---- Caret ----

int32_t TEditor::Caret_Position() {
  // A negative paragraph means that there is no caret; the other two caret fields then say
  // nothing.
  if (caret_paragraph_ < 0) return -1;
  return display_->Line_Begin_Position(caret_paragraph_, std::max(caret_line_, 1)) + caret_offset_in_line_;
}

void TEditor::Take_Caret_From_Display() {
  const int32_t focus = display_->Focus_Position();
  if (focus < 0) {
    caret_paragraph_ = -1;
    return;
  }
  caret_paragraph_ = display_->Paragraph_With_Position(focus);
  caret_line_ = std::max(display_->Line_Of(focus), 1);
  // The offset is counted from the start of the line: a focus at offset 47 on a line that begins
  // at offset 40 is stored as 7, and Caret_Position adds the two again.
  caret_offset_in_line_ = focus - display_->Line_Begin_Position(caret_paragraph_, caret_line_);
}

void TEditor::Set_Caret_Position(int32_t position) {
  display_->Set_Focus(position);
  Take_Caret_From_Display();
  // Records the caret's horizontal place, which Set_Caret_And_Insertion leaves as it was. The
  // insertion point does not move here.
  Logical_X_Pixel = display_->Line_X(caret_paragraph_, caret_line_, TDisplay::Position_Offset(Caret_Position()));
  Update_Caret();
}

void TEditor::Set_Caret_And_Insertion(int32_t position) {
  display_->Set_Focus(position);
  // The insertion point follows the position where the focus settled, and falls back to the
  // requested one if the display took no focus.
  display_->Set_Insertion_Point(display_->Focus_Position() >= 0 ? display_->Focus_Position() : position);
  Take_Caret_From_Display();
  Update_Caret();
}

int32_t TEditor::Caret_Width() const {
  // A negative caret_width_ stands for the application's default. The result is at least 1, so a
  // width of 0 still gives a visible caret.
  const int32_t width = caret_width_ >= 0 ? caret_width_ : app_core::Get_Default_Caret_Width();
  return width > 0 ? width : 1;
}

void TEditor::Set_Caret_Width(int32_t width) {
  if (width == caret_width_) return;
  caret_width_ = width;
  Update_Caret();
}

QRect TEditor::Caret_Rect() const { return caret_->geometry(); }

bool TEditor::Caret_Drawn() const { return caret_->isVisible(); }

// caret_placed_ keeps a blink from showing the caret at an old place after its line has scrolled
// out of view.
bool TEditor::Caret_Shown() const { return caret_enabled_ && caret_paragraph_ >= 0 && caret_placed_ && Has_Focus(); }

void TEditor::Update_Caret() {
  if (!caret_enabled_ || !Has_Focus()) {
    caret_->hide();
    return;
  }
  // Stays false through the early returns below and becomes true only once the geometry is set.
  caret_placed_ = false;
  if (caret_paragraph_ < 0) {
    caret_->hide();
    return;
  }
  const int32_t line = std::max(caret_line_, 1);
  const int32_t position = Caret_Position();
  int32_t x = display_->Line_X(caret_paragraph_, line, TDisplay::Position_Offset(position)) - 1;
  x = std::max(x, 0);
  // Keeps a caret at the end of a full line inside the window: with a width of 300 and a caret of
  // 2 it stops at 298. With a horizontal bar the caret may lie outside, as the view can be moved
  // to it.
  if (!h_scrollbar_) x = std::min(x, std::max(0, panel_->width() - Caret_Width()));
  int32_t y = display_->Line_Y(caret_paragraph_, line);
  const int32_t h = std::max(display_->Line_Height(caret_paragraph_, line), 1);
  // These two are markers, not coordinates, so they must be tested before anything is added to y.
  if (y == TDisplay::ABOVE || y == TDisplay::BELOW) {
    caret_->hide();
    return;
  }
  if (line == 1)
    if (TParagraph* p = display_->Paragraph(caret_paragraph_)) y += p->Margins()[1];
  caret_->setGeometry(x, y, Caret_Width(), h);
  caret_placed_ = true;
  // Joins the common blink in its present phase, and stays lit when no blinking runs.
  caret_->setVisible(app_core::Caret_Phase() || !app_core::Caret_Blink_Running());
}

void TEditor::Set_Caret_Phase(bool on) {
  if (Caret_Shown()) caret_->setVisible(on);
}

void TEditor::Set_Caret_Enabled(bool on) {
  caret_enabled_ = on;
  Update_Caret();
}

void TEditor::View_Caret() {
  if (caret_paragraph_ < 0) return;
  // A caret whose line is wholly in view leaves the view where it is, and nobody is told.
  if (Caret_Line_Placement() == 0) return;
  display_->Scroll_To(caret_paragraph_, std::max(caret_line_, 1));
  Update_Caret();
  if (On_View_Caret) On_View_Caret(*this);
  if (Observer) Observer->View_Caret(Interface());
}

// Reads one number of the display's state by index; an index outside 0 to 4 gives -1.
int32_t TEditor::Display_Query(int32_t what) {
  switch (what) {
    case 0: return display_->Paragraph_Count();
    case 1: return display_->Top_Paragraph();
    case 2: return display_->Top_Line();
    case 3: return display_->Top_Pixel();
    case 4: return display_->Insertion_Point();
    default: return -1;
  }
}

// ---- Focus ----

void TEditor::focusInEvent(QFocusEvent* event) {
  // With focus disabled the focus goes back to the window that had it (Focus_Changed).
  if (!Focus_Enabled) return;
  QWidget::focusInEvent(event);
  if (translator_) translator_->Reset();
  // Started before Update_Caret, which reads the blink state to decide whether the caret shows.
  app_core::Start_Caret_Blink();
  Update_Caret();
  if (On_Focus) On_Focus(*this);
  if (Observer) Observer->Focus(Interface());
}

void TEditor::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  caret_->hide();
  // Qt has already switched to the new focus widget here. The pointer can be null when the focus
  // leaves the application.
  target_window_ = QApplication::focusWidget();
  if (Auto_Scroll_Editor() == this) Stop_Auto_Scroll();
  // The release that would end the drag may go to another window, so the drag ends with the focus.
  if (Selection_Count() > 0 && selections_[0].Dragging) Terminate_Selection(0);
  if (On_Defocus) On_Defocus(*this);
  if (Observer) Observer->Defocus(Interface());
}

// ---- Selections ----

void TEditor::Grow_Selections(int32_t n) {
  // Only ever enlarges: n of 3 with one record gives 4. Resizing can move the records, so
  // references into selections_ must be taken after this call.
  if (n >= Selection_Count()) selections_.resize(size_t(n) + 1);
}

void TEditor::Set_Selection(int32_t n, const TSelection_Record& record) {
  if (n < 0) return;
  const bool grown = n >= Selection_Count();
  Grow_Selections(n);
  TSelection_Record& s = selections_[size_t(n)];
  // An active record for a new index gets its range from its anchor and the caret. For an existing
  // index the display's range stays as it is.
  if (grown && record.Active) display_->Set_Selection(n, record.Anchor, Caret_Position());
  if (record.Anchor != s.Anchor) s.Reversed = display_->Selection_Start(n) < record.Anchor;
  foundation::TXBrush* old_brush = s.Brush;
  // Saved because the assignment below overwrites the whole record, including the direction just
  // worked out.
  const bool reversed = s.Reversed;
  s = record;
  s.Reversed = record.Reversed || reversed;
  // The reference counts change only when the brush does; the old one is released and the new one
  // held.
  if (record.Brush != old_brush) {
    if (old_brush) old_brush->Detach();
    if (record.Brush) record.Brush->Attach();
  }
  display_->Set_Selection_Background_Mode(n, TSelection_Mode(record.Background_Mode));
  display_->Set_Selection_Foreground_Mode(n, TSelection_Mode(record.Foreground_Mode));
  // A null brush leaves the display's present brush in place.
  if (record.Brush) display_->Set_Selection_Background_Brush(n, record.Brush);
  display_->Set_Selection_Foreground_Color(n, record.Foreground_Color);
}

void TEditor::Select(int32_t n, int32_t anchor, int32_t end) {
  if (n < 0) throw EEditor("Attempt to select with a negative selection index");
  // An empty range does not create a record, and nobody is notified.
  if (n >= Selection_Count() && anchor == end) return;
  // Listeners can hear twice, once for the old selection being cleared and once for the new one.
  // An empty range thus works as a way to clear an existing selection.
  Kill_Selection(n, true);
  Grow_Selections(n);
  if (anchor != end) {
    display_->Set_Selection(n, anchor, end);
    TSelection_Record& s = selections_[size_t(n)];
    s.Active = 1;
    s.Reversed = 0;
    s.Dragging = 0;
    s.Anchor = anchor;
    s.Reserved_2[0] = 0;
  }
  Raise_Selection_Change(n);
}

void TEditor::Kill_Selection(int32_t n, bool notify) {
  if (n < 0 || n >= Selection_Count()) return;
  TSelection_Record& s = selections_[size_t(n)];
  if (!s.Active && !s.Dragging) return;
  s.Active = s.Dragging = 0;
  // The display can hold fewer selections than there are records here.
  if (n < display_->Selection_Count()) display_->Clear_Selection(n);
  if (notify) Raise_Selection_Change(n);
  // Forgets the last position, so that the next Extend_Selection is not skipped for matching it.
  Last_Selection_Position = NO_POSITION;
}

void TEditor::Kill_Selections() {
  // Listeners are notified while the records still exist; the brushes are released and the records
  // dropped only afterwards.
  for (int32_t n = 0; n < Selection_Count(); ++n) Kill_Selection(n, true);
  for (TSelection_Record& s : selections_)
    if (s.Brush) s.Brush->Detach();
  selections_.clear();
}

void TEditor::Extend_Selection(int32_t position) {
  // Repeated calls for the same position, as from small mouse moves, change nothing and notify
  // nobody.
  if (position == Last_Selection_Position) return;
  Last_Selection_Position = position;
  Grow_Selections(0);
  TSelection_Record& s = selections_[0];
  // The anchor stays while the other end moves past it. Inside one paragraph, an anchor at offset
  // 20 gives 12 to 20 for offset 12, and 20 to 30 for offset 30.
  display_->Set_Selection(0, std::min(s.Anchor, position), std::max(s.Anchor, position));
  if (position != s.Anchor) s.Active = 1;
  Raise_Selection_Change(0);
}

void TEditor::Set_Selection_Range(int32_t n, int32_t anchor, int32_t end, bool notify) {
  if (n < 0) return;
  display_->Set_Selection(n, anchor, end);
  // Equal ends mean no selection, so an existing one is cleared instead.
  if (anchor == end) {
    Kill_Selection(n, notify);
    return;
  }
  Grow_Selections(n);
  TSelection_Record& s = selections_[size_t(n)];
  const int32_t low = std::min(anchor, end), high = std::max(anchor, end);
  // Keeps the anchor if it is one of the new ends. With an anchor at 10, the range 10 to 25 runs
  // forward and 4 to 10 is reversed, while 30 to 40 has no such end and moves the anchor to 30.
  if (low == s.Anchor) s.Reversed = 0;
  else if (high == s.Anchor) s.Reversed = 1;
  else {
    s.Anchor = low;
    s.Reversed = 0;
  }
  s.Active = 1;
  if (notify) Raise_Selection_Change(n);
}

void TEditor::Terminate_Selection(int32_t n) {
  if (n < 0 || n >= Selection_Count()) return;
  TSelection_Record& s = selections_[size_t(n)];
  // Only a selection still being dragged is ended; for others there is no change and no notice.
  if (!s.Active || !s.Dragging) return;
  s.Dragging = 0;
  // A drag that came back to where it started selects nothing.
  if (display_->Selection_Start(n) == display_->Selection_End(n)) s.Active = 0;
  Raise_Selection_Change(n);
}

std::string TEditor::Selection_Text(int32_t n, bool plain) {
  if (n < 0 || n >= Selection_Count() || n >= display_->Selection_Count()) return {};
  const int32_t start = display_->Selection_Start(n), end = display_->Selection_End(n);
  if (start < 0 || end <= start) return {};
  TBuffer_Render_Interface ri;
  ri.Plain = plain;
  // A selection's end is one past its last position, while Render takes the last position itself:
  // 5 to 8 renders 5, 6 and 7.
  display_->Render(&ri, start, end - 1, false, false);
  return ri.Get_Text();
}

// ---- Text ----

void TEditor::Clear_Text() {
  display_->Clear();
  Nested_Blocks = false;
  User_Modified = false;
  caret_line_ = caret_offset_in_line_ = caret_paragraph_ = 0;
  Logical_X_Pixel = 0;
  Update_Caret();
  // Only the display's ranges go here. The records stay until Kill_Selections, which Clear calls
  // next and which notifies the listeners.
  for (int32_t n = 0; n < display_->Selection_Count(); ++n) display_->Clear_Selection(n);
  panel_->update();
}

void TEditor::Clear() {
  Clear_Text();
  Kill_Selections();
}

void TEditor::Append_Text(const std::string& text) {
  // Set aside so that the many small insertions below do not each raise a caret movement and a
  // scroll bar update. It is put back at the end.
  auto held = std::move(display_->On_Focus_Changed);
  display_->On_Focus_Changed = nullptr;
  const int32_t insertion = display_->Insertion_Point();
  const int32_t offset = TDisplay::Position_Offset(insertion);
  // A paragraph's start codes only: the text joins the paragraph at the insertion point (Enter's
  // New_Paragraph would begin another one).
  if (offset <= 1 || display_->Paragraph_Size(display_->Paragraph_With_Position(insertion)) == 0) Begin_Paragraph();
  std::string run;
  // Plain characters are gathered and added in one call. The run must be flushed before a tab or
  // line end goes in, or the order of the text would change.
  auto flush = [&] {
    if (!run.empty()) display_->Add_Text(run.data(), int32_t(run.size()));
    run.clear();
  };
  // CR LF starts a new paragraph, a CR alone breaks the line inside the paragraph, and LF and zero
  // characters are dropped. So "a\r\nb\rc\nd" gives a paragraph "a" and a second one with the
  // lines "b" and "cd".
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t') {
      flush();
      display_->Add_Tab();
    } else if (c == '\r') {
      flush();
      if (i + 1 < text.size() && text[i + 1] == '\n') display_->Add_Paragraph(nullptr);
      else display_->Add_EOL();
    } else if (c != '\n' && c != 0) {
      run.push_back(c);
    }
  }
  flush();
  display_->On_Focus_Changed = std::move(held);
  Sync_Scroll_Bars();
}

void TEditor::Remove_Trailing_Empty_Paragraph() {
  // The paragraph that a final line end (or, with a customizer, the paragraph start rendered
  // ahead of the text) leaves behind: no text, only what starts a paragraph.
  const int32_t last = display_->Paragraph_Count() - 1;
  // A sole paragraph is kept even when it is empty.
  if (last > 0 && !display_->Range_Has_Text(TDisplay::Make_Position(last, 0),
                                            TDisplay::Make_Position(last, display_->Paragraph_Size(last))))
    display_->Delete_Paragraph(last);
}

void TEditor::Set_Text(const std::string& text) {
  Clear();
  Append_Text(text);
  Remove_Trailing_Empty_Paragraph();
  // The view is set before the caret, so the caret is placed against the final top line.
  display_->Set_Top(0, 1, 0);
  Set_Caret_And_Insertion(0);
}

std::string TEditor::Get_Text() {
  TBuffer_Render_Interface ri;
  ri.Plain = true;
  ri.Ignore_Soft_EOL = true;
  display_->Render(&ri, 0, INT_MAX, false, false);
  std::string text = ri.Get_Text();
  // Removes just one final line end: "a\r\n\r\n" becomes "a\r\n".
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  return text;
}

int32_t TEditor::Line_Count() {
  int32_t lines = 0;
  // Walks the whole text on each call, so the cost grows with the number of paragraphs.
  for (int32_t p = 0; p < display_->Paragraph_Count(); ++p) lines += display_->Lines_In_Paragraph(p);
  return lines;
}

std::string TEditor::Line_Text(int32_t line) {
  // Lines count from 1 here, but from 0 in Set_Line_Text: Line_Text(5) and Set_Line_Text(4, ...)
  // mean the same line. A number out of range gives an empty string, where Set_Line_Text throws.
  if (line < 1 || line > Line_Count()) return {};
  const int32_t p = display_->Paragraph_With_Line(line);
  int32_t before = 0;
  for (int32_t i = 0; i < p; ++i) before += display_->Lines_In_Paragraph(i);
  const int32_t in_paragraph = line - before;
  TBuffer_Render_Interface ri;
  ri.Plain = true;
  ri.Ignore_Soft_EOL = true;
  const int32_t start = display_->Line_Begin_Position(p, in_paragraph);
  const int32_t end = display_->Line_End_Position(p, in_paragraph);
  display_->Render(&ri, start, end - 1, false, false);
  std::string text = ri.Get_Text();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void TEditor::Set_Line_Text(int32_t line, const std::string& text) {
  if (line < 0 || line >= Line_Count()) throw EEditor("Line index out of range");
  const int32_t p = display_->Paragraph_With_Line(line + 1);
  int32_t before = 0;
  for (int32_t i = 0; i < p; ++i) before += display_->Lines_In_Paragraph(i);
  const int32_t start = display_->Line_Begin_Position(p, line + 1 - before);
  const int32_t end = display_->Line_End_Position(p, line + 1 - before);
  if (end > start) Delete_Range(start, end - 1);
  Set_Caret_And_Insertion(start);
  // The focus may settle elsewhere, but the new text has to go in exactly where the old line
  // began.
  display_->Set_Insertion_Point(start);
  Append_Text(text);
}

void TEditor::Delete_Range(int32_t start, int32_t end) {
  // Both ends are inclusive and may come in either order.
  const int32_t first = std::min(start, end), last = std::max(start, end);
  // Listeners are called before the deletion, while the text can still be read.
  if (On_Delete) On_Delete(*this, first, last);
  if (Observer) Observer->Delete(Interface(), first, last);
  display_->Delete(first, last);
  // If the paragraph that selection_end_ pointed into is gone, it falls back to the start of the
  // last one.
  if (display_->Paragraph_With_Position(selection_end_) >= display_->Paragraph_Count())
    selection_end_ = TDisplay::Make_Position(display_->Paragraph_Count() - 1, 0);
}

void TEditor::Replace_Selection_Text(int32_t n, const std::string& text) {
  // The earlier state is remembered, so that a caller who already suspended repainting keeps it
  // suspended afterwards.
  const bool paused = display_->Repaint_Suspended();
  display_->Set_Repaint_Suspended(true);
  if (v_scrollbar_) v_scrollbar_->setEnabled(false);
  // Read before the text changes; Scroll_After_Replace returns the view to this top when the new
  // text fits.
  const int32_t top_paragraph = display_->Top_Paragraph(), top_line = display_->Top_Line();
  int32_t position;
  if (n >= 0 && n < Selection_Count() && n < display_->Selection_Count() &&
      display_->Selection_Start(n) != display_->Selection_End(n) && display_->Selection_Start(n) >= 0) {
    position = display_->Selection_Start(n);
    Delete_Range(position, display_->Selection_End(n) - 1);
  } else {
    position = display_->Focus_Position();
    // With neither a selection nor a caret, the text goes in at the very end.
    if (position < 0) {
      const int32_t last = display_->Paragraph_Count() - 1;
      position = TDisplay::Make_Position(last, display_->Paragraph_Size(last));
    }
  }
  // Notes where the replaced text began, which the paragraph repair and the scrolling below start
  // from.
  const int32_t remembered_paragraph = display_->Paragraph_With_Position(position);
  const int32_t remembered_line = std::max(display_->Line_Of(position), 1);
  Set_Caret_And_Insertion(position);
  // Held back over all the steps, so that the focus callback runs once, after the repair and the
  // clearing of selections.
  auto held = std::move(display_->On_Focus_Changed);
  display_->On_Focus_Changed = nullptr;
  if (text.empty()) {
    // With no new text, a paragraph that the deletion emptied is removed too, unless it is the
    // only one.
    const int32_t p = display_->Paragraph_With_Position(display_->Insertion_Point());
    if (display_->Paragraph_Count() > 1 && display_->Paragraph_Size(p) == 0) display_->Delete_Paragraph(p);
  } else {
    Append_Text(text);
    display_->On_Focus_Changed = nullptr;
    Set_Caret_And_Insertion(display_->Insertion_Point());
  }
  Repair_Paragraph_Starts(remembered_paragraph);
  // The caret follows the insertion point past what the repair put before it.
  Set_Caret_And_Insertion(display_->Insertion_Point());
  Kill_Selections();
  display_->On_Focus_Changed = std::move(held);
  if (display_->On_Focus_Changed) display_->On_Focus_Changed();
  Scroll_After_Replace(remembered_paragraph, remembered_line, top_paragraph, top_line);
  if (Caret_Line_Placement() != 0) View_Caret();
  display_->Set_Repaint_Suspended(paused);
  Sync_Scroll_Bars();
  // The whole view is painted again (the replacement may have moved it); a caller that holds
  // paints paints once it lets them go.
  if (!paused) display_->Invalidate();
}

void TEditor::Repair_Paragraph_Starts(int32_t remembered_paragraph) {
  // The start codes come from the customizer, so without one there is nothing to repair.
  if (!Customizer) return;
  // The paragraphs the replacement touched must each start with their font and colour (in
  // either order); one that lost them gets the customizer's paragraph start again.
  const int32_t insertion_paragraph = display_->Paragraph_With_Position(display_->Insertion_Point());
  std::vector<int32_t> touched;
  // The same paragraph can appear twice in this list, and a following one may not exist; both
  // cases are filtered out.
  for (int32_t p : {insertion_paragraph, insertion_paragraph + 1, remembered_paragraph, remembered_paragraph + 1})
    if (p >= 0 && p < display_->Paragraph_Count() && std::find(touched.begin(), touched.end(), p) == touched.end())
      touched.push_back(p);
  for (int32_t p : touched) {
    TObject_Data data = 0;
    const int first = display_->Object_At(TDisplay::Make_Position(p, 0), data);
    const int second = display_->Object_At(TDisplay::Make_Position(p, 1), data);
    if ((first == OT_Font && second == OT_Foreground) || (first == OT_Foreground && second == OT_Font)) continue;
    const int32_t insertion = display_->Insertion_Point();
    // The size before and after tells how many codes went in. If the insertion point is in this
    // paragraph it must shift by as many: offset 5 with 2 new codes becomes 7.
    const int32_t size_before = display_->Paragraph_Size(p);
    display_->Set_Insertion_Point(TDisplay::Make_Position(p, 0));
    Begin_Paragraph();
    const int32_t inserted = display_->Paragraph_Size(p) - size_before;
    display_->Set_Insertion_Point(display_->Paragraph_With_Position(insertion) == p ? insertion + inserted : insertion);
  }
}

void TEditor::Scroll_After_Replace(int32_t remembered_paragraph, int32_t remembered_line, int32_t top_paragraph,
                                   int32_t top_line) {
  // Without a caret there is no line to keep in view, so the top stays where it is.
  if (caret_paragraph_ < 0) return;
  const int32_t h = panel_->height() - margins_[1] - margins_[3];
  const int32_t caret_p = caret_paragraph_, caret_l = std::max(caret_line_, 1);
  // The height from the line where the replaced text began to the caret's line, counted from
  // the caret's side and only as far as needed to know whether it exceeds the view.
  int32_t sum = 0;
  if (caret_p == remembered_paragraph) {
    for (int32_t l = remembered_line; l < caret_l; ++l) sum += display_->Line_Full_Height(caret_p, l);
  } else if (caret_p > remembered_paragraph) {
    for (int32_t l = 1; l < caret_l; ++l) sum += display_->Line_Full_Height(caret_p, l);
    for (int32_t p = caret_p - 1; p > remembered_paragraph && sum <= h; --p) sum += display_->Paragraph_Height(p);
    const int32_t lines = display_->Lines_In_Paragraph(remembered_paragraph);
    for (int32_t l = remembered_line; l <= lines && sum <= h; ++l)
      sum += display_->Line_Full_Height(remembered_paragraph, l);
  }
  if (sum > h) {
    // The caret's line goes to the bottom of the view: the highest line from which the lines
    // down to the caret's fit.
    int32_t p = caret_p, l = caret_l;
    int32_t used = display_->Line_Full_Height(p, l);
    while (true) {
      int32_t up_p = p, up_l = l - 1;
      if (up_l < 1) {
        // Goes on from the last line of the paragraph above, and stops at the start of the text.
        if (--up_p < 0) break;
        up_l = std::max(display_->Lines_In_Paragraph(up_p), 1);
      }
      const int32_t more = display_->Line_Full_Height(up_p, up_l);
      if (used + more > h) break;
      used += more;
      p = up_p;
      l = up_l;
    }
    display_->Set_Top(p, l, 0);
  } else {
    // The earlier top is restored, also when the caret lies above the replaced text.
    // Replace_Selection_Text then calls View_Caret if the caret is still out of view.
    display_->Set_Top(top_paragraph, top_line, 0);
  }
}

// Returns 0 or an error number. If the file cannot be opened the present text stays, though the
// caret still goes to the start.
int32_t TEditor::Load_File(const std::string& file_name) {
  // Qt keeps override cursors on a stack, so this must be matched by the restore below on each
  // path.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool paused = display_->Repaint_Suspended();
  display_->Set_Repaint_Suspended(true);
  int32_t result = 0;
  std::FILE* file = std::fopen(file_name.c_str(), "rb");
  if (!file) {
    result = errno ? errno : EIO;
  } else {
    Clear();
    // Lines end with CR LF, LF or CR; each goes in with CR LF.
    std::string text, line;
    bool any = false;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
      if (c == '\r' || c == '\n') {
        if (c == '\r') {
          // Looks one character ahead so that CR LF counts as one line end, and puts back anything
          // else: "a\rb\n" is read as the lines "a" and "b".
          const int next = std::fgetc(file);
          if (next != '\n' && next != EOF) std::ungetc(next, file);
        }
        text += line;
        text += "\r\n";
        line.clear();
        any = true;
      } else {
        line.push_back(char(c));
      }
    }
    // After a read error the part read so far is still loaded, and the result reports the failure.
    if (std::ferror(file)) result = EIO;
    if (!line.empty()) {
      text += line;
      text += "\r\n";
      any = true;
    }
    std::fclose(file);
    if (any) {
      Append_Text(text);
      // Each line was given a final CR LF, the last one included, which leaves an empty paragraph
      // behind.
      Remove_Trailing_Empty_Paragraph();
    }
  }
  QApplication::restoreOverrideCursor();
  display_->Set_Repaint_Suspended(paused);
  Sync_Scroll_Bars();
  Set_Caret_And_Insertion(0);
  if (!paused) display_->Invalidate();
  return result;
}

int32_t TEditor::Save_File(const std::string& file_name) {
  std::string text = Get_Text();
  std::string out;
  out.reserve(text.size() + 1);
  // Each CR LF becomes a single CR and one CR ends the file: "a\r\nb" is written as "a\rb\r".
  // Load_File takes a CR alone as a line end, so the lines come back the same.
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  out.push_back('\r');
  // Written beside the file and renamed into place, so a failure leaves the old file whole.
  const std::string temporary = file_name + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return errno ? errno : EIO;
  int32_t result = 0;
  // Written in blocks of 256, stopping at the first failure: 600 bytes go out as 256, 256 and 88.
  for (size_t i = 0; i < out.size() && result == 0; i += 256) {
    const size_t n = std::min<size_t>(256, out.size() - i);
    if (std::fwrite(out.data() + i, 1, n, file) != n) result = errno ? errno : EIO;
  }
  if (result == 0 && std::fflush(file) != 0) result = errno ? errno : EIO;
  // The data must be on disk before the rename; otherwise a crash could leave the file's name on
  // contents that were not yet stored.
  if (result == 0 && ::fsync(fileno(file)) != 0) result = errno ? errno : EIO;
  // The file is closed even after a failure, and an error from closing counts only if there was
  // none before.
  if (std::fclose(file) != 0 && result == 0) result = errno ? errno : EIO;
  if (result == 0 && std::rename(temporary.c_str(), file_name.c_str()) != 0) result = errno ? errno : EIO;
  // The renamed entry reaches the disk only with its folder.
  if (result == 0 && !platform::sync_folder_of(file_name)) result = EIO;
  // If only the folder sync failed, the rename has already happened: nothing is left under the
  // temporary name, and the new file stays although an error is returned.
  if (result != 0) std::remove(temporary.c_str());
  return result;
}

void TEditor::Begin_Paragraph() {
  if (!Customizer) return;
  int32_t key[2] = {0, 0};
  // The key must be handed to the render interface before the customizer renders, because the
  // codes go in through that interface at the insertion point.
  Customizer->Get_Paragraph_Key(key);
  render_interface_->Set_Paragraph_Key(key);
  Customizer->Render_Paragraph_Start(render_interface_.get());
}

void TEditor::New_Paragraph() {
  if (!Customizer) return;
  const int32_t remembered = display_->Insertion_Point();
  Begin_Paragraph();
  const int32_t after_first = display_->Insertion_Point();
  // The second rendering starts again from the original point, in front of the codes that the
  // first one just added.
  display_->Set_Insertion_Point(remembered);
  const int32_t paragraph = display_->Paragraph_With_Position(remembered), offset = TDisplay::Position_Offset(remembered);
  const int32_t size_before = display_->Paragraph_Size(paragraph), count_before = display_->Paragraph_Count();
  int32_t key[2] = {0, 0};
  Customizer->Get_Paragraph_Key(key);
  render_interface_->Set_Paragraph_Key(key);
  Customizer->Render_Paragraph_Style(render_interface_.get());
  // Where the first step left the insertion point, moved by what the second rendering did there:
  // a paragraph begun inside the remembered paragraph takes what followed the remembered point
  // (the first step's start codes among it) into the next paragraph; otherwise the insertion
  // point shifts by what the remembered paragraph gained or lost (a paragraph begun at its start
  // is the remembered one, emptied, with its text moved below).
  int32_t at = after_first;
  const bool same_paragraph = display_->Paragraph_With_Position(after_first) == paragraph;
  if (display_->Paragraph_Count() > count_before && offset > 0) {
    // If the remembered offset was 10 and the first step added 2 codes, the point stood at 12.
    // After the split at 10 it belongs at offset 2 of the next paragraph.
    if (same_paragraph && TDisplay::Position_Offset(after_first) >= offset)
      at = TDisplay::Make_Position(paragraph + 1, TDisplay::Position_Offset(after_first) - offset);
  } else if (same_paragraph) {
    // The shift can go either way: growth from 7 to 9 moves offset 2 to 4, while a paragraph
    // emptied from 2 to 0 moves it to 0.
    at = after_first + display_->Paragraph_Size(paragraph) - size_before;
  }
  display_->Set_Insertion_Point(at);
  // A paragraph left with nothing in it would lack its start codes, so they are rendered once
  // more.
  if (display_->Paragraph_Size(display_->Paragraph_With_Position(display_->Insertion_Point())) == 0) Begin_Paragraph();
}

// Repaints after an edit as little as the change allows. The caller must have taken the paragraph
// count and the paragraph's height before making the edit.
void TEditor::Repaint_Change(int32_t from, int32_t paragraphs_before, int32_t height_before) {
  const int32_t count = display_->Paragraph_Count();
  if (count == 0) return;
  from = std::max(from, 0);
  const int32_t p = std::min(display_->Paragraph_With_Position(from), count - 1);
  // If the edit removed the paragraph that held the position, painting starts at the beginning of
  // the last remaining one.
  if (display_->Paragraph_With_Position(from) != p) from = TDisplay::Make_Position(p, 0);
  // Laid out anew first, so that the lines below are measured as they are now.
  display_->Repaint_Paragraph(p);
  // A different count or height shifts all that lies below, so painting runs to the end; with both
  // unchanged it stops at the end of this paragraph.
  const bool moved = count != paragraphs_before || display_->Paragraph_Height(p) != height_before;
  display_->Repaint_Range(from, moved ? 0x7FFFFFFF : TDisplay::Make_Position(p, display_->Paragraph_Size(p)));
}

namespace {

// An embedded code is an object that shows nothing of its own where it stands (a font or colour
// change, a tag, an alignment ...): Delete and Backspace pass over it to the character beyond.
// A tab is no such code, and neither is a line end: deleting one joins two lines the reader sees.
bool Is_Passed_Code(int type) {
  // The list names what stops the walk; an object type not named here is passed over.
  return type != OT_Text && type != OT_Unused && type != OT_Tab && type != OT_EOL && type != OT_Temp_EOL &&
         type != OT_BL;
}

// The object type at an offset of a paragraph (OT_Text for a character).
int Code_Type_At(TDisplay& display, int32_t paragraph, int32_t offset) {
  TObject_Data data = 0;
  return display.Object_At(TDisplay::Make_Position(paragraph, offset), data);
}

}  // namespace

// Deletes forward from the caret, one character or paragraph end per count, and does nothing in a
// read-only editor.
void TEditor::Delete(int32_t count) {
  if (Read_Only) return;
  const int32_t former = display_->Focus_Position();
  for (int32_t i = 0; i < count; ++i) {
    // Read again on each pass, since the pass before has moved the focus.
    const int32_t position = display_->Focus_Position();
    if (position < 0) return;
    const int32_t p = display_->Paragraph_With_Position(position);
    const int32_t size = display_->Paragraph_Size(p);
    // The caret passes the codes before the character it deletes, and stays after them.
    int32_t at = TDisplay::Position_Offset(position);
    while (at < size && Is_Passed_Code(Code_Type_At(*display_, p, at))) ++at;
    if (at < size) {
      // With the caret at offset 3, a font code there and a letter at 4, the letter goes and the
      // caret ends at 4, behind the code that stays.
      Delete_Range(TDisplay::Make_Position(p, at), TDisplay::Make_Position(p, at));
    } else if (p + 1 < display_->Paragraph_Count()) {
      // Only codes up to the paragraph's end: the next paragraph joins it.
      display_->Merge_Paragraphs(p, p + 1);
    }
    // Paragraph p survives both the deletion and the merge. After a merge, its old end is where
    // the joined text begins.
    display_->Set_Focus(TDisplay::Make_Position(p, std::min(at, display_->Paragraph_Size(p))));
  }
  Take_Caret_From_Display();
  // From the caret's former line to the bottom of the view.
  if (former >= 0) display_->Repaint_Range(former, 0x7FFFFFFF);
  Update_Caret();
}

void TEditor::Delete_Back(int32_t count) {
  if (Read_Only) return;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t position = display_->Focus_Position();
    if (position < 0) return;
    const int32_t p = display_->Paragraph_With_Position(position);
    // One position back, and further back over the codes before it.
    int32_t at = TDisplay::Position_Offset(position) - 1;
    while (at >= 0 && Is_Passed_Code(Code_Type_At(*display_, p, at))) --at;
    // With the caret at offset 5, codes at 3 and 4 and a letter at 2, the letter goes and the
    // caret moves to 2; the codes stay and now follow it.
    if (at >= 0) {
      const int32_t prior = TDisplay::Make_Position(p, at);
      Delete_Range(prior, prior);
      display_->Set_Focus(prior);
    } else if (p > 0) {
      // At the paragraph's start, or with only its start codes before the caret: the paragraph
      // joins the previous one, whose end takes the caret.
      const int32_t end = TDisplay::Make_Position(p - 1, display_->Paragraph_Size(p - 1));
      // The end was taken before this call because the merge lengthens the previous paragraph. If
      // that held 12 positions, the caret goes to offset 12, where the joined text starts. In the
      // first paragraph there is nothing to join.
      display_->Merge_Paragraphs(p - 1, p);
      display_->Set_Focus(end);
    }
  }
  Take_Caret_From_Display();
  // The whole window is painted again, since a joined paragraph can move everything below it.
  panel_->update();
  Update_Caret();
}

}  // namespace display
