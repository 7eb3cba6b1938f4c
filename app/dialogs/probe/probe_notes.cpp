/*
 * Drives a document window that holds a KJV pane and, when the notes work has or is given an
 * entry, a note pane, both on one fixed reference, by a list of text steps. Note_Steps prepares
 * the session and the program message carrier, then run opens the panes and handles the steps in
 * order, printing results as it goes. The steps share one note pane and one key, so the editing
 * steps need a note that was found at the start or made by "new". Small host classes stand in for
 * dialogs, boxes and the open command while they live, and put the previous ones back when
 * destroyed.
 */
#include "probe_notes.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app_core/command_state.h"
#include "app_core/editor_settings.h"
#include "app_core/engine_bridge.h"
#include "app_core/open_reference_work.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/message_boxes.h"
#include "app_core/query_reference.h"
#include "app_core/selection_lists.h"
#include "app_display/program_message_delivery.h"
#include "app_display/tag_targets.h"
#include "app_display/tagged_source_renderer.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/work_text_rendering.h"
#include "app_panes/pane_builders.h"
#include "app_shell/document_window.h"
#include "app_shell/pane_parts.h"
#include "app_script/note_edit_commands.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/os_interface.h"
#include "foundation/program_units.h"
#include "foundation/startup.h"
#include "platform/msgbox.h"
#include "probe_reports.h"
#include "probe_session.h"

namespace script_probe {

namespace {

// The whole run turns on this text: the verse key, the note key, the range that "new" adds and the
// lookup of "stored" are all derived from it.
constexpr const char* kReference = "John 3:16";

// The editor's text as compiler source, its tags resolved through its data source.
std::string markup_of(display::TAbstract_Virtual_Editor& ve, int32_t work) {
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  // The renderer asks this for each tag's destination. A negative key means the tag leads nowhere,
  // and an editor without a data source resolves no tag; in both cases the answer is false.
  display::TKavrel_Render_Interface markup(work, [source](const Ttag& tag, int32_t& target, uint8_t& kind, int32_t& key) {
    if (source == nullptr) return false;
    const display::TTag_Target to = display::Resolve_Tag(*source, tag);
    target = to.Work;
    kind = to.Kind;
    key = to.Key;
    return to.Key >= 0;
  });
  // The end is the largest int32_t, so the range reaches the end of the text whatever its length.
  ve.Render(&markup, 0, 2147483647, false);
  return markup.Get_Text();
}

// A stored article as the engine's view-source rendering gives it: the compiler's tags as the
// note was compiled, each paragraph on a line of its own.
class Tstored_source final : public display::TRender_Interface {
 public:
  // A length of 0xFFFFFFFF marks zero-terminated text, which is measured here; otherwise exactly
  // that many bytes are taken. Null text adds nothing.
  TUEC add_text(char* text, uint32_t length) override {
    if (text != nullptr) source.append(text, length == 0xFFFFFFFFu ? std::strlen(text) : length);
    return {0, 0};
  }
  // The bar is written before a paragraph, and only once something has been gathered, so the
  // result neither starts nor ends with a separator by itself: paragraphs "a" and "b" give "a|b".
  void begin_paragraph(const Tparagraph_style_api*) override {
    if (!source.empty()) source += "|";
  }
  std::string source;
};

// The text with each paragraph break (CR LF) shown as "|".
std::string bars(std::string text) {
  // Each search resumes at the bar just written, so neighbouring breaks are all found: "a", two
  // breaks and "b" become "a||b". A lone CR or LF is left as it is.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.replace(at, 2, "|");
  return text;
}

// The reference dialog answered with one text, and the boxes printed, while a step runs.
class Tanswered_reference final : public app_core::TReference_Dialog_Face, public app_core::TMessage_Box_Face {
 public:
  // Puts the object in place as both faces at once and keeps the earlier ones, so it must be
  // destroyed before anything that relies on those faces runs again.
  explicit Tanswered_reference(std::string reply) : reply_(std::move(reply)) {
    dialog_before_ = app_core::Set_Reference_Dialog_Face(this);
    box_before_ = app_core::Set_Message_Box_Face(this);
  }
  ~Tanswered_reference() {
    app_core::Set_Reference_Dialog_Face(dialog_before_);
    app_core::Set_Message_Box_Face(box_before_);
  }
  // A copy would restore the earlier faces in its own destructor while the first object still
  // expects to be in place, so copying is ruled out.
  Tanswered_reference(const Tanswered_reference&) = delete;
  Tanswered_reference& operator=(const Tanswered_reference&) = delete;
  // The text arrives holding what the dialog would offer, so it is printed before the prepared
  // reply overwrites it. The dialog always counts as accepted.
  bool Show_Reference_Dialog(const std::string&, bool, int32_t, std::string& text) override {
    std::printf("dialog from %s\n", text.c_str());
    text = reply_;
    return true;
  }
  // Answers at once so that no step waits for a person: a box of kind 6 gets 6, every other kind
  // gets 1. The flag passed by reference is left unchanged.
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help, const std::string&, bool,
                           int32_t kind, bool&, int32_t) override {
    std::printf("box %s | %s #%d\n", caption.c_str(), one_line(text).c_str(), help);
    return kind == 6 ? 6 : 1;
  }

