// The lexicon pane and window over the command road.
#include "app_dialogs/strongs_enhanced.h"

#include <memory>

#include <QComboBox>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/pane_framework.h"
#include "app_core/pane_freeze.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_core/selection_lists.h"
#include "app_core/bible_references.h"
#include "app_core/work_choice.h"
#include "app_dialogs/strongs_concordance.h"
#include "app_dialogs/strongs_number_dialog.h"
#include "app_display/editor.h"
#include "app_display/fake_iterator.h"
#include "app_display/key_translator.h"
#include "app_display/splitter.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/pane_template.h"
#include "app_panes/combination_pane.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/template_registration.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_class.h"
#include "app_shell/document_window.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "foundation/message_log.h"
#include "article_keys.h"
#include "partner_bible.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

using app_script::TVLDR_Control;
using foundation::DK_Bible;
using foundation::DK_Lexicon;

namespace {

constexpr int32_t SCRIPT_SIZE = 10, SCRIPT_ACTIVATE_TEXT = 17, SCRIPT_SET_REFERENCE_WORK = 22,
                  SCRIPT_NEXT_REFERENCE = 27, SCRIPT_PREVIOUS_REFERENCE = 28, SCRIPT_CHILD_WORK_CHANGE = 31,
                  SCRIPT_CARET_MOVED = 33, SCRIPT_QUERY_REFERENCE = 76, SCRIPT_ENGLISHMANS = 231;
constexpr int32_t SCRIPT_DEINSTALL = 3;

// The key the pane builder is to show, handed over in the pane data.
class Tpending_key final : public app_script::TPane_Data {
 public:
  explicit Tpending_key(int32_t key) : Key(key) {}
  int32_t Key;
};

// True while Set_Strongs_Reference runs. The flag is shared by all lexicon panes, so a nested call
// for another pane is dropped too.
bool setting_reference = false;

int32_t lexicon_category() { return app_core::Category_List().Find_Kind(DK_Lexicon); }

// Answers null for a negative index, which stands for "no work" throughout; callers test the
// result before use.
app_core::TReference_Work_Info* work_info(int32_t work) {
  return work >= 0 ? app_core::Reference_Work_List().Get_Item(work) : nullptr;
}

// The number is the full command number: a command of the template itself needs its base code
// added by the caller.
void enable(TVLDR_Control* pane, int32_t number, bool enabled) {
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, number}, enabled);
}

std::string key_text(int32_t work, int32_t key) {
  return key < 0 ? std::string() : app_core::Reference_Text_For_Kind(work, DK_Lexicon, key);
}

// The caption (climbing to the window's tab) goes to the log as well, with the work and the key
// shown: what a lexicon pane shows can be followed there.
void set_caption(TVLDR_Control* pane, const std::string& text) {
  pane->Set_Pane_Caption(text);
  // The log line reads Stored_Key, so callers set it before the caption.
  const int32_t work = pane->Work_Index();
  foundation::Log_Message("Strongs Enhanced Pane caption \"" + text + "\": " +
                              (work_info(work) ? app_core::Reference_Work_Short_Name(work) : std::string("no work")) +
                              " at " + (pane->Stored_Key >= 0 ? key_text(work, pane->Stored_Key) : std::string("no key")),
                          foundation::LOG_Windows);
  foundation::Log_Outdent();
}

// The content shows the article of the key, or the note that the number has none.
void show_key(TVLDR_Control* pane, int32_t key) {
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  const int32_t work = pane->Work_Index();
  const auto mode = pane->Caret_Movement_Mode;
  // Caret movements are ignored while the content is exchanged; the pane's own mode is put back at
  // the end.
  pane->Caret_Movement_Mode = TVLDR_Control::CMM_Ignore;
  std::shared_ptr<display::TGeneric_Iterator> source;
  if (Lexicon_Has_Article(work, key)) {
    try {
      auto section = std::make_shared<display::TText_Section_Iterator>(work, DK_Lexicon);
      // A range of one key confines the iterator to this one article; without it the text could
      // run on into the neighbouring ones.
      section->Set_Key_Range(Tkey_range(uint32_t(key), uint32_t(key)));
      // The search hits the pane marks (of its own work) stay marked in the new article.
      if (Tattachment_list_api* hits = pane->Marked_Hits(); hits && pane->Hit_List_Work() == work)
        section->Attach_List(hits);
      section->Set_Key(uint32_t(key));
      source = section;
    } catch (const std::exception& error) {
      // The source stays null after a failure, so the pane falls back to the plain note below and
      // is not left with the old article.
      app_core::Log_Error(error.what());
    }
  }
  if (!source) {
    auto plain = std::make_shared<display::TFake_Iterator>(pane, DK_Lexicon);
    plain->Set_Text(Missing_Article_Text(pane->Reference_Text.empty() ? key_text(work, key) : pane->Reference_Text));
    source = plain;
  }
  editor->Virtual_Editor().Set_Data_Source(source.get());
  // The editor was given a bare pointer, and this shared pointer keeps the source alive for it.
  // The order matters: assigned first, it could destroy the old source while the editor still used
  // it.
  pane->Own_Source = source;
  pane->Caret_Movement_Mode = mode;
}

