/*
 * Passes event texts and termination checks to one global logger, or does nothing without one.
 */
#include "engine_api/logger.h"

TLogger* Event_Logger = nullptr;

void log_event(const char* text, uint32_t severity) {
  if (!Event_Logger) return;
  bool abort = false;
  Event_Logger->Log_Message(text ? text : "", severity, &abort);
}

void check_terminate() {
  if (Event_Logger) Event_Logger->Check_Terminate();
}
