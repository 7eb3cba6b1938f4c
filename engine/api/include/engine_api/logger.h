#pragma once
// The two caller-supplied interfaces as the engine declares them: the client's logger and the
// build tools' status display. The engine implements neither; clients derive from them, so the
// order of the operations below is the order of their table and must not change.
#include <cstdint>

#include "engine_api/tapi.h"

// The client's logger, handed to the engine's start-up and kept as Event_Logger.
class ENGINE_INTERFACE TLogger {
 public:
  // Records a message. Severities the engine uses: 1 internal notices, 2 compiler messages,
  // 5 a database library or the cache that cannot be loaded or opened, 6 a work file that
  // cannot be created, 7 one that cannot be opened, 8 a work needing a newer engine, 9 and 10
  // duplicate legacy titles; texts of 6 to 10 are fields separated by "|". The logger may set
  // *abort.
  virtual void Log_Message(const char* text, uint32_t severity, bool* abort) = 0;
  virtual void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) = 0;
  virtual void Unnest_Message(uint32_t severity, bool* abort) = 0;
  // Called now and then during long operations; the engine ignores the answer.
  virtual bool Check_Terminate() = 0;

 protected:
  ~TLogger() = default;
};

// The build tools' progress and message sink.
class ENGINE_INTERFACE Tstatus_display {
 public:
  virtual bool abort_requested() = 0;
  virtual void error(const char* text) = 0;
  // The tools step by 1.
  virtual void increment(uint32_t count) = 0;
  // The tools pass level 0.
  virtual void message(const char* text, uint32_t level) = 0;
  virtual void reset() = 0;
  virtual void set_current(uint32_t value) = 0;
  virtual void set_major_section(const char* text) = 0;
  virtual void set_minor_section(const char* text) = 0;
  virtual void set_remaining(uint32_t value) = 0;
  // The number of steps.
  virtual void set_total(uint32_t value) = 0;
  virtual void warning(const char* text) = 0;

 protected:
  ~Tstatus_display() = default;
};

// A status display that shows nothing and never stops the tool; a display derived from it
// overrides only the calls it shows.
class Tquiet_status_display : public Tstatus_display {
 public:
  bool abort_requested() override { return false; }
  void error(const char*) override {}
  void increment(uint32_t) override {}
  void message(const char*, uint32_t) override {}
  void reset() override {}
  void set_current(uint32_t) override {}
  void set_major_section(const char*) override {}
  void set_minor_section(const char*) override {}
  void set_remaining(uint32_t) override {}
  void set_total(uint32_t) override {}
  void warning(const char*) override {}

 protected:
  ~Tquiet_status_display() = default;
};

// The logger given to the engine's start-up; null when none was given. Engine code tests it
// before every call.
extern TLogger* Event_Logger;

// Sends a message to Event_Logger when one is set.
void log_event(const char* text, uint32_t severity);
// Calls Event_Logger's Check_Terminate when one is set; the answer is not used.
void check_terminate();
