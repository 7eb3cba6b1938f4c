#pragma once
// Leaf debug node that shows one line of text.
#include <string>
#include "kvutil/debug.h"

namespace kvutil {

class Ttext_debug_interface final : public TDebug_Interface {
 public:
  explicit Ttext_debug_interface(std::string text = std::string()) : text_(std::move(text)) {}
  uint32_t Child_Count() override { return 0; }
  const char* Title() override { return text_.c_str(); }
  void Activate() override {}
  TDebug_Interface* Child(uint32_t) override { return nullptr; }

 private:
  std::string text_;
};

}  // namespace kvutil
