#pragma once
// The program's print commands and the question-and-answer output. They act on the current pane
// and do nothing without one:
//   247 the page the pane shows, with the work's source line under it;
//   248 the printer set-up;
//   249 a whole work (the pane's kind) through an off-screen editor, page by page, with copies;
//   250 the print choice (selection, page, article, work, answers, questions, both);
//   253-255 the questions and answers of a study work copied, 256-258 printed.
// The dialogs (the print dialog, the printer set-up and the print choice) are the program's
// windows; they are reached through a face that the dialogs library registers and tests answer.
#include <cstdint>
#include <string>

#include "engine_navigate/iterator_position.h"

class QPainter;
class QPrinter;

namespace display {
class TAbstract_Virtual_Editor;
class TGeneric_Iterator;
class TVLDR_Virtual_Editor;
}  // namespace display

namespace app_script {

class TVLDR_Control;

// The whole range the print dialog offers.
inline constexpr int32_t PRINT_FIRST_PAGE = 1;
inline constexpr int32_t PRINT_LAST_PAGE = 32767;

// What the print dialog answered: accepted, the pages (the whole range unless the user chose one)
// and the copies.
struct TPrint_Request {
  bool Accepted = false;
  int32_t From = PRINT_FIRST_PAGE;
  int32_t To = PRINT_LAST_PAGE;
  int32_t Copies = 1;
};

class TPrint_Dialogs_Face {
 public:
  // The print dialog over the printer (made once, its range 1 to 32767).
  virtual TPrint_Request Print_Dialog(QPrinter& printer) = 0;
  // The printer set-up; errors inside it are its own.
  virtual void Print_Setup(QPrinter& printer) = 0;
  // The print choice over the pane (its enabled print commands offer the options): the chosen
  // index 0 to 6; -1 when cancelled.
  virtual int32_t Print_Choice(const TVLDR_Control& pane) = 0;

 protected:
  ~TPrint_Dialogs_Face() = default;
};
// Registers the dialogs (nullptr: none, the commands needing them then do nothing); answers the
// face registered before.
TPrint_Dialogs_Face* Set_Print_Dialogs_Face(TPrint_Dialogs_Face* face);

// The current pane when it is one of the program's panes; nullptr otherwise.
TVLDR_Control* Current_VLDR_Pane();

// Prints the work's source line from `y` down in the toolkit's default font, wrapped to `width`
// (the painter's units). Answers the y below the last line printed.
int32_t Print_Source_Line(QPainter& painter, int32_t work, int32_t y, int32_t width);

// 247: a job titled by the pane's work; the pane draws its page into it, the source line follows.
// False when no job could be started.
bool Print_Page(TVLDR_Control& pane);

// What a print of a work did: the page range asked of the editor, the copies printed, the jobs
// started and the pages printed in all.
struct TPrint_Report {
  int32_t From = 0;
  int32_t To = 0;
  int32_t Copies = 0;
  int32_t Jobs = 0;
  int32_t Pages = 0;
};
// Prints the keys of the range (the whole kind when first > last) of the work's kind on the
// printer: an off-screen read-only editor sized as a printed page reads them, and the range of
// pages is printed once per copy in one job (only the first copy tells the editor that it starts
// the job). Stops early when the printer reports an abort.
TPrint_Report Print_Work(int32_t work, uint8_t kind, Tkey_range keys, const TPrint_Request& request, QPrinter& printer);
// 249 on the pane: the print dialog first; a cancel ends the command.
TPrint_Report Print_Reference_Work(TVLDR_Control& pane);
// The pane, the nearest pane around it or else the first pane within it, whose Script_Print is
// bound to its template's own print (a picture or timeline window); nullptr when none is.
TVLDR_Control* Own_Print_Window(TVLDR_Control& pane);
// 250: a window with its own print prints through it; otherwise the print options, and the choice
// sent to the pane as its own command (article, selection) or run as the global print.
void Print_Choice(TVLDR_Control& pane);

// The question-and-answer text of the iterator's sections in the work: each section rendered into
// a question-and-answer renderer in turn until the iterator has no next one. `in_lesson` starts
// the renderer inside a lesson.
std::string Collect_Questions_And_Answers(int32_t work, display::TGeneric_Iterator& iterator, bool in_lesson,
                                          bool questions, bool answers);
// Renders the iterator's sections from where the editor's caret stands: from the key of the last
// lesson tag before the caret, outside a lesson; without such a tag from the iterator's own place,
// inside a lesson (the text then ends at the first lesson tag). Answers the in-lesson flag to
// start with.
bool Position_At_Caret_Lesson(display::TAbstract_Virtual_Editor& ve, display::TGeneric_Iterator& iterator);
// Whether the work carries questions and answers.
bool Has_Questions_And_Answers(int32_t work);
// The pane's question-and-answer text; empty when its work has none or no iterator for its kind.
std::string Questions_And_Answers_Text(TVLDR_Control& pane, bool questions, bool answers);
// 256-258: an empty text gives message 1256; else the text printed under its title.
void Print_Questions_And_Answers(TVLDR_Control& pane, bool questions, bool answers);
// 253-255: an empty text gives message 397; else the text goes to the clipboard in all its forms.
void Copy_Questions_And_Answers_Text(const std::string& text);
void Copy_Questions_And_Answers(TVLDR_Control& pane, bool questions, bool answers);

// Runs one of the numbers above on the current pane; false for a number that is not one of them.
bool Run_Print_Command(int32_t number);

}  // namespace app_script
