#pragma once
// The toolkit's font object: a description (family, size, style) and the handle of a font object
// made from it on first use. A handle given to it is taken as its own, as a made one is: the
// font deletes it when it is destroyed or given another, unless it lets go of it first.
#include <QFont>
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/ui/export.h"

#include "platform/ui/gdi.h"

namespace platform::ui {

class PLATFORM_UI_API Font {
 public:
  Font() = default;
  explicit Font(const QFont& description) : description_(description) {}
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The font object, made from the description when there is none.
  GdiHandle handle();
  // The handle held now, nullptr when none was made or given.
  GdiHandle held_handle() const { return handle_; }
  // Takes the handle as its own (the one held before is deleted); its description follows it.
  void set_handle(GdiHandle handle);
  // Gives up the handle without deleting it and answers it; the next handle() makes a new one.
  GdiHandle release_handle();

  const QFont& description() const { return description_; }

  // The description in plain values. A name keeps at most 31 characters, as the toolkit's font
  // records do; a size is in points. Each change drops the handle held, as set_description does.
  static constexpr size_t kMaxNameLength = 31;
  std::string name() const;
  void set_name(const std::string& name);
  int32_t point_size() const;
  void set_point_size(int32_t points);
  bool bold() const;
  void set_bold(bool on);
  bool italic() const;
  void set_italic(bool on);
  bool underline() const;
  void set_underline(bool on);
  bool strike_out() const;
  void set_strike_out(bool on);
  // A new description drops the handle held (deleted), so the next handle() follows it.
  void set_description(const QFont& description);

 private:
  QFont description_;
  GdiHandle handle_ = nullptr;
};

}  // namespace platform::ui
