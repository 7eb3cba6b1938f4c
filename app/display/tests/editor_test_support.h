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

class Recording_Logger : public display::TWindows_Logger {
 public:
  bool Tracing() override { return false; }
  void Reserved_1() override {}
  void Reserved_2() override {}
  void Report_Error(const char* text) override { errors.push_back(text); }
  void Reserved_3() override {}
  void Log(const char*, int32_t) override {}
  void Reserved_4() override {}
  std::vector<std::string> errors;
};

inline std::string Output_Path(const std::string& name) {
  QDir().mkpath(EDITOR_OUTPUT_DIR);
  return std::string(EDITOR_OUTPUT_DIR) + "/" + name;
}

}  // namespace editor_test
