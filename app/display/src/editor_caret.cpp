// Caret movement: by characters, words, lines, pages and paragraphs. Character moves pass codes
// that take no room in one keystroke; line ends are crossed only with Caret_Wrap; at the ends of
// the display the host is asked for more content; and when the caret reaches a line that the
// view cuts at the top or the bottom, the view follows by one line.
#include <algorithm>

#include "app_display/display_window.h"
#include "app_display/editor.h"

namespace display {

namespace {

int32_t Offset(int32_t position) { return TDisplay::Position_Offset(position); }

}  // namespace

int32_t TEditor::Request_Data(int32_t where) {
  const int32_t before = display_->Paragraph_Count();
  if (On_Data_Request) On_Data_Request(*this, where);
  if (Observer) Observer->Data_Request(Interface(), where);
  return std::max(display_->Paragraph_Count() - before, 0);
}

int32_t TEditor::Caret_Line_Placement() {
  if (caret_paragraph_ < 0) return 0;
  const int32_t line = std::max(caret_line_, 1);
  const int32_t y = display_->Line_Y(caret_paragraph_, line);
  if (y == TDisplay::ABOVE || y < 0) return -1;
  if (y == TDisplay::BELOW || y + display_->Line_Full_Height(caret_paragraph_, line) > display_->Height()) return 1;
  return 0;
}

void TEditor::Follow_Caret_By_One_Line(bool up, bool down) {
  const int32_t placement = Caret_Line_Placement();
  if (placement < 0 && up) display_->Line_Up();
  if (placement > 0 && down) display_->Line_Down();
}

void TEditor::Refresh_Logical_X() {
  if (caret_paragraph_ < 0) return;
  Logical_X_Pixel = display_->Line_X(caret_paragraph_, std::max(caret_line_, 1), Offset(Caret_Position()));
}

void TEditor::Move_Focus(int32_t position) {
  display_->Set_Focus(position);
  Take_Caret_From_Display();
}

// ---- Characters ----

// Codes that take no room are passed in the same keystroke: from the first step `at` away from
// `position`, step on in the same direction while the caret's x on the line stays where it was.
int32_t TEditor::Past_Roomless_Codes(int32_t p, int32_t line, int32_t position, int32_t at, bool forward) {
  const int32_t x = display_->Line_X(p, line, Offset(position));
  while (display_->Line_X(p, line, Offset(at)) == x) {
    const int32_t further = forward ? display_->Next_Caret_Position(at) : display_->Prior_Caret_Position(at);
    if (further < 0 || further == at) break;
    at = further;
  }
  return at;
}

bool TEditor::Step_Right() {
  const int32_t position = Caret_Position();
  if (position < 0) return false;
  const int32_t p = caret_paragraph_, line = std::max(caret_line_, 1);
  const int32_t next = display_->Next_Caret_Position(position);
  if (next >= 0 && next != position) {
    Move_Focus(Past_Roomless_Codes(p, line, position, next, true));
    return true;
  }
  // At the end of a line: on to the next line only with Caret_Wrap; the move counts as done.
  if (!Caret_Wrap) return true;
  int32_t target;
  if (line < display_->Lines_In_Paragraph(p)) {
    target = display_->Line_Begin_Position(p, line + 1);
  } else if (p + 1 < display_->Paragraph_Count()) {
    target = TDisplay::Make_Position(p + 1, 0);
  } else {
    // The very last position: the host may add content after the end.
    if (Request_Data(0) == 0) {
      Set_Caret_Position(position);
      return false;
    }
    target = TDisplay::Make_Position(p + 1, 0);
  }
  Move_Focus(target);
  return true;
}

bool TEditor::Step_Left() {
  const int32_t position = Caret_Position();
  if (position < 0) return false;
  int32_t p = caret_paragraph_;
  const int32_t line = std::max(caret_line_, 1);
  const int32_t prior = Offset(position) > 0 ? display_->Prior_Caret_Position(position) : position;
  if (prior >= 0 && prior != position) {
    Move_Focus(Past_Roomless_Codes(p, line, position, prior, false));
    return true;
  }
  // At the start of a line: back to the end of the previous line only with Caret_Wrap.
  if (!Caret_Wrap) return true;
  int32_t target;
  if (line > 1) {
    target = display_->Line_End_Position(p, line - 1) - 1;
  } else if (p > 0) {
    target = TDisplay::Make_Position(p - 1, display_->Paragraph_Size(p - 1));
  } else {
    // The very first position: the host may add content before the start, which moves the
    // caret's paragraph down by what arrived.
    const int32_t added = Request_Data(1);
    if (added == 0) {
      Set_Caret_Position(position);
      return false;
    }
    p += added;
    target = TDisplay::Make_Position(p - 1, display_->Paragraph_Size(p - 1));
  }
  Move_Focus(target);
  return true;
}

bool TEditor::Caret_Right(int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!Step_Right()) {
      Update_Caret();
      return false;
    }
  Refresh_Logical_X();
  Follow_Caret_By_One_Line(false, true);
  Update_Caret();
  return true;
}

