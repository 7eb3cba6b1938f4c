#pragma once
// The hint panel of the program editor control's vertical bar: while the user drags the thumb it
// names what lies under it — the reference of the key, or "Paragraph n" when the source's range
// is one key of several paragraphs. The panel has a single border, the colours of a tooltip and
// the screen's hint font (the font of the source's work for its data kind when the work has one,
// at the panel's own height); it only grows, keeping the width of its widest text so far.
#include <QLabel>
#include <cstdint>
#include <string>

namespace display {

class TGeneric_Iterator;

class TScroller_Panel : public QLabel {
 public:
  explicit TScroller_Panel(QWidget* parent = nullptr);
  // The font for a source's work and data kind; the screen's hint font without one.
  void Take_Font_Of(TGeneric_Iterator* source);
  // Client width: the larger of the present one and the text's width plus 2; client height: the
  // font's height plus 2.
  void Fit_Text(const std::string& text);
};

// The hint for the position under the thumb: false when the panel does not show (no source, pixel
// mode, a source of one key and one paragraph); otherwise the text.
bool Scroll_Hint_Text(TGeneric_Iterator* source, bool pixel_mode, int32_t position, std::string& text);

}  // namespace display
