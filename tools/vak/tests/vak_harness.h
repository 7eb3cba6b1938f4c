#pragma once
// What the vak tests share: a scripted console for the program run in-process, the real program
// run as a process (run_vak.h), and the fixture and golden folders.
#include <deque>
#include <string>
#include <vector>

#include "console.h"
#include "golden.h"
#include "run_vak.h"

namespace vaktest {

inline std::string Fixture(const std::string& name) { return std::string(VAK_FIXTURE_DIR) + "/" + name; }
inline std::string Golden(const std::string& name) { return std::string(VAK_GOLDEN_DIR) + "/" + name; }

// Input lines from a script; everything written is kept, and each line read is echoed into it
// (with a bare line feed) so that a transcript reads as a terminal shows it.
class Script_Console : public vak::Console {
 public:
  explicit Script_Console(std::vector<std::string> input = {}) : input_(input.begin(), input.end()) {}
  void Write(std::string_view text) override { output += text; }
  bool Read_Line(std::string& line) override {
    if (input_.empty()) return false;
    line = input_.front();
    input_.pop_front();
    output += line + "\n";
    return true;
  }
  std::string output;

 private:
  std::deque<std::string> input_;
};

}  // namespace vaktest
