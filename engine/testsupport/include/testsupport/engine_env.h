#pragma once
// The engine as a test sees it: a fresh LARKMOOR_ROOT, the section tables, a canon in memory,
// the engine's global objects (built for the test and freed after it) and a logger that records
// what the engine logs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/logger.h"
#include "platform/test_support.h"

// Records every message as "kind|text".
class Trecording_logger : public TLogger {
 public:
  void Log_Message(const char* text, uint32_t severity, bool*) override {
    lines.push_back(std::to_string(severity) + "|" + (text ? text : ""));
  }
  void Log_Nested_Message(const char* text, uint32_t severity, bool* abort) override {
    Log_Message(text, severity, abort);
  }
  void Unnest_Message() override {}
  bool Check_Terminate() override {
    ++terminate_checks;
    return false;
  }
  std::vector<std::string> lines;
  uint32_t terminate_checks = 0;
};

class Tengine_test_environment {
 public:
  Tengine_test_environment();
  ~Tengine_test_environment();
  Tengine_test_environment(const Tengine_test_environment&) = delete;
  Tengine_test_environment& operator=(const Tengine_test_environment&) = delete;

  const platform::TempRoot& root() const { return _root; }
  // A native path inside the root.
  std::string path(const std::string& relative) const { return _root.native(relative); }
  Trecording_logger logger;

 private:
  platform::TempRoot _root;
};
