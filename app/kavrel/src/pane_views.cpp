/*
 * Logs what each visible pane shows and where a chosen word stands on the screen.
 * Start_Pane_Views_Log takes the word from VELDARO_PANE_VIEWS and starts a timer; at each tick
 * lines() collects one line per pane from view_line(), which gets the text from paragraph_text()
 * and the word's rectangle from word_place(). The result is compared with the previous one, and
 * any difference logs the full set of lines again.
 */
#include "app_kavrel/pane_views.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_core/main_window.h"
#include "app_display/display.h"
#include "app_display/display_window.h"
#include "app_display/editor.h"
#include "app_display/paragraph.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "foundation/message_log.h"

namespace kavrel {

namespace {

constexpr size_t TEXT_LIMIT = 400;
constexpr int32_t CASE_SENSITIVE = 2;

std::string paragraph_text(display::TDisplay& d, int32_t index) {
  std::string text;
  display::TParagraph* p = d.Paragraph(index);
  if (!p) return text;
  const display::TBuffer& b = p->Buffer();
  // A zero byte is not text: it can stand for a nested display, whose plain text is put in at that
  // point. A zero byte without a display adds nothing.
  for (int32_t i = 0; i < b.Size(); ++i)
    if (b.Byte_At(i) != 0)
      text.push_back(char(b.Byte_At(i)));
    else if (display::TDisplay* block = b.Display_At(i))
      text += block->Plain_Text();
  return text;
}

// The screen rectangle of the first whole word in view, checked against the position the display
// gives for its middle; empty when the word is not in view.
std::string word_place(display::TEditor& editor, const std::string& word) {
  display::TDisplay& d = editor.Display();
  int32_t pixels = 0, bottom = 0;
  d.Bottom_Line(pixels, bottom);
  const int32_t length = int32_t(word.size());
  // The loop ends only when Find_Text finds nothing more or a hit passes all the checks. Each
  // continue goes on from one position past the last hit.
  for (int32_t at = display::TDisplay::Make_Position(std::max(d.Top_Paragraph(), 0), 0);;) {
    const int32_t found = d.Find_Text(word, at, CASE_SENSITIVE, display::TDisplay::Make_Position(bottom, 0xFFFF));
    if (found < 0) return "";
    at = found + 1;
    const int32_t paragraph = d.Paragraph_With_Position(found);
    const int32_t offset = display::TDisplay::Position_Offset(found);
    // Lines are counted from 1 here, so a smaller answer is taken as the first line.
    const int32_t line = std::max(d.Line_Of(found), 1);
    int32_t y = d.Line_Y(paragraph, line);
    const int32_t height = d.Line_Height(paragraph, line);
    // ABOVE and BELOW are markers and not coordinates, so they must be ruled out before y is used
    // in sums.
    if (y == display::TDisplay::ABOVE || y == display::TDisplay::BELOW) continue;
    if (line == 1)
      if (display::TParagraph* p = d.Paragraph(paragraph)) y += p->Margins()[1];
    const int32_t left = d.Line_X(paragraph, line, offset);
    const int32_t right = d.Line_X(paragraph, line, offset + length);
    // The line must fit the height completely: in a display 300 high, a line at y 290 with height
    // 20 ends at 310 and is passed over.
    if (y < 0 || y + height > d.Height() || right <= left || height <= 0) continue;
    // Asks the display which position lies at the middle of the rectangle. For a word of 4 at
    // offset 10, the answer must be in the same paragraph at offset 10 to 14; otherwise the
    // rectangle does not lie over the word.
    const int32_t middle = d.Position_At((left + right) / 2, y + height / 2);
    if (d.Paragraph_With_Position(middle) != paragraph || display::TDisplay::Position_Offset(middle) < offset ||
        display::TDisplay::Position_Offset(middle) > offset + length)
      continue;
    const QPoint corner = editor.Panel().mapToGlobal(QPoint(left, y));
    return std::to_string(corner.x()) + "," + std::to_string(corner.y()) + " " + std::to_string(right - left) + "x" +
           std::to_string(height);
  }
}

std::string view_line(app_script::TVLDR_Control& pane, display::TEditor& editor, const std::string& word) {
  display::TDisplay& d = editor.Display();
  int32_t pixels = 0, bottom = 0;
  d.Bottom_Line(pixels, bottom);
  std::string text;
  for (int32_t i = std::max(d.Top_Paragraph(), 0); i <= bottom && i < d.Paragraph_Count() && text.size() < TEXT_LIMIT; ++i)
    text += (text.empty() ? "" : " | ") + paragraph_text(d, i);
  // The minimum matters for short text, which a plain resize to the limit would pad with zero
  // bytes.
  text.resize(std::min(text.size(), TEXT_LIMIT));
  const std::string place = word_place(editor, word);
  return "Pane view: " + pane.Script_Name() + " \"" + pane.Caption_Title() + "\" at " + pane.Reference_Text + "; \"" +
         word + "\" " + (place.empty() ? "not in view" : "at " + place) + "; text \"" + text + "\"";
}

std::string lines(const std::string& word) {
  std::vector<std::string> found;
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget);
    if (!pane || !pane->isVisible()) continue;
    display::TVLDR_Virtual_Editor* content = pane->Editor();
    if (!content || !content->isVisible()) continue;
    // Only this concrete class gives access to the editor and its display; a pane with another
    // kind of content is left out.
    auto* face = dynamic_cast<display::TVirtual_Editor_Interface*>(&content->Virtual_Editor());
    if (!face || !face->Virtual_Editor()) continue;
    found.push_back(view_line(*pane, face->Virtual_Editor()->Editor(), word));
  }
  // Qt promises no order for allWidgets(), and without sorting a mere change of order would be
  // logged as a change of view.
  std::sort(found.begin(), found.end());
  std::string text;
  for (const std::string& line : found) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

void Start_Pane_Views_Log() {
  const std::string word = qEnvironmentVariable("VELDARO_PANE_VIEWS").toStdString();
  if (word.empty()) return;
  auto* timer = new QTimer(app_core::Main_Window());
  // Shared with the timer's function so that it outlives this call. It starts empty, so nothing is
  // logged until a pane is in view.
  auto last = std::make_shared<std::string>();
  QObject::connect(timer, &QTimer::timeout, [last, word] {
    const std::string now = lines(word);
    // When the last pane disappears the empty text is stored without a log entry, so the same view
    // is logged again when it returns.
    if (now == *last) return;
    *last = now;
    size_t start = 0;
    while (start < now.size()) {
      // The last line has no newline after it; the minimum turns npos into the size, and start
      // then passes the end and stops the loop.
      const size_t end = std::min(now.find('\n', start), now.size());
      foundation::Log_Message(now.substr(start, end - start), foundation::LOG_Other);
      foundation::Log_Outdent();
      start = end + 1;
    }
  });
  timer->start(50);
}

}  // namespace kavrel
