/*
 * Drives Bible panes and windows from a list of text steps and prints what they show to standard
 * output, one labelled line per fact, so that a run can be compared as text. Bible_Pane_Steps
 * starts the dialogs, dispatcher, templates and panes, lets run work through the steps, and ends
 * everything in reverse order. Within run the steps share a current pane and a current window,
 * which the opening steps set and later steps act on, so an opening step has to come first.
 * Message boxes do not wait for a user: questions are printed and get the answer an earlier step
 * laid down.
 */
#include "probe_bible_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/bible_references.h"
#include "app_core/categories.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/message_boxes.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_replacement.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/display.h"
#include "app_display/display_window.h"
#include "app_display/editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_dialogs/bible_reference_dialog.h"
#include "app_dialogs/search_criteria.h"
#include "app_display/display_window.h"
#include "app_display/object_types.h"
#include "app_display/paragraph.h"
#include "app_display/search_source.h"
#include "app_core/search_hit_list.h"
#include "app_panes/bible_pane.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_panes/multipane_bible_window.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/bible_reference_combo_box.h"
#include "app_shell/document_window.h"
#include "app_shell/rw_selection_box.h"
#include "foundation/data_kinds.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"
#include "probe_reports.h"
#include "probe_session.h"
#include "probe_windows.h"

namespace script_probe {

namespace {

// A question box: "ask <text>", answered with the headless answer set by the answer step.
int printed_question(const char* text, const char*, uint32_t flags) {
  // The value returned counts as the button pressed, so an answer step has to stand before the
  // step that raises the question.
  std::printf("ask %s\n", one_line(text).c_str());
  return platform::headless_answer(flags);
}

// The question boxes printed while it lives; the headless answer is reset afterwards.
class Tprinted_questions {
 public:
  // The handler found here is put back by the destructor, so objects that replace the handler must
  // end in the reverse order of their making, as local variables do.
  Tprinted_questions() { previous_ = platform::set_message_box_handler(printed_question); }
  ~Tprinted_questions() {
    platform::set_message_box_handler(previous_);
    platform::set_headless_answer(0);
  }
  // A copy would put the former handler back and reset the answer at its own end, while the first
  // object still counts on both.
  Tprinted_questions(const Tprinted_questions&) = delete;
  Tprinted_questions& operator=(const Tprinted_questions&) = delete;

