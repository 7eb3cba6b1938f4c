/*
 * Plays a list of step words against study-note panes in a real window and prints what the panes,
 * buttons, menus and dialogs show. Study_Note_Steps starts the pane kinds, the dispatcher and the
 * bookshelf, hands the window to run, and ends them in reverse. In run, one group of steps works
 * on a holder with its Bible and notes panes, another on a single commentary pane that the "pane"
 * step must have made first. Dialogs are answered by a timer set ahead of the step that opens
 * them, because an open modal dialog keeps that step from returning.
 */
#include "probe_study_notes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/bookshelf_categories.h"
#include "app_core/bookshelf_load.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/command_state.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/current_pane.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_dialogs/bible_reference_dialog.h"
#include "app_dialogs/new_study_note_dialog.h"
#include "app_display/program_message_delivery.h"
#include "app_display/splitter.h"
#include "app_display/tagged_source_renderer.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/missing_entry.h"
#include "app_panes/multipane_bible_window.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_panes/study_note_placeholder.h"
#include "app_panes/study_notes.h"
#include "app_script/button_command_target.h"
#include "app_script/category_commands.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/command_frame.h"
#include "app_shell/document_window.h"
#include "engine_api/creator.h"
#include "engine_api/work_service_api.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "probe_reports.h"
#include "probe_session.h"