// The lexicons of the pane's category the pane may switch to: its own, and those whose keys cover
// the testament of the number shown.
void refresh_work_list(TVLDR_Control* pane) {
  const int32_t key = app_core::Strongs_Number_Key(pane->Reference_Text);
  const int32_t first_greek = app_core::Strongs_Number_Key("NT:1");
  // The keys run through both testaments in one sequence, so a key below that of "NT:1" is a
  // Hebrew number.
  const bool hebrew = key >= 0 && first_greek >= 0 && key < first_greek;
  std::vector<int32_t> works;
  const int32_t category = pane->Category_Index >= 0 ? pane->Category_Index : lexicon_category();
  const int32_t first = app_core::Next_Work_In_Category(category, -1);
  for (int32_t work = first; work >= 0;) {
    app_core::TReference_Work_Info* info = work_info(work);
    if (info && info->Has_Kind(DK_Lexicon)) {
      bool wanted = work == pane->Work_Index();
      // If the number cannot be read, no testament is known and just the pane's own lexicon is
      // listed. A lexicon covering both testaments passes either test below.
      if (!wanted && key >= 0 && first_greek >= 0) {
        wanted = hebrew ? info->First_Key(DK_Lexicon) < uint32_t(first_greek)
                        : info->Last_Key(DK_Lexicon) >= uint32_t(first_greek);
      }
      if (wanted) works.push_back(work);
    }
    const int32_t next = app_core::Next_Work_In_Category(category, work);
    // The walk through the category can come round to its first work again, so it ends there, or
    // when a work is followed by itself.
    if (next == first || next == work) break;
    work = next;
  }
  pane->Set_Key_List(works);
}

std::unique_ptr<display::TKey_Translator> strongs_translator() {
  return Article_Key_Translator(STRONGS_PANE_BASE_CODE, {{'C', STRONGS_COPY},
                                                         {'P', STRONGS_COPY_PARAGRAPH},
                                                         {'A', STRONGS_COPY_ARTICLE},
                                                         {'E', STRONGS_CONCORDANCE}});
}

// Script_Caret_Moved: show definition follows the tag at the caret; copy takes a selection or a
// Bible reference at the caret.
bool copy_selection_mode = false;
void update_copy_state(TVLDR_Control* pane) {
  // The command is enabled by the type of tag at the caret alone; whether the lexicon has an
  // article for that number is not looked at here.
  enable(pane, STRONGS_PANE_BASE_CODE + STRONGS_SHOW_DEFINITION, pane->Caret_Tag().type == TAG_STRONGS_NUM);
  // Tells STRONGS_COPY in pane_handle which kind of copy to make. It is worked out afresh at each
  // caret movement, together with the enabling of the command.
  copy_selection_mode = false;
  bool copy = false;
  if (display::TVLDR_Virtual_Editor* editor = pane->Editor()) {
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    // An active selection goes before a Bible reference at the caret, so with both present the
    // selection is what gets copied.
    if (ve.Has_Selection(0) && ve.Get_Selection_Active(0)) {
      copy = true;
      copy_selection_mode = true;
    } else {
      copy = pane->Caret_Tag().type == TAG_VERSES;
    }
  }
  enable(pane, STRONGS_PANE_BASE_CODE + STRONGS_COPY, copy);
}

// The pane's parent pane is a popup panel holding lexicon levels.
bool in_popup(TVLDR_Control* pane) {
  TVLDR_Control* parent = pane->Parent_Pane();
  return parent && parent->Script_Name() == "Popup Template";
}

// Script_Activate_Text in a popup on a Strong's tag: the number opens as a new level of the popup.
bool open_tag_in_popup(TVLDR_Control* pane) {
  const Ttag tag = pane->Caret_Tag();
  // False tells pane_handle that nothing was opened, and it goes on with the pane's ordinary
  // activation.
  if (tag.type != TAG_STRONGS_NUM || !in_popup(pane)) return false;
  TVLDR_Control* panel = pane->Parent_Pane();
  app_core::Lock_Pane_Updates(panel);
  // The record lives on the stack and travels as an address in the cell, so it is valid just for
  // the calls made below.
  app_script::TScript_Open_Record record;
  record.Reference_Work = pane->Work_Index();
  record.Data_Kind = DK_Lexicon;
  record.Key = int32_t(tag.value);
  record.Category = lexicon_category();
  auto* level = new TVLDR_Control(panel);
  level->Set_Pane_Reference_Work(record.Reference_Work);
  // With a target given, Open_Strongs_Pane builds the lexicon in this new level and opens no
  // window of its own.
  record.Target = level;
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, STRONGS_PANE_BASE_CODE + app_script::Script_Open, level, cell);
  if (level->Editor()) app_core::Set_Focus_Destination(level->Editor());
  // The panel gets the same record once the level is built, with the new pane still named as its
  // target.
  panel->Send_Command(app_script::Script_Open, cell);
  app_core::Unlock_Pane_Updates(panel);
  return true;
}

// Command 76: the number dialog over the pane's lexicon; OK moves the pane there.
void ask_for_number(TVLDR_Control* pane) {
  int32_t work = pane->Work_Index();
  std::string text;
  // Cancelling leaves the pane as it was, since work and text are local copies until this point.
  if (!Ask_Strongs_Number(work, text, true)) return;
  // The work is changed before the number, because Set_Strongs_Reference looks for the article in
  // the pane's current work.
  if (work >= 0 && work != pane->Work_Index()) pane->Set_Pane_Reference_Work(work);
  pane->Set_Pane_Key(text);
  // Set_Pane_Key can keep the number pending in a pane without the focus, so the text is also set
  // directly for Set_Strongs_Reference to read.
  pane->Reference_Text = text;
  Set_Strongs_Reference(pane);
}

