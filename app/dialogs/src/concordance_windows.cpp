// The concordance and Englishman's windows over the command road.
#include "app_dialogs/concordance_windows.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

#include "app_core/application_errors.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/category_pane.h"
#include "app_core/command_state.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/pane_freeze.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_texts.h"
#include "app_core/search_hit_list.h"
#include "app_core/work_choice.h"
#include "app_dialogs/search_criteria.h"
#include "app_dialogs/search_dialog.h"
#include "app_dialogs/strongs_concordance.h"
#include "app_display/key_translator.h"
#include "app_display/layout.h"
#include "app_display/splitter.h"
#include "app_panes/combination_pane.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/template_registration.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_class.h"
#include "app_shell/search_control.h"
#include "app_shell/search_templates.h"
#include "app_shell/shell_global_commands.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "foundation/message_log.h"

namespace app_dialogs {

using app_script::TVLDR_Control;
using foundation::DK_Bible;
using foundation::DK_Englishmans;

namespace {

constexpr int32_t SCRIPT_SIZE = 10, SCRIPT_CLOSE_BUTTON = 20, SCRIPT_CHILD_WORK_CHANGE = 31,
                  SCRIPT_NEXT_HIT = 58, SCRIPT_PREVIOUS_HIT = 59, SCRIPT_REFERENCE_INFO = 60,
                  SCRIPT_FIND_NEXT_COMMAND = 182;
constexpr int32_t SCRIPT_OPEN_CONCORDANCE = 219, SCRIPT_ENGLISHMANS = 231;
// The Search Results Pane's template (its executor's category).
constexpr int32_t SEARCH_RESULTS_CATEGORY = -15;
constexpr int32_t NO_MATCHES_CONCORDANCE_HELP = 6503, NO_MATCHES_ENGLISHMANS_HELP = 6803;

// The latest word of each kind of search, shared by all windows of that kind. Open_Concordance
// searches a non-empty concordance_word without asking, so it clears the word after a search
// without matches.
std::string concordance_word, englishmans_word;

// Message 388 with the word.
void no_matches(const std::string& word, int32_t help) {
  std::string text = foundation::Msg_No_Matches_Found_For_388();
  // Only the first $1 is replaced; a message without the placeholder is shown as it stands.
  const size_t at = text.find("$1");
  if (at != std::string::npos) text.replace(at, 2, word);
  app_core::Message_Box(text, help);
}

// Goes from the window's data to its results pane and on to the box inside. The result is null
// when the pane or its results data is missing, so callers have to test it.
app_shell::TSearch_Box* search_box(TConcordance_Data& data) {
  app_shell::TSearch_Results_Data* results =
      data.Results_Pane ? app_shell::Search_Results_Data(data.Results_Pane.data()) : nullptr;
  return results ? results->Box : nullptr;
}

// The message log (Windows) says where the window's hit list stands on the screen (x y width
// height) and how high its rows are, for those who drive the window from outside; a line when a
// paint finds the place changed.
class TList_Place_Log final : public QObject {
 public:
  // The list is the parent, so Qt deletes this filter together with the control that list_ refers
  // to.
  TList_Place_Log(app_shell::TSearch_Control& list, std::string name) : QObject(&list), list_(list), name_(std::move(name)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The zero timer puts the measuring off until the paint event is over. Because this object is
    // the timer's context, the call is dropped if the filter is destroyed first.
    if (watched == &list_ && event->type() == QEvent::Paint)
      QTimer::singleShot(0, this, [this] {
        const QPoint at = list_.mapToGlobal(QPoint(0, 0));
        const std::string text = name_ + " hit list at " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " +
                                 std::to_string(list_.width()) + " " + std::to_string(list_.height()) + " with rows " +
                                 std::to_string(list_.ItemHeight()) + " high";
        // Paints at an unchanged place log nothing. A hidden list leaves logged_ alone, so its
        // place is still reported once it is visible again and differs from the last line.
        if (text == logged_ || !list_.isVisible()) return;
        logged_ = text;
        foundation::Log_Message(text, foundation::LOG_Windows);
        foundation::Log_Outdent();
      });
    // False lets the event travel on to the list; the filter only watches.
    return false;
  }

