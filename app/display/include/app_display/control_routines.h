#pragma once
// Small routines around the toolkit's controls and forms: whether a control has its window, is
// inside another, lies under a point; the bounds of a form saved and restored (a form restored
// off the screen comes back onto it); copying a control's place and settings to another; drawing
// a bitmap; the height of a pop-up menu; a bitmap shown in a modal form; a queued message as a
// window message. Whether a control may take the focus is the core's (app_core/focus.h).
//
// A form's bounds record: left, top, width, height (32-bit integers). Width 0 stands for a
// minimized form (all four 0), width -1 for a maximized one (all four -1).
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/message_log.h"
#include "platform/ui/device_context.h"

class QDialog;
class QMenu;

namespace display {

struct TForm_Bounds {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TForm_Bounds&) const = default;
};

// Whether a control has its window (made when it is first shown).
bool Handle_Allocated(const QWidget* control);
// True when the window control is on the control's parent chain; for a control without a
// parent, whether its window is a child window of the window control's. False for nullptr.
bool Is_Child_Of(const QWidget* window_control, const QWidget* control);
// True when the control or one of its parents is being destroyed, as far as the toolkit tells:
// the control or a parent is deleting its children, or its object is marked deleted. (A control
// deleted on its own is not seen while its destructors run.) False for nullptr.
bool Is_Destroying(const QWidget* control);
// The form's index among the application's top-level windows, in the toolkit's order; -1 for
// nullptr and for a control that is no top-level window.
int32_t Form_Index(const QWidget* form);
// True when the screen point, taken into the parent's coordinates, lies in the control's bounds
// and the control is visible.
bool Point_In_Control(QPoint screen_point, const QWidget* control);

// The bounds of a form (its place, and its size inside the frame); the plain four values for a
// control that is no form.
TForm_Bounds Form_Bounds(const QWidget* form);
// Width 0 minimizes the form, -1 maximizes it. Otherwise a top below the screen's area for
// windows, or a top + height above it, becomes 0, and the same for the left and width; then the
// left, top, width and height are set in that order.
void Restore_Form_Bounds(QWidget* form, const TForm_Bounds& bounds);
// The same, keeping the form's own width and height: only the place is restored.
void Restore_Form_Position(QWidget* form, const TForm_Bounds& bounds);

// Top, left, width, height, help context, tab stop, enabled, hint, show-hint, visible, alignment
// and tag.
void Copy_Control_Properties(const QWidget* source, QWidget* target);

// Draws the bitmap stretched into the rectangle, or at its natural size at its top-left corner.
void Draw_Graphic(platform::ui::DeviceContext& dc, platform::ui::GdiHandle bitmap, const platform::ui::Rect& rect,
                  bool stretch);
// The pixels of a bitmap; a null image for anything but a bitmap.
QImage Bitmap_Image(platform::ui::GdiHandle bitmap);

// Menu line height × the number of items + 2 × the dialog frame.
int32_t Popup_Menu_Height(const QMenu* menu);

// The modal form of Show_Bitmap: the caption, the bitmap in an image of its size in a scroll box,
// the client as wide as the bitmap and as high as it plus a scroll bar.
std::unique_ptr<QDialog> Make_Bitmap_Form(const std::string& caption, platform::ui::GdiHandle bitmap);
// Shows that form modally.
void Show_Bitmap(const std::string& caption, platform::ui::GdiHandle bitmap);

// A message as the queue holds it.
struct TQueued_Message {
  uintptr_t Window = 0;
  uint32_t Message = 0;
  uintptr_t First = 0;
  intptr_t Second = 0;
  uint32_t Time = 0;
  QPoint Point;
};
// The window message of a queued one: message and parameters, result 0.
foundation::TWindow_Message_Record Msg_To_Message(const TQueued_Message& message);

}  // namespace display
