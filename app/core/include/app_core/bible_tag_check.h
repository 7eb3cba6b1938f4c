#pragma once
// Whether a text names Bible verses the way a Bible link does: the text is compiled as the link
// "<BIBLE:" + text + ">" into key 0 of the scratch work's Bible data, and the engine's compiler
// messages tell.
#include <cstdint>
#include <string>

#include "engine_api/logger.h"

namespace app_core {

// The logger handed to the engine for such a test compile: it only notes whether the engine
// reported an error (a message of severity 1 or 2), and then asks the engine to stop. The text
// of a message is not kept.
class TValidation_Logger final : public TLogger {
 public:
  void Log_Message(const char* text, uint32_t severity, bool* abort) override;
  void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override;
  void Unnest_Message(uint32_t severity, bool* abort) override;
  bool Check_Terminate() override { return false; }
  bool Error_Reported() const { return error_reported_; }

 private:
  void Note(uint32_t severity, bool* abort);
  bool error_reported_ = false;
};

// False for an empty text and when there is no scratch work; otherwise whether the link compiled
// without an error.
bool Is_Valid_Bible_Tag(const std::string& text);

}  // namespace app_core