 private:
  app_shell::TSearch_Control& list_;
  std::string name_;
  std::string logged_;
};

// A new window of the kind for no work with the caption; its content pane.
TVLDR_Control* new_window_pane(const std::string& caption, int32_t kind) {
  QWidget* form = app_core::Open_Window(-1, caption, kind);
  app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
  // Null when the form has no document face or its content is not a TVLDR_Control; both open
  // functions then give up.
  return face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
}

int32_t bible_category() { return app_core::Category_List().Find_Kind(DK_Bible); }

// The window's results pane (a Search Results Pane holding a search box), beside it in the
// classic arrangement a combination pane for the results' work behind a splitter.
void build_window(TVLDR_Control* window, bool englishmans, app_core::TSearch_Hit_List* hits) {
  // The base code decides which of the two templates receives the commands bound below.
  const int32_t base = englishmans ? ENGLISHMANS_BASE_CODE : CONCORDANCE_BASE_CODE;
  window->Set_Script_Name(englishmans ? "Englishmans Window" : "Concordance Window");
  auto owned = std::make_unique<TConcordance_Data>();
  TConcordance_Data& data = *owned;
  // Pane_Data now owns the object, and data stays a reference to it. Concordance_Data looks it up
  // here, and Handle refuses its window commands for a pane without it.
  window->Pane_Data = std::move(owned);
  if (englishmans) window->Data_Kind = DK_Englishmans;

  TVLDR_Control* results = window->Add_Blank_Child(true, true);
  auto* box = new app_shell::TSearch_Box(results);
  box->Search_Control()->Set_Search_Hit_Layout(true);
  if (englishmans) {
    results->Data_Kind = DK_Englishmans;
    box->Search_Control()->Set_Search_Hit_List(hits);
  }
  results->Set_Active_Child(box);
  app_shell::Build_Search_Results_Pane(results, box);
  // A row chosen by a click or a key, a double click or Enter, and the right button reach the
  // results pane's template as its select, go-to and properties commands.
  box->On_Child_Command = [results = QPointer<TVLDR_Control>(results), box](int32_t code) {
    // The guarded pointer turns null when the pane is destroyed, so a late command does nothing.
    if (!results) return;
    const int32_t number = code == app_shell::TSearch_Box::CLICK  ? app_script::Script_Select
                           : code == app_shell::TSearch_Box::OPEN ? app_script::Script_Activate_Text
                                                                   : app_script::Script_Properties;
    // The command's argument is the address of the list control, carried in the cell; whoever
    // reads it has to cast it back to the same type.
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(box->Search_Control());
    app_script::Execute_Script(SEARCH_RESULTS_CATEGORY, number, results, cell);
  };
  box->Search_Control()->installEventFilter(
      new TList_Place_Log(*box->Search_Control(), englishmans ? "Englishmans Window" : "Concordance Window"));
  // Esc in the box sends the new-word command, as the close button and Ctrl+W do; it does not
  // close the window.
  box->On_Escape = [window = QPointer<TVLDR_Control>(window), base] {
    if (!window) return;
    app_script::TScript_Cell cell = app_script::No_Argument;
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, base + CONCORDANCE_NEW_WORD, window, cell);
  };
  // The concordance takes its work from the window, so the opener has to set that work before
  // calling build_window. The Englishman's window lists in the KJV whatever work the window was
  // given.
  const int32_t work = englishmans ? app_core::Find_Reference_Work_By_Short_Name("KJV") : window->Work_Index();
  if (work >= 0) results->Set_Pane_Reference_Work(work);
  // From here on the work belongs to the results pane and the window itself has none. This has to
  // follow the reading of window->Work_Index() above.
  window->Set_Pane_Reference_Work(-1);
  data.Results_Pane = results;

