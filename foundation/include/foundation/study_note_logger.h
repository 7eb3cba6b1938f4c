#pragma once
// The event logger the program hands to the engine when it compiles or rebuilds a user's study
// notes: every message the engine sends is shown to the user at once, in a message box.
#include <cstdint>
#include "engine_api/logger.h"
#include "foundation/export.h"

namespace foundation {

class FOUNDATION_API TSNEditor_Logger : public TLogger {
 public:
  virtual ~TSNEditor_Logger() = default;
  // Shows the text in a message box; the severity and the abort flag play no part.
  void Log_Message(const char* text, uint32_t severity, bool* abort) override;
  void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override;
  // Nothing.
  void Unnest_Message(uint32_t severity, bool* abort) override;
  // Processes the program's pending window messages and answers false: the engine goes on.
  bool Check_Terminate() override;
};

}  // namespace foundation
