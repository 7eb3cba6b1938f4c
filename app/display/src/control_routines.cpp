/*
 * Helper routines for Qt widgets and bitmaps: tests of parentage, destruction and position, saving
 * and restoring the place of a form, copying common properties, and drawing or showing a bitmap.
 * They share no state. Form_Bounds and the two restoring routines belong together, since they
 * agree on special widths that stand for a minimized or maximized form.
 */
#include "app_display/control_routines.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include "app_display/control_properties.h"
#include "app_display/system_metrics.h"
#include "platform/cp1252.h"
#include "platform/ui/drawing.h"
#include "platform/ui/toolkit_text.h"

namespace display {

// Only tests whether the native window exists and does not cause it to be created.
bool Handle_Allocated(const QWidget* control) { return control && control->testAttribute(Qt::WA_WState_Created); }

// Looks through all ancestors, and a control is not its own child. The chain of native windows is
// followed only for a control without a parent widget.
bool Is_Child_Of(const QWidget* window_control, const QWidget* control) {
  if (!window_control || !control) return false;
  if (control->parentWidget()) {
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget())
      if (p == window_control) return true;
    return false;
  }
  const QWindow* outer = window_control->windowHandle();
  if (!outer) return false;
  for (const QWindow* w = control->windowHandle() ? control->windowHandle()->parent() : nullptr; w; w = w->parent())
    if (w == outer) return true;
  return false;
}

namespace {

// The toolkit's bookkeeping of an object, which records whether the object is deleting its
// children or is being deleted. It is reached through a member pointer taken in a class derived
// from QObject, which is the one lawful way to read a protected member of any QObject.
struct Object_Data_Access : QObject {
  static const QObjectData* of(const QObject* object) {
    constexpr auto member = &Object_Data_Access::d_ptr;
    return (object->*member).get();
  }
};

}  // namespace

bool Is_Destroying(const QWidget* control) {
  // The ancestors matter too: a parent that is deleting its children will soon delete this
  // control, even if its own record shows nothing yet.
  for (const QWidget* w = control; w; w = w->parentWidget()) {
    const QObjectData* data = Object_Data_Access::of(w);
    if (data && (data->wasDeleted || data->isDeletingChildren)) return true;
  }
  return false;
}

int32_t Form_Index(const QWidget* form) {
  if (!form || !form->isWindow()) return -1;
  const QWidgetList forms = QApplication::topLevelWidgets();
  // The position in Qt's current list of top-level widgets, so it can change whenever a window is
  // created or destroyed.
  const qsizetype index = forms.indexOf(const_cast<QWidget*>(form));
  return index < 0 ? -1 : int32_t(index);
}

bool Point_In_Control(QPoint screen_point, const QWidget* control) {
  if (!control) return false;
  // A control's geometry is given in its parent's coordinates, and in screen coordinates if it has
  // no parent.
  const QPoint point = control->parentWidget() ? control->parentWidget()->mapFromGlobal(screen_point) : screen_point;
  return control->geometry().contains(point) && Control_Visible(control);
}

TForm_Bounds Form_Bounds(const QWidget* form) {
  if (form->isWindow()) {
    // A width of 0 stands for minimized and -1 for maximized; restoring looks at the width alone
    // to tell them apart.
    if (form->isMinimized()) return TForm_Bounds{0, 0, 0, 0};
    if (form->isMaximized()) return TForm_Bounds{-1, -1, -1, -1};
  }
  return TForm_Bounds{form->x(), form->y(), form->width(), form->height()};
}

namespace {

// The place of a form brought back onto the screen's area for windows.
QPoint on_screen(const TForm_Bounds& bounds, int32_t width, int32_t height) {
  int32_t left = bounds.Left, top = bounds.Top;
  // A form that lies wholly above or to the left, or starts beyond the area, goes back to 0. With
  // top -50 a height of 40 gives 0, while a height of 100 leaves -50. The sums use 64 bits so that
  // extreme saved values cannot overflow.
  if (top > System_Metric(SM_CYFULLSCREEN) || int64_t(top) + height < 0) top = 0;
  if (left > System_Metric(SM_CXFULLSCREEN) || int64_t(left) + width < 0) left = 0;
  return QPoint(left, top);
}

}  // namespace