  // Classic shares the window between the results and a work pane with a splitter between them.
  // Otherwise the results pane is tied to all four edges and fills the window.
  if (app_core::Classic_UI) {
    // The work is read from the results pane because the window's own was just set to -1.
    TVLDR_Control* bible = window->Add_Work_Child(results->Work_Index(), true);
    display::TVLDR_Splitter* splitter = app_panes::New_Partner_Splitter(window, false);
    data.Splitter = splitter;
    data.Bible_Pane = bible;
    app_panes::Tie_Partners(window, results, bible, splitter);
    if (bible) {
      if (app_script::Dispatcher_Exists())
        app_script::Dispatcher().Add_Link(results, bible, TVLDR_Control::DISPATCH_MOVE);
      results->Linked_Pane = bible;
    }
    splitter->show();
    std::vector<int32_t> bound = {SCRIPT_SIZE};
    // Handle declines a child's work change for the Englishman's window, so the command is bound
    // for the concordance alone.
    if (!englishmans) bound.push_back(SCRIPT_CHILD_WORK_CHANGE);
    app_panes::Bind_Template_Commands(*window, base, bound);
  } else {
    app_panes::Tie_Edge(window, results, display::Edge_Left, display::Edge_Left, nullptr);
    app_panes::Tie_Edge(window, results, display::Edge_Right, display::Edge_Right, nullptr);
    app_panes::Tie_Edge(window, results, display::Edge_Top, display::Edge_Top, nullptr);
    app_panes::Tie_Edge(window, results, display::Edge_Bottom, display::Edge_Bottom, nullptr);
  }
  app_panes::Bind_Template_Commands(*window, base, {SCRIPT_REFERENCE_INFO});
  // The close button is tied to the new-word command, so pressing it brings up the search dialog
  // again.
  window->Bind_Command_Script(SCRIPT_CLOSE_BUTTON, app_script::GLOBAL_CATEGORY, base + CONCORDANCE_NEW_WORD);
  if (!englishmans) app_panes::Bind_Template_Commands(*window, base, {SCRIPT_PREVIOUS_HIT, SCRIPT_NEXT_HIT});
  box->show();
  results->show();
  window->Renew_Constraints();
  if (app_core::Stands_In_Window(window)) app_core::Set_Focus_Destination(box);
}

// The results pane lists the hits under the match caption; the Bible beside it (classic) or a new
// pane (tabbed) goes to the first hit.
void show_results(TVLDR_Control* window, TConcordance_Data& data, app_core::TSearch_Hit_List* hits,
                  const std::string& word, bool englishmans) {
  TVLDR_Control* results = data.Results_Pane;
  app_shell::TSearch_Box* box = search_box(data);
  if (!results || !box) return;
  // The list is set even when it is null or empty, so the hits of an earlier search disappear
  // before the early return below.
  box->Search_Control()->Set_Search_Hit_List(hits);
  const uint32_t count = hits ? hits->Count() : 0;
  const std::string caption = Search_Matches_Text(results->Work_Index(), count, word);
  results->Set_Caption_Text(caption);
  // new_word starts from this text when concordance_word is empty.
  results->Reference_Text = word;
  // This is one global command, so the latest search in either kind of window decides whether it
  // is enabled.
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, SCRIPT_FIND_NEXT_COMMAND}, count > 0);
  box->Layout_Header();
  app_shell::TSearch_Control& list = *box->Search_Control();
  // The message log names what the window lists: its caption and every hit's reference.
  std::string texts;
  for (int32_t i = 0; i < list.Count(); ++i) texts += (i ? "; " : "") + list.Search_Hit_Text(i);
  foundation::Log_Message(window->Script_Name() + " caption \"" + caption + "\" hits: " + texts, foundation::LOG_Windows);
  foundation::Log_Outdent();
  // Without hits the list and caption are already renewed, and no pane is opened or moved.
  if (count == 0) return;
  // The first hit alone decides which work, key and kind the neighbouring pane is opened or moved
  // to.
  const int32_t hit_work = list.Search_Hit_Reference_Work(0);
  const int32_t hit_key = list.Search_Hit_Key(0);
  const uint8_t hit_kind = list.Search_Hit_Key_Kind(0);
  if (app_core::Classic_UI) {
    if (!data.Bible_Pane) return;
    app_panes::TCombination_Data* combination = app_panes::Combination_Data(data.Bible_Pane.data());
    // The partner may be a combination pane with a Bible pane inside. The hits go to the inner
    // pane if there is one, otherwise to the partner itself.
    TVLDR_Control* bible = combination && combination->Bible_Pane ? combination->Bible_Pane.data() : data.Bible_Pane.data();
    bible->Set_Search_Hits(results->Work_Index(), hits, caption, true);
    // The sign is tested before the cast, since a key of -1 would turn into 4294967295 as a
    // uint32_t.
    if (hit_key >= 0) bible->Set_Pane_Key(app_core::Bible_Reference_Text(uint32_t(hit_key)));
    return;
  }
  TVLDR_Control* opened = nullptr;
  try {
    // A hit whose kind is 0 is opened as DK_Bible.
    opened = dynamic_cast<TVLDR_Control*>(app_core::Open_Category_Pane(
        window, englishmans ? -2 : hit_work, hit_kind ? hit_kind : uint8_t(DK_Bible), hit_key, true));
  } catch (const std::exception& error) {
    // A failure to open the pane is logged and goes no further; the list of hits stays in the
    // window without a pane following it.
    app_core::Log_Error(std::string("The first hit could not be opened: ") + error.what());
  }
  if (!opened) return;
  opened->Set_Search_Hits(hit_work, hits, caption, true);
  if (hit_key >= 0) opened->Set_Pane_Key(app_core::Bible_Reference_Text(uint32_t(hit_key)));
  // The pane beside the list follows the hit the reader chooses there.
  app_shell::Link_Search_Results(results, opened);
}

