#pragma once
// What the editor tests share: the offscreen application, an editor shown at a known size with
// the keyboard focus, translator definitions written as tables, and a logger that keeps what the
// editor reports.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <string>
#include <vector>

#include "app_display/editor.h"
#include "display_test_support.h"

namespace editor_test {

// An editor of 300 by 200 pixels in a window of its own, shown, with the keyboard focus.
inline void Show(display::TEditor& editor, int width = 300, int height = 200) {
  display_test::App();
  editor.resize(width, height);
  editor.show();
  editor.activateWindow();
  editor.setFocus();
  QApplication::processEvents();
}

// One definition: keys (code, shift) and commands.
struct Definition {
  std::vector<std::pair<uint16_t, uint8_t>> keys;
  std::vector<int32_t> commands;
};

inline display::TKey_Translator* Translator_Of(const std::vector<Definition>& definitions) {
  auto* t = new display::TKey_Translator;
  for (const Definition& d : definitions) {
    std::vector<uint16_t> codes;
    std::vector<uint8_t> shifts, masks;
    for (auto [code, shift] : d.keys) {
      codes.push_back(code);
      shifts.push_back(shift);
      masks.push_back(0);
    }
    t->Define(codes.data(), shifts.data(), int32_t(d.commands.size()), d.commands.data(), int32_t(codes.size()),
              masks.data());
  }
  return t;
}

// Keeps the errors reported, and every call as a line ("report 1 text", "key 9 1 5", "log 1 text").
class Recording_Logger : public display::TWindows_Logger {
 public:
  bool Tracing() override { return false; }
  void End_Trace() override {}
  void Report(int32_t kind, const char* text) override { lines.push_back("report " + std::to_string(kind) + " " + text); }
  void Report_Error(const char* text) override { errors.push_back(text); }
  void Key_Out_Of_Range(uint32_t key, uint32_t first, uint32_t last) override {
    lines.push_back("key " + std::to_string(key) + " " + std::to_string(first) + " " + std::to_string(last));
  }
  void Log(const char* text, int32_t level) override { lines.push_back("log " + std::to_string(level) + " " + text); }
  void Log_Window_Message(uintptr_t, uint32_t, uintptr_t, intptr_t, intptr_t) override {}
  std::vector<std::string> errors;
  std::vector<std::string> lines;
};

inline std::string Output_Path(const std::string& name) {
  QDir().mkpath(EDITOR_OUTPUT_DIR);
  return std::string(EDITOR_OUTPUT_DIR) + "/" + name;
}

}  // namespace editor_test
