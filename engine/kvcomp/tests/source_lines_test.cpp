// A source file's lines read through the fixed buffer: line ends of both kinds, a last line
// without one, empty lines, lines longer than the buffer and lines that straddle its refills, and
// the count of lines the status display is given.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/test_support.h"
#include "source_lines.h"

namespace {

struct Tread {
  std::vector<std::string> lines;
  size_t counted = 0;
};

Tread read_lines(const platform::TempRoot& root, const std::string& text) {
  const std::string path = root.native("source.KTX");
  std::ofstream(path, std::ios::binary) << text;
  platform::File file;
  EXPECT_TRUE(file.open(path, platform::ACCESS_READ, platform::SHARE_READ, platform::OPEN_EXISTING));
  Tsource_lines lines(file, file.size());
  Tread read;
  read.counted = lines.count();
  for (std::string line; lines.has_data();) {
    if (!lines.next(line)) break;
    read.lines.push_back(line);
  }
  std::string after;
  EXPECT_FALSE(lines.next(after));
  return read;
}

TEST(Source_lines, LinesAsTheCompilerTakesThem) {
  const std::string long_line(3 * 1024 * 1024 + 17, 'x');  // three buffers and more
  // Lines that end near the end of the first buffer, so that a line runs across a refill.
  std::string across;
  std::vector<std::string> across_lines;
  while (across.size() < (1u << 20) + 100) {
    const std::string line(1000 + across_lines.size() % 7, char('a' + across_lines.size() % 26));
    across += line + "\r\n";
    across_lines.push_back(line);
  }
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", {}},
      {"line feeds", "#SET_SHORT_NAME: A\nText.\n", {"#SET_SHORT_NAME: A", "Text."}},
      {"carriage returns before them", "One\r\nTwo\r\n", {"One", "Two"}},
      {"a last line without its end", "One\nTwo\r", {"One", "Two"}},
      {"empty lines", "\n\r\n\nEnd", {"", "", "", "End"}},
      {"a carriage return inside", "A\rB\n", {"A\rB"}},
      {"a line longer than the buffer", "A\n" + long_line + "\nB", {"A", long_line, "B"}},
      {"lines across a refill", across, across_lines},
  };
  platform::TempRoot root;
  for (const auto& c : cases) {
    const Tread read = read_lines(root, c.text);
    EXPECT_EQ(read.lines, c.lines) << c.name;
    EXPECT_EQ(read.counted, c.lines.size()) << c.name;
  }
}

}  // namespace
