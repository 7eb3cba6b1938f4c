/*
 * Prints the current pane, a reference work or its questions and answers, and copies the questions
 * and answers to the clipboard. Run_Print_Command turns a command number into one of these actions
 * on the current pane. Some of the printing is handed back to the pane as a script command, so
 * that its own binding decides how it is drawn; the rest is laid out here, in an off-screen or
 * temporary editor. The functions that ask the user something go through one shared dialogs
 * pointer, which has to be set first with Set_Print_Dialogs_Face.
 */
#include "app_script/global_print_commands.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <exception>
#include <memory>

#include "app_core/clipboard_copy.h"
#include "app_core/current_pane.h"
#include "app_core/passage_texts.h"
#include "app_core/plain_rich_text.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/default_printer.h"
#include "app_display/editor_printing.h"
#include "app_display/program_message_delivery.h"
#include "app_display/qa_render_interface.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_editor.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/note_edit_texts.h"
#include "app_script/pane_control.h"
#include "foundation/message_table.h"
#include "pane_boxes.h"
#include "platform/ui/toolkit_text.h"
#include "section_ids/section_ids.h"

namespace app_script {

namespace {

// Null until a face is set; while it is null, the functions that need a dialog return without
// printing. Nothing here deletes the object, so whoever sets it has to keep it alive.
TPrint_Dialogs_Face* dialogs = nullptr;

// These go out through Send_Command. SCRIPT_PRINT is also the command whose binding decides
// whether a window prints itself.
constexpr int32_t SCRIPT_PRINT = 77, SCRIPT_PRINT_ARTICLE = 87, SCRIPT_PRINT_SELECTION = 88;
// Printed pages of a work, in inches: the long side and the short side.
constexpr double PAGE_LONG_INCHES = 10.2;
constexpr double PAGE_SHORT_INCHES = 7.7;
// At most this many sections go into the question-and-answer text (a damaged work cannot loop).
constexpr int32_t MOST_QA_SECTIONS = 1000000;

// Checked before Get_Item wherever a work number comes from outside, since a pane may carry a
// number that is not in the list.
bool valid_work(int32_t work) { return work >= 0 && work < app_core::Reference_Work_List().Count(); }

std::string work_name(int32_t work, const std::string& otherwise) {
  return valid_work(work) ? app_core::Reference_Work_List().Get_Item(work)->Full_Name() : otherwise;
}

// An editor laid out off the screen at a given size, read-only, over a source.
class Toff_screen_editor {
 public:
  // Qt lays out a widget only once it is shown, so the holder is shown with WA_DontShowOnScreen,
  // which must be set before show(). The events are then processed so that the sizes have taken
  // effect before anyone uses the editor.
  Toff_screen_editor(int32_t width, int32_t height) : holder_(QApplication::activeWindow()) {
    holder_.setAttribute(Qt::WA_DontShowOnScreen);
    // The holder is the editor's parent and frees it, so the raw pointer is never deleted here.
    editor_ = new display::TVLDR_Virtual_Editor(&holder_);
    holder_.resize(width, height);
    editor_->setGeometry(0, 0, width, height);
    holder_.show();
    QCoreApplication::processEvents();
    editor_->Virtual_Editor().Set_Read_Only(true);
  }
  // Runs before holder_ destroys the editor, so the source is let go while the editor still
  // exists. The source must outlive this object: Print_Work declares it first for that reason.
  ~Toff_screen_editor() { editor_->Virtual_Editor().Set_Data_Source(nullptr); }
  display::TVLDR_Virtual_Editor& Editor() { return *editor_; }

