// The program's hint window.
#include "app_shell/hint_window.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include "app_core/application_hints.h"
#include "app_display/frame_control.h"
#include "app_shell/hint_text.h"
#include "app_shell/speed_button.h"
#include "platform/cp1252.h"
#include "platform/ui/gdi.h"
#include "platform/ui/toolkit_text.h"
#include "platform/ui/windows.h"

namespace app_shell {

namespace {

void frame_control(QPainter& painter, const platform::ui::Rect& r, int32_t category, int32_t type_and_state) {
  display::Draw_Frame_Control(painter, QRect(r.left, r.top, r.width(), r.height()), category, type_and_state);
}

// Asks the control; true with the rectangle when it answers.
bool ask(QWidget* control, uint32_t message, platform::ui::Rect& answer) {
  if (control == nullptr || message == 0) return false;
  THint_Rect_Event event(message);
  QCoreApplication::sendEvent(control, &event);
  // An event left unaccepted counts as no answer, and the caller's rectangle is then unchanged.
  if (!event.isAccepted()) return false;
  answer = event.Rect;
  return true;
}

}  // namespace

uint32_t Hint_Rect_Message() {
  static const uint32_t id = platform::ui::register_window_message("XWM_Get_Hint_Rect");
  return id;
}

uint32_t Hint_Exclusion_Message() {
  static const uint32_t id = platform::ui::register_window_message("XWM_Get_Hint_Exclusion_Rect");
  return id;
}

uint32_t Debugger_Message() {
  static const uint32_t id = platform::ui::register_window_message("XWM_Get_Debugger");
  return id;
}

platform::ui::Font& Hint_Alt_Font() {
  static platform::ui::Font font;
  return font;
}

std::string Speed_Button_Hint(const TVLDR_Speed_Button& button) {
  // The order of choice is disabled, down, up, with empty texts skipped. A pressed button without
  // a down text shows Enabled_Hint even if it has an up text, and a disabled button without
  // Disabled_Hint is treated like an enabled one.
  if (!button.isEnabled() && !button.Disabled_Hint.empty()) return button.Disabled_Hint;
  if (button.Down()) {
    if (!button.Down_Hint_Text.empty()) return button.Down_Hint_Text;
    if (!button.Enabled_Hint.empty()) return button.Enabled_Hint;
  }
  return button.Up_Hint_Text.empty() ? button.Enabled_Hint : button.Up_Hint_Text;
}

platform::ui::Rect Place_Hint(platform::ui::Rect r, platform::ui::Point pointer, int32_t screen_height,
                              QWidget* under_pointer) {
  // Moves the rectangle below the pointer and keeps its height. With top 100, bottom 120 and the
  // pointer at 110, bottom becomes 131 and top 111, still 20 high.
  if (r.top < pointer.y) {
    r.bottom += pointer.y - r.top + 1;
    r.top = pointer.y + 1;
  }
  if (r.bottom < screen_height) return r;
  const int32_t h = r.bottom - r.top;
  platform::ui::Rect answer;
  if (ask(under_pointer, Hint_Rect_Message(), answer)) {
    // Left, top and right come from the control's answer. The bottom is worked out again below
    // from the hint's own height, so the answer's bottom has no effect.
    r.left = answer.left;
    r.top = answer.top;
    r.right = answer.right;
  } else if (ask(under_pointer, Hint_Exclusion_Message(), answer)) {
    // The answer's top is in the control's coordinates and is mapped to the screen. The hint then
    // ends exactly where the excluded area begins.
    r.top = under_pointer->mapToGlobal(QPoint(0, answer.top)).y() - h;
  } else if (under_pointer != nullptr) {
    r.top = under_pointer->mapToGlobal(QPoint(0, 0)).y() - h - 5;
  } else {
    // With nothing under the pointer the hint goes above it. For a height of 20 and the pointer at
    // 760, top is 720 and bottom 740.
    r.top = pointer.y - h - 20;
  }
  r.bottom = r.top + h;
  return r;
}

TVLDR_Hint_Window::TVLDR_Hint_Window() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  // The returned ids are not needed here. The calls register the three messages when the window is
  // made, and later calls return the stored ids.
  Hint_Rect_Message();
  Hint_Exclusion_Message();
  Debugger_Message();
}

TVLDR_Hint_Window::~TVLDR_Hint_Window() {
  // The application object may already be gone when the window is destroyed.
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

void TVLDR_Hint_Window::Install() { qApp->installEventFilter(this); }

namespace {

// The tree view of the control: the control itself, or the tree whose viewport it is.
QTreeView* tree_of(QWidget* control) {
  if (auto* tree = qobject_cast<QTreeView*>(control)) return tree;
  if (control != nullptr)
    if (auto* tree = qobject_cast<QTreeView*>(control->parentWidget()))
      if (tree->viewport() == control) return tree;
  return nullptr;
}

}  // namespace

bool TVLDR_Hint_Window::Show_Hint(QWidget* control, std::string& text, const QPoint* at) {
  // Both members are left from the last hint. Without this reset a button's hint after a tree's
  // would use the tree's font and lie over the old item.
  hint_control_ = nullptr;
  has_item_rect_ = false;
  if (QTreeView* tree = tree_of(control)) {
    const QPoint global = at != nullptr ? *at : QCursor::pos();
    const QModelIndex item = tree->indexAt(tree->viewport()->mapFromGlobal(global));
    if (!item.isValid()) return false;
    const QRect r = tree->visualRect(item);
    const QPoint top_left = tree->viewport()->mapToGlobal(r.topLeft());
    // The rectangle reaches one pixel left of and above the item, and two past its right and
    // bottom edges. An item at x 50 with width 100 gives left 49 and right 152. Paint insets the
    // text by one pixel for trees, so it lands on the item's own corner.
    item_rect_ = {top_left.x() - 1, top_left.y() - 1, top_left.x() + r.width() + 2, top_left.y() + r.height() + 2};
    has_item_rect_ = true;
    QString hint = item.data(Qt::ToolTipRole).toString();
    if (hint.isEmpty()) hint = tree->toolTip();
    text = platform::ui::stored_text(hint);
    if (text.empty()) return false;
    if (tree->testAttribute(Qt::WA_SetFont)) Hint_Alt_Font().set_description(tree->font());
    hint_control_ = tree;
  } else if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(control)) {
    text = Speed_Button_Hint(*button);
    // The button gets the text before its dollar codes are expanded, so the tooltip keeps no
    // reference from an earlier pane.
    button->setToolTip(platform::ui::toolkit_text(text));
  } else if (control != nullptr) {
    text = platform::ui::stored_text(control->toolTip());
  }
  platform::ui::GdiHandle second = nullptr;
  text = Expand_Hint_Text(text, &second);
  // The font's description is copied into the shared font, because the handle may last only until
  // the next reference text is asked for.
  if (second != nullptr) Hint_Alt_Font().set_description(platform::ui::font_of(second));
  return !text.empty();
}

