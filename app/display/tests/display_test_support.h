#pragma once
// What the display tests share: one application on the offscreen platform (the fonts that
// measuring needs), the engine's own code in this process for the engine objects a display makes
// (tab sets, paragraph styles), fonts of known widths, and paragraphs and displays filled from
// short texts.
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_display/display.h"
#include "app_display/paragraph.h"
#include "charsets/charsets.h"
#include "engine_api/creator.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

namespace display_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "app_display_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Made once and never destroyed: Qt's own statics are gone by the time static objects end.
  static QApplication* application = new QApplication(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  app_core::Use_Engine(creator());
  return *application;
}

// A new font holder of a family and size (points, at 96 pixels per inch on the screen).
inline foundation::TXFont* New_Font(const std::string& family, int32_t points) {
  auto* font = new foundation::TXFont;
  font->Font().set_name(family);
  font->Font().set_point_size(points);
  return font;
}

// The width of one character of a font on the screen.
inline int32_t Width_Of(foundation::TXFont& font, char c = 'x') {
  platform::ui::DeviceContext dc;
  dc.select_object(font.Handle());
  const int32_t* widths = dc.byte_widths();
  return widths ? widths[uint8_t(c)] : 1;
}

inline platform::ui::TextMetrics Metrics_Of(foundation::TXFont& font) {
  platform::ui::DeviceContext dc;
  dc.select_object(font.Handle());
  return dc.text_metrics();
}

// Appends text to a paragraph; "|" stands for a hard line end (OT_EOL).
inline void Append(display::TParagraph& p, const std::string& text) {
  for (char c : text) {
    if (c == '|') {
      p.Add_Special_Object(display::OT_EOL, 0, p.Size());
      continue;
    }
    const uint8_t byte = uint8_t(c);
    p.Insert_Text(&byte, 1, p.Size());
  }
}

// The verses of John 3 (KJV) as Windows-1252 text, from the readable fixture exported from
// Debian's SWORD module.
inline std::vector<std::string> John_3() {
  std::ifstream in(std::string(std::getenv("VELDARO_SOURCE_DIR")) + "/engine/kvcomp/tests/fixtures/john3_kjv.txt");
  std::vector<std::string> verses;
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (line.rfind("John 3:", 0) != 0 || colon == std::string::npos) continue;
    verses.push_back(charsets::from_utf8(charsets::Tcharset::windows_1252, line.substr(colon + 2)).bytes);
  }
  return verses;
}

// A display filled with paragraphs, each starting with the font.
inline void Fill(display::TDisplay& d, const std::vector<std::string>& paragraphs, foundation::TXFont* font) {
  for (const std::string& text : paragraphs) {
    d.Add_Paragraph(nullptr);
    d.Add_Font(font);
    d.Add_Text(text.c_str(), int32_t(text.size()));
  }
}

}  // namespace display_test