// Has to run after show_results has filled the list. An empty list gets no selection, but
// First_Pending is set all the same.
void select_first(TConcordance_Data& data) {
  app_shell::TSearch_Box* box = search_box(data);
  if (!box || !data.Results_Pane) return;
  if (box->Search_Control()->Count() > 0) box->Search_Control()->SetItemIndex(0);
  if (app_shell::TSearch_Results_Data* results = app_shell::Search_Results_Data(data.Results_Pane.data()))
    results->First_Pending = true;
}

// The window pane an open fills: the record's target (captioned), else a new window.
TVLDR_Control* open_target(app_script::TScript_Open_Record* record, const std::string& caption, int32_t kind,
                           bool& opened) {
  auto* target = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  // This is true as soon as a new window is called for, even if making it then fails, so callers
  // test the returned pane first.
  opened = target == nullptr;
  if (target) {
    target->Set_Pane_Caption(caption);
    return target;
  }
  return new_window_pane(caption, kind);
}

void finish_open(TVLDR_Control* window, bool opened) {
  // The size goes out before a new window is shown, so the panes are laid out first. A target that
  // came with the record keeps the visibility it had.
  window->Send_Size();
  if (opened) window->setVisible(true);
}

// Runs on SCRIPT_SIZE, which build_window binds only in the classic arrangement, where there is a
// splitter to fit.
void size_window(TVLDR_Control* window, TConcordance_Data& data) {
  app_panes::Fit_Partner_Splitter(window, data.Splitter);
  window->Renew_Constraints();
}

// The Strong's search of the Englishman's dialog page: the hits, with the testament letter by the
// work the dialog searched. Raises EAborted_Search_Dialog on Cancel.
app_core::TSearch_Hit_List* ask_englishmans(std::string& word, char& letter) {
  std::string work_name = "KJV", domain;
  app_core::TSearch_Hit_List* hits = Show_Search_Dialog(-1, DK_Englishmans, work_name, word, domain, false);
  // The letter later heads the reference text, O giving "OT:" and N giving "NT:". Either name may
  // point to the BHS work; anything else, the starting value KJV included, counts as N.
  letter = domain == "BHS (Strong's)" || work_name == "BHS (Strong's)" ? 'O' : 'N';
  return hits;
}

