#pragma once
// The program's status display: the sink the engine's build tools (compile, optimize, build,
// mark, verify, presearch) report their progress and messages to. It is the engine's
// Tstatus_display itself, so its eleven operations keep the engine's slot order and meanings:
// abort requested, error, increment, message, reset, set current, set major section, set minor
// section, set remaining, set total, warning. The program's own displays derive from it.
#include "engine_api/logger.h"
#include "foundation/export.h"

namespace foundation {

class FOUNDATION_API TStatus_Display : public Tstatus_display {
 public:
  virtual ~TStatus_Display() = default;
};

}  // namespace foundation
