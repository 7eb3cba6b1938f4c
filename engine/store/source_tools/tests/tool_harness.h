#pragma once
// What the tests of the source-text tools share: a status display and a logger that record what
// the engine tells them, the shipped canon with a few Strong's numbers, a fresh root for the
// files, and golden texts beside the tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine_api/logger.h"
#include "platform/test_support.h"

namespace tool_test {

// Records messages, errors and warnings as "message: text", "error: text", "warning: text", one
// per line, and counts the progress calls. abort_after stops a run after that many lines.
class Trecording_status : public Tstatus_display {
 public:
  bool abort_requested() override;
  void error(const char* text) override { lines.push_back(std::string("error: ") + text); }
  void increment(uint32_t count) override { steps += count; }
  void message(const char* text, uint32_t level) override;
  void reset() override { ++resets; }
  void set_current(uint32_t) override {}
  void set_major_section(const char*) override {}
  void set_minor_section(const char*) override {}
  void set_remaining(uint32_t) override {}
  void set_total(uint32_t value) override { total = value; }
  void warning(const char* text) override { lines.push_back(std::string("warning: ") + text); }

  // The recorded lines, each followed by a line feed.
  std::string text() const;
  // The errors and warnings only.
  std::vector<std::string> problems() const;

  std::vector<std::string> lines;
  uint32_t steps = 0;
  uint32_t total = 0;
  uint32_t resets = 0;
  uint32_t abort_after = UINT32_MAX;
  uint32_t abort_questions = 0;
};

// Counts Check_Terminate and runs an optional action on each call.
class Tcounting_logger : public TLogger {
 public:
  void Log_Message(const char*, uint32_t, bool*) override {}
  void Log_Nested_Message(const char*, uint32_t, bool*) override {}
  void Unnest_Message(uint32_t, bool*) override {}
  bool Check_Terminate() override;

  uint32_t checks = 0;
  std::function<void(uint32_t)> on_check;
};

// A fresh LARKMOOR_ROOT with the folder C:\notes, the shipped canon and a Strong's table of
// OT:1, OT:430, OT:1234a, OT:9999, NT:1, NT:25 and NT:5547.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Bytes of a file below the root, given as a Windows path; "<missing>" when there is none.
  static std::string read(const std::string& windows_path);
  static void write(const std::string& windows_path, const std::string& text);
  static bool exists(const std::string& windows_path);

  platform::TempRoot root_;
  Tcounting_logger logger_;
};

// The golden file of that name in the tests' data folder compared with the text;
// VELDARO_UPDATE_GOLDENS=1 writes the text over it instead, to be reviewed in the diff.
void expect_golden(const std::string& name, const std::string& text);
std::string data_file(const std::string& name);

}  // namespace tool_test