// Command 156 of either window.
void new_word(TVLDR_Control* window, TConcordance_Data& data, bool englishmans) {
  // The window is refilled in place, so without its results pane there is nothing to do.
  TVLDR_Control* results = data.Results_Pane;
  if (!results) return;
  std::string word;
  app_core::TSearch_Hit_List* found = nullptr;
  char letter = 'N';
  std::string work_name = app_core::Reference_Work_Name(results->Work_Index());
  try {
    if (englishmans) {
      // The reference text is a letter, "T:" and the word, so the first three characters are
      // dropped: "NT:26" offers "26". A text of three characters or fewer offers an empty word.
      word = window->Reference_Text.size() > 3 ? window->Reference_Text.substr(3) : "";
      found = ask_englishmans(word, letter);
    } else {
      // The shared word comes first, so the dialog offers the latest search of any concordance
      // window. This window's own word serves only when the shared one is empty.
      if (concordance_word.empty()) concordance_word = results->Reference_Text;
      word = concordance_word;
      std::string domain;
      // A dialog that returns no list is shown again. Cancel leaves the loop through
      // EAborted_Search_Dialog.
      do {
        found = Show_Search_Dialog(bible_category(), DK_Bible, work_name, word, domain, false);
      } while (!found);
      // Cancel skips this line, so a word given up in the dialog does not replace the shared one.
      concordance_word = word;
    }
  } catch (const EAborted_Search_Dialog&) {
    return;
  }
  app_core::TSearch_Hit_Hold hits(found);
  // A search without matches leaves the window's list, caption and reference text as they were,
  // although concordance_word already holds the new word.
  if (!found || found->Count() == 0) {
    no_matches(word, englishmans ? NO_MATCHES_ENGLISHMANS_HELP : NO_MATCHES_CONCORDANCE_HELP);
    return;
  }
  if (englishmans) {
    // The same form that the next new_word takes apart again: letter N and word 26 give "NT:26".
    window->Reference_Text = std::string(1, letter) + "T:" + word;
    englishmans_word = word;
  } else if (!app_core::Classic_UI) {
    window->Reference_Text = word;
    window->Retitle_Window_Tab(false);
  }
  // The dialog may have changed work_name. A name that is not found gives a negative index, and
  // the results pane then keeps its present work.
  const int32_t chosen = app_core::Find_Reference_Work(work_name);
  if (!englishmans && chosen >= 0) results->Set_Pane_Reference_Work(chosen);
  // The Bible pane follows once the results pane's work is settled. Both come before show_results,
  // which reads that work for the caption.
  if (data.Bible_Pane && results->Work_Index() >= 0) data.Bible_Pane->Set_Pane_Reference_Work(results->Work_Index());
  show_results(window, data, found, englishmans ? window->Reference_Text : word, englishmans);
  select_first(data);
}

// Script_Query_Pathmark_Reference_Info: the window stands for its list of hits. The concordance
// answers with its own work, the Englishman's with the work of the program's current pane (the
// pane at or above the focus destination) and the key of the selected hit's Strong's number.
void reference_info(TVLDR_Control* window, TConcordance_Data& data, bool englishmans,
                    app_script::TPathmark_Reference_Info& info) {
  // The record is reset first, because the hits are appended below and would otherwise join those
  // left from earlier use.
  info = app_script::TPathmark_Reference_Info();
  info.Work = window->Work_Index();
  if (englishmans) {
    auto* current = dynamic_cast<TVLDR_Control*>(app_core::Current_Content_Pane());
    info.Work = current ? current->Work_Index() : -1;
  }
  info.Kind = englishmans ? DK_Englishmans : foundation::DK_Concordance;
  info.Key = uint32_t(window->Pane_Key());
  info.Target_Kind = 0;
  info.Target_Key = uint32_t(-1);
  app_shell::TSearch_Box* box = search_box(data);
  // Without a box the answer keeps the window's own key and an empty list of hits.
  if (!box) return;
  app_shell::TSearch_Control& list = *box->Search_Control();
  if (app_core::TSearch_Hit_List* hits = list.Hit_List())
    for (uint32_t i = 0; i < hits->Count(); ++i) info.Hits.push_back(list.Search_Hit_Key(int32_t(i)));
  if (englishmans)
    info.Key = uint32_t(app_core::Parse_Reference_For_Kind(list.Search_Hit_Strongs_Text(-1, true), -1, DK_Englishmans));
}

// Starts from a new common translator and makes Ctrl+W and Esc both send the new-word command of
// the given template.
std::unique_ptr<display::TKey_Translator> window_translator(int32_t base) {
  std::unique_ptr<display::TKey_Translator> t = app_script::New_Key_Translator();
  const int32_t command = base + CONCORDANCE_NEW_WORD;
  uint16_t ctrl_w = 'W', escape = 27;
  uint8_t ctrl = display::SHIFT_Ctrl, none = 0, key_class = 0;
  // Esc is deleted before it is defined again, so that a meaning it may already have in the new
  // translator does not stand beside this one.
  t->Delete(&escape, &none, 1, &key_class);
  t->Define(&ctrl_w, &ctrl, 1, &command, 1, &key_class);
  t->Define(&escape, &none, 1, &command, 1, &key_class);
  return t;
}

}  // namespace

