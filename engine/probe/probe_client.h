#pragma once
// The engine as engine_probe reaches it: as a client, through the library kavrel.dll loaded by
// name, its one export `creator` and the objects that returns. Starting loads the library, starts
// the engine (without installing the works of the installation's search path unless asked to, as
// a program's start does), and makes sure the installation's settings work gives the text types
// "GREEK" and "HEBREW" the fonts "VLDR Greek" and "VLDR Hebrew" (the engine's start makes the
// settings work when it is missing). What the start logs (works it leaves out) goes to standard
// error.
#include <cstdint>
#include <string>

#include "engine_api/creator.h"
#include "engine_api/logger.h"
#include "platform/loader.h"

// The logger the probe gives the engine's start: the messages of a start that succeeds go to
// standard error, one line each: "engine_probe: ", what the kind says and the message's fields,
// a file as its native path (a work left out: "cannot open: FILE: REASON"). A start that fails
// says why in one line of its own; messages after the start are dropped, since each command
// reports its own failures.
class Tprobe_logger final : public TLogger {
 public:
  void Log_Message(const char* text, uint32_t severity, bool* abort) override;
  void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override {
    Log_Message(text, severity, abort);
  }
  void Unnest_Message(uint32_t, bool*) override {}
  bool Check_Terminate() override { return false; }
  // Keeps the messages from now on.
  void start() { keeping_ = true; }
  // Stops keeping them, and writes those kept when the start succeeded.
  void finish(bool succeeded);
  // From now on writes each message at once (a command that reports what the engine logs while
  // it runs, such as an index refused when it is first opened).
  void pass_on() { passing_ = true; }

 private:
  bool keeping_ = false;
  bool passing_ = false;
  std::string kept_;
};

class Tprobe_client {
 public:
  Tprobe_client() = default;
  // Unloads the library.
  ~Tprobe_client();
  Tprobe_client(const Tprobe_client&) = delete;
  Tprobe_client& operator=(const Tprobe_client&) = delete;

  // False, with one line of reason, when the library cannot be loaded or the engine cannot start.
  // With installed_works the engine opens every work of the Reference Work Path.
  bool start(std::string& error, bool installed_works = false);
  Tcreator& creator() const { return *creator_; }
  // Installs a work file; 0xFFFFFFFF when it cannot be opened.
  uint32_t install(const std::string& file) const;
  // The last line of the engine's error message ("" when none is recorded), and clears it.
  std::string take_error() const;
  // What the engine logs from now on goes to standard error at once.
  void pass_on_log() { logger_.pass_on(); }

 private:
  void define_font_types() const;

  platform::LibraryHandle library_ = nullptr;
  Tcreator* creator_ = nullptr;
  Tprobe_logger logger_;
};
