#pragma once
// How many event handlers are running one inside another. The program's application object
// counts every event it delivers; a handler that lets events in (a drag loop, a modal dialog, a
// background step that processes events) makes the events delivered meanwhile count 2 and more.
// Work that must not run under a handler's feet (freeing controls a handler may still hold)
// waits until the count is back to 1 or 0.
#include <cstdint>

namespace app_core {

int32_t Handler_Depth();

// Counts one handler while it lives.
class THandler_Scope {
 public:
  THandler_Scope();
  ~THandler_Scope();
  THandler_Scope(const THandler_Scope&) = delete;
  THandler_Scope& operator=(const THandler_Scope&) = delete;
};

}  // namespace app_core