bool TEditor::Caret_Left(int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!Step_Left()) {
      Update_Caret();
      return false;
    }
  Refresh_Logical_X();
  Follow_Caret_By_One_Line(true, false);
  Update_Caret();
  return true;
}

// ---- Words ----

TEditor::TWord_Class TEditor::Word_Class_At(int32_t paragraph, int32_t offset) {
  const int32_t position = TDisplay::Make_Position(paragraph, offset);
  TObject_Data data = 0;
  switch (display_->Object_At(position, data)) {
    case OT_Text: {
      uint8_t c = 0;
      int32_t count = 1;
      display_->Read_Text(position, &c, count);
      if (count < 1) return WORD_Passed;
      return Word_Delimiters.find(char(c)) != std::string::npos ? WORD_Delimiter : WORD_Letter;
    }
    case OT_Direction_Left:
    case OT_Direction_Right:
    case OT_EOL:
    case OT_Temp_EOL:
    case OT_Tab:
    case OT_Block: return WORD_Delimiter;
    case OT_Bitmap:
    case OT_Bitmap_Fixed:
    case OT_Bitmap_Font:
    case OT_Bitmap_Stretch:
    case OT_Bitmap_Variable: return WORD_Letter;
    default: return WORD_Passed;
  }
}

// The offsets of a line: its first, and the first past it (the paragraph's size for its last
// line, else where the next line starts).
static void Line_Span(TDisplay& d, int32_t p, int32_t line, int32_t& start, int32_t& end) {
  start = TDisplay::Position_Offset(d.Line_Begin_Position(p, line));
  end = line >= d.Lines_In_Paragraph(p) ? d.Paragraph_Size(p) : TDisplay::Position_Offset(d.Line_End_Position(p, line));
}

bool TEditor::Caret_Right_Word(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t position = Caret_Position();
    if (position < 0) return false;
    int32_t p = caret_paragraph_, line = std::max(caret_line_, 1);
    int32_t at = Offset(position);
    if (p + 1 >= display_->Paragraph_Count() && at >= display_->Paragraph_Size(p)) {
      // The very last position, whatever Caret_Wrap says.
      if (Request_Data(0) == 0) {
        Update_Caret();
        return false;
      }
    }
    int32_t start = 0, end = 0;
    Line_Span(*display_, p, line, start, end);
    // Over the word; the first pass stops at the line's end.
    while (at < end && Word_Class_At(p, at) != WORD_Delimiter) ++at;
    // Over the delimiters after it; at the line's end on to the next line's start only with
    // Caret_Wrap.
    while (at < end && Word_Class_At(p, at) != WORD_Letter) ++at;
    if (at >= end && Caret_Wrap) {
      if (line < display_->Lines_In_Paragraph(p)) {
        at = end;
      } else if (p + 1 < display_->Paragraph_Count()) {
        ++p;
        at = 0;
      }
    } else if (at >= end && line < display_->Lines_In_Paragraph(p) && end > start) {
      // Without Caret_Wrap the caret stays on its line: before the start of the next.
      at = end - 1;
    }
    Move_Focus(TDisplay::Make_Position(p, at));
  }
  Refresh_Logical_X();
  Follow_Caret_By_One_Line(false, true);
  Update_Caret();
  return true;
}

bool TEditor::Caret_Left_Word(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t position = Caret_Position();
    if (position < 0) return false;
    int32_t p = caret_paragraph_, line = std::max(caret_line_, 1);
    if (p == 0 && Offset(position) == 0) {
      // The very first position, whatever Caret_Wrap says; content before the start moves the
      // caret's paragraph down.
      const int32_t added = Request_Data(1);
      if (added == 0) {
        Set_Caret_Position(position);
        return false;
      }
      p += added;
      position = TDisplay::Make_Position(p, 0);
    }
    int32_t at = Offset(position), start = 0, end = 0;
    Line_Span(*display_, p, line, start, end);
    // Over the word before the caret; the first pass stops at the line's start.
    while (at > start && Word_Class_At(p, at - 1) != WORD_Delimiter) --at;
    // Over the delimiters before it; at the line's start back to the previous line's end only
    // with Caret_Wrap.
    while (at > start && Word_Class_At(p, at - 1) != WORD_Letter) --at;
    if (at <= start && Caret_Wrap) {
      if (line > 1) {
        at = TDisplay::Position_Offset(display_->Line_End_Position(p, line - 1)) - 1;
      } else if (p > 0) {
        --p;
        at = display_->Paragraph_Size(p);
      }
    }
    Move_Focus(TDisplay::Make_Position(p, std::max(at, 0)));
  }
  Refresh_Logical_X();
  Follow_Caret_By_One_Line(true, false);
  Update_Caret();
  return true;
}