 private:
  QWidget holder_;
  display::TVLDR_Virtual_Editor* editor_;
};

}  // namespace

// Hands back the face that was set before, so that a caller can put it back afterwards.
TPrint_Dialogs_Face* Set_Print_Dialogs_Face(TPrint_Dialogs_Face* face) {
  TPrint_Dialogs_Face* previous = dialogs;
  dialogs = face;
  return previous;
}

// Null when there is no current pane or when it is of another type; callers must test for it.
TVLDR_Control* Current_VLDR_Pane() { return dynamic_cast<TVLDR_Control*>(app_core::Get_Current_Pane()); }

// Draws the work's source line, wrapped to the width, and returns the y just below the last line
// drawn. For an invalid work it draws nothing and returns y unchanged.
int32_t Print_Source_Line(QPainter& painter, int32_t work, int32_t y, int32_t width) {
  if (!valid_work(work)) return y;
  const std::string line = app_core::Reference_Source_Line(work);
  painter.save();
  painter.setFont(QApplication::font());
  // Measured for the painter's device, not the screen, so that the wrapping fits the units in
  // which the text is drawn.
  const QFontMetrics metrics(painter.font(), painter.device());
  const auto measure = [&](const std::string& text) {
    return int32_t(metrics.horizontalAdvance(platform::ui::toolkit_text(text)));
  };
  for (const std::string& part : Wrap_To_Width(line, width, measure)) {
    // drawText takes the baseline, while y is the top of the line. With y 100, ascent 12 and
    // height 15, the text sits on 112 and the next line starts at 115.
    painter.drawText(0, y + metrics.ascent(), platform::ui::toolkit_text(part));
    y += metrics.height();
  }
  painter.restore();
  return y;
}

// Lets the pane draw itself through its own print command, then adds the source line beneath it.
// False means that the job could not be started; true says only that it was started and ended.
bool Print_Page(TVLDR_Control& pane) {
  QPrinter& printer = display::Default_Printer();
  printer.setDocName(platform::ui::toolkit_text(work_name(pane.Work_Index(), pane.Reference_Text)));
  display::TPrint_Job job(printer);
  try {
    if (!job.Begin()) return false;
  } catch (const std::exception&) {
    return false;
  }
  // The print command gets no painter as an argument, so the job's painter is made the running one
  // for the length of the call. The earlier one is put back before the job ends and its painter
  // goes.
  QPainter* before = display::Set_Running_Print_Job(&job.Painter());
  TScript_Cell cell = 0;
  pane.Send_Command(SCRIPT_PRINT, cell);
  display::Set_Running_Print_Job(before);
  Print_Source_Line(job.Painter(), pane.Work_Index(), pane.height(), pane.contentsRect().width());
  job.End();
  return true;
}

// Prints the asked pages of a work as one job, with the copies one after another. A report with
// Jobs at 0 means that nothing was started: an invalid work, no copies asked for, or a printer
// that would not begin.
TPrint_Report Print_Work(int32_t work, uint8_t kind, Tkey_range keys, const TPrint_Request& request, QPrinter& printer) {
  TPrint_Report report;
  if (!valid_work(work) || request.Copies <= 0) return report;
  display::TText_Section_Iterator source(work, kind);
  if (source.Paragraph_Key_Sync_Supported()) source.Set_Paragraph_Key_Sync(true);
  // A range whose first key is above its last, such as the {1, 0} that Print_Reference_Work starts
  // with, stands for no range, and none is set on the iterator.
  if (keys.first <= keys.last) {
    source.Set_Key_Range(keys);
    source.Set_Key(keys.first);
  }
  // The page in screen pixels, so that the editor lays out its lines as the printed page holds them.
  const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  const QWidget* screen = QApplication::activeWindow();
  const int32_t dpi_x = screen ? screen->logicalDpiX() : QPrinter(QPrinter::ScreenResolution).logicalDpiX();
  const int32_t dpi_y = screen ? screen->logicalDpiY() : QPrinter(QPrinter::ScreenResolution).logicalDpiY();
  const double wide = landscape ? PAGE_LONG_INCHES : PAGE_SHORT_INCHES;
  const double high = landscape ? PAGE_SHORT_INCHES : PAGE_LONG_INCHES;
  // On a 96 dpi screen a portrait page becomes 739 by 979 pixels (7.7 and 10.2 inches times 96,
  // rounded); landscape swaps the two.
  Toff_screen_editor off_screen(int32_t(std::lround(wide * dpi_x)), int32_t(std::lround(high * dpi_y)));
  display::TVLDR_Virtual_Editor& editor = off_screen.Editor();
  editor.Virtual_Editor().Set_Data_Source(&source);
  // Lets the editor handle events caused by the new source before its pages are printed.
  QCoreApplication::processEvents();
  printer.setDocName(platform::ui::toolkit_text(work_name(work, std::string())));
  display::TPrint_Job job(printer);
  try {
    if (!job.Begin()) return report;
  } catch (const std::exception&) {
    return report;
  }
  QPainter& painter = job.Painter();
  ++report.Jobs;
  report.From = request.From;
  report.To = request.To;
  // A copy that throws adds nothing to Pages or Copies, as both are raised only after Print_Pages
  // returns. What earlier copies added stays in the report.
  try {
    for (int32_t copy = 0; copy < request.Copies; ++copy) {
      if (copy > 0) printer.newPage();
      report.Pages += editor.Print_Pages(printer, painter, request.From, request.To, copy == 0);
      ++report.Copies;
      // Looked at after each copy, so a cancelled job does not go on to the next one. The copy
      // just left is already counted.
      if (printer.printerState() == QPrinter::Aborted || display::Print_Job_Cancelled()) break;
    }
  } catch (const std::exception&) {
    // The job is ended and the editor freed below all the same.
  }
  job.End();
  return report;
}

// Asks for the pages and copies, then prints the pane's work. No dialogs face, a dialog that
// throws and a dialog that is not accepted all give an empty report.
TPrint_Report Print_Reference_Work(TVLDR_Control& pane) {
  if (dialogs == nullptr) return {};
  QPrinter& printer = display::Default_Printer();
  // A file chosen in the dialog is this print's only.
  const platform::print::TDestination_Kept kept(printer);
  TPrint_Request request;
  try {
    request = dialogs->Print_Dialog(printer);
  } catch (const std::exception&) {
    return {};
  }
  if (!request.Accepted) return {};
  // Starts as no range. If the pane's editor has a data source, its key range is taken over, so a
  // pane limited to part of a work prints only that part.
  Tkey_range keys{1, 0};
  if (display::TVLDR_Virtual_Editor* editor = pane.Editor())
    if (display::TGeneric_Iterator* shown = editor->Virtual_Editor().Get_Data_Source()) keys = shown->Get_Key_Range();
  return Print_Work(pane.Work_Index(), pane.Data_Kind, keys, request, printer);
}

namespace {

// A template's own print is bound in the global category (-1) like most template commands: an
// unbound command is the one whose number is -1 too.
bool prints_itself(const TVLDR_Control& control) {
  // A binding of category -1 and number 5 therefore counts as bound; only -1 in both places means
  // unbound.
  const TScript_Id bound = control.Get_Command_Binding(SCRIPT_PRINT);
  return bound.Category != -1 || bound.Number != -1;
}

}  // namespace

// Searches from the pane outward through its parents first, so the nearest enclosing window that
// prints itself wins, the pane included. Only then are the widgets inside the pane tried. Null
// means that an ordinary print is wanted.
TVLDR_Control* Own_Print_Window(TVLDR_Control& pane) {
  for (QWidget* widget = &pane; widget != nullptr; widget = widget->parentWidget())
    if (auto* control = dynamic_cast<TVLDR_Control*>(widget))
      if (prints_itself(*control)) return control;
  // The current pane may also be the window's frame pane, which holds the printing pane.
  for (QWidget* widget : pane.findChildren<QWidget*>())
    if (auto* control = dynamic_cast<TVLDR_Control*>(widget))
      if (prints_itself(*control)) return control;
  return nullptr;
}

// The search for a window with its own print comes before the dialog, so such a window prints at
// once and the user is not offered choices.
void Print_Choice(TVLDR_Control& pane) {
  if (dialogs == nullptr) return;
  // A window that prints itself (a map, a timeline) is printed by its own command.
  if (TVLDR_Control* window = Own_Print_Window(pane)) {
    TScript_Cell cell = 0;
    window->Send_Command(SCRIPT_PRINT, cell);
    return;
  }
  // The article and the selection are the pane's commands: a pane that prints them its own way
  // (the interlinear's verses with their source line) is reached through its bindings.
  TScript_Cell cell = 0;
  switch (dialogs->Print_Choice(pane)) {
    // The selection is printed if the editor reports one, otherwise the whole article; a pane
    // without an editor counts as having no selection.
    case 0: {
      display::TVLDR_Virtual_Editor* editor = pane.Editor();
      const bool selected =
          editor && display::Perform_Program_Message(editor, display::vldr_message::Query_Selection_Active, 0, 0) != 0;
      pane.Send_Command(selected ? SCRIPT_PRINT_SELECTION : SCRIPT_PRINT_ARTICLE, cell);
      break;
    }
    case 1: Print_Page(pane); break;
    case 2: pane.Send_Command(SCRIPT_PRINT_ARTICLE, cell); break;
    case 3: Print_Reference_Work(pane); break;
    case 4: Print_Questions_And_Answers(pane, false, true); break;
    case 5: Print_Questions_And_Answers(pane, true, false); break;
    case 6: Print_Questions_And_Answers(pane, true, true); break;
    // Any other answer from the dialog prints nothing.
    default: break;
  }
}

bool Has_Questions_And_Answers(int32_t work) {
  return valid_work(work) && app_core::Reference_Work_List().Get_Item(work)->Has_Section(SECTION_QUESTION_TEXT);
}

// Renders section after section into one collecting interface, whose Output is the result. It
// starts where the iterator stands, so the caller has to position it first; the current section is
// rendered before the first move, and a work with one section still gives its text.
std::string Collect_Questions_And_Answers(int32_t work, display::TGeneric_Iterator& iterator, bool in_lesson,
                                          bool questions, bool answers) {
  display::TQA_Render_Interface collected(questions, answers);
  collected.In_Lesson = in_lesson;
  collected.Reference_Work = work;
  collected.Data_Source = &iterator;
  for (int32_t section = 0; section < MOST_QA_SECTIONS; ++section) {
    iterator.Render(&collected);
    if (!iterator.Move_To_Next()) break;
  }
  return collected.Output;
}

// Looks back from the caret for a lesson tag and moves the iterator to that lesson. The result is
// not success or failure but the In_Lesson value for the collecting: true when no tag precedes the
// caret, in which case the iterator is left where it was.
bool Position_At_Caret_Lesson(display::TAbstract_Virtual_Editor& ve, display::TGeneric_Iterator& iterator) {
  const int32_t lesson = ve.Previous_Like_Tag(TAG_LESSON, 0, ve.Get_Caret_Position());
  if (lesson < 0) return true;
  iterator.Set_Key(ve.Key_Of_Offset(lesson));
  return false;
}

// Gives an empty string when the work has no question section or no iterator for the pane's kind
// of data; the print and copy functions take that as nothing to do.
std::string Questions_And_Answers_Text(TVLDR_Control& pane, bool questions, bool answers) {
  const int32_t work = pane.Work_Index();
  if (!Has_Questions_And_Answers(work)) return {};
  if (app_core::Reference_Work_List().Get_Item(work)->Section_Iterator(pane.Data_Kind) == nullptr) return {};
  display::TText_Section_Iterator lessons(work, pane.Data_Kind);
  // The starting place if the pane has no editor or the caret has no lesson before it; otherwise
  // Position_At_Caret_Lesson moves on from here.
  lessons.Move_To_First();
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  const bool in_lesson = editor != nullptr && Position_At_Caret_Lesson(editor->Virtual_Editor(), lessons);
  return Collect_Questions_And_Answers(work, lessons, in_lesson, questions, answers);
}

void Print_Questions_And_Answers(TVLDR_Control& pane, bool questions, bool answers) {
  const std::string text = Questions_And_Answers_Text(pane, questions, answers);
  if (text.empty()) {
    pane_boxes::Show(foundation::Msg_There_Is_Nothing_To_Print_1256(), 29002);
    return;
  }
  const std::string title = questions && answers ? foundation::Msg_Questions_And_Answers_For_1239()
                            : answers            ? foundation::Msg_Answers_For_1240()
                                                 : foundation::Msg_Questions_For_1241();
  // The text goes into an editor of its own, so the pane's content and caret are not touched.
  display::TVLDR_Editor editor;
  editor.Load_Text(text);
  display::Print_Editor_Text(editor, foundation::Substitute_1(title, work_name(pane.Work_Index(), "")),
                             display::Default_Printer());
}

// Empty text shows a message and leaves the clipboard as it was.
void Copy_Questions_And_Answers_Text(const std::string& text) {
  if (text.empty()) {
    pane_boxes::Show(foundation::Msg_There_Is_Nothing_To_Copy_397(), 29001);
    return;
  }
  app_core::Copy_To_Clipboard(text, app_core::Plain_Rich_Text(text), text);
}

void Copy_Questions_And_Answers(TVLDR_Control& pane, bool questions, bool answers) {
  Copy_Questions_And_Answers_Text(Questions_And_Answers_Text(pane, questions, answers));
}

// True means that the number belongs to this group, not that something was printed: with no
// current pane the command does nothing and still counts as handled. Printer setup (248) needs no
// pane, and an exception from it is dropped.
bool Run_Print_Command(int32_t number) {
  TVLDR_Control* pane = Current_VLDR_Pane();
  switch (number) {
    case 247: if (pane) Print_Page(*pane); return true;
    case 248:
      try {
        if (dialogs) dialogs->Print_Setup(display::Default_Printer());
      } catch (const std::exception&) {
      }
      return true;
    case 249: if (pane) Print_Reference_Work(*pane); return true;
    case 250: if (pane) Print_Choice(*pane); return true;
    case 253: if (pane) Copy_Questions_And_Answers(*pane, true, true); return true;
    case 254: if (pane) Copy_Questions_And_Answers(*pane, false, true); return true;
    case 255: if (pane) Copy_Questions_And_Answers(*pane, true, false); return true;
    case 256: if (pane) Print_Questions_And_Answers(*pane, true, true); return true;
    case 257: if (pane) Print_Questions_And_Answers(*pane, false, true); return true;
    case 258: if (pane) Print_Questions_And_Answers(*pane, true, false); return true;
    default: return false;
  }
}

}  // namespace app_script
