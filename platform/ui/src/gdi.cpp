/*
 * Makes, looks up and deletes the font objects behind handles, keeping the live ones in a locked
 * set that is checked before a handle is followed. The default font object sits inside the
 * registry itself, and select_object accepts only handles found in the set.
 */
#include "platform/ui/gdi.h"

#include <QPaintDevice>
#include <mutex>
#include <unordered_set>

namespace platform::ui {

struct GdiObject {
  QFont font;
};

namespace {

// The live objects, so that a stale handle is recognised instead of followed.
struct Tregistry {
  std::mutex lock;
  std::unordered_set<GdiHandle> live;
  GdiObject stock;
  Tregistry() { live.insert(&stock); }
};

Tregistry& registry() {
  static Tregistry instance;
  return instance;
}

}  // namespace

GdiHandle create_font(const QFont& font) {
  auto* object = new GdiObject{font};
  Tregistry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.live.insert(object);
  return object;
}

bool delete_object(GdiHandle handle) {
  Tregistry& r = registry();
  {
    std::lock_guard<std::mutex> hold(r.lock);
    // The stock object is a member of the registry and was not allocated by new, so it must be
    // caught before the erase and the delete.
    if (handle == &r.stock || r.live.erase(handle) == 0) return false;
  }
  delete handle;
  return true;
}

bool is_live_object(GdiHandle handle) {
  Tregistry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.live.count(handle) != 0;
}

QFont font_of(GdiHandle handle) {
  Tregistry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.live.count(handle) ? handle->font : QFont();
}

GdiHandle stock_system_font() { return &registry().stock; }

// A stale handle gives nullptr and keeps the current font.
GdiHandle DeviceContext::select_object(GdiHandle handle) {
  if (!is_live_object(handle)) return nullptr;
  GdiHandle previous = font_;
  font_ = handle;
  return previous;
}

int DeviceContext::pixels_per_inch_x() const { return device_ ? device_->logicalDpiX() : 96; }

}  // namespace platform::ui
