#pragma once
// The style example: a panel that shows a sample of a text style with the program's own display.
// The font, colour and style dialogs fill it: Clear, then paragraphs (Begin_Paragraph), the text
// style as the font (Set_Font_Style), text and tabs, then Refresh. It owns its display and the
// display's object manager; the display is as large as the panel's client area (100 x 100 when
// made).
#include <cstdint>
#include <memory>
#include <string>

#include "app_display/display.h"
#include "app_display/display_window.h"
#include "app_display/object_manager.h"

class Tcharacter_style_api_base;
class Tparagraph_style_api;

namespace app_shell {

// A text style's attributes as the example draws them (colours: 0xFFFFFFFF for the window's own).
struct TExample_Font {
  std::string Name;
  int32_t Point_Size = 0;
  bool Bold = false;
  bool Italic = false;
  uint32_t Foreground = 0xFFFFFFFFu;
  uint32_t Background = 0xFFFFFFFFu;
  uint32_t Script = 0;
  bool Strike = false;
  uint32_t Underline = 0;
};

class TExample_Display : public display::TDisplay_Window {
 public:
  explicit TExample_Display(QWidget* parent = nullptr);
  ~TExample_Display() override;

  display::TDisplay& Display() const { return *display_; }

  void Clear();
  void Begin_Paragraph(const Tparagraph_style_api* style);
  // The text's bytes (Windows-1252); length -1: up to the terminator.
  void Add_Text(const char* text, int32_t length);
  void Add_Tab();
  // The style's font (name, size, bold, italic); its colour, or the window-text colour when it
  // has none (-1); its background, or the window colour; normal, subscript or superscript; a
  // strike-through decoration at level 50 when set; underline: none ends the decorations, single
  // adds one at level 0, double at levels 0 and -99.
  void Set_Font_Style(const Tcharacter_style_api_base& style);
  // The same from the attributes themselves.
  void Set_Font(const TExample_Font& style);
  void Refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<display::TObject_Manager> manager_;
  std::unique_ptr<display::TDisplay> display_;
};

}  // namespace app_shell
