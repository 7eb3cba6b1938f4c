/*
 * Gives the tool tests their fixture, recording fakes and golden comparison. SetUp prepares the
 * canon, the Strong's names and the notes folder and installs the counting logger globally;
 * TearDown removes it. During a run the fakes keep reports in order of arrival, so tests can
 * compare them as text.
 */
#include "tool_harness.h"

#include <cstdlib>
#include <string_view>

#include "platform/files.h"
#include "ref_helpers.h"
#include "shipped_canon.h"

namespace tool_test {

bool Trecording_status::abort_requested() {
  // With abort_after at 2 the first two questions get false and the third true. The default,
  // UINT32_MAX, can never be exceeded.
  return ++abort_questions > abort_after;
}

void Trecording_status::message(const char* text, uint32_t level) {
  lines.push_back(std::string("message: ") + text + (level ? " (level " + std::to_string(level) + ")" : ""));
}

std::string Trecording_status::text() const {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

std::vector<std::string> Trecording_status::problems() const {
  std::vector<std::string> found;
  // rfind from position 0 matches only at the start, so an error that merely contains "message: "
  // is kept.
  for (const std::string& line : lines)
    if (line.rfind("message: ", 0) != 0) found.push_back(line);
  return found;
}

bool Tcounting_logger::Check_Terminate() {
  ++checks;
  // The count is raised first, so the action sees 1 on the first call. An exception it throws
  // passes into the tool, which is how tests simulate failures.
  if (on_check) on_check(checks);
  return false;
}

void ToolTest::SetUp() {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  // The environment variable takes precedence over the path compiled in.
  shipped::ensure_canon(source ? source : VELDARO_SOURCE_DIR);
  refs_test::set_strongs_names({"OT:1", "OT:430", "OT:1234a", "OT:9999", "NT:1", "NT:25", "NT:5547"});
  ASSERT_TRUE(platform::create_directories("C:\\notes"));
  Event_Logger = &logger_;
}

// logger_ dies with the fixture, so the global pointer must not outlast the test.
void ToolTest::TearDown() { Event_Logger = nullptr; }

std::string ToolTest::read(const std::string& windows_path) {
  std::string text;
  return platform::read_whole_file(windows_path, text) ? text : "<missing>";
}

void ToolTest::write(const std::string& windows_path, const std::string& text) {
  ASSERT_TRUE(platform::write_whole_file(windows_path, text)) << windows_path;
}

bool ToolTest::exists(const std::string& windows_path) { return platform::file_exists(windows_path); }

std::string data_file(const std::string& name) {
  std::string text;
  platform::read_whole_file(std::string(SOURCE_TOOLS_DATA) + "/" + name, text);
  return text;
}

void expect_golden(const std::string& name, const std::string& text) {
  const std::string path = std::string(SOURCE_TOOLS_DATA) + "/" + name;
  const char* update = std::getenv("VELDARO_UPDATE_GOLDENS");
  // Only the exact value "1" rewrites the golden; any other value still compares.
  if (update && std::string_view(update) == "1") {
    ASSERT_TRUE(platform::write_whole_file(path, text)) << path;
    return;
  }
  EXPECT_EQ(text, data_file(name)) << "golden " << path << " (VELDARO_UPDATE_GOLDENS=1 rewrites it)";
}

}  // namespace tool_test
