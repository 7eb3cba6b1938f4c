// Splitting a verse file into its verses: names, line numbers and texts, made in place.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "verse_file.h"

namespace works {
namespace {

struct Verse {
  std::string name;
  size_t line;
  std::string text;
  bool operator==(const Verse&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Verse& v) {
  return out << "{" << v.name << " line " << v.line << " \"" << v.text << "\"}";
}

// The verses split from a file's bytes, each text checked to be followed by its terminator.
std::vector<Verse> split(std::string bytes) {
  std::vector<Tverse_text> verses;
  size_t bad_line = 0;
  EXPECT_TRUE(split_verse_file(bytes, verses, bad_line));
  std::vector<Verse> out;
  for (const Tverse_text& v : verses) {
    EXPECT_EQ(v.text.data()[v.text.size()], '\0') << v.name;
    out.push_back({v.name, v.line, std::string(v.text)});
  }
  return out;
}

TEST(VerseFile, Shapes) {
  const std::vector<Verse> two = {{"Gen 1:1", 1, "In the beginning."}, {"Gen 1:2", 3, "A\nB"}};
  const struct {
    const char* label;
    std::string bytes;
    std::vector<Verse> verses;
  } cases[] = {
      {"line feeds", "$$$Gen 1:1\nIn the beginning.\n$$$Gen 1:2\nA\nB\n", two},
      {"carriage returns", "$$$Gen 1:1\r\nIn the beginning.\r\n$$$Gen 1:2\r\nA\r\nB\r\n", two},
      {"no last line feed", "$$$Gen 1:1\nIn the beginning.\n$$$Gen 1:2\nA\nB", two},
      {"empty lines", "$$$Gen 1:1\n\n\r\nA\n\nB\n\n", {{"Gen 1:1", 1, "A\n\nB\n"}}},
      {"a verse without text", "$$$Gen 1:1\n$$$Gen 1:2\nX\n$$$Gen 1:3", {{"Gen 1:1", 1, ""}, {"Gen 1:2", 2, "X"}, {"Gen 1:3", 4, ""}}},
      {"one carriage return taken", "$$$Gen 1:1\nA\r\r\nB\rC\n", {{"Gen 1:1", 1, "A\r\nB\rC"}}},
      {"lines like verse lines", "$$$\n$$\n$$$$x\n", {{"", 1, "$$"}, {"$x", 3, ""}}},
      {"a terminator in a line", std::string("$$$Gen 1:1\na\0b\n", 15), {{"Gen 1:1", 1, std::string("a\0b", 3)}}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.bytes), c.verses) << c.label;
}

TEST(VerseFile, TextBeforeTheFirstVerseLineIsRefused) {
  for (const auto& [bytes, line] : std::vector<std::pair<std::string, size_t>>{
           {"text\n$$$Gen 1:1\nA\n", 1}, {"\n$$$Gen 1:1\n", 1}, {"\r\n", 1}}) {
    std::string copy = bytes;
    std::vector<Tverse_text> verses;
    size_t bad_line = 0;
    EXPECT_FALSE(split_verse_file(copy, verses, bad_line)) << bytes;
    EXPECT_EQ(bad_line, line) << bytes;
  }
}

// The verses as a reading line by line gives them: each line without one carriage return at
// its end, added to the verse's text after a line feed once the text is not empty.
std::vector<Verse> read_by_lines(const std::string& bytes) {
  std::istringstream in(bytes);
  std::vector<Verse> verses;
  size_t line_number = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 3, "$$$") == 0) {
      verses.push_back({line.substr(3), line_number, {}});
    } else {
      std::string& text = verses.back().text;
      if (!text.empty()) text += '\n';
      text += line;
    }
  }
  return verses;
}

TEST(VerseFile, AnswersAsAReadingLineByLine) {
  std::mt19937 rng(20261214);
  const std::vector<std::string> pieces = {"$$$", "$$$Gen 1:1", "\n", "\n", "\r", "\r\n", "word", " ", "$", std::string("\0", 1)};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = "$$$Gen 1:1\n";
    for (int k = static_cast<int>(rng() % 40); k > 0; --k) bytes += pieces[rng() % pieces.size()];
    ASSERT_EQ(split(bytes), read_by_lines(bytes)) << "round " << round;
  }
}

}  // namespace
}  // namespace works