// Both words are handed out by reference, so a caller can change what the next search starts from.
std::string& Concordance_Word() { return concordance_word; }
std::string& Englishmans_Word() { return englishmans_word; }

// Null for a null window and for a pane whose data is of another type; Handle uses this to tell
// its own windows from others.
TConcordance_Data* Concordance_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TConcordance_Data*>(window->Pane_Data.get()) : nullptr;
}

app_core::TSearch_Hit_List* Concordance_Hits(TVLDR_Control* window) {
  TConcordance_Data* data = Concordance_Data(window);
  app_shell::TSearch_Box* box = data ? search_box(*data) : nullptr;
  // The list can be missing even when the box exists, since Handle takes it away when the Bible
  // pane changes its work.
  return box ? box->Search_Control()->Hit_List() : nullptr;
}

std::string Concordance_Caption(TVLDR_Control* window) {
  TConcordance_Data* data = Concordance_Data(window);
  return data && data->Results_Pane ? data->Results_Pane->Caption_Title() : std::string();
}

// Searches first and makes the window afterwards, so Cancel or a failed search returns null and
// leaves no empty window behind. A record's text replaces the shared word; without a record the
// last word is used. A word is searched directly and an empty one brings up the dialog. A direct
// search without matches still opens a window with an empty list, while the dialog is repeated
// until it finds something.
TVLDR_Control* Open_Concordance(app_script::TScript_Open_Record* record) {
  if (record) concordance_word = record->Text;
  // A missing record or a negative work falls back to the default Bible.
  std::string work_name = app_core::Reference_Work_Name(
      record && record->Reference_Work >= 0 ? record->Reference_Work : app_core::Default_Bible());
  app_core::TSearch_Hit_List* found = nullptr;
  if (!concordance_word.empty()) {
    // The dialog's own flags apply only if it already exists; otherwise the direct search leaves
    // out headings.
    const int32_t options = Search_Dialog_Exists() ? Search_Dialog().Search_Flags() : SEARCH_EXCLUDE_HEADINGS;
    try {
      found = Search_By_Classification(false, Build_Query(concordance_word), concordance_word, work_name, "Genesis",
                                       "Revelation", DK_Bible, options);
    } catch (const std::exception& error) {
      // A search that throws is logged and ends the opening, unlike one that merely finds nothing.
      app_core::Log_Error(std::string("Concordance search failed: ") + error.what());
      return nullptr;
    }
  } else {
    std::string domain;
    for (;;) {
      try {
        found = Show_Search_Dialog(bible_category(), DK_Bible, work_name, concordance_word, domain, false);
      } catch (const EAborted_Search_Dialog&) {
        return nullptr;
      }
      if (found && found->Count() > 0) break;
      if (found) {
        // No one holds the empty list yet, so the pair takes a reference and drops it again,
        // releasing the list before the dialog returns.
        found->Attach();
        found->Detach();
      }
      no_matches(concordance_word, NO_MATCHES_CONCORDANCE_HELP);
      // The dialog comes up again with an empty word.
      concordance_word.clear();
    }
  }
  // A null result becomes an empty list here, so hits.get() needs no test from this point on.
  app_core::TSearch_Hit_Hold hits(found ? found : new app_core::TSearch_Hit_List());
  if (hits.get()->Count() == 0) {
    no_matches(concordance_word, NO_MATCHES_CONCORDANCE_HELP);
    // With the word cleared, the window gets an empty reference text, and a later call without a
    // record asks for a word.
    concordance_word.clear();
  }
  bool opened = false;
  TVLDR_Control* window = open_target(record, foundation::Msg_Concordance_254(), CONCORDANCE_WINDOW_KIND, opened);
  if (!window) return nullptr;
  // Has to come before build_window, which hands this work to the results pane and then sets the
  // window's own to -1.
  window->Set_Pane_Reference_Work(app_core::Find_Reference_Work(work_name));
  window->Reference_Text = concordance_word;
  build_window(window, false, hits.get());
  if (TConcordance_Data* data = Concordance_Data(window)) {
    show_results(window, *data, hits.get(), concordance_word, false);
    select_first(*data);
  }
  finish_open(window, opened);
  return window;
}

