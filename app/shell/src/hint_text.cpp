// Dollar codes of hint texts and the two-font text.
#include "app_shell/hint_text.h"

#include <algorithm>

#include "app_core/preferences.h"
#include "app_script/dispatcher.h"
#include "foundation/message_accessors.h"

namespace app_shell {

namespace {

THint_Pane_Texts* pane_texts_ = nullptr;

std::string context_text(int32_t index) {
  if (!app_script::Dispatcher_Exists()) return {};
  return app_script::Dispatcher().Get_Context_Text(index);
}

// The current pane on first need, and the registered source of its texts.
class Tpane_lookup {
 public:
  void* pane() {
    if (!looked_) {
      looked_ = true;
      pane_ = pane_texts_ != nullptr ? pane_texts_->Current_Pane() : nullptr;
    }
    return pane_;
  }
  // The source, when there is a current pane; nullptr without one. A pane needs a source.
  THint_Pane_Texts* source() {
    if (pane_texts_ == nullptr) return nullptr;
    return pane() != nullptr ? pane_texts_ : nullptr;
  }

 private:
  bool looked_ = false;
  void* pane_ = nullptr;
};

// What a code stands for; false for a character that is no code.
bool replacement(char code, Tpane_lookup& lookup, platform::ui::GdiHandle* second_font, std::string& out) {
  out.clear();
  // A code's letter counts in either case: the shipped texts write "$r" as well as "$R".
  if (code >= 'a' && code <= 'z') code = static_cast<char>(code - 'a' + 'A');
  switch (code) {
    case '$': out = "$"; return true;
    case 'B': out = context_text(0); return true;
    case 'C': out = context_text(1) + " "; return true;
    case 'S': out = context_text(2); return true;
    case 'T': out = context_text(4); return true;
    case 'V': out = context_text(5); return true;
    case 'I': case 'K': case 'N': case 'P': case 'R': break;
    default: return false;
  }
  THint_Pane_Texts* source = lookup.source();
  if (source == nullptr) return true;
  void* pane = lookup.pane();
  switch (code) {
    case 'I': out = source->Window_Kind_Name(pane); break;
    case 'K': out = source->Key_Kind_Singular(pane); break;
    case 'P': out = source->Key_Kind_Plural(pane); break;
    case 'N': out = source->Reference_Work_Name(pane); break;
    case 'R': {
      platform::ui::GdiHandle font = nullptr;
      out = source->Reference_Text(pane, font);
      // The reference shows in its work's own font: the second font of the text.
      if (font != nullptr) {
        out = '\x1A' + out + '\x1A';
        if (second_font != nullptr) *second_font = font;
      }
      break;
    }
  }
  return true;
}

// The word before the code at p (its leading blank included) when it is one of message 484's
// words; its start, or npos when there is none to delete.
size_t removable_word_start(const std::string& text, size_t p) {
  if (p == 0 || text[p - 1] != ' ') return std::string::npos;
  const size_t end = p - 1;
  if (end == 0) return std::string::npos;
  const size_t blank = text.rfind(' ', end - 1);
  if (blank == std::string::npos) return std::string::npos;
  const std::string word = text.substr(blank, end - blank) + "|";
  if (word.size() < 3) return std::string::npos;
  return foundation::Msg_In_For_With_To_Con_484().find(word) != std::string::npos ? blank : std::string::npos;
}

}  // namespace

THint_Pane_Texts* Set_Hint_Pane_Texts(THint_Pane_Texts* source) {
  THint_Pane_Texts* before = pane_texts_;
  pane_texts_ = source;
  return before;
}

std::string& Hint_Query_Text() {
  static std::string text;
  return text;
}

std::string Expand_Hint_Text(const std::string& input, platform::ui::GdiHandle* second_font) {
  std::string text = input;
  if (text.empty()) return text;
  Tpane_lookup lookup;

  const size_t split = text.find("$!");
  if (split != std::string::npos)
    text = app_core::Preferences().Extended_Hints ? text.substr(0, split) : text.substr(split + 2);

  size_t i = 0;
  std::string insert;
  while (i < text.size()) {
    const size_t p = text.find('$', i);
    if (p == std::string::npos || p + 1 >= text.size()) break;
    const char code = text[p + 1];
    if (code == '?') {
      i = p + 1;
      continue;
    }
    if (!replacement(code, lookup, second_font, insert)) {
      // An unknown code: the "$", its character and the one after it go.
      text.erase(p, 3);
      i = p + 1;
      continue;
    }
    text.erase(p, 2);
    if (!insert.empty()) {
      text.insert(p, insert);
      i = p + insert.size();
      continue;
    }
    const size_t word = removable_word_start(text, p);
    if (word != std::string::npos) {
      text.erase(word, p - 1 - word);
      i = word + 1;
    } else {
      i = p + 1;
    }
  }

  if (text.find("$?") != std::string::npos) {
    for (size_t q = text.find("$?"); q != std::string::npos; q = text.find("$?", q)) text.erase(q, 2);
    if (THint_Pane_Texts* source = lookup.source()) {
      Hint_Query_Text() = text;
      source->Rewrite_Hint_Query(lookup.pane());
      text = Hint_Query_Text();
    }
  }
  return text;
}

namespace {

// Walks the two-font text; draws each run when drawing; answers the widest line.
int32_t walk_two_font_text(platform::ui::Canvas& canvas, platform::ui::GdiHandle a, platform::ui::GdiHandle b,
                           const platform::ui::Rect& rect, const std::string& text, uint32_t colour, bool draw) {
  int32_t x = rect.left, y = rect.top, line_height = 10, widest = 0;
  platform::ui::GdiHandle current = a;
  platform::ui::GdiHandle before = canvas.select_font(a);
  std::string run;
  auto flush = [&]() {
    if (run.empty()) return;
    const platform::ui::Size size = canvas.text_extent(run);
    if (draw) canvas.text_out(x, y, run, colour);
    x += size.cx;
    line_height = std::max(line_height, size.cy);
    widest = std::max(widest, x - rect.left);
    run.clear();
  };
  for (const char c : text) {
    if (c == '\x1A') {
      flush();
      current = current == a ? b : a;
      canvas.select_font(current);
    } else if (c == '\r') {
      flush();
      x = rect.left;
      y += line_height;
      line_height = 10;
    } else if (c != '\n') {
      run += c;
    }
  }
  flush();
  canvas.select_font(before);
  return widest;
}

}  // namespace

void Draw_Two_Font_Text(platform::ui::Canvas& canvas, platform::ui::GdiHandle a, platform::ui::GdiHandle b,
                        const platform::ui::Rect& rect, const std::string& text, uint32_t colour) {
  walk_two_font_text(canvas, a, b, rect, text, colour, true);
}

int32_t Two_Font_Text_Width(platform::ui::Canvas& canvas, platform::ui::GdiHandle a, platform::ui::GdiHandle b,
                            const std::string& text) {
  return walk_two_font_text(canvas, a, b, platform::ui::Rect{}, text, 0, false);
}

}  // namespace app_shell
