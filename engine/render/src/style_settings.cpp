// The manager whose stored styles the styles read.
#include "engine_render/style_settings.h"

#include "engine_refs/startup.h"
#include "platform/byte_order.h"

namespace {
Tpersistent_data_manager_base* chosen = nullptr;
}

Tpersistent_data_manager_base* style_settings() { return chosen ? chosen : references_pdm(); }

// Does not take ownership; null brings back references_pdm().
void set_style_settings(Tpersistent_data_manager_base* pdm) { chosen = pdm; }

uint32_t Tsettings_record::number() {
  // A cut-off number uses up the rest of the record, so later reads give 0 or an empty string.
  if (size_ - position_ < 4) {
    position_ = size_;
    return 0;
  }
  const uint32_t v = platform::get_le32(data_ + position_);
  position_ += 4;
  return v;
}

// Text without a closing zero byte ends with the record.
std::string Tsettings_record::text() {
  std::string s;
  while (position_ < size_ && data_[position_] != 0) s += static_cast<char>(data_[position_++]);
  if (position_ < size_) ++position_;
  return s;
}