// The document window shows the hits in its search pane, moving the pane.
void show_in_window_search_pane(TVLDR_Control& pane, app_core::TSearch_Hit_List* hits, const std::string& caption) {
  // Climbs from the pane to the nearest document window. A pane outside such a window is left
  // alone, and the hits are then not shown here.
  for (QWidget* widget = &pane; widget; widget = widget->parentWidget())
    if (auto* window = dynamic_cast<app_shell::TVLDR_Window*>(widget)) {
      // The target is linked before the hits are handed over, so that the find at the end has a
      // pane to move.
      window->Link_Search_Target(&pane);
      window->Show_Search_Pane();
      window->Set_Search_Hits(hits, caption);
      window->Search_Find_Next();
      return;
    }
}

// The search starts with the control itself, so a pane is its own answer; null, or a control
// outside any pane, gives null.
TVLDR_Control* pane_above(QWidget* control) {
  for (QWidget* widget = control; widget; widget = widget->parentWidget())
    if (auto* pane = dynamic_cast<TVLDR_Control*>(widget)) return pane;
  return nullptr;
}

// An empty function means that Ask_Strongs_Number puts up the real dialog.
TStrongs_Number_Asker& asker() {
  static TStrongs_Number_Asker registered;
  return registered;
}

// The first lexicon of the category, or the first that has an article for the key.
int32_t first_lexicon(int32_t category, int32_t key) {
  const int32_t first = app_core::Next_Work_In_Category(category, -1);
  // Without a number there is no article to look for, so the first work of the category serves.
  // The same work is the fallback when no lexicon has the article.
  if (key < 0) return first;
  for (int32_t work = first; work >= 0;) {
    if (Lexicon_Has_Article(work, key)) return work;
    const int32_t next = app_core::Next_Work_In_Category(category, work);
    if (next == first || next == work) break;
    work = next;
  }
  return first;
}

// What open_facts works out for an open. -1 stands for a value not known yet; Work_Given records
// that the caller named the work, in which case the number dialog does not offer a choice of
// lexicons.
struct Topen_facts {
  int32_t Work = -1;
  int32_t Key = -1;
  int32_t Category = -1;
  bool Work_Given = false;
};

// The work, key and category an open asks for; false when the user cancelled the dialog or no
// lexicon exists.
bool open_facts(app_script::TScript_Open_Record* record, bool any_article, Topen_facts& facts) {
  // Each value comes from the record if it has one. A missing category becomes the lexicon
  // category, and a missing key is read from the record's text, then asked of the user.
  facts.Category = record && record->Category >= 0 ? record->Category : lexicon_category();
  facts.Work = record ? record->Reference_Work : -1;
  facts.Key = record ? record->Key : -1;
  facts.Work_Given = facts.Work >= 0;
  if (facts.Key < 0 && record && !record->Text.empty()) facts.Key = app_core::Strongs_Number_Key(record->Text);
  // A window takes a lexicon that has an article for the number, while a single pane takes the
  // first of its category.
  if (facts.Work < 0) facts.Work = any_article ? first_lexicon(facts.Category, facts.Key)
                                               : app_core::Next_Work_In_Category(facts.Category, -1);
  if (facts.Work < 0) {
    app_core::Log_Error("No default Lexicon");
    // A pane cannot be opened without a lexicon, but a window goes on with the work at -1.
    if (!any_article) return false;
  }
  if (facts.Key < 0) {
    std::string text;
    // The dialog may change facts.Work as well, but just when the caller gave no work and the list
    // of lexicons is shown.
    if (!Ask_Strongs_Number(facts.Work, text, !facts.Work_Given)) return false;
    facts.Key = app_core::Strongs_Number_Key(text);
  }
  return facts.Key >= 0;
}

TVLDR_Control* new_window_pane(int32_t work) {
  QWidget* form = app_core::Open_Window(work, "", STRONGS_ENHANCED_WINDOW_KIND);
  app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
  // Answers null if the window has no document face or its content is not a pane of this type;
  // both callers then give up the open.
  return face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
}

void size_window(TVLDR_Control* window, TStrongs_Window_Data& data) {
  // Without a splitter there is no partner Bible to fit beside the lexicon.
  if (!data.Splitter) return;
  app_panes::Fit_Partner_Splitter(window, data.Splitter);
  window->Renew_Constraints();
}

}  // namespace

// The first two children are plain outline iterators and other indexes are left to the base class.
// The caller receives a new object.
display::TDebug_Iterator* TStrongs_Enhanced_Outline_Iterator::Child(int32_t index) {
  if (index == 0 || index == 1) return new display::TOutline_Iterator();
  return TOutline_Iterator::Child(index);
}

bool Lexicon_Has_Article(int32_t work, int32_t key) {
  app_core::TReference_Work_Info* info = work_info(work);
  // The key is tested before the cast, since a negative one would turn into a huge unsigned key.
  return info && key >= 0 && info->Has_Kind(DK_Lexicon) && info->Has_Data(DK_Lexicon, uint32_t(key));
}

