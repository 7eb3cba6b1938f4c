// script_probe --bible over the shipped works: a Bible pane opened through its template's open
// command in a window of its own, its caption forms, chapter and verse steps with the commands
// they disable at the ends of the canon, the verse copied to the clipboard; the multipane Bible
// window's linked and unlinked panes. Pictures are kept in build/tests/pane_output.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "platform/test_support.h"
#include "probe_run.h"

namespace {

std::string run_probe(const std::string& arguments, int& status) {
  return probe_run::Shell_Output(platform::build_dir() + "/shipped/tests/script_probe --bible " + arguments, status);
}

std::string output_dir() {
  const std::string dir = platform::build_dir() + "/tests/pane_output";
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(Shipped_Bible_Pane, Probe) {
  int status = 0;
  const std::string output = run_probe("open KJV='John 3:16' state 156 state", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "");
}

}  // namespace
