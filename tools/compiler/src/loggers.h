#pragma once
// The compiler program's two loggers (the engine's TLogger interface).
//
// The build logger goes with every compile: each compiler message becomes an error line of the
// status display. The binding's logger goes with the engine's start: each message is shown in a
// message box. Both let the window handle its pending events when the engine asks whether to
// stop, and never ask it to stop.
#include "engine_api/logger.h"

namespace compiler {

class TStatus;

class TCompiler_Logger final : public TLogger {
 public:
  explicit TCompiler_Logger(TStatus& status) : status_(status) {}
  void Log_Message(const char* text, uint32_t severity, bool* abort) override;
  void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override;
  void Unnest_Message(uint32_t severity, bool* abort) override;
  bool Check_Terminate() override;

 private:
  TStatus& status_;
};

class TBinding_Logger final : public TLogger {
 public:
  void Log_Message(const char* text, uint32_t severity, bool* abort) override;
  void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override;
  void Unnest_Message(uint32_t severity, bool* abort) override;
  bool Check_Terminate() override;
};

}  // namespace compiler
