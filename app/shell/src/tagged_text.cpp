// Captions with font tags and mnemonics, and the scroll box.
#include "app_shell/tagged_text.h"

#include <QApplication>
#include <QScrollBar>

#include "platform/ui/gdi.h"

namespace app_shell {

// Draws captions on a canvas and scrolls a box to its focused control. Tagged text is cut into
// runs of one font; a run goes to the tab drawer, which sets the part after the first tab against
// the right edge, and both parts end in the mnemonic drawer, where '&' underlines the next letter
// and '&&' stands for one '&'. For example, "A&&B" is gathered and drawn as "A&B" in one call. The
// scroll box listens to focus changes and has two flags that hold back its scrolling.
void Draw_Mnemonic_Text(platform::ui::Canvas& canvas, int32_t x, int32_t y, const std::string& text, uint32_t colour) {
  std::string pending;
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find('&', i);
    if (amp == std::string::npos) break;
    pending += text.substr(i, amp - i);
    if (amp + 1 < text.size() && text[amp + 1] == '&') {
      pending += '&';
      i = amp + 2;
      continue;
    }
    if (amp + 1 >= text.size()) {
      // A lone "&" at the end: nothing follows to underline.
      i = amp + 1;
      break;
    }
    // The text before the mnemonic is drawn first, since its width gives the x at which the letter
    // and its underscore are placed.
    if (!pending.empty()) {
      canvas.text_out(x, y, pending, colour);
      x += canvas.text_extent(pending).cx;
      pending.clear();
    }
    const std::string letter(1, text[amp + 1]);
    canvas.text_out(x, y, letter, colour);
    canvas.text_out(x, y, "_", colour);
    x += canvas.text_extent(letter).cx;
    i = amp + 2;
  }
  if (i < text.size()) pending += text.substr(i);
  if (!pending.empty()) canvas.text_out(x, y, pending, colour);
}

void Draw_Tab_Text(platform::ui::Canvas& canvas, platform::ui::GdiHandle font, uint32_t colour, int32_t x,
                   const std::string& text, int32_t right_edge, int32_t y) {
  platform::ui::GdiHandle before = canvas.select_font(font);
  const size_t tab = text.find('\t');
  Draw_Mnemonic_Text(canvas, x, y, text.substr(0, tab), colour);
  if (tab != std::string::npos && tab + 1 < text.size()) {
    const std::string after = text.substr(tab + 1);
    Draw_Mnemonic_Text(canvas, right_edge - canvas.text_extent(after).cx, y, after, colour);
  }
  canvas.select_font(before);
}

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int32_t Draw_Tagged_Text(platform::ui::Canvas& canvas, platform::ui::GdiHandle font, uint32_t colour,
                         const std::string& input, int32_t y, int32_t x, bool draw) {
  int32_t total = 0;
  platform::ui::GdiHandle current = font;
  // The font made for a tag is freed here, while font stays the caller's. A later face tag
  // replaces it, and a closing tag goes back to font, not to an outer tag's font.
  platform::ui::GdiHandle tag_font = nullptr;
  std::string text = input;
  while (!text.empty()) {
    if (text[0] != '<') {
      const size_t next = text.find('<');
      const std::string run = text.substr(0, next);
      platform::ui::GdiHandle before = canvas.select_font(current);
      // Measured with the run's own font selected, and with draw false too, so the returned width
      // does not depend on drawing.
      const int32_t width = canvas.text_extent(run).cx;
      canvas.select_font(before);
      total += width;
      if (draw) {
        Draw_Tab_Text(canvas, current, colour, x, run, 32767, y);
        x += width;
      }
      text.erase(0, run.size());
      continue;
    }
    const size_t close = text.find('>');
    const std::string tag = text.substr(0, close);
    // A tag with no '>' swallows the rest of the text, so the loop still ends.
    text.erase(0, close == std::string::npos ? text.size() : close + 1);
    const std::string key = upper(tag);
    if (key.compare(0, 12, "<FONT FACE=\"") == 0 && key.size() >= 12) {
      // The prefix is 12 characters long. The name is cut from tag rather than key, so it keeps
      // its case.
      std::string name = tag.substr(12);
      if (!name.empty() && name.back() == '"') name.pop_back();
      // Built from font each time, so the size is one point below the base (10 gives 9) however
      // many tags came before.
      QFont description = platform::ui::font_of(font);
      if (description.pointSize() > 1) description.setPointSize(description.pointSize() - 1);
      description.setFamily(QString::fromStdString(name));
      if (tag_font != nullptr) platform::ui::delete_object(tag_font);
      tag_font = platform::ui::create_font(description);
      current = tag_font;
    } else if (key == "</FONT") {
      current = font;
    }
  }
  if (tag_font != nullptr) platform::ui::delete_object(tag_font);
  return total;
}

TScroll_Box::TScroll_Box(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  // A control inside that takes the focus is scrolled into view by the box's own rule.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The signal covers the whole application, so controls outside this box are filtered out.
    if (now != nullptr && widget() != nullptr && widget()->isAncestorOf(now)) Scroll_In_View(now);
  });
}

void TScroll_Box::Scroll_In_View(QWidget* control) {
  if (Prevent_Auto_Scroll || control == nullptr) return;
  const int horizontal = horizontalScrollBar()->value();
  ensureWidgetVisible(control);
  if (Prevent_Horizontal_Auto_Scroll) horizontalScrollBar()->setValue(horizontal);
}

bool TScroll_Box::focusNextPrevChild(bool next) {
  // The toolkit's own scrolling to the focused child is replaced by Scroll_In_View.
  const int horizontal = horizontalScrollBar()->value();
  const int vertical = verticalScrollBar()->value();
  const bool moved = QWidget::focusNextPrevChild(next);
  // Scrolling done during the focus move is undone first, so Scroll_In_View alone decides the
  // position; with Prevent_Auto_Scroll set the view stays still.
  horizontalScrollBar()->setValue(horizontal);
  verticalScrollBar()->setValue(vertical);
  Scroll_In_View(QApplication::focusWidget());
  return moved;
}

}  // namespace app_shell