void TVLDR_Hint_Window::ActivateHint(platform::ui::Rect rect, const std::string& text) {
  text_ = text;
  const QPoint pointer = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(pointer);
  // If no screen lies under the pointer, this huge height lets the hint stay below the pointer.
  const int32_t screen_height = screen != nullptr ? screen->geometry().height() : 1 << 20;
  QWidget* under = QApplication::widgetAt(pointer);
  const platform::ui::Rect placed = Place_Hint(rect, {pointer.x(), pointer.y()}, screen_height, under);
  setGeometry(placed.left, placed.top, placed.width(), placed.height());
  show();
  update();
}

void TVLDR_Hint_Window::Paint(platform::ui::Canvas& canvas) {
  const int32_t l = 0, t = 0, r = width(), b = height();
  canvas.fill_rect({l, t, r, b}, platform::ui::clInfoBk);
  font_.set_description(hint_control_ != nullptr ? hint_control_->font() : QToolTip::font());
  QFont alt = Hint_Alt_Font().description();
  // The second font is fitted to the line height of the first, so that switching fonts within a
  // line keeps the height even. The size is held at 1 or more because Qt rejects a pixel size of
  // 0.
  alt.setPixelSize(std::max(1, QFontMetrics(font_.description()).height()));
  Hint_Alt_Font().set_description(alt);
  const platform::ui::Rect text_rect = hint_control_ != nullptr ? platform::ui::Rect{l + 1, t + 1, r + 1, b + 1}
                                                                 : platform::ui::Rect{l + 3, t + 2, r + 3, b + 2};
  Draw_Two_Font_Text(canvas, font_.handle(), Hint_Alt_Font().handle(), text_rect, text_, platform::ui::clInfoText);
  canvas.line({l - 1, b - 1}, {r - 1, b - 1}, platform::ui::cl3DDkShadow);
  canvas.line({r - 1, b - 1}, {r - 1, t - 1}, platform::ui::cl3DDkShadow);
  canvas.line({r - 2, t}, {l - 1, t}, platform::ui::clSilver);
  canvas.line({l - 1, t}, {l - 1, b - 1}, platform::ui::clSilver);
}

void TVLDR_Hint_Window::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::ui::DeviceCanvas canvas(painter, frame_control);
  Paint(canvas);
}

bool TVLDR_Hint_Window::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && app_core::Show_Hints()) {
    auto* control = qobject_cast<QWidget*>(watched);
    std::string text;
    const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
    // Returning true also when there is no hint keeps Qt from showing its own tooltip for the
    // control.
    if (control == nullptr || !Show_Hint(control, text, &at)) {
      hide();
      return true;
    }
    // A tree item's hint lies exactly over the item.
    if (has_item_rect_) {
      text_ = text;
      setGeometry(item_rect_.left, item_rect_.top, item_rect_.width(), item_rect_.height());
      show();
      update();
      QTimer::singleShot(app_core::Hint_Hide_Pause(), this, [this] { hide(); });
      return true;
    }
    // Measured as the hint is drawn: through the platform's fonts, on a scratch image.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    platform::ui::DeviceCanvas measure(painter, frame_control);
    // This is the font Paint picks when there is no tree, so the measured width fits the drawn
    // text.
    font_.set_description(QToolTip::font());
    const int32_t widest = Two_Font_Text_Width(measure, font_.handle(), Hint_Alt_Font().handle(), text);
    platform::ui::GdiHandle before = measure.select_font(font_.handle());
    const int32_t line = std::max(10, measure.text_extent("Ag").cy);
    measure.select_font(before);
    int32_t lines = 1;
    for (char c : text)
      if (c == '\r') ++lines;
    // Eight pixels of width and four of height are added for the border and the inset. Two lines
    // of 13 with a widest line of 120 give 128 by 30.
    const int32_t w = widest + 8, h = lines * line + 4;
    // The hint starts 16 pixels below the pointer. ActivateHint may still move it above the
    // control when it would run off the bottom of the screen.
    ActivateHint({at.x(), at.y() + 16, at.x() + w, at.y() + 16 + h}, text);
    QTimer::singleShot(app_core::Hint_Hide_Pause(), this, [this] { hide(); });
    return true;
  }
  // Leaving or pressing on a watched object ends the hint, but the event itself goes on to its
  // receiver.
  if (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress) {
    if (isVisible()) hide();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace app_shell