 private:
  platform::MessageBoxHandler previous_ = nullptr;
};

// The verse at the pane's caret, or "-" in three cases: no editor, an editor without a data
// source, or the key 0xFFFFFFFF, which stands for no verse. The data source is tested before the
// caret's key is asked for.
std::string caret_text(app_script::TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (!editor || !editor->Virtual_Editor().Get_Data_Source()) return "-";
  const uint32_t key = editor->Virtual_Editor().Get_Caret_Key();
  return key == 0xFFFFFFFFu ? "-" : app_core::Bible_Reference_Text(key);
}

// The text display inside a pane's editor (nullptr when it has none).
display::TDisplay* pane_display(app_script::TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (!editor) return nullptr;
  // The display's window class has no meta object of its own: found by its C++ type.
  for (QWidget* inner : editor->findChildren<QWidget*>())
    if (auto* panel = dynamic_cast<display::TDisplay_Window*>(inner)) return panel->Display();
  return nullptr;
}

// The hits marked in the pane's text, one line each: "mark VERSE TEXT", TEXT being the text from
// the hit's search-item tag up to the background change that ends the hit's highlight.
void print_marked_hits(app_script::TVLDR_Control& pane) {
  // Walks the display from tag to tag and reports only the search-item tags. A pane without a
  // display prints nothing at all, not even the closing count, whereas a display without hits
  // prints "marks 0".
  display::TDisplay* shown = pane_display(pane);
  if (!shown) return;
  int marks = 0;
  // A position holds both a paragraph and an offset within it; Paragraph_With_Position and
  // Position_Offset take it apart again below.
  int32_t position = 0;
  while (true) {
    display::TTag tag{};
    shown->Next_Tag(position, tag);
    // Either sign ends the walk: an invalid tag type or a negative position.
    if (tag.type == TAG_INVALID || position < 0) break;
    const int32_t p = shown->Paragraph_With_Position(position);
    display::TParagraph* paragraph = shown->Paragraph(p);
    if (tag.type == TAG_SEARCH_ITEM && paragraph) {
      const display::TBuffer& buffer = paragraph->Buffer();
      std::string text;
      // Reading starts one byte behind the tag. A zero byte stands for an object, any other is a
      // character. A background change ends the text only once characters were collected, because
      // the one that begins the highlight comes before them: tag, background, "light", background
      // gives "light".
      for (int32_t at = display::TDisplay::Position_Offset(position) + 1; at < buffer.Size(); ++at) {
        display::TObject_Data data = 0;
        if (buffer.Byte_At(at) != 0)
          text.push_back(char(buffer.Byte_At(at)));
        else if (paragraph->Object_At(at, data) == display::OT_Background && !text.empty())
          break;
      }
      while (!text.empty() && text.back() == ' ') text.pop_back();
      // The editor needs no test here, since pane_display finds a display only through the pane's
      // editor.
      const uint32_t key = pane.Editor()->Virtual_Editor().Paragraph_Key(p);
      std::printf("mark %s %s\n", key == 0xFFFFFFFFu ? "-" : app_core::Bible_Reference_Text(key).c_str(), text.c_str());
      ++marks;
    }
    // Moves past the tag just handled, so that the next search does not start on it again.
    ++position;
  }
  std::printf("marks %d\n", marks);
}

// The text of COUNT paragraphs of the pane's display from the caret's paragraph on, one line each:
// "text VERSE TEXT", TEXT being the paragraph's characters (its objects left out, a chapter
// heading's end of line as "|").
void print_paragraphs(app_script::TVLDR_Control& pane, int32_t count) {
  display::TDisplay* shown = pane_display(pane);
  if (!shown || !pane.Editor()) return;
  display::TAbstract_Virtual_Editor& ve = pane.Editor()->Virtual_Editor();
  // A negative caret paragraph counts as the first one, so the listing then starts at the top.
  const int32_t first = std::max<int32_t>(0, ve.Get_Caret_Paragraph());
  // Stops at the end of the display even when fewer paragraphs are left than asked for: with 12
  // paragraphs, the caret in paragraph 10 and a count of 3, only 10 and 11 are printed.
  for (int32_t p = first; p < first + count && p < shown->Paragraph_Count(); ++p) {
    display::TParagraph* paragraph = shown->Paragraph(p);
    if (!paragraph) continue;
    const display::TBuffer& buffer = paragraph->Buffer();
    std::string text;
    for (int32_t at = 0; at < buffer.Size(); ++at) {
      const char c = char(buffer.Byte_At(at));
      if (c == '\r' || c == '\n') {
        // A run of line ends gives a single bar, so "1\r\n\r\nIn" becomes "1|In" and a carriage
        // return with its line feed is not counted twice.
        if (text.empty() || text.back() != '|') text.push_back('|');
      } else if (c != 0) {
        text.push_back(c);
      }
    }
    // The characters are in code page 1252 and are turned into UTF-8 for the output.
    const uint32_t key = ve.Paragraph_Key(p);
    std::printf("text %s %s\n", key == 0xFFFFFFFFu ? "-" : app_core::Bible_Reference_Text(key).c_str(),
                platform::cp1252_to_utf8(text).c_str());
  }
}

// Takes the steps in order and stops after the first that sets a status: 2 for a step that cannot
// be read or carried out, 1 for a picture that could not be saved, 0 when all went through. The
// locals end in reverse order, so the windows go before the boxes and the printing handlers.
int run(const std::vector<std::string>& steps) {
  if (app_core::Category_List().Count() == 0) app_core::Add_Stand_In_Categories();
  app_core::Preferences().Clipboard_Append = false;
  app_core::Preferences().Clipboard_Message = false;
  Tprinted_boxes boxes;
  Tprinted_errors errors;
  Tprinted_questions questions;
  // The boxes of the boxes step outlive the windows and panes that use them.
  std::vector<std::unique_ptr<QWidget>> made_boxes;
  // The template that was lent the boxes, remembered so that its pointers to them can be cleared
  // before the boxes are freed.
  app_script::TScript_Class* boxed_class = nullptr;
  script_probe::Tprobe_windows framework;
  // Both point into the windows that framework holds and own nothing. The window step sets the two
  // together, the open step only the pane.
  app_script::TVLDR_Control* pane = nullptr;
  app_script::TVLDR_Control* window = nullptr;
  int status = 0;
  // Script_Open of the template with base code BASE for "WORK=REFERENCE" or "REFERENCE", as the
  // OPEN statement asks it, then the events that follow.
  const auto open_bible = [](const std::string& argument, int32_t base) {
    // With "WORK=John 3:16" the part before the first equals sign names the work and the rest is
    // the reference; without the sign the whole argument is the reference and the work is -1.
    const size_t equals = argument.find('=');
    app_script::TScript_Open_Record record;
    record.Reference_Work = equals == std::string::npos ? -1 : find_work(argument.substr(0, equals));
    record.Data_Kind = foundation::DK_Bible;
    record.Text = equals == std::string::npos ? argument : argument.substr(equals + 1);
    const uint32_t key = app_core::Parse_Bible_Reference(record.Text);
    // A reference that cannot be parsed gives 0xFFFFFFFF, which is handed on as the record's "no
    // key", -1.
    record.Key = key == 0xFFFFFFFFu ? -1 : int32_t(key);
    // The cell carries the address of the local record, so the record has to live until
    // Execute_Script has returned.
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, base + app_script::Script_Open, nullptr, cell);
    QApplication::processEvents();
  };
  for (size_t i = 0; i < steps.size() && status == 0; ++i) {
    const std::string& step = steps[i];
    // The next step is only looked at here, and is empty at the end of the list. A step that uses
    // it must advance i itself, or the argument would be read as a step of its own: in "open",
    // "John 3:16", "state" the open step skips the second entry.
    const std::string argument = i + 1 < steps.size() ? steps[i + 1] : std::string();
    if (step == "window") {
      // The open call returns nothing, so a new window is recognised by the number of windows
      // having grown. If it has not, window and pane keep their former values and "none" is
      // printed.
      const size_t before = framework.windows.size();
      open_bible(argument, app_panes::MULTIPANE_BASE_CODE);
      if (framework.windows.size() > before) {
        window = &framework.windows.back()->Root_Pane();
        pane = window->Child_Pane(0);
      }
      std::printf("window %s\n", window && framework.windows.size() > before ? window->Caption_Title().c_str() : "none");
      ++i;
    } else if (step == "pane") {
      // Text that is not a number counts as 0, the first child. Without a window the pane becomes
      // null, and the next step that needs one ends the run with status 2.
      pane = window ? window->Child_Pane(std::atoi(argument.c_str())) : nullptr;
      ++i;
    } else if (step == "to") {
      // The reference typed into the pane's key text, as its reference box would set it.
      pane->Reference_Text = argument;
      // The command carries no reference of its own, so the text must be in the pane before it is
      // sent.
      pane->Send_Command(app_script::Script_Set_Reference);
      ++i;
    } else if (step == "line-down") {
      if (pane->Editor()) pane->Editor()->Virtual_Editor().Execute_Command(display::COMMAND_Scroll_Line_Down);
    } else if (step == "dispatch") {
      // What OPEN ... EXISTING sends the window it found: the verse, no source, mode 1.
      const uint32_t key = app_core::Parse_Bible_Reference(argument);
      // A window opened by the window step takes precedence over the current pane, even when the
      // pane was opened later.
      app_script::TVLDR_Control* target = window ? window : pane;
      target->Send_Dispatcher(nullptr, -1, 0, {}, "", key, key, 1, foundation::DK_Bible);
      ++i;
    } else if (step == "window-send") {
      if (window) window->Send_Command(std::atoi(argument.c_str()));
      ++i;
    } else if (step == "study-notes") {
      // The commentaries filed as study notes, as the bookshelf files them, for the windows opened
      // from here on.
      app_core::TCategory_List& categories = app_core::Category_List();
      // Only the first such step files the works; once a category of this kind exists a repeated
      // step adds no second one and no duplicate entries.
      if (categories.Find_Kind(foundation::DK_Study_Note) < 0) {
        app_core::TCategory_Entry_List& shelf =
            *categories.Get_Item(categories.Add_Category(false, "STUDY NOTES", foundation::DK_Study_Note))->Bookshelf;
        for (int32_t w = 0; w < app_core::Reference_Work_List().Count(); ++w)
          if (app_core::Reference_Work_List().Get_Item(w)->Has_Kind(foundation::DK_Commentary))
            shelf.Add_Entry(w, foundation::DK_Study_Note, 0, 0, "");
      }
    } else if (step == "notes-work") {
      // The window's study notes switched to the work named, as the notes' tabs switch them.
      if (app_script::TVLDR_Control* notes = window ? app_panes::Multipane_Study_Note_Pane(window) : nullptr)
        notes->Set_Pane_Reference_Work(find_work(argument));
      ++i;
    } else if (step == "marks") {
      // The work whose note marks each Bible pane of the window shows.
      for (int32_t n = 0; window && n < window->Child_Pane_Count(); ++n)
        if (const app_panes::TBible_Pane_Data* data = app_panes::Bible_Pane_Data(window->Child_Pane(n)))
          std::printf("marks %d %s\n", n,
                      data->Note_Work >= 0 ? app_core::Reference_Work_Short_Name(data->Note_Work).c_str() : "none");
    } else if (step == "panes") {
      if (window) {
        std::printf("caption %s\n", window->Caption_Title().c_str());
        for (int32_t n = 0; n < window->Child_Pane_Count(); ++n) {
          app_script::TVLDR_Control* child = window->Child_Pane(n);
          // A child without an editor is still listed, with "-" for its verse and -1.-1 for its
          // top line.
          display::TAbstract_Virtual_Editor* ve = child->Editor() ? &child->Editor()->Virtual_Editor() : nullptr;
          std::printf("pane %d %s %s at %s top %d.%d\n", n, child->Caption_Visible() ? "shown" : "hidden",
                      child->Caption_Title().c_str(), caret_text(*child).c_str(), ve ? ve->Top_Paragraph() : -1,
                      ve ? ve->Top_Line() : -1);
        }
      }
    } else if (step == "geometry") {
      // Each pane's caption and editor as rectangles in the pane (x y width height); the text
      // area inside the editor, and its first line's top and bottom, in the pane as well.
      if (window)
        for (int32_t n = 0; n < window->Child_Pane_Count(); ++n) {
          app_script::TVLDR_Control* child = window->Child_Pane(n);
          const QWidget& caption = child->Caption();
          // Asked relative to the pane, so the answer does not depend on whether the window itself
          // is on the screen. A hidden caption keeps its position in the output but has width and
          // height 0.
          const bool caption_shown = caption.isVisibleTo(child);
          std::printf("geometry %d caption %d %d %d %d", n, caption.x(), caption.y(),
                      caption_shown ? caption.width() : 0, caption_shown ? caption.height() : 0);
          display::TVLDR_Virtual_Editor* editor = child->Editor();
          // The display's window class has no meta object of its own: found by its C++ type.
          display::TDisplay_Window* panel = nullptr;
          // The assignment inside the condition leaves panel at the first match when the loop
          // breaks, and at nullptr when no inner widget is a display window.
          if (editor)
            for (QWidget* inner : editor->findChildren<QWidget*>())
              if ((panel = dynamic_cast<display::TDisplay_Window*>(inner))) break;
          if (panel && panel->Display()) {
            const QPoint at = editor->mapTo(child, QPoint(0, 0));
            const QPoint text_at = panel->mapTo(child, QPoint(0, 0));
            display::TDisplay& shown = *panel->Display();
            // The part of the first line that is scrolled away is taken off, so the top can lie
            // above the text area: with the area at 20, Top 2 and Top_Pixel 5 it is 17.
            const int32_t first_top = text_at.y() + shown.Top() - shown.Top_Pixel();
            std::printf(" editor %d %d %d %d text %d %d %d %d", at.x(), at.y(), editor->width(), editor->height(),
                        text_at.x(), text_at.y(), panel->width(), panel->height());
            // The height is asked for only when there is a top line and its paragraph lies within
            // the display; otherwise this part of the output is left out.
            if (shown.Top_Line() > 0 && shown.Top_Paragraph() >= 0 && shown.Top_Paragraph() < shown.Paragraph_Count())
              std::printf(" first line %d %d", first_top,
                          first_top + shown.Line_Full_Height(shown.Top_Paragraph(), shown.Top_Line()));
          }
          std::printf("\n");
        }
    } else if (step == "open") {
      const size_t before = framework.windows.size();
      open_bible(argument, app_panes::BIBLE_PANE_BASE_CODE);
      // The window variable is left alone, so the steps that work on a window still mean the one
      // from the last window step.
      if (framework.windows.size() > before) pane = &framework.windows.back()->Root_Pane();
      std::printf("opened %s\n", pane && framework.windows.size() > before ? pane->Caption_Title().c_str() : "none");
      ++i;
    } else if (!pane) {
      // This branch must stay above all those that follow, because they use the pane without
      // testing it again.
      std::fprintf(stderr, "no pane for step %s\n", step.c_str());
      status = 2;
    } else if (step == "edited") {
      // A note edited in the pane and changed, not stored yet.
      pane->Remember_Note_Reference();
      // The note is marked as changed by hand, since nothing is typed into it; when editing could
      // not begin, the pane is left as it was.
      if (pane->Begin_Note_Edit())
        if (display::TVLDR_Virtual_Editor* editor = pane->Editor()) editor->Virtual_Editor().Set_Modified(true);
    } else if (step == "answer") {
      const int answer = argument == "cancel" ? platform::IDCANCEL : argument == "yes" ? platform::IDYES
                         : argument == "no"   ? platform::IDNO
                                              : 0;
      // Zero marks a word other than cancel, yes or no.
      if (answer == 0) {
        std::fprintf(stderr, "cannot read answer %s\n", argument.c_str());
        status = 2;
      }
      platform::set_headless_answer(answer);
      ++i;
    } else if (step == "replace") {
      // replace KIND WORK=REFERENCE
      const std::string target = i + 2 < steps.size() ? steps[i + 2] : std::string();
      const size_t equals = target.find('=');
      const foundation::TData_Kind kind = foundation::Find_Data_Kind(argument);
      // Both the kind and the equals sign are required here, unlike in the open step, where the
      // work may be left out.
      if (kind == foundation::DK_Unknown || equals == std::string::npos) {
        std::fprintf(stderr, "cannot read replace %s %s\n", argument.c_str(), target.c_str());
        status = 2;
      } else {
        const uint32_t key = app_core::Parse_Bible_Reference(target.substr(equals + 1));
        app_core::TOpen_Options options;
        options.New_Window = false;
        // A target reference that cannot be parsed is passed on as key -1 and does not end the
        // run.
        const bool replaced = app_core::Replace_Pane_Work(pane, find_work(target.substr(0, equals)), kind,
                                                          key == 0xFFFFFFFFu ? -1 : int32_t(key), options, false);
        std::printf("replace %s\n", replaced ? "true" : "false");
      }
      i += 2;
    } else if (step == "boxes") {
      // The template's boxes, as the local toolbars give them; the pane takes the focus and binds them.
      boxed_class = pane->Script_Class();
      if (!boxed_class) {
        std::fprintf(stderr, "no template for the boxes\n");
        status = 2;
        continue;
      }
      // The vector owns the boxes and the template gets plain pointers. The vector may grow
      // without harm, since only the owning pointers move and not the widgets.
      made_boxes.push_back(std::make_unique<app_shell::TVLDR_RW_Selection_Box>(nullptr));
      boxed_class->Work_Box = made_boxes.back().get();
      boxed_class->Has_Work_Box = true;
      made_boxes.push_back(std::make_unique<app_shell::TBible_Reference_Combo_Box>(nullptr));
      boxed_class->Key_Box = made_boxes.back().get();
      boxed_class->Has_Key_Box = true;
      // The keyboard focus goes to a widget of the active window, so the window is activated first
      // and the events are processed before the boxes are bound.
      QApplication::setActiveWindow(pane->window());
      if (pane->Editor()) pane->Editor()->setFocus();
      QApplication::processEvents();
      pane->Bind_Boxes();
    } else if (step == "choose") {
      // choose WORK ok|cancel
      const std::string how = i + 2 < steps.size() ? steps[i + 2] : std::string();
      // Fails when no boxes step has run, since there is then no template to take the reference
      // box from.
      auto* key_box = boxed_class ? dynamic_cast<app_shell::TBible_Reference_Combo_Box*>(boxed_class->Key_Box) : nullptr;
      if (!key_box || (how != "ok" && how != "cancel")) {
        std::fprintf(stderr, "cannot choose %s %s\n", argument.c_str(), how.c_str());
        status = 2;
        continue;
      }
      const std::string chosen = app_core::Reference_Work_Name(find_work(argument));
      // Choose_Reference below holds the run while the modal dialog is open, so the user's part is
      // scheduled beforehand and runs from the dialog's own event loop. The function refers to
      // locals of this branch and therefore has to run before the branch is left.
      QTimer::singleShot(50, [&] {
        // No modal widget and a modal widget of another type both give nullptr, and both are
        // reported as "dialog none".
        auto* dialog = dynamic_cast<app_dialogs::TBible_Reference_Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
          std::printf("dialog none\n");
          return;
        }
        QComboBox& works = *dialog->RefWorks;
        std::string names;
        for (int n = 0; n < works.count(); ++n)
          names += (n ? "|" : "") + platform::utf8_to_cp1252(works.itemText(n).toStdString());
        std::printf("dialog %s %s works %s selected %s\n", dialog->RW_Panel_Widget->isHidden() ? "hidden" : "shown",
                    works.isEnabled() ? "enabled" : "disabled", names.c_str(),
                    platform::ui::stored_text(works.currentText()).c_str());
        // A work missing from the list gives -1, and the dialog then keeps the selection it opened
        // with.
        const int at = works.findText(platform::ui::toolkit_text(chosen));
        if (at >= 0) {
          // Setting the index does not emit activated, which Qt keeps for a choice by the user, so
          // the signal is emitted by hand for the dialog to react to it.
          works.setCurrentIndex(at);
          Q_EMIT works.activated(at);
        }
        if (how == "ok")
          dialog->Verse_OK_ButtonClick();
        else
          dialog->Verse_Cancel_Button->click();
      });
      key_box->Choose_Reference();
      i += 2;
    } else if (step == "work") {
      pane->Set_Pane_Reference_Work(find_work(argument));
      pane->Send_Command(app_panes::BIBLE_SET_REFERENCE_WORK);
      ++i;
    } else if (step.rfind("send:", 0) == 0) {
      // The number starts behind the five characters of "send:", so "send:27" sends command 27 to
      // the pane.
      pane->Send_Command(std::atoi(step.c_str() + 5));
    } else if (step == "state") {
      std::string off;
      // Only the suppressed ones among these four commands are listed, so "off" with nothing
      // behind it means that none of them is.
      for (int32_t number : {157, 158, 27, 28})
        if (pane->Is_Command_Suppressed(number)) off += " " + std::to_string(number);
      std::printf("state %s key %s caret %s off%s\n", pane->Caption_Title().c_str(), pane->Reference_Text.c_str(),
                  caret_text(*pane).c_str(), off.c_str());
    } else if (step == "search") {
      // search PHRASE: the pane's work searched for the phrase over the whole Bible, as the
      // search dialog builds its query; the hits given to the pane to mark in its text.
      const int32_t work = pane->Work_Index();
      const std::string query = app_dialogs::Build_Query(argument);
      app_core::TSearch_Hit_List* found =
          display::Search_Bible(query, app_core::Reference_Work_Name(work), false, 0, "Genesis", "Revelation");
      // A search that returned no list gets an empty one in its place, so that the pane and the
      // count below have a list to read and the step prints 0 hits.
      app_core::TSearch_Hit_Hold hits(found ? found : new app_core::TSearch_Hit_List());
      pane->Set_Search_Hits(work, hits.get(), app_dialogs::Search_Matches_Text(work, hits.get()->Count(), query), true);
      std::printf("search %u hits\n", hits.get()->Count());
      ++i;
    } else if (step == "unsearch") {
      pane->Set_Search_Hits(pane->Work_Index(), nullptr, "", true);
    } else if (step == "marked") {
      print_marked_hits(*pane);
    } else if (step == "paragraphs") {
      print_paragraphs(*pane, std::atoi(argument.c_str()));
      ++i;
    } else if (step == "clipboard") {
      // Both lines are printed in any case, empty when the clipboard holds nothing in that form.
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      std::printf("plain %s\n", one_line(data ? data->text().toStdString() : "").c_str());
      std::printf("rtf %s\n", one_line(data ? data->data("text/rtf").toStdString() : "").c_str());
    } else if (step == "png") {
      // The pane's top-level widget, which hides the outer variable of the same name within this
      // branch; the picture shows the whole window and not just the pane.
      QWidget* window = pane->window();
      if (!window->grab().save(QString::fromStdString(argument))) status = 1;
      std::printf("png %s\n", argument.c_str());
      ++i;
    } else if (!step.empty() && step.find_first_not_of("0123456789") == std::string::npos) {
      // A step made only of digits is a command of the Bible pane's template, counted from its
      // base code: "12" runs base code + 12 on the current pane. Numbers that are arguments do not
      // arrive here, as their steps have already skipped them.
      app_script::TScript_Cell cell = app_script::No_Argument;
      app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_panes::BIBLE_PANE_BASE_CODE + std::atoi(step.c_str()),
                                 pane, cell);
    } else {
      std::fprintf(stderr, "cannot read step %s\n", step.c_str());
      status = 2;
    }
    // Work that a step left in the event queue is finished before the next step looks at the
    // result, and the flush keeps the printed lines in order with messages on the error stream.
    QApplication::processEvents();
    std::fflush(stdout);
  }
  // The templates outlive this function, being freed in Bible_Pane_Steps, while the boxes end with
  // it; without this the template would keep pointers to freed widgets, even while the windows are
  // closing.
  if (boxed_class) {
    boxed_class->Work_Box = nullptr;
    boxed_class->Key_Box = nullptr;
  }
  return status;
}

}  // namespace

int Bible_Pane_Steps(const std::vector<std::string>& steps) {
  return Run_With_Panes([&] {
    app_dialogs::Start_Bible_Reference_Dialog();
    app_script::Create_Dispatcher();
    app_script::Register_Window_Templates();
    app_panes::Start_Bible_Pane();
    app_panes::Start_Multipane_Bible_Window();
    // The study notes below the Bibles, when the study-notes step files works as such.
    app_panes::Start_Commentary_Pane();
    app_panes::Start_Tabbed_Commentary_Pane();
    // The status is kept and not returned at once, so that the finishing calls also run after a
    // failed step. By this point the windows run made are gone, and the templates and the
    // dispatcher can be freed.
    const int status = run(steps);
    app_panes::Finish_Tabbed_Commentary_Pane();
    app_panes::Finish_Commentary_Pane();
    app_panes::Finish_Multipane_Bible_Window();
    app_panes::Finish_Bible_Pane();
    app_script::Free_Script_Class_List();
    app_script::Free_Dispatcher();
    app_dialogs::Finish_Bible_Reference_Dialog();
    return status;
  });
}

}  // namespace script_probe
