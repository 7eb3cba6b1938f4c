/*
 * Reduces engine messages to one verdict: severity 1 or 2 sets error_reported_ and asks for
 * termination where a flag is passed, while other severities and the texts are ignored.
 */
#include "app_core/validation_logger.h"

namespace app_core {

void TValidation_Logger::Note(uint32_t severity, bool* terminate) {
  if (severity != 1 && severity != 2) return;
  if (terminate) *terminate = true;
  error_reported_ = true;
}

void TValidation_Logger::Log_Message(const char*, uint32_t severity, bool* terminate) { Note(severity, terminate); }
void TValidation_Logger::Log_Nested_Message(const char*, uint32_t severity, bool* terminate) { Note(severity, terminate); }
void TValidation_Logger::Unnest_Message(uint32_t severity, bool* terminate) { Note(severity, terminate); }

}  // namespace app_core
