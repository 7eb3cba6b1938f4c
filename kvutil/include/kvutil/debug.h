#pragma once
// Debug interfaces: a tree of titled nodes through which an object describes itself for inspection.
#include <cstdint>
#include "kvutil/api.h"

class KVUTIL_INTERFACE TDebug_Interface {
 public:
  virtual uint32_t Child_Count() = 0;
  virtual const char* Title() = 0;
  virtual void Activate() = 0;
  // A new node for child i; the caller deletes it.
  virtual TDebug_Interface* Child(uint32_t index) = 0;
  // Placed after the four operations so that their order stays fixed.
  virtual ~TDebug_Interface() = default;
};