// ---- Lines ----

int32_t TEditor::Caret_Line_Down(int32_t count) {
  int32_t moved = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t p = caret_paragraph_, line = std::max(caret_line_, 1);
    if (p < 0) break;
    if (line < display_->Lines_In_Paragraph(p)) {
      ++line;
    } else if (p + 1 < display_->Paragraph_Count()) {
      ++p;
      line = 1;
    } else if (Request_Data(0) > 0) {
      ++p;
      line = 1;
    } else {
      // Nothing more: a cut last line comes into view by one line; a whole one stays and the
      // move fails.
      if (Caret_Line_Placement() != 0) {
        display_->Line_Down();
        Update_Caret();
        return moved + 1;
      }
      View_Caret();
      return moved;
    }
    const int32_t offset = display_->Offset_At_X(p, line, Logical_X_Pixel);
    Move_Focus(offset >= 0 ? TDisplay::Make_Position(p, offset) : display_->Line_Begin_Position(p, line));
    ++moved;
  }
  Follow_Caret_By_One_Line(true, true);
  Update_Caret();
  return moved;
}

int32_t TEditor::Caret_Line_Up(int32_t count) {
  int32_t moved = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t p = caret_paragraph_, line = std::max(caret_line_, 1);
    if (p < 0) break;
    if (line > 1) {
      --line;
    } else if (p > 0) {
      --p;
      line = std::max(display_->Lines_In_Paragraph(p), 1);
    } else {
      // Content before the start moves the caret's paragraph down by what arrived.
      const int32_t added = Request_Data(1);
      if (added == 0) break;
      p += added - 1;
      line = std::max(display_->Lines_In_Paragraph(p), 1);
    }
    const int32_t offset = display_->Offset_At_X(p, line, Logical_X_Pixel);
    Move_Focus(offset >= 0 ? TDisplay::Make_Position(p, offset) : display_->Line_Begin_Position(p, line));
    ++moved;
  }
  Follow_Caret_By_One_Line(true, true);
  Update_Caret();
  return moved;
}

// ---- Pages and paragraphs ----

int32_t TEditor::Page_Move(bool down, int32_t count, bool paragraphs) {
  const int32_t y = caret_paragraph_ >= 0 ? display_->Line_Y(caret_paragraph_, std::max(caret_line_, 1)) : 0;
  int32_t moved = 0;
  for (int32_t i = 0; i < count; ++i) {
    const bool step = paragraphs ? (down ? display_->Paragraph_Down() : display_->Paragraph_Up())
                                 : (down ? display_->Page_Down() : display_->Page_Up());
    if (!step) break;
    ++moved;
  }
  int32_t at = display_->Position_At(Logical_X_Pixel, std::max(y, 0));
  if (at < 0 || moved < count) {
    int32_t pixels = 0, paragraph = 0;
    const int32_t line = down ? display_->Bottom_Line(pixels, paragraph) : display_->Top_Line();
    if (!down) paragraph = display_->Top_Paragraph();
    at = TDisplay::Make_Position(
        paragraph, std::max(display_->Offset_At_X(paragraph, std::max(line, 1), Logical_X_Pixel), 0));
  }
  Move_Focus(at);
  Update_Caret();
  return moved;
}

void TEditor::Caret_BOL() {
  Move_Focus(display_->Line_Begin_Position(caret_paragraph_, std::max(caret_line_, 1)));
  Update_Caret();
  Refresh_Logical_X();
}

void TEditor::Caret_EOL() {
  // A line other than its paragraph's last ends where the next begins: the caret stays before
  // that, on its own line.
  const int32_t line = std::max(caret_line_, 1);
  const int32_t end = display_->Line_End_Position(caret_paragraph_, line);
  Move_Focus(line < display_->Lines_In_Paragraph(caret_paragraph_) ? end - 1 : end);
  Update_Caret();
  Refresh_Logical_X();
}

void TEditor::Goto_Top() {
  display_->GoTo_Top();
  Move_Focus(0);
  Logical_X_Pixel = 0;
  Update_Caret();
  panel_->update();
}

void TEditor::Goto_Bottom() {
  display_->GoTo_Bottom();
  const int32_t last = display_->Paragraph_Count() - 1;
  Move_Focus(display_->Line_End_Position(last, std::max(display_->Lines_In_Paragraph(last), 1)));
  Update_Caret();
  panel_->update();
}

}  // namespace display
