#pragma once
// Golden texts of the store tools' tests: text files beside the tests, compared with what a test
// produced. VELDARO_UPDATE_GOLDENS=1 writes the produced text over the golden instead, to be
// reviewed in the diff. Line ends are compared as LF; the tests check CR LF on their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace golden {

inline std::string Lf_Text(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

inline std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Compares the text (CR LF taken as LF) with the golden file at path.
inline void Expect_Matches(const std::string& path, const std::string& text) {
  const std::string actual = Lf_Text(text);
  const char* update = std::getenv("VELDARO_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    Write(path, actual);
    return;
  }
  EXPECT_EQ(actual, Read(path)) << "golden " << path
                                << " (VELDARO_UPDATE_GOLDENS=1 rewrites it)";
}

// True when every line feed of the text follows a carriage return.
inline bool All_Lines_End_In_Crlf(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  return true;
}

}  // namespace golden
