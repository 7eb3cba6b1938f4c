#pragma once
// The event logger handed to the engine when a text is compiled into the scratch work to test
// it: it keeps only whether the engine reported an error (a message of severity 1 or 2), and
// asks the engine to stop at the first one. Other messages and the texts themselves are dropped.
#include <cstdint>

#include "engine_api/logger.h"

namespace app_core {

class TValidation_Logger final : public TLogger {
 public:
  void Log_Message(const char* text, uint32_t severity, bool* terminate) override;
  void Log_Nested_Message(const char* text, uint32_t severity, bool* terminate) override;
  void Unnest_Message(uint32_t severity, bool* terminate) override;
  bool Check_Terminate() override { return false; }

  bool Error_Reported() const { return error_reported_; }

 private:
  void Note(uint32_t severity, bool* terminate);
  bool error_reported_ = false;
};

}  // namespace app_core