 private:
  std::string reply_;
  app_core::TReference_Dialog_Face* dialog_before_ = nullptr;
  app_core::TMessage_Box_Face* box_before_ = nullptr;
};

// Prints each open request ("open NUMBER WORK KIND KEY-TEXT") and takes none.
class Trecorded_opens final : public app_core::TOpen_Command_Host {
 public:
  Trecorded_opens() { previous_ = app_core::Set_Open_Command_Host(this); }
  ~Trecorded_opens() override { app_core::Set_Open_Command_Host(previous_); }
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& request) override {
    // A work number with no entry in the list is printed as "-", so a request for no work can
    // still be reported.
    app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(request.Work);
    std::printf("open %d %s %d %s\n", number, entry ? entry->Short_Name().c_str() : "-", int(request.Kind),
                request.Key_Text.c_str());
    return false;
  }

 private:
  app_core::TOpen_Command_Host* previous_ = nullptr;
};

// Holds the window together with the text sources its panes read. The editors keep plain pointers
// to the sources, so a source must stay alive for as long as an editor is attached to it.
struct Tprobe_window {
  app_shell::TVLDR_Window window;
  std::vector<std::unique_ptr<display::TText_Section_Iterator>> sources;
  int32_t notes = -1, bible = -1;
  uint32_t note_key = 0;

  // Adds a pane to the window, describes its text on it and attaches a source of its own. The
  // source gets its key before the editor sees it, so the editor is never handed one without a
  // position.
  app_script::TVLDR_Control* add_pane(int32_t work, uint8_t kind, uint32_t key, const std::string& reference) {
    app_script::TVLDR_Control* pane = window.Root_Pane().Add_Editor_Child(work, reference);
    pane->Data_Kind = kind;
    pane->Stored_Key = int32_t(key);
    pane->Reference_Text = reference;
    auto source = std::make_unique<display::TText_Section_Iterator>(work, kind);
    source->Set_Key(key);
    pane->Editor()->Virtual_Editor().Set_Data_Source(source.get());
    // Moving the pointer into the list does not move the source itself, so the address given to
    // the editor stays good, also when the list grows.
    sources.push_back(std::move(source));
    return pane;
  }
  // Members are destroyed in reverse order, which frees the sources before the window. The editors
  // are therefore detached first; otherwise they would point at freed sources while the window is
  // torn down. Panes without an editor are passed over.
  ~Tprobe_window() {
    app_script::TVLDR_Control& root = window.Root_Pane();
    for (int32_t i = 0; i < root.Child_Pane_Count(); ++i)
      if (display::TVLDR_Virtual_Editor* editor = root.Child_Pane(i)->Editor()) editor->Virtual_Editor().Set_Data_Source(nullptr);
  }
};

