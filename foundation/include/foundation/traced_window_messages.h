#pragma once
// While a TTraced_Window_Messages lives, the window messages the message log sees are logged in
// category Traces instead of Windows: the messages a program sends at every turn of its idle pass
// are wanted by a trace alone, not in the log a run keeps by default. Nesting restores what was
// before.
#include "foundation/export.h"

namespace foundation {

class FOUNDATION_API TTraced_Window_Messages {
 public:
  TTraced_Window_Messages();
  ~TTraced_Window_Messages();
  TTraced_Window_Messages(const TTraced_Window_Messages&) = delete;
  TTraced_Window_Messages& operator=(const TTraced_Window_Messages&) = delete;

 private:
  bool before_;
};

}  // namespace foundation