// Answers null for a null window and for a pane whose data is of another type, so callers can use
// it to tell whether the window has been built.
TStrongs_Window_Data* Strongs_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TStrongs_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

// Sets up a new lexicon pane and shows its first article. The work and category must be settled
// before show_key and refresh_work_list, which read them from the pane. A negative key means that
// the number is taken from the pane's Reference_Text.
void Build_Strongs_Pane(TVLDR_Control* pane, int32_t key) {
  pane->Set_Script_Name("Strongs Enhanced Pane");
  pane->Data_Kind = DK_Lexicon;
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, STRONGS_PANE_HELP_CONTEXT);
  // The pane's own category goes first, then that of its parent, then the general lexicon
  // category.
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  if (pane->Category_Index < 0) pane->Category_Index = lexicon_category();
  app_panes::Bind_Template_Commands(*pane, STRONGS_PANE_BASE_CODE,
                                    {SCRIPT_SET_REFERENCE_WORK, app_script::Script_Set_Reference,
                                     app_script::Script_Dispatcher, SCRIPT_CARET_MOVED,
                                     app_script::Script_Create_Debugger, SCRIPT_NEXT_REFERENCE,
                                     SCRIPT_PREVIOUS_REFERENCE, SCRIPT_ACTIVATE_TEXT, SCRIPT_QUERY_REFERENCE});
  if (pane->Work_Index() < 0) {
    const int32_t work = app_core::Next_Work_In_Category(lexicon_category(), -1);
    if (work >= 0) pane->Set_Pane_Reference_Work(work);
  }
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  if (key < 0) key = app_core::Strongs_Number_Key(pane->Reference_Text);
  const std::string text = key_text(pane->Work_Index(), key);
  // A key without a text leaves the given reference in place, so the note about a missing article
  // and the caption can still use it.
  if (!text.empty()) pane->Reference_Text = text;
  show_key(pane, key);
  // Two separate translators are built: the editor takes over the first through release(), and the
  // pane owns the second. One object in both places would have two owners.
  editor->Virtual_Editor().Set_Translator(strongs_translator().release());
  pane->Key_Translator = strongs_translator();
  // Stored before the caption is set, because set_caption logs the article by this key.
  pane->Stored_Key = key;
  set_caption(pane, pane->Reference_Text);
  if (app_script::Dispatcher_Exists())
    app_script::Dispatcher().Set_Context_Text(app_script::Lexicon_Text, pane->Reference_Text);
  refresh_work_list(pane);
  // The command makes sense just where Englishman's Concordance is among the works; a negative
  // answer disables it.
  enable(pane, STRONGS_PANE_BASE_CODE + STRONGS_CONCORDANCE,
         app_core::Find_Fixed_Work("Englishman's Concordance") >= 0);
  Update_Strongs_Steps(pane);
}

void Set_Strongs_Reference(TVLDR_Control* pane) {
  // Setting the key or the work can lead back here through the script commands; the nested call
  // returns at once and leaves the outer one to finish.
  if (setting_reference) return;
  setting_reference = true;
  // The destructor clears the flag however the function is left, by an exception too; otherwise
  // later calls would all return at once.
  struct Tclear {
    ~Tclear() { setting_reference = false; }
  } clear;
  const std::string text = pane->Reference_Text;
  int32_t key = app_core::Strongs_Number_Key(text);
  // A text that cannot be read as a number keeps the article already shown.
  if (key < 0) key = pane->Stored_Key;
  refresh_work_list(pane);
  // With an article the text takes the lexicon's own form of the number; without one the text
  // stays as it was entered.
  pane->Reference_Text = Lexicon_Has_Article(pane->Work_Index(), key) ? key_text(pane->Work_Index(), key) : text;
  show_key(pane, key);
  pane->Stored_Key = key;
  set_caption(pane, pane->Reference_Text);
  Update_Strongs_Steps(pane);
}

void Update_Strongs_Steps(TVLDR_Control* pane) {
  // The steps follow the numbering itself, not the lexicon: a button stays enabled if the
  // neighbouring number is valid, even where this work has no article for it.
  enable(pane, SCRIPT_PREVIOUS_REFERENCE, !Stepped_Strongs_Text(pane->Reference_Text, -1).empty());
  enable(pane, SCRIPT_NEXT_REFERENCE, !Stepped_Strongs_Text(pane->Reference_Text, +1).empty());
}

void Step_Strongs_Number(TVLDR_Control* pane, int32_t step) {
  const std::string text = Stepped_Strongs_Text(pane->Reference_Text, step);
  // An empty text means a step beyond the valid numbers. The pane keeps its article and the error
  // is reported.
  if (text.empty()) {
    app_core::Report_Application_Error(INVALID_STRONGS_NUMBER);
    return;
  }
  pane->Reference_Text = text;
  pane->Set_Pane_Key(text);
  Set_Strongs_Reference(pane);
  app_core::TReference_Work_Info* info = work_info(pane->Work_Index());
  // Set_Strongs_Reference has already set the plain number as caption; after a step the short name
  // of the work is added in brackets.
  set_caption(pane, pane->Reference_Text + " ( " + (info ? info->Short_Name() : std::string()) + " )");
}

