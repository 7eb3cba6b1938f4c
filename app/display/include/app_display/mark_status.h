#pragma once
// The silent status display: handed to the engine's mark tool when no progress is wanted. It
// never asks to abort and ignores every report.
#include <cstdint>

#include "foundation/status_display.h"

namespace display {

class TMark_Status final : public foundation::TStatus_Display {
 public:
  bool abort_requested() override { return false; }
  void error(const char*) override {}
  void increment(uint32_t) override {}
  void message(const char*, uint32_t) override {}
  void reset() override {}
  void set_current(uint32_t) override {}
  void set_major_section(const char*) override {}
  void set_minor_section(const char*) override {}
  void set_remaining(uint32_t) override {}
  void set_total(uint32_t) override {}
  void warning(const char*) override {}
};

}  // namespace display