namespace script_probe {

namespace {

using app_script::TVLDR_Control;

// Applied to note and dialog text before it is printed, since that text is held in code page 1252
// and the output is UTF-8.
std::string utf8(const std::string& text) { return platform::cp1252_to_utf8(text); }

// A word other than "book" or "chapter", an empty one included, means verse.
uint8_t kind_of(const std::string& word) {
  if (word == "book") return foundation::DK_Commentary_Book;
  if (word == "chapter") return foundation::DK_Commentary_Chapter;
  return foundation::DK_Commentary_Verse;
}

// Falls back to the verse word just as kind_of falls back to the verse kind, so the two agree.
std::string level_word(uint8_t kind) {
  if (kind == foundation::DK_Commentary_Book) return foundation::Msg_Book_251();
  if (kind == foundation::DK_Commentary_Chapter) return foundation::Msg_Chapter_252();
  return foundation::Msg_Verse_253();
}

// The key of the pane's work for the reference at the kind; -1 when none.
int32_t key_of(TVLDR_Control& pane, uint8_t kind, const std::string& reference) {
  // Book and chapter keys come from the general Bible information, but a verse key is asked of the
  // pane's own work, so the pane must stand on a work in the catalogue. Callers test for a
  // negative result before they turn it into an unsigned key.
  if (kind == foundation::DK_Commentary_Book) return int32_t(app_core::Bible_Info().Book_As_Key(reference));
  if (kind == foundation::DK_Commentary_Chapter) return int32_t(app_core::Bible_Info().Chapter_As_Key(reference));
  return app_core::Reference_Work_List().Get_Item(pane.Work_Index())->Verse_Key(reference);
}

// Searches the editor's children at every depth and keeps the buttons with an object name, since
// the "click" step finds them by that name. A pane without an editor gives an empty list.
std::vector<QAbstractButton*> embedded_buttons(TVLDR_Control& pane) {
  std::vector<QAbstractButton*> found;
  if (display::TVLDR_Virtual_Editor* editor = pane.Editor())
    for (QAbstractButton* button : editor->findChildren<QAbstractButton*>())
      if (!button->objectName().isEmpty()) found.push_back(button);
  return found;
}

// The answer the next "Verse Reference" dialog gets.
struct Tanswer {
  // With cancel set, the text and work are not used. An empty work leaves the dialog's own choice
  // of work standing.
  bool pending = false, cancel = false;
  std::string text, work;
};

// Answers the dialog once it is shown (looked for every 10 ms, for at most 10 s).
void answer_dialog(const Tanswer& answer, int tries = 1000) {
  // The answer is captured by value because the timer fires later, inside the dialog's own event
  // loop, when the step that set it is long past.
  QTimer::singleShot(10, [answer, tries] {
    auto* dialog = dynamic_cast<app_dialogs::TBible_Reference_Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      // Sets itself again with one try fewer: 1000 tries of 10 ms make the 10 seconds, after which
      // "dialog none" is printed and nothing is answered.
      if (tries > 0) answer_dialog(answer, tries - 1);
      else std::printf("dialog none\n");
      return;
    }
    std::string works;
    for (int i = 0; i < dialog->RefWorks->count(); ++i)
      works += (i ? "," : "") + dialog->RefWorks->itemText(i).toStdString();
    // Printed before anything is filled in, so the line shows the dialog as it opened, also when
    // it is about to be cancelled.
    std::printf("dialog flag %d works %s selected %s box %d panel %d range %s\n", dialog->NoteRangeFlag(),
                works.c_str(), dialog->RefWorks->currentText().toStdString().c_str(),
                dialog->RefWorks->isEnabled() ? 1 : 0, dialog->RW_Panel_Widget->isVisibleTo(dialog) ? 1 : 0,
                utf8(dialog->RangeText()).c_str());
    std::fflush(stdout);
    if (answer.cancel) {
      dialog->Verse_Cancel_Button->click();
      return;
    }
    // A work the dialog does not list is found at -1, and the selection then stays as it was.
    if (!answer.work.empty()) {
      const int index = dialog->RefWorks->findText(QString::fromStdString(answer.work));
      if (index >= 0) dialog->RefWorks->setCurrentIndex(index);
    }
    dialog->Verse_Reference->setText(QString::fromStdString(answer.text));
    // The dialog is told of the new reference by an explicit call, between setting the text and
    // pressing OK.
    dialog->Aspect_Change(app_dialogs::TBible_Reference_Dialog::Reference);
    dialog->Verse_OK_Button->click();
    // A refused reference leaves the dialog open: it is cancelled so that the run goes on.
    if (dialog->isVisible()) {
      std::printf("dialog refused %s\n", utf8(dialog->Status_Text()).c_str());
      dialog->Verse_Cancel_Button->click();
    }
  });
}

int run(app_shell::TVLDR_Window& window, const std::vector<std::string>& steps) {
  window.resize(900, 500);
  window.show();
  QApplication::processEvents();
  TVLDR_Control* pane = nullptr;
  // A combination pane or multipane Bible window, its (first) Bible pane and its study-note pane.
  TVLDR_Control* holder = nullptr;
  TVLDR_Control* bible = nullptr;
  TVLDR_Control* notes = nullptr;
  Tanswer answer;
  // The Bible pane to the reference, as its reference box sends it; its key change goes out as a
  // caret move sends it.
  const auto bible_to = [&](const std::string& reference) {
    // Does nothing until a holder step has found a Bible pane. The text has to be in place before
    // the command that reads it, and the key change goes out last, from the new position.
    if (!bible) return;
    bible->Reference_Text = reference;
    bible->Send_Command(app_script::Script_Set_Reference);
    bible->Send_Key_Changed(true);
    QApplication::processEvents();
  };
  // Whether the notes and their splitter show, where the Bible pane's bottom edge is, whether the
  // study-note command is on and checked, and the verse the notes' verse tab stands at.
  const auto notes_state = [&]() {
    if (!holder || !notes) return std::string("notes none");
    const bool shown = notes->isVisibleTo(holder);
    // Mapped into the holder's coordinates so that it can be compared with the holder's height and
    // the splitter's place; -1 stands for no Bible pane.
    const int32_t bible_bottom = bible ? bible->mapTo(holder, QPoint(0, bible->height())).y() : -1;
    QWidget* splitter = nullptr;
    // The two kinds of holder keep their splitter in different data types, so the second is tried
    // when the first does not fit.
    if (app_panes::TCombination_Data* data = app_panes::Combination_Data(holder)) splitter = data->Splitter.data();
    else if (auto* data = dynamic_cast<app_panes::TMultipane_Data*>(holder->Pane_Data.get())) splitter = data->Splitter.data();
    // The cases are tried in order. In a holder 500 high with the splitter at 300, a Bible pane
    // ending at 300 gives "splitter" while the notes show and "between" while they are hidden; one
    // ending at 498 or lower down gives "bottom", as 2 pixels are allowed for.
    const char* edge = !splitter                               ? "?"
                       : shown && bible_bottom <= splitter->y() ? "splitter"
                       : bible_bottom >= holder->height() - 2   ? "bottom"
                                                               : "between";
    // A negative slot means the command has no place in the tools list, and "checked 0" is then
    // printed without asking the holder.
    const int32_t slot = app_core::TTools_List::Slot_Of(657);
    std::string verse = "-";
    if (app_panes::TTabbed_Commentary_Data* tabs = app_panes::Tabbed_Commentary_Data(notes))
      if (tabs->Verse_Pane) verse = tabs->Verse_Pane->Reference_Text;
    return std::string("notes ") + (shown ? "shown" : "hidden") + " splitter " +
           (splitter && splitter->isVisibleTo(holder) ? "shown" : "hidden") + " bible-bottom " + edge + " checked " +
           (slot >= 0 && holder->Is_Command_Checked(slot) ? "1" : "0") + " work " +
           app_core::Reference_Work_Short_Name(notes->Work_Index()) + " verse " + verse;
  };
  // Each branch moves i on by the number of arguments it used, and the loop's own step passes the
  // step word itself. A new step that forgets this would have its arguments read as steps.
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string& step = steps[i];
    // Arguments past the end read as empty text, so a step cut short never indexes beyond the
    // list.
    auto argument = [&](size_t n) { return i + n < steps.size() ? steps[i + n] : std::string(); };
    if (step == "pane") {
      const int32_t work = find_work(argument(1));
      if (work < 0) return Fail("no work " + argument(1));
      const uint8_t kind = kind_of(argument(2));
      // A commentary pane of the level over the work, built by its template.
      pane = window.Root_Pane().Add_Editor_Child(work, argument(3));
      // Kind, reference and category are filled in before the template's Script_Init runs, so that
      // the script finds them set.
      pane->Data_Kind = kind;
      pane->Reference_Text = argument(3);
      pane->Category_Index = app_core::Category_List().Find_Kind(foundation::DK_Study_Note);
      app_script::TScript_Cell init = app_script::No_Argument;
      app_script::Execute_Script(app_panes::COMMENTARY_PANE_CATEGORY, app_script::Script_Init, pane, init);
      pane->setGeometry(0, 0, window.Root_Pane().width(), window.Root_Pane().height());
      pane->setFocus();
      app_core::Set_Focus_Destination(pane);
      QApplication::processEvents();
      i += 3;
    } else if (step == "combination" || step == "multipane") {
      // A combination pane or a multipane Bible window over the Bible in the window, its Bible
      // pane at the reference and current.
      const int32_t work = find_work(argument(1));
      if (work < 0) return Fail("no work " + argument(1));
      if (step == "combination") {
        holder = window.Root_Pane().Add_Work_Child(work, true);
      } else {
        holder = window.Root_Pane().Add_Blank_Child(false, false);
        // The record lives on the stack and its address travels in the cell, so it is filled
        // completely before Execute_Script is called.
        app_script::TScript_Open_Record record;
        record.Target = holder;
        record.Reference_Work = work;
        record.Data_Kind = foundation::DK_Bible;
        record.Text = argument(2);
        const uint32_t key = app_core::Parse_Bible_Reference(record.Text);
        // The parser's 0xFFFFFFFF for an unreadable reference becomes -1, the record's mark for no
        // key.
        record.Key = key == 0xFFFFFFFFu ? -1 : int32_t(key);
        app_script::TScript_Cell open = reinterpret_cast<app_script::TScript_Cell>(&record);
        app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_panes::MULTIPANE_BASE_CODE + app_script::Script_Open,
                                   nullptr, open);
      }
      if (!holder) return Fail("no " + step);
      holder->setGeometry(0, 0, window.Root_Pane().width(), window.Root_Pane().height());
      holder->Send_Size();
      // A combination pane names its parts in its own data; a multipane window's first child is
      // taken as the Bible pane. These raw pointers serve the later steps until another holder
      // step replaces them.
      bible = step == "combination" ? app_panes::Combination_Data(holder)->Bible_Pane.data() : holder->Child_Pane(0);
      notes = step == "combination" ? app_panes::Combination_Data(holder)->Notes_Pane.data()
                                    : app_panes::Multipane_Study_Note_Pane(holder);
      if (bible && bible->Editor()) {
        bible->Editor()->setFocus();
        app_core::Set_Current_Control(bible->Editor());
      }
      QApplication::processEvents();
      // The multipane window already received its reference in the open record, so only a
      // combination pane is sent there now.
      if (step == "combination") bible_to(argument(2));
      i += 2;
    } else if (step == "annotations-show") {
      app_core::Preferences().Annotations_Show = true;
    } else if (step == "bible-to") {
      bible_to(argument(1));
      ++i;
    } else if (step == "toggle-notes") {
      // The holder's study-note command: 11157 of a combination pane, 657 of a multipane window.
      app_script::TScript_Cell cell = app_script::No_Argument;
      // Combination_Data answers null for a multipane window, which is how the two holders are
      // told apart.
      const int32_t code = app_panes::Combination_Data(holder) ? 11157 : 657;
      app_script::Execute_Script(app_script::GLOBAL_CATEGORY, code, holder, cell);
      QApplication::processEvents();
    } else if (step == "notes-state") {
      QApplication::processEvents();
      std::printf("%s\n", notes_state().c_str());
    } else if (step == "note-markers") {
      // The Bible pane's text carries the note markers of the study notes (the pane's note
      // attachment pointed at the notes work), loaded anew.
      if (!bible || !notes || !bible->Editor()) return Fail("no Bible pane with study notes");
      app_panes::Set_Bible_Note_Work(bible, notes->Work_Index(), true);
      QApplication::processEvents();
    } else if (step == "activate") {
      // The Bible pane's text activated (as Enter or a double click does) with the caret after
      // the first note marker ("marker") or at the text's start ("plain"); the verse the caret
      // stands at and the tag before it.
      if (!bible || !bible->Editor()) return Fail("no Bible pane");
      display::TAbstract_Virtual_Editor& ve = bible->Editor()->Virtual_Editor();
      int32_t at = 0;
      if (argument(1) == "marker") {
        at = ve.Next_Like_Tag(TAG_ANNOTATIONS, 0);
        if (at < 0) return Fail("no note marker");
        // One past the tag puts the caret just after it: a marker at 12 gives caret 13, and the
        // marker is then the tag before the caret. An argument other than "marker" leaves the
        // caret at 0.
        ++at;
      }
      ve.Set_Caret_Position(at);
      const uint32_t key = ve.Get_Caret_Key();
      // Printed before the command is sent, so it reports the caret and tag the activation starts
      // from, even if the command moves the caret.
      std::printf("activate at %s tag %u\n", key == 0xFFFFFFFFu ? "-" : app_core::Bible_Reference_Text(key).c_str(),
                  bible->Caret_Tag().type);
      bible->Send_Command(app_script::Script_Activate_Text);
      QApplication::processEvents();
      ++i;
    } else if (step == "trace-dispatch") {
      // Each delivery of a dispatch from here on: its source and its target, by their parts.
      const auto role = [bible, notes, holder](QObject* control) -> std::string {
        if (!control) return "none";
        if (control == bible) return "bible";
        if (control == notes) return "notes";
        if (control == holder) return "holder";
        return "other";
      };
      app_script::Dispatcher().On_Before_Delivery = [role](app_script::TDispatcher&, app_script::TScript_Control* target,
                                                           const app_script::TDispatch& dispatch, QWidget*) {
        std::printf("delivery %s to %s\n", role(dispatch.Source).c_str(), role(target).c_str());
      };
    } else if (!pane) {
      // The steps tested below this point use pane without checking it, so a new step that needs
      // the pane belongs after this branch and one that does not belongs before it. An unknown
      // word also ends here while there is no pane.
      return Fail("no pane for " + step);
    } else if (step == "works") {
      // The works the pane offers (short names joined by ","), as its work list.
      pane->Works_List.clear();
      // The added comma closes the last name, so "A,B" becomes "A,B," and the loop finds two
      // names. A name not in the catalogue puts -1 into the list.
      std::string names = argument(1) + ",";
      for (size_t at = 0, comma; (comma = names.find(',', at)) != std::string::npos; at = comma + 1)
        pane->Works_List.push_back(find_work(names.substr(at, comma - at)));
      ++i;
    } else if (step == "work-box") {
      app_core::Preferences().New_Note_Reference_Work = true;
    } else if (step == "placeholder") {
      // As a commentary pane shows it where its writable work has no note.
      app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(pane->Work_Index());
      std::shared_ptr<display::TGeneric_Iterator> source =
          app_panes::Make_Study_Note_Placeholder(pane, info->Full_Name(), level_word(pane->Data_Kind));
      pane->Editor()->Virtual_Editor().Set_Data_Source(source.get());
      // The editor has only a bare pointer, so the pane keeps the source alive after this step.
      // The editor is moved to the new source first, and only then does this assignment let go of
      // the old one.
      pane->Own_Source = source;
    } else if (step == "note") {
      // As a study-note pane shows its work's note at the reference: that one key.
      const int32_t key = key_of(*pane, pane->Data_Kind, pane->Reference_Text);
      if (key < 0) return Fail("no note at " + pane->Reference_Text);
      auto source = std::make_shared<display::TText_Section_Iterator>(pane->Work_Index(), pane->Data_Kind);
      // A range from the key to itself holds the editor to this one note instead of letting it run
      // on into its neighbours.
      source->Set_Key_Range(Tkey_range(uint32_t(key), uint32_t(key)));
      source->Set_Key(uint32_t(key));
      pane->Editor()->Virtual_Editor().Set_Data_Source(source.get());
      pane->Own_Source = source;
    } else if (step == "store") {
      // Another writer compiles a text into the note the pane edits.
      app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(pane->Work_Index());
      // Writes through the work and not through the pane's editor, using the key of the note the
      // pane has open.
      std::printf("stored %d\n", info->Compile_Key(pane->Data_Kind, uint32_t(pane->Note_Key), argument(1)) ? 1 : 0);
      ++i;
    } else if (step == "modified") {
      display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
      // The editor's text as the note's source, as a save would compile it.
      display::TKavrel_Render_Interface markup(pane->Work_Index());
      // The end given is the largest int32, beyond the end of the text, so the whole text is
      // rendered. Nothing is compiled or stored here.
      ve.Render(&markup, 0, 2147483647, false);
      std::printf("modified %d caret %d editor %s\n", ve.Get_Modified() ? 1 : 0, ve.Get_Caret_Position(),
                  one_line(utf8(markup.Get_Text())).c_str());
    } else if (step == "edit") {
      pane->Send_Command(app_panes::STUDY_NOTE_EDIT_TEXT);
    } else if (step == "show") {
      // Pending events run first, so the text and buttons are read after updates still waiting
      // have been made.
      QApplication::processEvents();
      std::printf("text %s\n", one_line(utf8(shown_text(pane->Editor()->Virtual_Editor()))).c_str());
      for (QAbstractButton* button : embedded_buttons(*pane)) {
        // A button that is not one of the program's speed buttons is still listed, with command 0,
        // help 0 and an empty hint.
        auto* program = dynamic_cast<app_core::TProgram_Speed_Button*>(button);
        std::printf("button %s enabled %d command %d help %d hint %s cursor %d\n", button->objectName().toStdString().c_str(),
                    button->isEnabled() ? 1 : 0, program ? program->Command.Number : 0,
                    program ? program->Enabled_Help_Context : 0, program ? program->Disabled_Hint.c_str() : "",
                    int(button->cursor().shape()));
      }
    } else if (step == "answer") {
      answer = Tanswer{true, argument(1) == "cancel", argument(1), ""};
      ++i;
      // The work is optional. After the step above, argument(1) is the word behind the reference:
      // if the catalogue knows it, it is taken as the work, otherwise it is left to be the next
      // step. In "answer REF click NAME", "click" stays a step unless a work bears that name.
      if (!answer.cancel && i + 1 < steps.size() && find_work(argument(1)) >= 0) {
        answer.work = argument(1);
        ++i;
      }
      // Only sets the timer. The step that opens the dialog has to come afterwards, and within the
      // 10 seconds the timer keeps looking.
      answer_dialog(answer);
    } else if (step == "click") {
      QAbstractButton* found = nullptr;
      // There is no break, so of several buttons with the same name the last one is clicked.
      for (QAbstractButton* button : embedded_buttons(*pane))
        if (button->objectName().toStdString() == argument(1)) found = button;
      if (!found) return Fail("no button " + argument(1));
      // The program clicks through once it is idle, with no focus move pending.
      app_core::Set_Current_Control(nullptr);
      // A disabled button ignores click. If the click opens a modal dialog, this call returns only
      // once the timer set by "answer" has closed it.
      found->click();
      ++i;
    } else if (step == "menu") {
      pane->Send_Command(app_panes::STUDY_NOTE_CREATE_NEW_KEY);
      std::string items;
      if (QMenu* menu = app_panes::New_Study_Note_Menu_Handler().Popup_Menu())
        for (QAction* action : menu->actions()) items += (items.empty() ? "" : "|") + action->text().toStdString();
      // With no menu the line is printed without items. The menu is not closed here, so a "choose"
      // step can pick from it.
      std::printf("menu %s\n", items.c_str());
    } else if (step == "choose") {
      bool chosen = false;
      if (QMenu* menu = app_panes::New_Study_Note_Menu_Handler().Popup_Menu())
        for (QAction* action : menu->actions())
          if (action->text().toStdString() == argument(1)) {
            // The menu is hidden before the action runs, so it is no longer open if the action
            // brings up a dialog. The first item with the text is taken.
            menu->hide();
            action->trigger();
            chosen = true;
            break;
          }
      if (!chosen) return Fail("no item " + argument(1));
      ++i;
    } else if (step == "paragraph") {
      // The caret to the start of the editor's paragraph N.
      display::TAbstract_Virtual_Editor& ve = pane->Editor()->Virtual_Editor();
      // Paragraphs count from 0, and atoi turns text that is no number into 0, so such an argument
      // means the first paragraph.
      const int32_t paragraph = std::atoi(argument(1).c_str());
      if (paragraph < 0 || paragraph >= ve.Paragraph_Count()) return Fail("no paragraph " + argument(1));
      ve.Set_Caret_Position(ve.Paragraph_Start_Position(paragraph));
      ++i;
    } else if (step == "type") {
      pane->Editor()->Type_Text(argument(1));
      ++i;
    } else if (step == "save") {
      const bool saved = pane->Compile_Note();
      std::printf("saved %d\n", saved ? 1 : 0);
    } else if (step == "end") {
      // Set before the query so that it saves without a question that nobody would answer. The
      // preference stays on for the steps that follow.
      app_core::Preferences().Save_Notes_Without_Asking = true;
      // Only the low byte of the result is printed: 0x106 would show as 6.
      std::printf("ended %d\n", pane->Query_Save_Note(true) & 0xFF);
    } else if (step == "state") {
      std::printf("state work %s editing %d kind %d key %d reference %s\n",
                  app_core::Reference_Work_Short_Name(pane->Work_Index()).c_str(), pane->Is_Editing() ? 1 : 0,
                  int(pane->Data_Kind), pane->Note_Key, pane->Reference_Text.c_str());
    } else if (step == "stored") {
      app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(pane->Work_Index());
      const uint8_t kind = kind_of(argument(1));
      const int32_t key = key_of(*pane, kind, argument(2));
      // A verse without a key prints two lines, "key none" and then "stored none"; a book or
      // chapter without one prints the second alone.
      if (key < 0 && kind == foundation::DK_Commentary_Verse) std::printf("key none\n");
      // The sign is tested first because the cast would turn -1 into 4294967295 and ask for that
      // key.
      if (key >= 0 && info->Has_Data(kind, uint32_t(key)))
        std::printf("stored %s\n", one_line(utf8(info->Render_Key_Text(kind, uint32_t(key)))).c_str());
      else
        std::printf("stored none\n");
      i += 2;
    } else if (step == "hold") {
      // Stays here (for a test that kills the process now).
      std::fflush(stdout);
      for (;;) QThread::sleep(1);
    } else if (step == "png") {
      window.grab().save(QString::fromStdString(argument(1)));
      ++i;
    } else {
      return Fail("unknown step " + step);
    }
    // Lets the step's posted work finish before the next step looks at the panes, and flushes so
    // that lines printed so far survive an abrupt end.
    QApplication::processEvents();
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int Study_Note_Steps(const std::vector<std::string>& steps) {
  return Run_With_Panes([&] {
    // The dispatcher and window templates come before the pane kinds, and the finishing calls
    // below mirror this order. A pane kind added here needs its finish in the matching place.
    display::Install_Program_Message_Carrier();
    app_script::Create_Dispatcher();
    app_script::Register_Window_Templates();
    app_panes::Start_Bible_Pane();
    app_panes::Start_Multipane_Bible_Window();
    app_panes::Start_Commentary_Pane();
    app_panes::Start_Tabbed_Commentary_Pane();
    app_panes::Start_Combination_Pane();
    app_dialogs::Start_New_Study_Note_Dialog();
    // A writable notes work shows the study-note placeholder where it has no note.
    app_panes::Set_Study_Note_Placeholder_Maker(app_panes::Make_Study_Note_Placeholder);
    app_script::Start_Button_Command_Target();
    int status = 0;
    {
      // The frame that makes the program's buttons (those the placeholder embeds too), and the
      // categories with their bookshelves as the main window installs them.
      app_shell::TCommand_Frame frame;
      // Declared after the frame, so it is destroyed first and the frame's buttons outlive the
      // panes that may embed them.
      app_shell::TVLDR_Window window;
      try {
        app_script::Start_Category_Commands();
        // Without a bookshelf the exception leads to the catch below: "failed no Bible" is
        // printed, the status is 1 and no step runs.
        if (!app_core::Install_Bookshelf([] { app_core::Build_Bookshelf_Categories(); })) throw std::runtime_error("no Bible");
        status = run(window, steps);
      } catch (const std::exception& e) {
        status = Fail(e.what());
      }
      // Reached after an exception as well, so the category commands stop and the editors give up
      // their sources before the window goes.
      app_script::Stop_Category_Commands();
      app_script::TVLDR_Control& root = window.Root_Pane();
      for (int32_t i = 0; i < root.Child_Pane_Count(); ++i)
        if (display::TVLDR_Virtual_Editor* editor = root.Child_Pane(i)->Editor())
          editor->Virtual_Editor().Set_Data_Source(nullptr);
    }
    // From here on the window and frame are gone, so no pane is left that could still need its
    // template or the dispatcher.
    app_script::Stop_Button_Command_Target();
    app_dialogs::Finish_New_Study_Note_Dialog();
    app_panes::Finish_Combination_Pane();
    app_panes::Finish_Tabbed_Commentary_Pane();
    app_panes::Finish_Commentary_Pane();
    app_panes::Finish_Multipane_Bible_Window();
    app_panes::Finish_Bible_Pane();
    app_script::Free_Script_Class_List();
    app_script::Free_Dispatcher();
    display::Remove_Program_Message_Carrier();
    return status;
  });
}

}  // namespace script_probe