// Without a record, or with one that has neither key nor text, the dialog asks for the number;
// otherwise the record's text gives testament and number. Cancel returns null before a window is
// made. An empty result brings no message here: the window opens with an empty list.
TVLDR_Control* Open_Englishmans(app_script::TScript_Open_Record* record) {
  app_core::TSearch_Hit_List* found = nullptr;
  char letter = 'N';
  if (!record || (record->Key < 0 && record->Text.empty())) {
    englishmans_word.clear();
    try {
      found = ask_englishmans(englishmans_word, letter);
    } catch (const EAborted_Search_Dialog&) {
      return nullptr;
    }
  } else {
    const TStrongs_Search_Range range = Englishmans_Search_Range(record->Text);
    letter = range.Testament;
    englishmans_word = range.Number;
    found = Search_Strongs_Number(range);
  }
  if (record) record->Key = 3;
  app_core::TSearch_Hit_Hold hits(found ? found : new app_core::TSearch_Hit_List());
  bool opened = false;
  TVLDR_Control* window = open_target(record, foundation::Msg_Englishmans_193(), ENGLISHMANS_WINDOW_KIND, opened);
  if (!window) return nullptr;
  window->Set_Pane_Reference_Work(record ? record->Reference_Work : -1);
  build_window(window, true, hits.get());
  // Set before show_results, which takes it as the word for the caption and for the results pane.
  window->Reference_Text = std::string(1, letter) + "T:" + englishmans_word;
  if (TConcordance_Data* data = Concordance_Data(window)) {
    show_results(window, *data, hits.get(), window->Reference_Text, true);
    select_first(*data);
  }
  finish_open(window, opened);
  // Replaces the general caption from open_target with the reference, for example "NT:26".
  window->Set_Pane_Caption(window->Reference_Text);
  return window;
}

// One class serves both windows; englishmans_ chooses the names, the base code and the commands
// that Handle accepts.
TConcordance_Template::TConcordance_Template(bool englishmans)
    : TPane_Template(englishmans ? "Englishmans Template" : "Concordance Template",
                     englishmans ? ENGLISHMANS_BASE_CODE : CONCORDANCE_BASE_CODE),
      englishmans_(englishmans) {}

bool TConcordance_Template::Register(app_script::TScript_Cell&) {
  const std::string name = englishmans_ ? "Englishmans Window" : "Concordance Window";
  const std::string group = englishmans_ ? "Englishmans_Template" : "Concordance_Template";
  app_script::TScript_Class* script_class = app_panes::Template_Class(name);
  // Without a script class there is nothing to equip, and the registration still counts as done.
  if (!script_class) return true;
  script_class->Key_Translator = window_translator(Base_Code());
  app_panes::Declare_Template_Groups(group, englishmans_ ? "" : group);
  script_class->Template_Toolbar_Group = group;
  script_class->No_Search = true;
  app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(
      englishmans_ ? foundation::Msg_Englishmans_805() : std::string("Concor&dance"), 0);
  // The submenu may be missing. The toolbar button and the keys are set up all the same; only the
  // menu entries are left out.
  if (submenu) script_class->Menu_Item = submenu->Action();
  // Button, menu entry and keys share this one command, so each of them ends in new_word.
  const int32_t command = Base_Code() + CONCORDANCE_NEW_WORD;
  app_panes::Add_Template_Buttons(name, group,
                                  {{"W_BUTTON", 1, command, englishmans_ ? 6801 : 6501, "New_Word_Button",
                                    "Prompt for new word", "", 0, false, !englishmans_}});
  app_panes::Add_Group_Spacer(0, group);
  if (!englishmans_) app_panes::Add_Group_Spacer(3, group);
  if (submenu)
    app_panes::Add_Submenu_Entries(*submenu, {{foundation::Msg_New_Word_836() + app_panes::Key_Suffix('W', display::SHIFT_Ctrl),
                                               command, englishmans_ ? 6802 : 6502, "New_Word", "Prompt for new word",
                                               false, name}});
  return true;
}

