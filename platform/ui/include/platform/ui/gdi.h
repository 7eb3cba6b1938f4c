#pragma once
// Drawing objects as the program holds them: a handle that names a font until it is deleted,
// and a device context that has one font selected at a time. The handles are the program's own
// (they wrap toolkit fonts); a handle that was deleted, or never made, is known as such, so a
// selection or a deletion of it fails instead of touching freed memory.
#include <QFont>
#include "platform/ui/export.h"

class QPaintDevice;

namespace platform::ui {

struct GdiObject;
using GdiHandle = GdiObject*;

// A new font object with the description; the caller deletes it with delete_object.
PLATFORM_UI_API GdiHandle create_font(const QFont& font);
// Deletes an object made by create_font; false for the stock font and for a handle that is not
// a live object (nothing happens then).
PLATFORM_UI_API bool delete_object(GdiHandle handle);
// Whether the handle names a live object (the stock font included).
PLATFORM_UI_API bool is_live_object(GdiHandle handle);
// The description of a live font object; the default font for anything else.
PLATFORM_UI_API QFont font_of(GdiHandle handle);
// The system font every device context starts with; never deleted.
PLATFORM_UI_API GdiHandle stock_system_font();

// A device context over a paint device (a window, an image, a printer), or over the screen.
class PLATFORM_UI_API DeviceContext {
 public:
  explicit DeviceContext(QPaintDevice* device = nullptr) : device_(device) {}
  // Selects a live font object and answers the one selected before; nullptr, with nothing
  // changed, for anything else.
  GdiHandle select_object(GdiHandle handle);
  GdiHandle selected_font() const { return font_; }
  // Horizontal pixels per inch of the device (96 for the screen without a device).
  int pixels_per_inch_x() const;
  QPaintDevice* device() const { return device_; }

 private:
  QPaintDevice* device_;
  GdiHandle font_ = stock_system_font();
};

}  // namespace platform::ui