// Returns 0 when the steps have all run, or the result of Fail at the first one that cannot. Steps
// already carried out keep their effects and their printed lines.
int run(Tprobe_window& w, const std::vector<std::string>& steps) {
  w.window.resize(1000, 600);
  w.window.show();
  QApplication::processEvents();
  w.bible = find_work("KJV");
  w.notes = find_work("VELdrin");
  if (w.bible < 0 || w.notes < 0) return Fail("no KJV or study-notes work");
  app_core::TReference_Work_Info& notes = *app_core::Reference_Work_List().Get_Item(w.notes);
  app_core::TReference_Work_Info& bible = *app_core::Reference_Work_List().Get_Item(w.bible);
  const int32_t verse = bible.Key_Of_Text(kReference, foundation::DK_Bible);
  if (verse < 0) return Fail("no verse");
  app_script::TVLDR_Control* bible_pane = w.add_pane(w.bible, foundation::DK_Bible, uint32_t(verse), kReference);
  // A missing note is not an error, unlike a missing verse: the key stays negative and no note
  // pane is opened until "new" makes one.
  int32_t key = notes.Verse_Key(kReference);
  std::printf("key %s\n", key < 0 ? "none" : "found");
  app_script::TVLDR_Control* note_pane = nullptr;
  auto note_pane_at = [&](int32_t k) {
    return w.add_pane(w.notes, foundation::DK_Commentary_Verse, uint32_t(k), kReference);
  };
  if (key >= 0) note_pane = note_pane_at(key);
  QApplication::processEvents();
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string& step = steps[i];
    // Read for every step, but only a step that uses it moves the index on. With "type", "abc",
    // "save", the step at 0 takes "abc" and advances to 1, and the loop then goes to "save" at 2.
    // A last step gets an empty argument.
    const std::string argument = i + 1 < steps.size() ? steps[i + 1] : std::string();
    if (step == "show") {
      if (note_pane == nullptr) {
        std::printf("note none\n");
      } else {
        display::TAbstract_Virtual_Editor& ve = note_pane->Editor()->Virtual_Editor();
        std::printf("note %s\n", shown_text(ve).c_str());
        std::printf("markup %s\n", one_line(markup_of(ve, w.notes)).c_str());
        // The Bible-reference tags the note holds (type 11).
        int32_t verses = 0;
        display::TTag tag{};
        // Each search starts one position after the tag just found, so no tag is counted twice. A
        // negative position or a tag of type 0 ends the walk.
        for (int32_t at = ve.Next_Tag(0, tag); at >= 0 && tag.type != 0; at = ve.Next_Tag(at + 1, tag))
          if (int32_t(tag.type) == 11) ++verses;
        std::printf("bible tags %d\n", verses);
      }
    } else if (step == "new") {
      // The range is added only when there is no key, and the pane only when there is none, so a
      // repeated "new" changes nothing and still prints its line.
      if (key < 0) key = int32_t(notes.Add_Verse_Range(kReference));
      if (note_pane == nullptr) note_pane = note_pane_at(key);
      std::printf("new note\n");
    } else if (step == "begin" || step == "begin-second") {
      if (note_pane == nullptr) return Fail("no note pane");
      app_script::TVLDR_Control* pane = note_pane;
      // The extra pane is used for this one attempt; note_pane still names the first, so the steps
      // that follow keep working on that one.
      if (step == "begin-second") pane = note_pane_at(key);
      pane->Remember_Note_Reference();
      // Begin_Note_Edit takes no argument, so the pane has to carry the note's key before the
      // call.
      pane->Note_Key = key;
      std::printf("%s %s\n", step.c_str(), pane->Begin_Note_Edit() ? "editing" : "refused");
    } else if (step == "type") {
      note_pane->Editor()->Type_Text(argument);
      ++i;
    } else if (step == "auto-tag") {
      app_core::Preferences().Commentary_SN_Auto_Tag = true;
    } else if (step == "alias-text-type") {
      // "NAME=SHOWN": the text type NAME is shown to the reader as SHOWN.
      const size_t equals = argument.find('=');
      // The two lists are matched by position and both are replaced, so a second alias drops the
      // first. "A=B" gives the key "A" and the value "B"; without "=" the whole argument is the
      // key and the value is empty.
      foundation::TT_Alias_Keys = {argument.substr(0, equals)};
      foundation::TT_Alias_Values = {equals == std::string::npos ? std::string() : argument.substr(equals + 1)};
      ++i;
    } else if (step == "no-auto-tag") {
      app_core::Preferences().Commentary_SN_Auto_Tag = false;
    } else if (step == "png") {
      // A picture of the window (the note pane and the KJV pane beside it).
      QApplication::processEvents();
      // The picture format follows from the file name's extension, since none is passed.
      w.window.grab().save(QString::fromStdString(argument));
      ++i;
    } else if (step == "no-ask") {
      app_core::Preferences().Save_Notes_Without_Asking = true;
    } else if (step == "answer") {
      // Any word other than "yes" and "no" counts as cancel, a missing argument included. The
      // answer stays set for later steps.
      platform::set_headless_answer(argument == "yes" ? platform::IDYES : argument == "no" ? platform::IDNO
                                                                                             : platform::IDCANCEL);
      ++i;
    } else if (step == "select" || step == "select-to") {
      // "select WORDS": the words' first place in the note; "select-to WORDS": from the selection's
      // start to the end of the words' first place in a later paragraph.
      display::TAbstract_Virtual_Editor& ve = note_pane->Editor()->Virtual_Editor();
      // Gives the start or the end of the first place where the words occur, or -1. The words must
      // lie within one paragraph, because the text compared never goes past the paragraph's end.
      const auto place = [&](bool end) {
        for (int32_t p = 0; p < ve.Paragraph_Count(); ++p) {
          const int32_t start = ve.Paragraph_Start_Position(p);
          for (int32_t at = start; at < ve.Paragraph_End_Position(p); ++at) {
            const std::string rest = app_script::Editor_Plain_Text(ve, at, ve.Paragraph_End_Position(p));
            // Searching backwards from position 0 tests only whether the rest begins with the
            // words, so a match further on is left to a later position.
            if (rest.rfind(argument, 0) != 0) continue;
            if (!end) return at;
            int32_t to = at;
            // The end is found by widening the range until its plain text is as long as the words,
            // rather than by adding their length to the start. Positions that give no plain text
            // are thus stepped over.
            while (to < ve.Paragraph_End_Position(p) &&
                   int32_t(app_script::Editor_Plain_Text(ve, at, to).size()) < int32_t(argument.size()))
              ++to;
            return to;
          }
        }
        return -1;
      };
      // In plain text "grace and peace" starting at 0, "select and" gives 6 and 9. "select-to"
      // keeps the start of the present selection, but its words are still looked for from the top
      // of the note, so their first occurrence must come after that start.
      const int32_t from = step == "select" ? place(false) : ve.Selection_Start_Offset(0);
      const int32_t to = place(true);
      if (from < 0 || to < 0) return Fail("no words " + argument);
      ve.Set_Selection_Range(0, from, to);
      std::printf("selected %s\n", bars(app_script::Editor_Plain_Text(ve, from, to)).c_str());
      ++i;
    } else if (step == "caret") {
      // "caret WORDS": the caret at the words' first place in the note, nothing selected.
      display::TAbstract_Virtual_Editor& ve = note_pane->Editor()->Virtual_Editor();
      int32_t found = -1;
      // Both loops also test whether a place was found, so the first match ends them together and
      // later paragraphs cannot replace it.
      for (int32_t p = 0; p < ve.Paragraph_Count() && found < 0; ++p)
        for (int32_t at = ve.Paragraph_Start_Position(p); at < ve.Paragraph_End_Position(p) && found < 0; ++at)
          if (app_script::Editor_Plain_Text(ve, at, ve.Paragraph_End_Position(p)).rfind(argument, 0) == 0) found = at;
      if (found < 0) return Fail("no words " + argument);
      ve.Set_Selection_Range(0, found, found);
      ve.Set_Caret_Position(found);
      std::printf("caret before %s\n", bars(argument).c_str());
      ++i;
    } else if (step == "selection") {
      // The words the user selection covers now.
      display::TAbstract_Virtual_Editor& ve = note_pane->Editor()->Virtual_Editor();
      std::printf("selection %s\n",
                  bars(app_script::Editor_Plain_Text(ve, ve.Selection_Start_Offset(0), ve.Selection_End_Offset(0))).c_str());
    } else if (step == "load") {
      std::printf("load %s\n", app_script::Load_Note_From_File(*note_pane, argument) ? "done" : "refused");
      ++i;
    } else if (step == "editor") {
      // The note's text as the editor holds it while it is edited, and its Bible-reference tags.
      display::TAbstract_Virtual_Editor& ve = note_pane->Editor()->Virtual_Editor();
      int32_t verses = 0;
      display::TTag tag{};
      for (int32_t at = ve.Next_Tag(0, tag); at >= 0 && tag.type != 0; at = ve.Next_Tag(at + 1, tag))
        if (int32_t(tag.type) == 11) ++verses;
      std::printf("editor %s (bible tags %d)\n", bars(app_script::Editor_Plain_Text(ve, 0, ve.Paragraph_End_Position(ve.Paragraph_Count() - 1))).c_str(), verses);
    } else if (step == "change-reference") {
      // The note moved to the reference the dialog is answered with.
      Tanswered_reference answered(argument);
      // The prepared answer stays in place to the end of this branch, so the move cannot stop at a
      // real dialog or box, and the earlier faces are back before the next step.
      std::printf("change reference %s\n", app_script::Change_Article_Reference(*note_pane) ? "done" : "refused");
      std::printf("pane %s editing %d\n", note_pane->Reference_Text.c_str(), note_pane->Is_Editing() ? 1 : 0);
      ++i;
    } else if (step == "note-at") {
      // The note work's article at a verse reference, as text.
      const int32_t at = notes.Verse_Key(argument);
      std::printf("note at %s %s\n", argument.c_str(),
                  at < 0 ? "none" : one_line(notes.Render_Key_Text(foundation::DK_Commentary_Verse, uint32_t(at))).c_str());
      ++i;
    } else if (step == "stored") {
      // The stored note's source, as the engine shows the compiled record.
      const int32_t at = notes.Verse_Key(kReference);
      // The key is looked up again instead of using the one from the start, because
      // "change-reference" may have moved the note since; "none" is printed when nothing is found
      // at the original reference.
      Tstored_source stored;
      if (at >= 0) notes.Render_Key(foundation::DK_Commentary_Verse, uint32_t(at), &stored, true);
      std::printf("stored %s\n", at < 0 ? "none" : stored.source.c_str());
    } else if (step == "delete") {
      // The selected words deleted (command 131).
      std::printf("delete %s\n", app_script::Delete_Selection(*note_pane) ? "done" : "refused");
    } else if (step == "topic") {
      // A topic on the selected words (the name asked for is never needed with a selection).
      std::printf("topic %s\n", app_script::Insert_Topic(*note_pane, [] { return std::string(); }) ? "done" : "refused");
    } else if (step == "link") {
      // A link to an address (command 142) answered with "TEXT;ADDRESS"; an empty TEXT keeps the
      // text the dialog is offered. What was offered is printed.
      const size_t semicolon = argument.find(';');
      // Only the first semicolon separates, so an address may contain more of them. ";x" keeps the
      // offered text and sets the address "x"; without a semicolon the whole argument is the text
      // and the address is empty.
      const std::string text = argument.substr(0, semicolon);
      const std::string address = semicolon == std::string::npos ? std::string() : argument.substr(semicolon + 1);
      std::string offered;
      const bool done = app_script::Insert_Link(*note_pane, [&](std::string& t, std::string& a) {
        // What was offered is noted before it is overwritten. If the command refuses without
        // asking, this never runs and the printed offer is empty.
        offered = t + "|" + a;
        if (!text.empty()) t = text;
        a = address;
        return true;
      });
      std::printf("link offered %s %s\n", offered.c_str(), done ? "done" : "refused");
      ++i;
    } else if (step == "mark-bible") {
      std::printf("mark bible %s\n", app_script::Mark_Bible_Reference(*note_pane) ? "done" : "refused");
    } else if (step == "text-type") {
      // The named type, which must be one of the default work's types.
      std::vector<std::string> names;
      app_core::Fill_Text_Type_Names(names);
      // A name that is not in the list becomes empty and is still passed on, so the line then
      // shows no name beside the result.
      const std::string name = std::find(names.begin(), names.end(), argument) != names.end() ? argument : std::string();
      std::printf("text type %s %s\n", name.c_str(), app_script::Set_Text_Type(*note_pane, name) ? "done" : "refused");
      ++i;
    } else if (step == "save") {
      std::printf("compiling\n");
      // Sent out before the compile starts, so this line comes ahead of boxes written to standard
      // error and is kept even if the compile does not return.
      std::fflush(stdout);
      std::printf("compiled %d\n", note_pane->Compile_Note() ? 1 : 0);
    } else if (step == "end") {
      const uint16_t result = note_pane->Query_Save_Note(true);
      // Two answers are packed into one number: the low byte says whether to go on, the high byte
      // whether to restore. 0x0001 prints "1 0" and 0x0100 prints "0 1".
      std::printf("query save %d %d\n", result & 0xFF, result >> 8);
    } else if (step == "close") {
      note_pane->Close_Action = app_script::caFree;
      std::printf("close %s\n", note_pane->Close_Query() ? "closes" : "stays");
    } else if (step == "lost-key") {
      note_pane->Send_Lost_Key();
      std::printf("lost key\n");
    } else if (step == "state") {
      display::TAbstract_Virtual_Editor& ve = note_pane->Editor()->Virtual_Editor();
      std::printf("state editing %d modified %d source %d\n", note_pane->Is_Editing() ? 1 : 0, ve.Get_Modified() ? 1 : 0,
                  ve.Get_Data_Source() ? 1 : 0);
    } else if (step == "commands") {
      auto enabled = [&](int32_t number) {
        // The pane keeps its command states by slot, so the command number is converted before
        // asking.
        return note_pane->Is_Command_Enabled(app_core::TTools_List::Slot_Of(number)) ? 1 : 0;
      };
      std::printf("commands bookmark %d next %d previous %d control-keys %d\n", enabled(241), enabled(27), enabled(28),
                  app_core::Get_Control_Keys() ? 1 : 0);
    } else if (step == "full-window") {
      // The open requests of both panes, as the template's open command would receive them.
      Trecorded_opens opens;
      // The recorder refuses each request after printing it, so no window opens. The KJV pane is
      // asked first, which fixes the order of the lines.
      bible_pane->Send_Command(145);
      if (note_pane != nullptr) note_pane->Send_Command(145);
    } else if (step == "save-source") {
      // The person's part: the file name typed into the save dialog and the dialog accepted.
      app_script::Set_Save_Source_Chooser_Watcher([argument](QFileDialog& chooser) {
        std::printf("dialog %s\n", chooser.windowTitle().toStdString().c_str());
        chooser.selectFile(QString::fromStdString(argument));
        // accept is protected in QFileDialog but public in QDialog. Calling it through the base is
        // allowed and, being virtual, still runs the file dialog's own version.
        static_cast<QDialog&>(chooser).accept();
      });
      note_pane->Send_Save_Source();
      // Taken away again so that a later save dialog is not answered with this step's file name.
      app_script::Set_Save_Source_Chooser_Watcher(nullptr);
      // This tests only that the file exists, so a file left from an earlier run also prints 1.
      std::printf("saved %d\n", std::filesystem::exists(argument) ? 1 : 0);
      ++i;
    } else if (step == "copy-verse") {
      // The copy replaces what the clipboard holds, with no report box.
      app_core::Preferences().Clipboard_Append = false;
      app_core::Preferences().Clipboard_Message = false;
      display::TAbstract_Virtual_Editor& ve = bible_pane->Editor()->Virtual_Editor();
      // The pane's first paragraph is taken as the verse and selected whole, since the copy
      // command works on the pane as it stands.
      ve.Set_Selection_Range(0, ve.Paragraph_Start_Position(0), ve.Paragraph_End_Position(0));
      bible_pane->Send_Command(107);
      const QMimeData* data = QApplication::clipboard()->mimeData();
      std::printf("clipboard text %s\n", one_line(QApplication::clipboard()->text().toStdString()).c_str());
      // The clipboard may have no data object, and a missing format gives empty bytes, so both
      // cases print an empty value.
      std::printf("clipboard rtf %s\n", one_line(data ? data->data("text/rtf").toStdString() : "").c_str());
    } else {
      return Fail("unknown step " + step);
    }
    // Flushing after each step keeps these lines in order with the boxes on standard error.
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

// The carrier has to be in place before a note is compiled and must outlast the panes, so it
// encloses the whole life of the window.
int Note_Steps(const std::vector<std::string>& steps) {
  return Run_With_Panes([&] {
    // A note compiled into its work is announced to every pane by a program message.
    display::Install_Program_Message_Carrier();
    int status = 0;
    {
      // The inner block destroys the window, and with it the panes, before the carrier is removed.
      // Exceptions derived from std::exception are turned into a status here, so the removal below
      // still takes place.
      Tprobe_window w;
      try {
        status = run(w, steps);
      } catch (const std::exception& e) {
        status = Fail(e.what());
      }
    }
    display::Remove_Program_Message_Carrier();
    return status;
  });
}

}  // namespace script_probe