void Restore_Form_Bounds(QWidget* form, const TForm_Bounds& bounds) {
  if (bounds.Width == 0) {
    form->setWindowState(Qt::WindowMinimized);
    return;
  }
  if (bounds.Width == -1) {
    form->setWindowState(Qt::WindowMaximized);
    return;
  }
  form->move(on_screen(bounds, bounds.Width, bounds.Height));
  form->resize(bounds.Width, bounds.Height);
}

void Restore_Form_Position(QWidget* form, const TForm_Bounds& bounds) {
  if (bounds.Width == 0) {
    form->setWindowState(Qt::WindowMinimized);
    return;
  }
  if (bounds.Width == -1) {
    form->setWindowState(Qt::WindowMaximized);
    return;
  }
  // The saved size serves only to recognise the special states; the form keeps its current size,
  // which is also what the screen check uses.
  form->move(on_screen(bounds, form->width(), form->height()));
}

void Copy_Control_Properties(const QWidget* source, QWidget* target) {
  target->setGeometry(source->geometry());
  Set_Control_Help_Context(target, Control_Help_Context(source));
  const bool tab_stop = source->focusPolicy() & Qt::TabFocus;
  // Only the tab bit follows the source; the target's other focus settings, such as focus by
  // click, remain.
  target->setFocusPolicy(tab_stop ? Qt::FocusPolicy(target->focusPolicy() | Qt::TabFocus)
                                  : Qt::FocusPolicy(target->focusPolicy() & ~Qt::TabFocus));
  target->setEnabled(source->isEnabled());
  target->setToolTip(source->toolTip());
  Set_Control_Show_Hint(target, Control_Show_Hint(source));
  target->setVisible(Control_Visible(source));
  Set_Control_Align(target, Control_Align(source));
  Set_Control_Tag(target, Control_Tag(source));
}

void Draw_Graphic(platform::ui::DeviceContext& dc, platform::ui::GdiHandle bitmap, const platform::ui::Rect& rect,
                  bool stretch) {
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  if (size.cx == 0 || size.cy == 0) return;
  const platform::ui::Rect target =
      stretch ? rect : platform::ui::Rect{rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
  dc.draw_bitmap(bitmap, target);
}

QImage Bitmap_Image(platform::ui::GdiHandle bitmap) {
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  if (size.cx == 0 || size.cy == 0) return QImage();
  QImage image(size.cx, size.cy, QImage::Format_RGB32);
  // A new QImage has undefined contents, so pixels the bitmap leaves unpainted would otherwise be
  // random.
  image.fill(Qt::white);
  {
    // The inner block ends the device context before the image is returned.
    platform::ui::DeviceContext dc(&image);
    dc.draw_bitmap(bitmap, platform::ui::Rect{0, 0, size.cx, size.cy});
  }
  return image;
}

int32_t Popup_Menu_Height(const QMenu* menu) {
  const int32_t items = menu ? int32_t(menu->actions().size()) : 0;
  // Each action counts as one full row, separators included. With a row of 20 and a frame of 3,
  // three actions give 66; a null menu gives just the frames.
  return System_Metric(SM_CYMENU) * items + 2 * System_Metric(SM_CYDLGFRAME);
}

std::unique_ptr<QDialog> Make_Bitmap_Form(const std::string& caption, platform::ui::GdiHandle bitmap) {
  auto form = std::make_unique<QDialog>();
  form->setWindowTitle(platform::ui::toolkit_text(caption));
  auto* box = new QScrollArea(form.get());
  box->setFrameShape(QFrame::NoFrame);
  auto* image = new QLabel;
  image->setPixmap(QPixmap::fromImage(Bitmap_Image(bitmap)));
  image->adjustSize();
  // The scroll area takes ownership of the label here and itself belongs to the form, so the
  // caller's pointer to the form frees everything.
  box->setWidget(image);
  auto* layout = new QVBoxLayout(form.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  // The extra height leaves room for a horizontal scroll bar below the bitmap.
  form->resize(size.cx, size.cy + System_Metric(SM_CYHSCROLL));
  return form;
}

void Show_Bitmap(const std::string& caption, platform::ui::GdiHandle bitmap) {
  // Blocks until the dialog is closed, and the form is destroyed at the end of this statement.
  Make_Bitmap_Form(caption, bitmap)->exec();
}

foundation::TWindow_Message_Record Msg_To_Message(const TQueued_Message& message) {
  return foundation::TWindow_Message_Record{message.Window, message.Message, message.First, message.Second, 0};
}

}  // namespace display
