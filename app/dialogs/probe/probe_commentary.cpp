/*
 * Drives commentary panes and windows through a list of text steps and prints what they show, so
 * that a run can be compared line by line. Commentary_Steps starts the dispatcher and the pane
 * classes, and run walks the steps, keeping a current window and a current pane that later steps
 * work on. Dialogs, questions and boxes raised along the way are answered from queues that earlier
 * steps filled, so a reply has to stand before the step that asks for it. Two slower scans over
 * the entries of a work stand beside the program's own closest-entry search as a check on it.
 */
#include "probe_commentary.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>

#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/bible_references.h"
#include "app_core/categories.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_core/query_reference.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/key_translator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_core/commentary_closest.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/commentary_question.h"
#include "app_panes/commentary_window.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/pane_control.h"
#include "app_script/window_templates.h"
#include "foundation/data_kinds.h"
#include "probe_reports.h"
#include "probe_session.h"
#include "probe_windows.h"

namespace script_probe {

namespace {

using app_script::TVLDR_Control;
using foundation::DK_Commentary_Book;
using foundation::DK_Commentary_Chapter;
using foundation::DK_Commentary_Verse;

// First_Key and Last_Key are tested against this value before a key range is walked; as the
// largest 32-bit number it would otherwise make a loop up to it endless.
constexpr uint32_t NO_KEY = 0xFFFFFFFFu;
// The help context that names the preference "Commentary\Closest Warning".
constexpr int32_t CLOSEST_WARNING_PREFERENCE = 290;

// The answers the steps queue for the dialogs, the question and the boxes, printed as they are
// asked.
class Tscripted_answers final : public app_core::TReference_Dialog_Face,
                                public app_panes::TCommentary_Question_Face,
                                public app_core::TMessage_Box_Face {
 public:
  // Each Set call hands back the face that was installed until then, and the destructor needs all
  // three to put them back.
  Tscripted_answers() {
    dialog_before_ = app_core::Set_Reference_Dialog_Face(this);
    question_before_ = app_panes::Set_Commentary_Question_Face(this);
    box_before_ = app_core::Set_Message_Box_Face(this);
  }
  ~Tscripted_answers() {
    app_core::Set_Reference_Dialog_Face(dialog_before_);
    app_panes::Set_Commentary_Question_Face(question_before_);
    app_core::Set_Message_Box_Face(box_before_);
  }
  // The program holds the address of this one object, and a copy's destructor would put the
  // earlier faces back while the original is still meant to answer.
  Tscripted_answers(const Tscripted_answers&) = delete;
  Tscripted_answers& operator=(const Tscripted_answers&) = delete;

  // An empty queue counts as a cancelled dialog, so an unexpected one can't hold up the run. On a
  // cancel the text is left as it came; otherwise the reply replaces it. The reply "cancel" is
  // taken from the queue like the others.
  bool Show_Reference_Dialog(const std::string& caption, bool, int32_t, std::string& text) override {
    std::printf("dialog %s | %s\n", one_line(caption).c_str(), one_line(text).c_str());
    if (replies.empty()) return false;
    const std::string reply = replies.front();
    replies.pop_front();
    if (reply == "cancel") return false;
    text = reply;
    return true;
  }
  // Takes one queued answer per question, in the order queued; with none left the question is
  // cancelled.
  int32_t Ask_Commentary_Question(const std::string& caption, const std::string& text) override {
    std::printf("question %s | %s\n", one_line(caption).c_str(), one_line(text).c_str());
    if (answers.empty()) return app_panes::QUESTION_CANCEL;
    const int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&, bool,
                           int32_t, bool& ticked, int32_t) override {
    // The tick goes to the next box only: it is handed over and cleared at once, so a second box
    // in the same step comes back unticked.
    std::printf("box %s #%d\n", one_line(text).c_str(), help_context);
    ticked = tick;
    tick = false;
    return app_core::RESULT_OK;
  }

  std::deque<std::string> replies;
  std::deque<int32_t> answers;
  bool tick = false;

 private:
  app_core::TReference_Dialog_Face* dialog_before_ = nullptr;
  app_panes::TCommentary_Question_Face* question_before_ = nullptr;
  app_core::TMessage_Box_Face* box_before_ = nullptr;
};

// Words other than the three levels give 0, which is not rejected here; the tab lookup in run, for
// one, treats it like the verse level.
uint8_t level_of(const std::string& word) {
  if (word == "book") return DK_Commentary_Book;
  if (word == "chapter") return DK_Commentary_Chapter;
  if (word == "verse") return DK_Commentary_Verse;
  return 0;
}

const char* word_of(uint8_t kind) {
  return kind == DK_Commentary_Book ? "book" : kind == DK_Commentary_Chapter ? "chapter" : "verse";
}

// An index outside the list, such as the -1 that stands for no work, becomes null, so callers need
// test only the pointer.
app_core::TReference_Work_Info* work_info(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

std::string content_text(TVLDR_Control* pane) {
  // Plain text is tested before the key, so a pane showing plain text is reported as "text"
  // whatever its key. A negative key without plain text means there is no entry to name.
  const app_panes::TCommentary_Content content = app_panes::Commentary_Content(pane);
  if (content.Plain) return "text " + one_line(content.Text);
  if (content.Key < 0) return "none";
  return "entry " + app_core::Reference_Text_For_Kind(pane->Work_Index(), content.Kind, content.Key);
}

// The commentaries get a bookshelf of their own when the installation names none.
void ensure_commentary_category() {
  app_core::TCategory_List& categories = app_core::Category_List();
  if (categories.Count() == 0) app_core::Add_Stand_In_Categories();
  if (categories.Find_Kind(foundation::DK_Commentary) >= 0) return;
  app_core::TCategory_Entry_List& shelf =
      *categories.Get_Item(categories.Add_Category(false, "COMMENTARIES", foundation::DK_Commentary))->Bookshelf;
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  // The shelf takes the catalogue index of each work that has commentary data, in catalogue order.
  for (int32_t w = 0; w < catalogue.Count(); ++w)
    if (catalogue.Get_Item(w)->Has_Kind(foundation::DK_Commentary)) shelf.Add_Entry(w, foundation::DK_Commentary, 0, 0, "");
}

// One verse entry of a scan: its key and range.
struct Tentry {
  // Both ends are verse keys and belong to the range; a one-verse entry has first equal to last.
  int32_t key;
  uint32_t first;
  uint32_t last;
};

// Every verse entry of the work, key by key, in the order of their first verses.
std::vector<Tentry> scan_entries(int32_t work) {
  std::vector<Tentry> entries;
  app_core::TReference_Work_Info* info = work_info(work);
  if (!info) return entries;
  const uint32_t first = info->First_Key(DK_Commentary_Verse), last = info->Last_Key(DK_Commentary_Verse);
  // Besides sparing an empty work, this test keeps last below the largest 32-bit value, so that
  // the loop's ++key can pass last and end instead of wrapping to 0.
  if (first == NO_KEY || last == NO_KEY) return entries;
  app_core::TBible_Info& bible = app_core::Bible_Info();
  for (uint32_t key = first; key <= last; ++key) {
    // Keys in the range may have no data, and a name that is no valid verse range can't be placed
    // among the verses; both are left out of the scan.
    if (!info->Has_Data(DK_Commentary_Verse, key)) continue;
    const std::string name = info->Verse_Range_Text(key);
    if (!bible.Is_Valid_Verse_Range(name)) continue;
    entries.push_back({int32_t(key), bible.Parse_Reference(name), bible.Last_Key_In_Range(name)});
  }
  // A stable sort keeps entries with the same first verse in key order, so the scan settles on the
  // lowest key when several such entries hold a verse.
  std::stable_sort(entries.begin(), entries.end(), [](const Tentry& a, const Tentry& b) { return a.first < b.first; });
  return entries;
}

// Compares Closest_Entry with a plain scan of the entries for count random references. The
// generator's raw numbers are used with a remainder, so the same seed, count and canon give the
// same cases again.
void closest_check(int32_t work, int32_t count, uint32_t seed) {
  const std::vector<Tentry> entries = scan_entries(work);
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const uint32_t canon_first = bible.First_Verse(), canon_last = bible.Last_Verse();
  std::mt19937 random(seed);
  int32_t exact = 0, unique = 0, differ = 0;
  std::vector<std::string> differences;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t first = canon_first + random() % (canon_last - canon_first + 1);
    // The last verse lies 1 to 30 verses after the first, cut off at the end of the canon. When
    // first is the canon's last verse the cut makes both equal, and the case becomes a single
    // verse.
    uint32_t last = first;
    // Every other case a range of up to 30 verses.
    if (i % 2 == 1) last = std::min(canon_last, first + 1 + uint32_t(random() % 30));
    const std::string text = first == last ? app_core::Bible_Reference_Text(first) : app_core::Bible_Range_Text(first, last);
    const app_core::TClosest_Entry found = app_core::Closest_Entry(work, text);
    // The ends are read back from the text, so that the scan judges the same reference that
    // Closest_Entry was given.
    const uint32_t text_first = bible.Parse_Reference(text), text_last = bible.Last_Key_In_Range(text);
    // The scan: the entry that holds the first verse, else the one that holds the last verse;
    // without one, the last entry that starts at or before the first verse, else the first entry.
    int32_t holds_first = -1, holds_last = -1, holders = 0;
    // Starts as the first entry, for references that lie before all entries; -1 stands for a work
    // without entries.
    int32_t before = entries.empty() ? -1 : entries.front().key;
    // With key 5 for verses 10 to 12 and key 6 for 20 to 25, the reference 15 to 21 has its last
    // verse in key 6, an exact result. For 15 to 16 no entry holds an end and before stays at key
    // 5, an approximate one. For verse 3 before keeps its starting value, also key 5.
    for (const Tentry& entry : entries) {
      const bool first_in = entry.first <= text_first && text_first <= entry.last;
      const bool last_in = entry.first <= text_last && text_last <= entry.last;
      if (first_in && holds_first < 0) holds_first = entry.key;
      if (last_in && holds_last < 0) holds_last = entry.key;
      // An entry holding both ends counts once. One lying wholly inside the reference, touching
      // neither end, isn't counted as a holder.
      holders += first_in || last_in;
      // Entries come in ascending order of first verse, so the last assignment leaves the nearest
      // start at or before the reference.
      if (entry.first <= text_first) before = entry.key;
    }
    const int32_t holding = holds_first >= 0 ? holds_first : holds_last;
    const bool scan_exact = holding >= 0;
    const int32_t scan_key = scan_exact ? holding : before;
    if (scan_exact) ++exact;
    if (holders == 1) ++unique;
    // The two must agree on the key and also on whether it is exact. In the printed line
    // Closest_Entry's result comes first and the scan's second, "=" marking an exact one and "~"
    // an approximate one: "6= 5~".
    if (found.Exact != scan_exact || found.Key != scan_key) {
      ++differ;
      differences.push_back("differ " + text + " " + std::to_string(found.Key) + (found.Exact ? "=" : "~") + " " +
                            std::to_string(scan_key) + (scan_exact ? "=" : "~"));
    }
  }
  std::printf("checked %d exact %d unique %d differ %d\n", count, exact, unique, differ);
  for (const std::string& line : differences) std::printf("%s\n", line.c_str());
}

// The entry of the level that a walk over every key of the level finds for the reference: for
// the verse level the first whose range holds the reference's first verse, for the book and
// chapter levels the one whose key is the book's (chapter's) of that verse; "none".
std::string scan_level(uint8_t kind, int32_t work, const std::string& reference) {
  app_core::TReference_Work_Info* info = work_info(work);
  app_core::TBible_Info& bible = app_core::Bible_Info();
  if (!info || !bible.Is_Valid_Verse_Range(reference)) return "none";
  // Only the first verse of the reference counts here; a range is looked up by where it begins.
  const uint32_t verse = bible.Parse_Reference(reference);
  const uint32_t first = info->First_Key(kind), last = info->Last_Key(kind);
  if (first == NO_KEY || last == NO_KEY) return "none";
  const std::string verse_text = app_core::Bible_Reference_Text(verse);
  // Book and chapter entries are matched by key alone, so the wanted key is worked out once before
  // the walk. The verse level has no single key to look for and compares ranges instead.
  const uint32_t wanted = kind == DK_Commentary_Book      ? bible.Book_As_Key(app_core::Bible_Book_Part(verse))
                          : kind == DK_Commentary_Chapter ? bible.Chapter_As_Key(app_core::Bible_Chapter_Part(verse))
                                                          : NO_KEY;
  for (uint32_t key = first; key <= last; ++key) {
    // The data test comes before the key comparison, so a book or chapter that exists in the Bible
    // but has no entry in this work gives "none".
    if (!info->Has_Data(kind, key)) continue;
    const std::string name = app_core::Reference_Text_For_Kind(work, kind, int32_t(key));
    if (kind != DK_Commentary_Verse) {
      if (key == wanted) return name;
      continue;
    }
    if (bible.Is_Valid_Verse_Range(name) && bible.Parse_Reference(name) <= verse && verse <= bible.Last_Key_In_Range(name))
      return name;
  }
  return "none";
}

int run(const std::vector<std::string>& steps) {
  ensure_commentary_category();
  // These three are destroyed in reverse order: the windows framework goes first, while the error
  // printer and the scripted answers are still in place for whatever closing the windows raises.
  Tscripted_answers answers;
  Tprinted_errors errors;
  Tprobe_windows framework;
  // Both are borrowed pointers. Only the "window" step sets window; "tabbed" and "pane" change
  // pane alone, so a later "tabs" or "partner" still reports the last commentary window. An open
  // that makes no window leaves both as they were.
  TVLDR_Control* window = nullptr;
  TVLDR_Control* pane = nullptr;
  int status = 0;
  const auto tab = [&](uint8_t kind) -> TVLDR_Control* {
    app_panes::TCommentary_Window_Data* data = app_panes::Commentary_Window_Data(window);
    app_panes::TTabbed_Commentary_Data* tabs = data && data->Tabs ? app_panes::Tabbed_Commentary_Data(data->Tabs) : nullptr;
    // Null means there is no window with tabs. Callers either skip the level or, in the "tab"
    // step, leave run without a current pane.
    if (!tabs) return nullptr;
    return kind == DK_Commentary_Book ? tabs->Book_Pane.data() : kind == DK_Commentary_Chapter ? tabs->Chapter_Pane.data()
                                                                                               : tabs->Verse_Pane.data();
  };
  const auto open = [&](const std::string& argument, int32_t code, uint8_t kind) {
    // The split is at the first "=": "ABC=John 3:16" looks up the work "ABC" and asks for "John
    // 3:16". Without "=" the work is -1 and the whole argument is the reference.
    const size_t equals = argument.find('=');
    app_script::TScript_Open_Record record;
    record.Reference_Work = equals == std::string::npos ? -1 : find_work(argument.substr(0, equals));
    record.Data_Kind = kind;
    record.Text = equals == std::string::npos ? argument : argument.substr(equals + 1);
    // The cell carries the address of the local record, which is good only until this function
    // returns.
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, code, nullptr, cell);
    // Pending events are handled here, before the caller compares the number of windows to see
    // whether one was opened.
    QApplication::processEvents();
  };
  // Each branch moves i past the arguments it took, and the loop's own ++i then reaches the next
  // step. An argument beyond the end reads as empty. A nonzero status ends the run after the
  // current step.
  for (size_t i = 0; i < steps.size() && status == 0; ++i) {
    const std::string& step = steps[i];
    const std::string argument = i + 1 < steps.size() ? steps[i + 1] : std::string();
    const std::string argument2 = i + 2 < steps.size() ? steps[i + 2] : std::string();
    if (step == "window") {
      // The open command's result isn't read back; a window counts as opened when the framework's
      // list has grown, and the newest one is at its end.
      const size_t before = framework.windows.size();
      open(argument, app_panes::COMMENTARY_WINDOW_BASE_CODE + app_script::Script_Open, DK_Commentary_Verse);
      const bool made = framework.windows.size() > before;
      if (made) {
        window = &framework.windows.back()->Root_Pane();
        pane = tab(DK_Commentary_Verse);
      }
      std::printf("window %s\n", made ? window->Caption_Title().c_str() : "none");
      ++i;
    } else if (step == "tabbed") {
      // The tabbed pane's own open command (20007), as the tabbed arrangement opens a commentary.
      const size_t before = framework.windows.size();
      open(argument, app_panes::TABBED_COMMENTARY_BASE_CODE + app_script::Script_Open, DK_Commentary_Verse);
      const bool made = framework.windows.size() > before;
      if (made) {
        TVLDR_Control* tabbed = &framework.windows.back()->Root_Pane();
        app_panes::TTabbed_Commentary_Data* tabs = app_panes::Tabbed_Commentary_Data(tabbed);
        pane = tabs ? tabs->Verse_Pane.data() : nullptr;
      }
      std::printf("tabbed %s\n", made ? framework.windows.back()->Root_Pane().Caption_Title().c_str() : "none");
      ++i;
    } else if (step == "pane") {
      const size_t before = framework.windows.size();
      open(argument2, app_panes::COMMENTARY_PANE_BASE_CODE + app_script::Script_Open, level_of(argument));
      const bool made = framework.windows.size() > before;
      if (made) pane = &framework.windows.back()->Root_Pane();
      std::printf("pane %s\n", made ? pane->Caption_Title().c_str() : "none");
      i += 2;
    } else if (step == "tab") {
      // Without a tabbed window this clears the current pane, and a following step that needs one
      // ends the run with status 2.
      pane = tab(level_of(argument));
      ++i;
    } else if (step == "tabs") {
      for (uint8_t kind : {DK_Commentary_Book, DK_Commentary_Chapter, DK_Commentary_Verse})
        if (TVLDR_Control* level = tab(kind))
          std::printf("tab %s %s | %s | %s\n", word_of(kind), level->Caption_Title().c_str(), level->Reference_Text.c_str(),
                      content_text(level).c_str());
    } else if (step == "partner") {
      app_panes::TCommentary_Window_Data* data = app_panes::Commentary_Window_Data(window);
      if (data && data->Partner)
        std::printf("partner %s | %s\n", data->Partner->Caption_Title().c_str(), data->Partner->Reference_Text.c_str());
      else
        std::printf("partner none\n");
    } else if (step == "reply") {
      // Replies are only queued here and are used up by later reference dialogs, first in, first
      // out.
      answers.replies.push_back(argument);
      ++i;
    } else if (step == "answer") {
      answers.answers.push_back(argument == "yes" ? app_panes::QUESTION_YES
                                : argument == "no" ? app_panes::QUESTION_NO
                                                   : app_panes::QUESTION_CANCEL);
      ++i;
    } else if (step == "tick") {
      // Stays set through steps that show no box, until the next message box takes it.
      answers.tick = true;
    } else if (step == "closest-pref") {
      std::printf("closest-warning %s\n", app_core::Preferences().Commentary_Closest_Warning ? "on" : "off");
    } else if (step == "closest") {
      const int32_t work = find_work(argument);
      const app_core::TClosest_Entry found = app_core::Closest_Entry(work, argument2);
      app_core::TReference_Work_Info* info = work_info(work);
      if (found.Key < 0 || !info) std::printf("closest none\n");
      else
        std::printf("closest %s %s\n", info->Verse_Range_Text(uint32_t(found.Key)).c_str(), found.Exact ? "exact" : "approximate");
      i += 2;
    } else if (step == "closest-check") {
      // Takes three arguments: work, count and seed. A missing count or seed reads as 0, and a
      // count of 0 checks no reference but still prints the summary line.
      const std::string count = i + 2 < steps.size() ? steps[i + 2] : "0";
      const std::string seed = i + 3 < steps.size() ? steps[i + 3] : "0";
      closest_check(find_work(argument), std::atoi(count.c_str()), uint32_t(std::strtoul(seed.c_str(), nullptr, 10)));
      i += 3;
    } else if (step == "scan") {
      std::printf("scan %s\n", scan_level(level_of(argument), find_work(argument2),
                                          i + 3 < steps.size() ? steps[i + 3] : std::string()).c_str());
      i += 3;
    } else if (step == "closest-pref-on") {
      // The value has to be set first, since Save_Preference is told only which preference to
      // save, not its value.
      app_core::Preferences().Commentary_Closest_Warning = true;
      app_core::Preferences().Save_Preference(CLOSEST_WARNING_PREFERENCE);
    } else if (step == "short-captions") {
      // "Reduced caption text" switched on or off and the preferences applied, as a Save of the
      // Preferences dialog applies them; the abbreviation style they give the engine is the one
      // it has, so that the references read as before.
      app_core::TPreferences& preferences = app_core::Preferences();
      preferences.Reduced_Caption_Text = argument == "on";
      preferences.Bible_Abbreviation_Style = int32_t(app_core::Bible_Info().Default_Abbreviation_Style());
      preferences.Apply();
      ++i;
    } else if (step == "dispatch") {
      // To the window's tabs, else to the tabbed pane that holds the pane, else to the pane.
      app_panes::TCommentary_Window_Data* data = app_panes::Commentary_Window_Data(window);
      TVLDR_Control* holder = pane ? pane->Parent_Pane() : nullptr;
      // With neither a window nor a pane the target is null and the dispatch does nothing, though
      // its argument is still passed over.
      TVLDR_Control* target = data && data->Tabs              ? data->Tabs.data()
                              : app_panes::Tabbed_Commentary_Data(holder) ? holder
                                                                           : pane;
      const uint32_t key = app_core::Parse_Bible_Reference(argument);
      if (target) target->Send_Dispatcher(nullptr, -1, 0, {}, "", key, key, 1, foundation::DK_Bible);
      ++i;
    } else if (!pane) {
      // Steps tested above this point work without a pane; those below use it unchecked. The order
      // of the branches matters, so a new step that uses pane belongs after this one. Without a
      // pane even an unknown word ends here.
      std::fprintf(stderr, "no pane for step %s\n", step.c_str());
      status = 2;
    } else if (step == "state") {
      std::string off;
      // Lists just the suppressed ones of these two commands: "off 27 28" when both are, a bare
      // "off" when neither is.
      for (int32_t number : {27, 28})
        if (pane->Is_Command_Suppressed(number)) off += " " + std::to_string(number);
      std::printf("state %s | %s | %s | off%s\n", pane->Caption_Title().c_str(), pane->Reference_Text.c_str(),
                  content_text(pane).c_str(), off.c_str());
    } else if (step == "keys") {
      // A pane without an editor has no translator; each key is then printed by name with no
      // commands after it.
      display::TKey_Translator* keys = pane->Editor() ? pane->Editor()->Virtual_Editor().Get_Translator() : nullptr;
      std::string line = "keys";
      const struct {
        const char* name;
        uint16_t key;
        uint8_t shift, mask;
      } asked[] = {{"Ctrl+E", 'E', display::SHIFT_Ctrl, 0}, {"Ctrl+N", 'N', display::SHIFT_Ctrl, 0},
                   {"Ctrl+C", 'C', display::SHIFT_Ctrl, 0}, {"Ctrl+P", 'P', display::SHIFT_Ctrl, 0},
                   {"Ctrl+A", 'A', display::SHIFT_Ctrl, 0}, {"Esc", 27, 0, 4},
                   {"Ctrl+S", 'S', display::SHIFT_Ctrl, 0}, {"Ctrl+F", 'F', display::SHIFT_Ctrl, 0},
                   {"Ctrl+X", 'X', display::SHIFT_Ctrl, 0}};
      for (const auto& a : asked) {
        int32_t commands[4] = {};
        int32_t capacity = 4;
        const int32_t count = keys ? keys->Lookup_Key(a.key, a.shift, capacity, commands, a.mask) : 0;
        line += std::string(" ") + a.name;
        // The loop is bounded by both the count found and the capacity, so no more numbers are
        // printed than the lookup had room for.
        for (int32_t n = 0; n < count && n < capacity; ++n) line += " " + std::to_string(commands[n]);
      }
      std::printf("%s\n", line.c_str());
    } else if (step == "to") {
      // The command is sent without an argument, so the new reference has to be in the pane
      // beforehand.
      pane->Reference_Text = argument;
      pane->Send_Command(app_script::Script_Set_Reference);
      ++i;
    } else if (step.rfind("send:", 0) == 0) {
      // The number starts after the five characters of "send:", so "send:22" sends command 22.
      pane->Send_Command(std::atoi(step.c_str() + 5));
    } else if (step == "png") {
      // A picture that can't be saved gives status 1, which ends the run after this step; the line
      // below is printed either way.
      if (!pane->window()->grab().save(QString::fromStdString(argument))) status = 1;
      std::printf("png %s\n", argument.c_str());
      ++i;
    } else if (!step.empty() && step.find_first_not_of("0123456789") == std::string::npos) {
      app_script::TScript_Cell cell = app_script::No_Argument;
      app_script::Execute_Script(app_script::GLOBAL_CATEGORY,
                                 app_panes::COMMENTARY_PANE_BASE_CODE + std::atoi(step.c_str()), pane, cell);
    } else {
      std::fprintf(stderr, "cannot read step %s\n", step.c_str());
      status = 2;
    }
    // Events a step has posted are handled before the next one looks at the panes, and flushing
    // puts its lines out before the next begins.
    QApplication::processEvents();
    std::fflush(stdout);
  }
  return status;
}

}  // namespace

// The dispatcher and templates come before the pane classes, and the finishing calls run in the
// opposite order to the starts. Everything run holds, the windows framework and the scripted
// answers included, is gone when it returns, before the first Finish call. The status is kept
// across the clean-up: 0 for a full run, 1 for a picture not saved, 2 for a step that can't be
// read or lacks a pane.
int Commentary_Steps(const std::vector<std::string>& steps) {
  return Run_With_Panes([&] {
    app_script::Create_Dispatcher();
    app_script::Register_Window_Templates();
    app_panes::Start_Bible_Pane();
    app_panes::Start_Commentary_Pane();
    app_panes::Start_Tabbed_Commentary_Pane();
    app_panes::Start_Commentary_Window();
    const int status = run(steps);
    app_panes::Finish_Commentary_Window();
    app_panes::Finish_Tabbed_Commentary_Pane();
    app_panes::Finish_Commentary_Pane();
    app_panes::Finish_Bible_Pane();
    app_script::Free_Script_Class_List();
    app_script::Free_Dispatcher();
    return status;
  });
}

}  // namespace script_probe
