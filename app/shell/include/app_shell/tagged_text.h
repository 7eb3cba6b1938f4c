#pragma once
// Captions with font tags and mnemonics, as the two-dimensional menu and the window captions
// draw them. A caption may switch fonts with the tag <FONT FACE="name"> and back with </FONT>
// (any other tag is dropped; a "<" without a ">" swallows the rest of the text as a tag); "&"
// underlines the letter after it and "&&" shows one "&"; a part after a tab is right-aligned.
#include <QScrollArea>
#include <cstdint>
#include <string>

#include "platform/ui/canvas.h"

namespace app_shell {

// The width of the text's visible runs (each measured over its own characters, tags adding
// nothing), drawing them from (x, y) when draw is set. A font tag's font is a copy of the font
// one point smaller with the tag's face; it lives for the call.
int32_t Draw_Tagged_Text(platform::ui::Canvas& canvas, platform::ui::GdiHandle font, uint32_t colour,
                         const std::string& text, int32_t y, int32_t x, bool draw);
// One run in the font and colour: the part before the first tab at (x, y), the part after it
// ending at the right edge. The font selected before is selected again.
void Draw_Tab_Text(platform::ui::Canvas& canvas, platform::ui::GdiHandle font, uint32_t colour, int32_t x,
                   const std::string& text, int32_t right_edge, int32_t y);
// The text in the selected font from (x, y), "&c" drawn as c with "_" over it, "&&" as "&".
void Draw_Mnemonic_Text(platform::ui::Canvas& canvas, int32_t x, int32_t y, const std::string& text, uint32_t colour);

// A scroll box that can refuse to scroll a focused control into view, or do it only vertically.
class TScroll_Box : public QScrollArea {
 public:
  explicit TScroll_Box(QWidget* parent = nullptr);
  bool Prevent_Auto_Scroll = false;
  bool Prevent_Horizontal_Auto_Scroll = false;
  // Scrolling a control into view (also when a child control takes the focus).
  void Scroll_In_View(QWidget* control);

 protected:
  bool focusNextPrevChild(bool next) override;
};

}  // namespace app_shell
