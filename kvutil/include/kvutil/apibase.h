#pragma once
// Base of the engine's api objects: destroyed at once, or counted by attach and detach.
#include "kvutil/api.h"

class KVUTIL_INTERFACE Tapi_base {
 public:
  virtual ~Tapi_base() = default;
  virtual void api_destroy() = 0;
  virtual void api_attach() = 0;
  virtual void api_detach() = 0;
};