void Strongs_Concordance_Search(TVLDR_Control* pane) {
  // With the search hidden, the Englishman's window is opened by its script command and the search
  // below is not made.
  if (app_core::Preferences().Hide_Search) {
    if (app_script::Dispatcher_Exists())
      app_script::Dispatcher().Set_Context_Text(app_script::Lexicon_Text, pane->Reference_Text);
    // A clear flag: the Englishman's window takes the number from the lexicon text.
    app_script::TScript_Cell flag = 0;
    app_script::Run_Script_For_Command({app_script::GLOBAL_CATEGORY, SCRIPT_ENGLISHMANS}, pane, flag);
    return;
  }
  app_core::TSearch_Hit_Hold hits(Search_Strongs_Number(Lexicon_Search_Range(pane->Reference_Text)));
  // Null means that the search failed and was logged, so no Bible is opened. A result with a count
  // of 0 goes on and gets the caption "No matches".
  if (!hits.get()) return;
  const int32_t kjv = app_core::Find_Reference_Work_By_Short_Name("KJV");
  // Copied before the Bible opens, so that the caption names the number that was searched.
  const std::string reference = pane->Reference_Text;
  app_script::TScript_Open_Record record;
  record.Reference_Work = kjv;
  record.Data_Kind = DK_Bible;
  record.Key = 0;
  record.Category = app_core::Category_List().Find_Kind(DK_Bible);
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Run_Script_For_Command({app_script::GLOBAL_CATEGORY, 507}, nullptr, cell);
  // The window's current pane takes the hits: the focus destination can be another pane of the
  // new window (its study notes), which would keep them while the Bible stays where it opened.
  TVLDR_Control* bible = pane_above(app_core::Get_Current_Pane());
  if (!bible) return;
  app_core::Lock_Pane_Updates(bible);
  app_core::TReference_Work_Info* info = work_info(kjv);
  const std::string caption =
      Strongs_Matches_Caption(hits.get()->Count(), info ? info->Full_Name() : std::string(), reference);
  // The same hits go to the Bible pane here and to the search pane of its window below; both
  // happen under the lock, so the pane is updated once they are in place.
  bible->Set_Search_Hits(kjv, hits.get(), caption, true);
  show_in_window_search_pane(*bible, hits.get(), caption);
  app_core::Unlock_Pane_Updates(bible);
}

void Prepare_Strongs_Dialog(TStrongs_Number_Dialog& dialog, int32_t work, bool show_works) {
  app_core::Fill_Category_Combo_Box(lexicon_category(), *dialog.RefWorks, false, DK_Lexicon, work);
  // A list with a single lexicon offers no choice, so it is disabled.
  dialog.RefWorks->setEnabled(dialog.RefWorks->count() > 1);
  dialog.RW_Panel_Widget->setVisible(show_works);
  // With the list hidden, the title is what tells the user which lexicon the number is for.
  if (!show_works) dialog.setWindowTitle(platform::ui::toolkit_text(app_core::Reference_Work_Name(work)));
  const char fixed = Lexicon_Fixed_Testament(work);
  // A lexicon of one testament settles the choice: its button is set and the group disabled, so no
  // number of the other testament can be picked.
  if (fixed != 0) {
    (fixed == 'N' ? dialog.New_Testament_Button : dialog.Old_Testament_Button)->setChecked(true);
    dialog.Testament->setEnabled(false);
  }
  // Comes last so that it judges the dialog with its work and testament already filled in.
  dialog.Validate();
}

void Set_Strongs_Number_Asker(TStrongs_Number_Asker chooser) { asker() = std::move(chooser); }

bool Ask_Strongs_Number(int32_t& work, std::string& text, bool show_works) {
  // A registered asker replaces the dialog completely, and its answer goes straight back to the
  // caller.
  if (asker()) return asker()(work, text, show_works);
  TStrongs_Number_Dialog dialog;
  Prepare_Strongs_Dialog(dialog, work, show_works);
  // On cancel neither work nor text has been touched.
  if (dialog.exec() != QDialog::Accepted) return false;
  if (show_works) {
    const int32_t chosen = app_core::Find_Reference_Work(platform::ui::stored_text(dialog.RefWorks->currentText()));
    // A name that is not found among the works keeps the work the caller passed in.
    if (chosen >= 0) work = chosen;
  }
  text = dialog.Number_Text();
  return true;
}

TVLDR_Control* Open_Strongs_Pane(app_script::TScript_Open_Record* record) {
  // Opens the lexicon in the record's target pane if it has one, else in a new window. Null means
  // that the user cancelled, no lexicon exists or no pane could be had.
  Topen_facts facts;
  if (!open_facts(record, false, facts)) return nullptr;
  auto* pane = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = pane == nullptr;
  if (opened) pane = new_window_pane(facts.Work);
  if (!pane) return nullptr;
  pane->Category_Index = facts.Category;
  if (facts.Work != pane->Work_Index()) pane->Set_Pane_Reference_Work(facts.Work);
  // The key travels to pane_build in the pane data, which takes it out again and clears it.
  pane->Pane_Data = std::make_unique<Tpending_key>(facts.Key);
  app_script::TScript_Cell cell = app_script::No_Argument;
  // The script category is worked out from the base code, one for each block of 500: a base of
  // 1500 would give -(1500 / 500) - 1 = -4. The window below uses the same rule.
  app_script::Execute_Script(-(STRONGS_PANE_BASE_CODE / 500) - 1, app_script::Script_Init, pane, cell);
  // Comes after Script_Init, because Build_Strongs_Pane brings Reference_Text into the lexicon's
  // own form.
  pane->Set_Pane_Key(pane->Reference_Text);
  if (app_script::Dispatcher_Exists())
    app_script::Dispatcher().Set_Context_Text(app_script::Lexicon_Text, pane->Reference_Text);
  pane->Stored_Key = facts.Key;
  // Focus and visibility are set just for a window opened here; a target pane is left to the
  // caller that supplied it.
  if (opened) {
    if (pane->Editor()) app_core::Set_Focus_Destination(pane->Editor());
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->setVisible(true);
  }
  return pane;
}