// Works in two stages: opening and the numbers 3 and 14 need no window, while the rest is refused
// unless the control carries TConcordance_Data. True means the command was taken, false that it
// was declined.
bool TConcordance_Template::Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) {
  switch (number) {
    case app_script::Script_Open: {
      // The cell carries the record's address. A zero cell gives a null record, which both open
      // functions accept.
      auto* record = reinterpret_cast<app_script::TScript_Open_Record*>(cell);
      englishmans_ ? Open_Englishmans(record) : Open_Concordance(record);
      return true;
    }
    case 3:
    case 14: return true;
    default: break;
  }
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  TConcordance_Data* data = Concordance_Data(window);
  if (!data) return false;
  switch (number) {
    case SCRIPT_SIZE: size_window(window, *data); return true;
    case SCRIPT_CHILD_WORK_CHANGE:
      if (englishmans_) return false;
      // The cell carries the child whose work changed. Only the Bible pane empties the list of
      // hits; for another child nothing happens, and the command still counts as taken.
      if (auto* child = reinterpret_cast<TVLDR_Control*>(cell); child && child->Script_Name() == "Bible Pane")
        if (app_shell::TSearch_Box* box = search_box(*data)) box->Search_Control()->Set_Search_Hit_List(nullptr);
      return true;
    case SCRIPT_NEXT_HIT:
    case SCRIPT_PREVIOUS_HIT:
      if (englishmans_ || !data->Results_Pane) return false;
      // The same number is added to the results template's base code, so this works only while
      // both templates use 58 for the next hit and 59 for the previous one.
      app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_shell::SEARCH_RESULTS_BASE_CODE + number,
                                 data->Results_Pane, cell);
      return true;
    case SCRIPT_REFERENCE_INFO:
      // A zero cell is accepted and nothing is filled in.
      if (auto* info = reinterpret_cast<app_script::TPathmark_Reference_Info*>(cell))
        reference_info(window, *data, englishmans_, *info);
      return true;
    case CONCORDANCE_NEW_WORD: new_word(window, *data, englishmans_); return true;
    default: return false;
  }
}

namespace {
// Both templates live from Start_Concordance_Windows to Finish_Concordance_Windows.
std::unique_ptr<TConcordance_Template> concordance_template, englishmans_template;
}  // namespace

// Both templates are started before the global commands that open their windows get handlers.
void Start_Concordance_Windows() {
  concordance_template = std::make_unique<TConcordance_Template>(false);
  concordance_template->Start();
  englishmans_template = std::make_unique<TConcordance_Template>(true);
  englishmans_template->Start();
  app_shell::Set_Global_Command_Handler(SCRIPT_OPEN_CONCORDANCE, [](app_script::TScript_Control*, app_script::TScript_Cell&) {
    // The record lives on this handler's stack and the cell holds only its address, so it must not
    // be used after Execute_Script returns. Its text replaces concordance_word, so the word of an
    // earlier search is not reused.
    app_script::TScript_Open_Record record;
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, CONCORDANCE_BASE_CODE + app_script::Script_Open, nullptr,
                               cell);
  });
  app_shell::Set_Global_Command_Handler(SCRIPT_ENGLISHMANS, [](app_script::TScript_Control*, app_script::TScript_Cell& flag) {
    app_script::TScript_Open_Record record;
    const std::string text =
        app_script::Dispatcher_Exists() ? app_script::Dispatcher().Get_Context_Text(app_script::Lexicon_Text) : "";
    // Only a zero flag together with a context text that is a Strong's number fills the record.
    // Otherwise the record stays as constructed and the context plays no part.
    if (flag == 0 && app_core::Strongs_Number_Key(text) >= 0) {
      record.Key = app_core::Strongs_Number_Key(text);
      record.Text = text;
    }
    app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, ENGLISHMANS_BASE_CODE + app_script::Script_Open, nullptr,
                               cell);
  });
}

void Finish_Concordance_Windows() {
  // The handlers go first, so a global command cannot reach a template that is already destroyed.
  app_shell::Set_Global_Command_Handler(SCRIPT_OPEN_CONCORDANCE, nullptr);
  app_shell::Set_Global_Command_Handler(SCRIPT_ENGLISHMANS, nullptr);
  englishmans_template.reset();
  concordance_template.reset();
  // A later start begins without a remembered word.
  concordance_word.clear();
  englishmans_word.clear();
}

}  // namespace app_dialogs