TVLDR_Control* Open_Strongs_Window(app_script::TScript_Open_Record* record) {
  Topen_facts facts;
  if (!open_facts(record, true, facts)) return nullptr;
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = window == nullptr;
  if (opened) window = new_window_pane(facts.Work);
  if (!window) return nullptr;
  window->Category_Index = facts.Category;
  // Here the key goes through Stored_Key and not through the pane data, since window_build fills
  // the pane data with its own object and passes the key on to the lexicon child.
  window->Stored_Key = facts.Key;
  if (facts.Work >= 0) window->Set_Pane_Reference_Work(facts.Work);
  window->Data_Kind = DK_Lexicon;
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(-(STRONGS_WINDOW_BASE_CODE / 500) - 1, app_script::Script_Init, window, cell);
  // Sent after Script_Init, when window_build has recorded the splitter that size_window needs.
  window->Send_Size();
  if (opened) window->setVisible(true);
  return window;
}

namespace {

// ---- The pane's template ----



bool pane_build(app_script::TScript_Control* control) {
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  if (!pane) return true;
  // With no pending key the -1 makes Build_Strongs_Pane read the number from the pane's text.
  int32_t key = -1;
  if (auto* pending = dynamic_cast<Tpending_key*>(pane->Pane_Data.get())) key = pending->Key;
  // The pending key belongs to the pane data, so its value had to be copied first.
  pane->Pane_Data.reset();
  Build_Strongs_Pane(pane, key);
  return true;
}

bool pane_handle(int32_t number, app_script::TScript_Control* control,
                                    app_script::TScript_Cell& cell) {
  // Opening works from the record in the cell and can create its own pane, so it is handled before
  // the control is looked at.
  if (number == app_script::Script_Open) {
    Open_Strongs_Pane(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == SCRIPT_DEINSTALL) return true;
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  if (!pane) return number == 161;
  switch (number) {
    case app_script::Script_Dispatcher: {
      if (const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell)) {
        if (record->Dispatch.Kind == DK_Lexicon) {
          // A step of 0 puts the dispatched key through the validity test and gives its text; an
          // invalid key gives an empty text and is passed over.
          const std::string text = Stepped_Strongs_Text(key_text(pane->Work_Index(), int32_t(record->Dispatch.Key)), 0);
          if (!text.empty()) {
            pane->Set_Pane_Key(text.substr(0, 126));
            // A search hit of the pane's own lexicon chosen in a window without a key box sent
            // no Script_Set_Reference: its article is shown all the same (the content's text
            // holds one article only). A pane without the focus kept the number pending; it is
            // the one to show.
            if (!pane->Key_Box() && record->Dispatch.Link_Kind == TVLDR_Control::DISPATCH_SEARCH_HIT &&
                record->Dispatch.Work == pane->Work_Index()) {
              pane->Reference_Text = text.substr(0, 126);
              Set_Strongs_Reference(pane);
            }
          }
        }
      }
      // The pane's general handling runs in every case, also for dispatches of other kinds.
      pane->Handle_Command(app_script::Script_Dispatcher, cell);
      return true;
    }
    case SCRIPT_ACTIVATE_TEXT:
      if (!open_tag_in_popup(pane)) pane->Handle_Command(SCRIPT_ACTIVATE_TEXT, cell);
      return true;
    case SCRIPT_SET_REFERENCE_WORK:
      pane->Data_Kind = DK_Lexicon;
      Set_Strongs_Reference(pane);
      return true;
    case app_script::Script_Set_Reference: Set_Strongs_Reference(pane); return true;
    case SCRIPT_NEXT_REFERENCE: Step_Strongs_Number(pane, +1); return true;
    case SCRIPT_PREVIOUS_REFERENCE: Step_Strongs_Number(pane, -1); return true;
    case SCRIPT_CARET_MOVED: update_copy_state(pane); return true;
    case app_script::Script_Create_Debugger:
      // The cell carries a bare address, so the pointer is turned into the base type first;
      // whoever reads it back as a TDebug_Iterator then gets the right address.
      cell = reinterpret_cast<app_script::TScript_Cell>(
          static_cast<display::TDebug_Iterator*>(new TStrongs_Enhanced_Outline_Iterator()));
      return true;
    case SCRIPT_QUERY_REFERENCE: ask_for_number(pane); return true;
    case STRONGS_COPY: {
      if (copy_selection_mode) pane->Copy_Selection_Or_Reference();
      else pane->Copy_Reference_At_Caret();
      return true;
    }
    case STRONGS_COPY_PARAGRAPH: pane->Copy_Paragraph(); return true;
    case STRONGS_COPY_ARTICLE: pane->Copy_Article(); return true;
    case 161: return true;
    case STRONGS_SHOW_DEFINITION:
      // The tag is tested again here, so the command does nothing when it arrives with the caret
      // elsewhere.
      if (pane->Caret_Tag().type == TAG_STRONGS_NUM) {
        app_script::TScript_Cell none = app_script::No_Argument;
        pane->Handle_Command(SCRIPT_ACTIVATE_TEXT, none);
      }
      return true;
    case STRONGS_CONCORDANCE: Strongs_Concordance_Search(pane); return true;
    // False reports the command as not handled by this template.
    default: return false;
  }
}

bool pane_register(app_script::TScript_Cell&) {
  const std::string name = "Strongs Enhanced Pane", group = "Strongs Enhanced";
  app_script::TScript_Class* script_class = app_panes::Template_Class(name);
  if (!script_class) return true;
  app_panes::Declare_Template_Groups(group, "");
  // The submenu can be null; the toolbar buttons are added all the same, and just the menu part is
  // left out.
  app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(foundation::Msg_Lexicon_1052(), 0);
  script_class->Template_Toolbar_Group = group;
  script_class->Work_Box_Help_Context = 20203;
  script_class->Key_Box_Help_Context = 20204;
  if (submenu) script_class->Menu_Item = submenu->Action();
  // Buttons and menu entries need the full command number, the same that update_copy_state enables
  // and disables.
  auto code = [](int32_t n) { return STRONGS_PANE_BASE_CODE + n; };
  // Commands with global numbers, such as 50 and 49, are added under an empty template name; the
  // pane's own commands below go under its name with code().
  app_panes::Add_Template_Buttons(
      "", group,
      {{"PRIOR_BIBLE_REFERENCE_BUTTON", 1, 50, 5010, "Lexicon\\Previous_Bible_Button", "Go to previous Bible reference",
        "No previous Bible references in the text", 2, false, true},
       {"NEXT_BIBLE_REFERENCE_BUTTON", 1, 49, 5008, "Lexicon\\Next_Bible_Button", "Go to next Bible reference",
        "No more Bible references in the text", 2, false, true}});
  app_panes::Add_Template_Buttons(name, group,
                                  {{"SHOW_STRONGS_BUTTON", 2, code(STRONGS_SHOW_DEFINITION), 1679,
                                    "Lexicon\\Show_Definition", "Show Strongs definition",
                                    "No Strongs numbers present", 0, false, true}});
  app_panes::Add_Group_Spacer(0, group);
  app_panes::Add_Group_Spacer(3, group);
  app_panes::Add_Template_Buttons(
      "", group,
      {{"PREVIOUS_BUTTON", 1, 66, 3803, "Lexicon\\Previous_Strongs_Button", "Previous Embedded Strongs Number",
        "No Previous Embedded Strongs Number Available", 0, false, true},
       {"NEXT_BUTTON", 1, 65, 3804, "Lexicon\\Next_Strongs_Button", "Next Embedded Strongs Number",
        "No Next Embedded Strongs Number Available", 0, false, true}});
  app_panes::Add_Template_Buttons(
      name, group,
      {{"CC_BUTTON", 1, code(STRONGS_COPY), 20207, "Lexicon\\Copy_Reference",
        "Copy reference or selection to the clipboard", "No reference or selection highlighted", 0},
       {"PP_BUTTON", 1, code(STRONGS_COPY_PARAGRAPH), 20205, "Lexicon\\Copy_Paragraph",
        "Copy current paragraph to the clipboard", "", 0, false, true},
       {"AA_BUTTON", 1, code(STRONGS_COPY_ARTICLE), 20206, "Lexicon\\Copy_Article",
        "Copy current article to the clipboard", "", 0, false, true},
       {"ENGLISHMANS_SEARCH_BUTTON", 1, code(STRONGS_CONCORDANCE), 3806, "Lexicon\\Englishmans",
        "Englishman's Concordance for $s", "", 0, false, true}});
  if (!submenu) return true;
  constexpr int32_t CTRL = display::SHIFT_Ctrl;
  // The entries share their command numbers with the toolbar buttons. The letters P, A and E shown
  // here must agree with those in strongs_translator, which ties the keys to the commands.
  app_panes::Add_Submenu_Entries(
      *submenu,
      {{"Copy &reference or selection to clipboard", code(STRONGS_COPY), 20210, "Lexicon\\Copy_Reference_Menu",
        "Copy reference or selection to the clipboard", false, name},
       {"Copy &paragraph to clipboard" + app_panes::Key_Suffix('P', CTRL), code(STRONGS_COPY_PARAGRAPH), 20208,
        "Lexicon\\Copy_Paragraph_Menu", "Copy current paragraph to the clipboard", false, name},
       {"Copy &article to clipboard" + app_panes::Key_Suffix('A', CTRL), code(STRONGS_COPY_ARTICLE), 20209,
        "Lexicon\\Copy_Article_Menu", "Copy current article to the clipboard", false, name},
       {"&Englishmans" + app_panes::Key_Suffix('E', CTRL), code(STRONGS_CONCORDANCE), 3807,
        "Lexicon\\Englishmans_Menu", "Englishman's Concordance for $s", false, name}});
  return true;
}

// ---- The window's template ----



bool window_register(app_script::TScript_Cell&) {
  app_script::TScript_Class* script_class = app_panes::Template_Class("Strongs Enhanced");
  if (!script_class) return true;
  app_panes::Declare_Template_Groups("Strongs Enhanced Window", "");
  script_class->No_Search = true;
  return true;
}

bool window_build(app_script::TScript_Control* control) {
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  if (!window) return true;
  window->Set_Script_Name("Strongs Enhanced");
  window->setProperty(app_core::HELP_CONTEXT_PROPERTY, STRONGS_WINDOW_HELP_CONTEXT);
  auto owned = std::make_unique<TStrongs_Window_Data>();
  // The reference stays good after the move below: the pointer changes hands, but the object stays
  // where it is.
  TStrongs_Window_Data& data = *owned;
  window->Pane_Data = std::move(owned);
  app_panes::Bind_Template_Commands(*window, STRONGS_WINDOW_BASE_CODE,
                                    {SCRIPT_SIZE, app_script::Script_Set_Reference, SCRIPT_CHILD_WORK_CHANGE});

  TVLDR_Control* lexicon = window->Add_Blank_Child(true, true);
  // Category, work and pending key are given to the child before its Script_Init, because
  // Build_Strongs_Pane reads them and would otherwise fall back to defaults.
  lexicon->Category_Index = window->Category_Index;
  if (window->Work_Index() >= 0) lexicon->Set_Pane_Reference_Work(window->Work_Index());
  lexicon->Embedding_Activation_Kind = DK_Bible;
  lexicon->Pane_Data = std::make_unique<Tpending_key>(window->Stored_Key);
  app_script::TScript_Cell none = app_script::No_Argument;
  app_script::Execute_Script(-(STRONGS_PANE_BASE_CODE / 500) - 1, app_script::Script_Init, lexicon, none);
  data.Lexicon_Pane = lexicon;
  data.Lexicon_Content = lexicon->Content();

  const uint32_t verse = Current_Verse();
  TVLDR_Control* bible = window->Add_Work_Child(app_core::Default_Bible(), true);
  const TPartner_Bible partner = Tie_Partner_Bible(window, lexicon, bible, verse);
  // The tie can come back without a pane; the window then has no Bible content to remember.
  data.Bible_Content = partner.Pane ? partner.Pane->Content() : nullptr;
  data.Splitter = partner.Splitter;
  window->Set_Pane_Caption(app_core::Reference_Work_Name(lexicon->Work_Index()));
  // Fits the splitter once now; later changes of size come through SCRIPT_SIZE to the same
  // function.
  size_window(window, data);
  return true;
}

bool window_handle(int32_t number, app_script::TScript_Control* control,
                                      app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Strongs_Window(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == SCRIPT_DEINSTALL) return true;
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  TStrongs_Window_Data* data = Strongs_Window_Data(window);
  // A control that is null or not yet built has no window data, and its commands are reported as
  // not handled.
  if (!data) return false;
  switch (number) {
    case SCRIPT_SIZE: size_window(window, *data); return true;
    case app_script::Script_Set_Reference:
      if (TVLDR_Control* lexicon = data->Lexicon_Pane) {
        const std::string text = window->Reference_Text;
        lexicon->Set_Pane_Key(text);
        // A lexicon pane without the focus keeps the text pending for its key box: the window's
        // number is shown now all the same, else the pane goes on showing the number it had
        // (after a move to the other lexicon, that number in the wrong testament).
        if (lexicon->Reference_Text != text) {
          lexicon->Reference_Text = text;
          // The text is shown by the next call, so it must not stay pending and be applied a
          // second time later.
          lexicon->Pending_Reference_Text.clear();
          lexicon->Send_Set_Reference();
        }
      }
      return true;
    case SCRIPT_CHILD_WORK_CHANGE:
      // The cell holds the child's address and is just compared, not followed. A change of work in
      // the Bible child leaves the caption alone.
      if (data->Lexicon_Pane && reinterpret_cast<TVLDR_Control*>(cell) == data->Lexicon_Pane.data())
        window->Set_Pane_Caption(app_core::Reference_Work_Name(data->Lexicon_Pane->Work_Index()));
      return true;
    default: return false;
  }
}

}  // namespace

namespace {
// These own the two templates from Start_Strongs_Templates until Finish_Strongs_Templates.
std::unique_ptr<app_panes::TRoutine_Template> pane_template, window_template;
}  // namespace

void Start_Strongs_Templates() {
  using app_panes::TRoutine_Template;
  pane_template = std::make_unique<TRoutine_Template>("Strongs Enhanced Pane", STRONGS_PANE_BASE_CODE,
                                                      TRoutine_Template::TRoutines{pane_register, pane_build, pane_handle});
  pane_template->Start();
  window_template = std::make_unique<TRoutine_Template>(
      "Strongs Enhanced", STRONGS_WINDOW_BASE_CODE, TRoutine_Template::TRoutines{window_register, window_build, window_handle});
  window_template->Start();
}

void Finish_Strongs_Templates() {
  // The templates go in the reverse order of their start. The asker is cleared as well, so nothing
  // it captured is kept beyond this point.
  window_template.reset();
  pane_template.reset();
  Set_Strongs_Number_Asker(nullptr);
}

}  // namespace app_dialogs
