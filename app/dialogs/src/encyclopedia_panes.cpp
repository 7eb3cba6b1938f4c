// The encyclopedia and dictionary panes and windows over the command road.
#include "app_dialogs/encyclopedia_panes.h"

#include <algorithm>
#include <memory>
#include <set>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/command_state.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/pane_framework.h"
#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/bible_references.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_core/topic_list.h"
#include "app_core/work_choice.h"
#include "app_display/editor.h"
#include "app_display/key_translator.h"
#include "app_display/search_source.h"
#include "app_display/splitter.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/pane_template.h"
#include "app_panes/study_note_layout.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_shell/document_window.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "article_keys.h"
#include "encyclopedia_registrations.h"
#include "partner_bible.h"

namespace app_dialogs {

using app_script::TVLDR_Control;
using foundation::DK_Bible;
using foundation::DK_Dictionary;
using foundation::DK_Encyclopedia;

namespace {

// These numbers count within a template: the handlers below switch on the bare number, while a
// pane's commands are enabled and mapped to keys as base code plus number. With a base of 1000,
// the query command 76 would be 1076.
constexpr int32_t SCRIPT_DEINSTALL = 3, SCRIPT_SIZE = 10, SCRIPT_SET_REFERENCE_WORK = 22,
                  SCRIPT_CHILD_WORK_CHANGE = 31, SCRIPT_CARET_MOVED = 33, SCRIPT_PATHMARK_INFO = 60,
                  SCRIPT_CHILD_NOTIFICATION = 75, SCRIPT_QUERY_REFERENCE = 76, SCRIPT_FIND_NEXT = 182;
constexpr int32_t ENCYCLOPEDIA_PANE_HELP = 2400, ENCYCLOPEDIA_WINDOW_HELP = 2300, DICTIONARY_PANE_HELP = 3400,
                  DICTIONARY_WINDOW_HELP = 3414;
// Derives a template's script category from its base code. The division drops the remainder, so
// codes in one block of 500 share a category: a base of 1000 gives -(2) - 1 = -3, and so would
// 1076. The execute calls that run Script_Init depend on these four values matching the templates
// started at the end.
constexpr int32_t ENCYCLOPEDIA_PANE_CATEGORY = -(ENCYCLOPEDIA_PANE_BASE_CODE / 500) - 1;
constexpr int32_t ENCYCLOPEDIA_WINDOW_CATEGORY = -(ENCYCLOPEDIA_WINDOW_BASE_CODE / 500) - 1;
constexpr int32_t DICTIONARY_PANE_CATEGORY = -(DICTIONARY_PANE_BASE_CODE / 500) - 1;
constexpr int32_t DICTIONARY_WINDOW_CATEGORY = -(DICTIONARY_WINDOW_BASE_CODE / 500) - 1;
// The placeholder topic of an open that names a key number and no text.
const std::string NO_TOPIC = " ";

// The pane's data: the work command 161 gave it (-1 none). An opener sets it to the mark before the
// pane is built; the builder then knows that the pane was set up by an opener.
class Tencyclopedia_pane_data final : public app_script::TPane_Data {
 public:
  explicit Tencyclopedia_pane_data(int32_t work) : Work(work) {}
  // Shares the value -1 between "no work" and OPENED_MARK. The builder therefore has to read it
  // before it installs fresh data, and an opener writes the real work only after Script_Init has
  // returned.
  int32_t Work;
};
constexpr int32_t OPENED_MARK = -1;

// Set while a dispatch re-sets a pane's work: the change does not rewrite the caption.
bool suppress_work_caption = false;
// The last caret movement in an encyclopedia or dictionary pane found a selection.
bool selection_present = false;

// Returns nullptr for -1 and for an index past the list, so callers can pass a pane's Work_Index()
// unchecked and test the result instead.
app_core::TReference_Work_Info* info_of(int32_t work) {
  return work >= 0 && work < app_core::Reference_Work_List().Count() ? app_core::Reference_Work_List().Get_Item(work)
                                                                        : nullptr;
}

int32_t category_of(uint8_t kind) { return app_core::Category_List().Find_Kind(kind); }

void enable(TVLDR_Control* pane, int32_t number, bool enabled) {
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, number}, enabled);
}

// The cell is a local copy, so whatever a script writes back into it is lost to the caller.
// Results are read from the control afterwards.
void execute(int32_t category, int32_t number, TVLDR_Control* control) {
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(category, number, control, cell);
}

// The works of the kind in the category's entry list (its folders included), each once.
std::vector<int32_t> category_works(int32_t category) {
  std::vector<int32_t> works;
  const int32_t first = app_core::Next_Work_In_Category(category, -1);
  // The walk ends on a negative work or on the first one already collected, so a list that leads
  // back to its start cannot loop for ever: 4, 7, 9, 4 yields 4, 7, 9.
  for (int32_t work = first; work >= 0;) {
    if (std::find(works.begin(), works.end(), work) != works.end()) break;
    works.push_back(work);
    work = app_core::Next_Work_In_Category(category, work);
  }
  return works;
}

bool holds(int32_t work, uint8_t kind, const std::string& text) {
  app_core::TReference_Work_Info* info = info_of(work);
  if (!info || !info->Has_Kind(kind) || text.empty()) return false;
  const int32_t key = info->Key_Of_Text(text, kind);
  // A dictionary also answers with keys below -1, for words that show_word and search_typed_word
  // look up by a search instead of showing an article. Such a word counts as held here: -5 passes
  // for a dictionary but not for an encyclopedia, where a key must be 0 or more.
  return kind == DK_Dictionary ? key != -1 : key >= 0;
}

// An unknown work and an empty text both give -1, the same answer as a text without a key, so
// callers need no separate test for them. Dictionary results below -1 are passed through
// unchanged.
int32_t key_of(int32_t work, uint8_t kind, const std::string& text) {
  app_core::TReference_Work_Info* info = info_of(work);
  return info && !text.empty() ? info->Key_Of_Text(text, kind) : -1;
}

// The caption goes to the log as well, with the work and the text shown.
void set_caption(TVLDR_Control* pane, const std::string& text) {
  pane->Set_Pane_Caption(text);
  foundation::Log_Message(pane->Script_Name() + " caption \"" + text + "\": " +
                              (info_of(pane->Work_Index()) ? app_core::Reference_Work_Short_Name(pane->Work_Index())
                                                          : std::string("no work")) +
                              " at " + (pane->Reference_Text.empty() ? std::string("no topic") : pane->Reference_Text),
                          foundation::LOG_Windows);
  foundation::Log_Outdent();
}

// Keeps the editor's source alive as long as the editor: the pane lets go of its own reference
// before its editor is destroyed, and the editor still speaks to its source then.
class Tsource_keeper final : public QObject {
 public:
  explicit Tsource_keeper(QObject* editor) : QObject(editor) {}
  // Being a child of the editor, the keeper is deleted by Qt's base class destructor, after the
  // editor's own destructor body has run. The source held here is therefore still there while that
  // body uses it.
  std::shared_ptr<display::TText_Section_Iterator> Source;
};

void keep_source(QObject* editor, std::shared_ptr<display::TText_Section_Iterator> source) {
  Tsource_keeper* keeper = nullptr;
  // An editor gets one keeper, found again among its children. The class carries no Q_OBJECT
  // macro, so the search needs dynamic_cast rather than qobject_cast. A failed cast also resets
  // keeper to null, so after a fruitless loop it is null and a new one is made.
  for (QObject* child : editor->children())
    if ((keeper = dynamic_cast<Tsource_keeper*>(child))) break;
  if (!keeper) keeper = new Tsource_keeper(editor);
  // Replacing the source lets go of the previous section. show_key calls this after
  // Set_Data_Source, when the editor already points to the new section; the other way round it
  // could be left pointing to a freed one.
  keeper->Source = std::move(source);
}

// The content shows the article of the key (none: nothing is shown).
void show_key(TVLDR_Control* pane, uint8_t kind, int32_t key) {
  // The editor is created even when there turns out to be nothing to show, so callers may rely on
  // the attempt having been made. With a negative key or work the function then leaves the present
  // content and Stored_Key as they are.
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  const int32_t work = pane->Work_Index();
  if (key < 0 || work < 0) return;
  // Caret movements are ignored while the source is exchanged, since they would come from loading
  // and not from the reader. The old mode is put back after the catch block, so it returns on
  // failure too.
  const auto mode = pane->Caret_Movement_Mode;
  pane->Caret_Movement_Mode = TVLDR_Control::CMM_Ignore;
  try {
    auto section = std::make_shared<display::TText_Section_Iterator>(work, kind);
    // The range holds a single key, which confines the editor to one article: key 12 gives the
    // range 12 to 12. The casts to unsigned are sound because negative keys have already returned
    // above.
    section->Set_Key_Range(Tkey_range(uint32_t(key), uint32_t(key)));
    // Hits belong to the work they were found in. A list left from another work is not attached,
    // because its positions would mark the wrong places in this article.
    if (Tattachment_list_api* hits = pane->Marked_Hits(); hits && pane->Hit_List_Work() == work)
      section->Attach_List(hits);
    section->Set_Key(uint32_t(key));
    // The editor receives a bare pointer and does not share ownership through it. Own_Source and
    // the keeper hold the section, and both are set right after this call.
    editor->Virtual_Editor().Set_Data_Source(section.get());
    pane->Own_Source = section;
    keep_source(editor, section);
    // Reached only when the section was built and handed over without an exception. After a
    // failure the pane keeps its earlier stored key and the error goes to the log.
    pane->Stored_Key = key;
  } catch (const std::exception& error) {
    app_core::Log_Error(error.what());
  }
  pane->Caret_Movement_Mode = mode;
}

// The works the pane's work selector steps through.
void refresh_work_list(TVLDR_Control* pane, uint8_t kind) {
  const int32_t category = pane->Category_Index >= 0 ? pane->Category_Index : category_of(kind);
  // Two lists are kept apart on a pane: Set_Key_List receives the works offered for the present
  // text, Set_Key_Source the topics or words offered for the present work. This one therefore has
  // to be renewed when the text changes as well as when the work does.
  pane->Set_Key_List(Works_Holding(kind, category, pane->Reference_Text, pane->Work_Index()));
}

// The scroll keys of articles, Esc for a new topic or word (the query of the template's base), and
// Ctrl+C, Ctrl+P and Ctrl+A for the copies.
std::unique_ptr<display::TKey_Translator> article_translator(bool copies, int32_t base) {
  // The copy commands carry the encyclopedia pane's base code whatever base is passed in, so in a
  // dictionary pane Ctrl+C, Ctrl+P and Ctrl+A also reach encyclopedia_pane_handle. The base
  // affects Esc alone.
  std::unique_ptr<display::TKey_Translator> t = Article_Key_Translator(
      ENCYCLOPEDIA_PANE_BASE_CODE,
      copies ? std::vector<TCtrl_Key>{{'C', ENCYCLOPEDIA_COPY_REFERENCE}, {'P', ENCYCLOPEDIA_COPY_PARAGRAPH},
                                      {'A', ENCYCLOPEDIA_COPY_ARTICLE}}
             : std::vector<TCtrl_Key>{});
  uint16_t key = 27;  // Esc
  uint8_t none = 0, plain = 0, escape_class = 4;
  // A key's command is stored as the negated full code: a base of 1000 would give -1076. The two
  // deletions that follow clear Esc from both classes, so that no earlier meaning of the key
  // remains beside the new one.
  int32_t command = -(base + SCRIPT_QUERY_REFERENCE);
  t->Delete(&key, &none, 1, &plain);
  t->Delete(&key, &none, 1, &escape_class);
  t->Define(&key, &none, 1, &command, 1, &escape_class);
  return t;
}

void set_translator(TVLDR_Control* pane, bool copies, int32_t base) {
  // Two separate translators are built because there are two owners: the editor takes over the
  // released one, the pane keeps the other in its own pointer. Sharing one object would have it
  // deleted twice.
  if (display::TVLDR_Virtual_Editor* editor = pane->Editor())
    editor->Virtual_Editor().Set_Translator(article_translator(copies, base).release());
  pane->Key_Translator = article_translator(copies, base);
}

// ---- The encyclopedia pane ----

int32_t pane_work_mark(TVLDR_Control* pane) {
  auto* data = dynamic_cast<Tencyclopedia_pane_data*>(pane->Pane_Data.get());
  // Gives -2 for a pane without this kind of data, which differs from OPENED_MARK (-1). The
  // builder can thus tell a pane set up by an opener from one built directly.
  return data ? data->Work : -2;
}

// Show topic (Script_Set_Reference).
void show_topic(TVLDR_Control* pane) {
  const std::string text = pane->Reference_Text;
  // Neither an empty text nor the placeholder names a topic, so the article, caption and work list
  // stay as they are.
  if (text.empty() || text == NO_TOPIC) return;
  refresh_work_list(pane, DK_Encyclopedia);
  const int32_t key = key_of(pane->Work_Index(), DK_Encyclopedia, text);
  // A topic the work lacks leaves the article on screen unchanged, while the work list and the
  // caption still follow the new text.
  if (key >= 0) show_key(pane, DK_Encyclopedia, key);
  set_caption(pane, text);
}

// Topic source change (Script_Set_Reference_Work): the pane's topic in its new work, or the work's
// first article when the work lacks it.
void change_topic_work(TVLDR_Control* pane) {
  const int32_t work = pane->Work_Index();
  // An empty topic asks Topic_Source for the full topic list of the new work, in place of the list
  // that belonged to the old one.
  pane->Set_Key_Source(Topic_Source("", work));
  const std::string topic = pane->Reference_Text;
  int32_t key = key_of(work, DK_Encyclopedia, topic);
  if (key < 0) {
    app_core::TReference_Work_Info* info = info_of(work);
    app_core::Report_Application_Error("Topic " + topic + " does'nt exist in reference work " +
                                       (info ? info->Full_Name() : std::string()));
    // The fallback changes the article but not Reference_Text. The pane keeps the topic that was
    // asked for, so a later change to a work that has it finds it again.
    key = info ? int32_t(info->First_Key(DK_Encyclopedia)) : -1;
  }
  show_key(pane, DK_Encyclopedia, key);
  // During a dispatch the pane still holds the old topic at this point; encyclopedia_pane_handle
  // puts in the new one afterwards. Writing the caption now would show the old topic with the new
  // work.
  if (!suppress_work_caption) set_caption(pane, pane->Reference_Text);
}

void caret_moved(TVLDR_Control* pane) {
  // Runs for dictionary panes too, since build_dictionary_pane binds the caret command to this
  // template. The enabled commands carry the encyclopedia base code for both kinds of pane.
  enable(pane, ENCYCLOPEDIA_PANE_BASE_CODE + ENCYCLOPEDIA_SHOW_STRONGS, pane->Caret_Tag().type == TAG_STRONGS_NUM);
  // Cleared first, so that a pane without an editor leaves no selection behind from another pane.
  // The flag is shared by the panes of both kinds and is read when the copy reference command
  // runs.
  selection_present = false;
  bool copy = false;
  if (display::TVLDR_Virtual_Editor* editor = pane->Editor()) {
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    selection_present = ve.Has_Selection(0) && ve.Get_Selection_Active(0);
    // Copying a reference needs either an active selection or a caret on a verse tag. The command
    // handler makes the same distinction: with a selection it copies that, otherwise the reference
    // at the caret.
    copy = selection_present || pane->Caret_Tag().type == TAG_VERSES;
  }
  enable(pane, ENCYCLOPEDIA_PANE_BASE_CODE + ENCYCLOPEDIA_COPY_REFERENCE, copy);
}

// Script_Query_Reference: the topic dialog for the pane's work.
void query_topic(TVLDR_Control* pane) {
  // Works on copies, so a cancelled dialog or an empty answer leaves the pane untouched. The new
  // text must be stored before show_topic, which reads it from the pane.
  int32_t work = pane->Work_Index();
  std::string topic = pane->Reference_Text;
  if (!Ask_Topic(work, topic, false) || topic.empty()) return;
  pane->Reference_Text = topic;
  pane->Set_Pane_Key(topic);
  show_topic(pane);
}

void build_encyclopedia_pane(TVLDR_Control* pane) {
  pane->Set_Script_Name("Encyclopedia Pane");
  pane->Data_Kind = DK_Encyclopedia;
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, ENCYCLOPEDIA_PANE_HELP);
  pane->Embedding_Activation_Kind = DK_Bible;
  // The category comes from the pane itself, then from its parent, then from the kind. It has to
  // be settled before refresh_work_list, which collects the works of this category.
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  if (pane->Category_Index < 0) pane->Category_Index = category_of(DK_Encyclopedia);
  // Must be read before the next line replaces Pane_Data, since the mark is lost with the old
  // data.
  const bool opened = pane_work_mark(pane) == OPENED_MARK;
  pane->Pane_Data = std::make_unique<Tencyclopedia_pane_data>(-1);
  app_panes::Bind_Template_Commands(*pane, ENCYCLOPEDIA_PANE_BASE_CODE,
                                    {SCRIPT_SET_REFERENCE_WORK, app_script::Script_Set_Reference,
                                     app_script::Script_Dispatcher, SCRIPT_CARET_MOVED,
                                     app_script::Script_Create_Debugger, SCRIPT_CHILD_NOTIFICATION,
                                     SCRIPT_QUERY_REFERENCE, SCRIPT_PATHMARK_INFO});
  const std::string topic = pane->Reference_Text == NO_TOPIC ? std::string() : pane->Reference_Text;
  // A pane set up by an opener gets the full topic list of its work. One built directly with a
  // topic gets that topic and its other names; without a topic it too gets the full list.
  const std::vector<std::string> topics =
      opened ? Topic_Source("", pane->Work_Index()) : Topic_Source(topic, pane->Work_Index());
  pane->Set_Key_Source(topics);
  // Without a topic of its own the pane starts on the first one of the list, and with an empty
  // list it has no text at all. The work list is made from this text, so it comes after.
  pane->Reference_Text = !topic.empty() ? topic : topics.empty() ? std::string() : topics.front();
  refresh_work_list(pane, DK_Encyclopedia);
  if (pane->Work_Index() < 0 && !pane->Works_List.empty()) pane->Set_Pane_Reference_Work(pane->Works_List.front());
  // Still without a work when the list above was empty, as it is for a pane that has neither text
  // nor work. The first encyclopedia of the kind's own category is then taken. If there is none,
  // show_key below returns without showing anything.
  if (pane->Work_Index() < 0) {
    const int32_t first = app_core::Next_Work_In_Category(category_of(DK_Encyclopedia), -1);
    if (first >= 0) pane->Set_Pane_Reference_Work(first);
  }
  set_caption(pane, pane->Reference_Text);
  pane->Ensure_Editor();
  int32_t key = key_of(pane->Work_Index(), DK_Encyclopedia, pane->Reference_Text);
  // A topic without an article falls back to key 0, so a new pane opens on an article instead of
  // staying blank.
  if (key < 0) key = 0;
  show_key(pane, DK_Encyclopedia, key);
  set_translator(pane, true, ENCYCLOPEDIA_PANE_BASE_CODE);
  if (app_script::Dispatcher_Exists())
    app_script::Dispatcher().Set_Context_Text(app_script::Topic_Text, pane->Reference_Text);
}

// The work and topic an open asks for; false when no work exists or the dialog was cancelled.
struct Topen_facts {
  int32_t Work = -1;
  int32_t Category = -1;
  std::string Text;
  bool Work_Given = false;
};

bool open_facts(app_script::TScript_Open_Record* record, uint8_t kind, Topen_facts& facts) {
  // The record may be null, and each fact then has its default: the kind's category, no work, no
  // text and no key.
  facts.Category = record && record->Category >= 0 ? record->Category : category_of(kind);
  facts.Work = record ? record->Reference_Work : -1;
  facts.Work_Given = facts.Work >= 0;
  facts.Text = record ? record->Text : std::string();
  int32_t key = record ? record->Key : -1;
  // Keys below -1 number the words of a dictionary's list: -2 is entry 0 and -7 is entry 5. The
  // index means something only within a given work, hence the test on Work. Once the word is known
  // the key is dropped, so the later steps go by the text.
  if (kind == DK_Dictionary && key < -1 && facts.Work >= 0) {
    // Entry -key-2 of the dictionary's word list.
    facts.Text = app_core::Key_Text_Of_Index(facts.Work, -key - 2);
    key = -1;
  }
  // The placeholder keeps the text from being empty, which would bring up the dialog below. The
  // real name can be looked up only after a work has been settled, so that waits until the end.
  if (key >= 0 && facts.Text.empty()) facts.Text = NO_TOPIC;
  if (facts.Work < 0) facts.Work = app_core::Next_Work_In_Category(facts.Category, -1);
  if (facts.Work < 0) {
    app_core::Log_Error(kind == DK_Dictionary ? "No default dictionary" : "No default encyclopedia");
    return false;
  }
  if (facts.Text.empty()) {
    if (kind == DK_Dictionary && app_script::Dispatcher_Exists())
      app_script::Dispatcher().Set_Context_Text(app_script::Word_Text, "");
    // The last argument is true only if the record named no work. The test uses Work_Given because
    // Work itself has been filled with a default by now.
    const bool asked = kind == DK_Dictionary ? Ask_Word(facts.Work, facts.Text, !facts.Work_Given)
                                             : Ask_Topic(facts.Work, facts.Text, !facts.Work_Given);
    if (!asked) return false;
  }
  // Turns the placeholder into the name of the article. If the work has no name for the key the
  // placeholder stays, and the openers turn it into an empty text.
  if (facts.Text == NO_TOPIC && key >= 0) {
    const std::string named = app_core::Reference_Text_For_Kind(facts.Work, kind, key);
    if (!named.empty()) facts.Text = named;
  }
  return true;
}

TVLDR_Control* new_window_pane(int32_t work, int32_t window_kind) {
  QWidget* form = app_core::Open_Window(work, "", window_kind);
  app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
  // Gives nullptr if the window has no document face or its content is not a script control. Both
  // openers test for this before they set anything up.
  return face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
}

void size_window(TVLDR_Control* window, TEncyclopedia_Window_Data& data) {
  // A window without a Bible side may have no splitter, and size commands can also arrive before
  // build_window_parts has stored one. In both cases there is nothing to fit.
  if (!data.Splitter) return;
  app_panes::Fit_Partner_Splitter(window, data.Splitter);
  window->Renew_Constraints();
}

// The document window above the pane shows the hits in its search pane.
void show_in_window_search_pane(TVLDR_Control& pane, app_core::TSearch_Hit_List* hits, const std::string& caption) {
  // Climbs from the pane itself through its parents and stops at the first document window, so the
  // innermost one gets the hits. A pane outside such a window shows nothing here.
  for (QWidget* widget = &pane; widget; widget = widget->parentWidget())
    if (auto* window = dynamic_cast<app_shell::TVLDR_Window*>(widget)) {
      window->Link_Search_Target(&pane);
      window->Show_Search_Pane();
      window->Set_Search_Hits(hits, caption);
      return;
    }
}

// The window's Bible side: the default Bible (as a combination pane where one is built) at the
// dispatcher's current reference, the pane's partner, with the splitter between them.
void build_window_parts(TVLDR_Control* window, TEncyclopedia_Window_Data& data, TVLDR_Control* pane) {
  const uint32_t verse = Current_Verse();
  int32_t default_bible = app_core::Default_Bible();
  // Without a default Bible the first one of the Bible category serves. If that fails too, bible
  // stays null and Tie_Partner_Bible is called without one.
  if (default_bible < 0) default_bible = app_core::Next_Work_In_Category(category_of(DK_Bible), -1);
  TVLDR_Control* bible = default_bible >= 0 ? window->Add_Work_Child(default_bible, true) : nullptr;
  // Where no work child could be made, a plain editor child takes its place. It is still unbuilt,
  // so the Bible pane template's Script_Init has to run on it before it is tied to the pane.
  if (!bible && default_bible >= 0) {
    bible = window->Add_Editor_Child(default_bible, "");
    execute(app_panes::BIBLE_PANE_CATEGORY, app_script::Script_Init, bible);
  }
  const TPartner_Bible partner = Tie_Partner_Bible(window, pane, bible, verse);
  // Taken from the result of Tie_Partner_Bible and not from the child made above, since the
  // partner it reports is the one that counts. It can be null, which the next line allows for.
  data.Bible = partner.Pane;
  data.Bible_Content = partner.Pane ? partner.Pane->Content() : nullptr;
  data.Splitter = partner.Splitter;
  size_window(window, data);
}

// Step popup tag (Script_Child_Notification): the next (previous) popup tag of the article is
// activated, opening its popup.
void step_popup_tag(TVLDR_Control* pane, bool forward) {
  pane->Hide_Window_Choice_Pane(pane);
  // The popup opens only if a further tag was found in that direction. The focus moves to the
  // Bible in either case.
  if (pane->Step_Tag(TAG_POPUP, forward)) pane->Activate_Text_At_Caret();
  if (TVLDR_Control* partner = pane->Linked_Pane)
    if (TVLDR_Control* bible = app_panes::Combination_Data(partner) ? app_panes::Combination_Data(partner)->Bible_Pane.data()
                                                                  : partner)
      if (bible->Editor()) app_core::Set_Focus_Destination(bible->Editor());
}

// ---- The dictionary pane ----

// A word typed that names a verse or a passage.
bool is_bible_reference(const std::string& word) {
  return !word.empty() && app_core::Bible_Info().Is_Valid_Verse_Range(word);
}

// Word search: the word as a marker of the dictionary, a Bible reference as the articles that cite
// the passage; the hits (nullptr: none) and the caption.
app_core::TSearch_Hit_List* word_search(int32_t work, const std::string& word, std::string& caption) {
  // An unknown work returns nullptr and leaves the caption untouched. Otherwise the caption is
  // filled in even when nothing was found. The caller has to put the list under a
  // TSearch_Hit_Hold.
  app_core::TReference_Work_Info* info = info_of(work);
  if (!info) return nullptr;
  app_core::TSearch_Hit_List* hits =
      is_bible_reference(word)
          ? display::Search_Work(info->Short_Name(), DK_Dictionary, 0, uint32_t(-2),
                                 std::string(1, display::QUERY_FUNCTION_MARK) + "BIBLE(" + word + ")", false, 0)
          : display::Search_Marker(word, info->Short_Name());
  const uint32_t count = hits ? hits->Count() : 0;
  const std::string name = info->Full_Name();
  if (count == 0)
    caption = foundation::Get_Text(77, "No articles in $1 for $2");
  else if (count == 1)
    caption = foundation::Get_Text(78, "1 article in $1 for $2");
  else
    caption = foundation::Get_Text(79, "$3 articles in $1 for $2");
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"$1", name}, {"$2", word},
                                    {"$3", std::to_string(count)}})
    for (size_t at = caption.find(mark); at != std::string::npos; at = caption.find(mark, at + value.size()))
      caption.replace(at, mark.size(), value);
  return hits;
}

void show_search(TVLDR_Control* pane, app_core::TSearch_Hit_List* hits, const std::string& caption) {
  // The hold covers both ways out of the function, so the list is also let go when it is empty and
  // no pane takes it over.
  app_core::TSearch_Hit_Hold hold(hits);
  if (!hits || hits->Count() == 0) {
    app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, SCRIPT_FIND_NEXT}, false);
    return;
  }
  // The pane receives the hits before the window's search pane does. Find Next is enabled last,
  // once there is a list for it to step through.
  pane->Set_Search_Hits(pane->Work_Index(), hits, caption, true);
  show_in_window_search_pane(*pane, hits, caption);
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, SCRIPT_FIND_NEXT}, true);
}

// After an open: a word that is no key of the dictionary, or a Bible reference, is searched and its
// hits go to the window's search pane; a reference without hits leaves Find Next disabled.
void search_typed_word(TVLDR_Control* pane) {
  const std::string& word = pane->Reference_Text;
  if (word.empty()) return;
  const bool reference = is_bible_reference(word);
  // Runs after the pane has been built. A key of 0 or more already has its article on screen, and
  // -1 leads to no search; a key such as -4 goes on to the marker search. A Bible reference is
  // searched whatever its key.
  if (!reference && key_of(pane->Work_Index(), DK_Dictionary, word) >= -1) return;
  std::string caption;
  app_core::TSearch_Hit_List* hits = word_search(pane->Work_Index(), word, caption);
  if (reference) {
    foundation::Log_Message("Dictionary Pane search: " + caption, foundation::LOG_Windows);
    foundation::Log_Outdent();
  }
  // Called even without hits, because show_search then disables Find Next, which might still be
  // enabled from an earlier search.
  show_search(pane, hits, caption);
}

// True while dictionary_pane_handle passes a dispatch on to the pane. A show word command that
// arrives meanwhile brings only the caption and the work list up to date and leaves the content
// alone.
bool dictionary_dispatching = false;

// Show word (Script_Set_Reference).
void show_word(TVLDR_Control* pane) {
  if (dictionary_dispatching) {
    set_caption(pane, pane->Reference_Text);
    refresh_work_list(pane, DK_Dictionary);
    return;
  }
  const std::string word = pane->Reference_Text;
  const int32_t key = key_of(pane->Work_Index(), DK_Dictionary, word);
  if (key < -1) {
    std::string caption;
    app_core::TSearch_Hit_List* hits = word_search(pane->Work_Index(), word, caption);
    // Exactly one of the two branches takes charge of the list: show_search puts it under its own
    // hold, the other branch lets it go at once. Without hits the caption, the article and Find
    // Next stay as they were.
    if (hits && hits->Count() > 0) show_search(pane, hits, caption);
    else app_core::TSearch_Hit_Hold drop(hits);
    return;
  }
  // A word with key -1 changes no article, but the caption and the work list still follow it. The
  // list then offers the dictionaries of the category that do have the word.
  if (key >= 0) show_key(pane, DK_Dictionary, key);
  set_caption(pane, word);
  refresh_work_list(pane, DK_Dictionary);
}

void build_dictionary_pane(TVLDR_Control* pane) {
  pane->Set_Script_Name("Dictionary Pane");
  pane->Data_Kind = DK_Dictionary;
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, DICTIONARY_PANE_HELP);
  pane->Embedding_Activation_Kind = DK_Bible;
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  if (pane->Category_Index < 0) pane->Category_Index = category_of(DK_Dictionary);
  // A dictionary pane carries no data of its own; the opened mark concerns encyclopedia panes.
  pane->Pane_Data.reset();
  app_panes::Bind_Template_Commands(*pane, DICTIONARY_PANE_BASE_CODE,
                                    {app_script::Script_Set_Reference, SCRIPT_SET_REFERENCE_WORK,
                                     app_script::Script_Dispatcher, SCRIPT_QUERY_REFERENCE});
  // The copies, the caret and the Strong's tags are the encyclopedia pane's.
  app_panes::Bind_Template_Commands(*pane, ENCYCLOPEDIA_PANE_BASE_CODE, {SCRIPT_CARET_MOVED});
  // The work is settled before the word list is read from it, because an empty Reference_Text is
  // filled with the first word of that list.
  if (pane->Work_Index() < 0) {
    const int32_t first = app_core::Next_Work_In_Category(pane->Category_Index, -1);
    if (first >= 0) pane->Set_Pane_Reference_Work(first);
  }
  app_core::TReference_Work_Info* info = info_of(pane->Work_Index());
  const std::vector<std::string> words = info ? info->Dictionary_Entries() : std::vector<std::string>();
  pane->Set_Key_Source(words);
  if (pane->Reference_Text.empty() && !words.empty()) pane->Reference_Text = words.front();
  set_caption(pane, pane->Reference_Text);
  pane->Ensure_Editor();
  const int32_t key = key_of(pane->Work_Index(), DK_Dictionary, pane->Reference_Text);
  // Both -1 and the keys below it fall back to article 0 here. For the latter the openers follow
  // with search_typed_word, which needs the finished pane.
  show_key(pane, DK_Dictionary, key >= 0 ? key : 0);
  set_translator(pane, true, DICTIONARY_PANE_BASE_CODE);
  refresh_work_list(pane, DK_Dictionary);
  if (app_script::Dispatcher_Exists())
    app_script::Dispatcher().Set_Context_Text(app_script::Word_Text, pane->Reference_Text);
}

// Word source change (Script_Set_Reference_Work): the word in the new work, and its search.
void change_word_work(TVLDR_Control* pane) {
  app_core::TReference_Work_Info* info = info_of(pane->Work_Index());
  pane->Set_Key_Source(info ? info->Dictionary_Entries() : std::vector<std::string>());
  const std::string word = pane->Reference_Text;
  if (!word.empty()) set_caption(pane, word);
  // Hits from the old work are removed before the word is shown again, since show_word may bring
  // in a new list for the new work.
  pane->Set_Search_Hits(pane->Work_Index(), nullptr, "", false);
  if (!info || info->Main_Data_Kind() != DK_Dictionary) {
    // Has to come before show_word, whose search may find hits and enable the command again. Done
    // afterwards, it would switch off a Find Next that has just become usable.
    app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, SCRIPT_FIND_NEXT}, false);
    show_word(pane);
    return;
  }
  show_word(pane);
}

// Word query (Script_Query_Reference).
void query_word(TVLDR_Control* pane) {
  // Works on copies, so a cancelled dialog leaves the pane's word alone. The dispatcher's word
  // text is set beforehand, in contrast to open_facts, which clears it for a new window.
  int32_t work = pane->Work_Index();
  std::string word = pane->Reference_Text;
  if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Set_Context_Text(app_script::Word_Text, word);
  if (!Ask_Word(work, word, false) || word.empty()) return;
  pane->Reference_Text = word;
  pane->Set_Pane_Key(word);
  show_word(pane);
}

// An encyclopedia (dictionary) window's pane is built from the window's work, text and category.
TVLDR_Control* build_window(TVLDR_Control* window, uint8_t kind) {
  const bool dictionary = kind == DK_Dictionary;
  window->Set_Script_Name(dictionary ? "Dictionary Window" : "Encyclopedia");
  window->setProperty(app_core::HELP_CONTEXT_PROPERTY, dictionary ? DICTIONARY_WINDOW_HELP : ENCYCLOPEDIA_WINDOW_HELP);
  auto owned = std::make_unique<TEncyclopedia_Window_Data>();
  // The reference stays valid after the move below, because moving the unique_ptr hands over the
  // pointer and not the object. The data is in place before the commands are bound, as the window
  // handler refuses commands without it.
  TEncyclopedia_Window_Data& data = *owned;
  window->Pane_Data = std::move(owned);
  // Dictionary windows are bound to the encyclopedia window's base code as well, so
  // encyclopedia_window_handle serves both kinds and tells them apart by the pane's Data_Kind.
  app_panes::Bind_Template_Commands(*window, ENCYCLOPEDIA_WINDOW_BASE_CODE,
                                    {SCRIPT_SIZE, app_script::Script_Set_Reference, SCRIPT_CHILD_WORK_CHANGE,
                                     SCRIPT_CHILD_NOTIFICATION});
  TVLDR_Control* pane = window->Add_Blank_Child(true, true);
  // Category, work, text and mark must be on the pane before Script_Init, because the builder
  // reads them to choose the list, the work and the first article. Set later, they would leave the
  // pane on its defaults.
  pane->Category_Index = window->Category_Index;
  if (window->Work_Index() >= 0) pane->Set_Pane_Reference_Work(window->Work_Index());
  pane->Reference_Text = window->Reference_Text;
  if (!dictionary) pane->Pane_Data = std::make_unique<Tencyclopedia_pane_data>(OPENED_MARK);
  execute(dictionary ? DICTIONARY_PANE_CATEGORY : ENCYCLOPEDIA_PANE_CATEGORY, app_script::Script_Init, pane);
  if (!dictionary)
    if (auto* pane_data = dynamic_cast<Tencyclopedia_pane_data*>(pane->Pane_Data.get()))
      pane_data->Work = pane->Work_Index();
  data.Pane = pane;
  data.Pane_Content = pane->Content();
  build_window_parts(window, data, pane);
  window->Set_Pane_Caption(app_core::Reference_Work_Name(pane->Work_Index()));
  return pane;
}

TVLDR_Control* open_window(app_script::TScript_Open_Record* record, uint8_t kind) {
  Topen_facts facts;
  if (!open_facts(record, kind, facts)) return nullptr;
  // With a Target in the record the given control is turned into the window. Without one a new
  // document window is opened, and only that one is made visible at the end.
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = window == nullptr;
  if (opened)
    window = new_window_pane(facts.Work, kind == DK_Dictionary ? DICTIONARY_WINDOW_KIND : ENCYCLOPEDIA_WINDOW_KIND);
  if (!window) return nullptr;
  window->Category_Index = facts.Category;
  window->Set_Pane_Reference_Work(facts.Work);
  window->Data_Kind = kind;
  // Text, work, category and kind are set before Script_Init, which runs build_window and copies
  // them to the inner pane.
  window->Reference_Text = facts.Text == NO_TOPIC ? std::string() : facts.Text;
  execute(kind == DK_Dictionary ? DICTIONARY_WINDOW_CATEGORY : ENCYCLOPEDIA_WINDOW_CATEGORY,
          app_script::Script_Init, window);
  // Fetched after the script has run, since build_window creates this data. It stays null if the
  // build did not take place, and both steps below allow for that.
  TEncyclopedia_Window_Data* data = Encyclopedia_Window_Data(window);
  if (kind == DK_Encyclopedia && data && data->Pane && !window->Reference_Text.empty()) {
    // The window's key text is the topic in upper case.
    std::string upper = window->Reference_Text;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    window->Reference_Text = upper;
    data->Pane->Reference_Text = upper;
    data->Pane->Set_Pane_Key(upper);
    show_topic(data->Pane);
  }
  if (kind == DK_Dictionary && data && data->Pane) {
    TVLDR_Control* pane = data->Pane;
    // The build has shown the article of the word or article 0. A Bible reference, or a word
    // without an article of its own, gets its hits only now that window and pane are complete.
    search_typed_word(pane);
    if (pane->Editor()) app_core::Set_Focus_Destination(pane->Editor());
  }
  // The parts are fitted to the window before it becomes visible.
  window->Send_Size();
  if (opened) window->setVisible(true);
  return window;
}

// The pane-level open of either kind.
TVLDR_Control* open_pane(app_script::TScript_Open_Record* record, uint8_t kind) {
  Topen_facts facts;
  if (!open_facts(record, kind, facts)) return nullptr;
  auto* pane = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = pane == nullptr;
  if (opened)
    pane = new_window_pane(facts.Work, kind == DK_Dictionary ? DICTIONARY_WINDOW_KIND : ENCYCLOPEDIA_WINDOW_KIND);
  if (!pane) return nullptr;
  pane->Category_Index = facts.Category;
  // The work is set only if it differs, which spares a pane that already has it another round of
  // work change commands.
  if (facts.Work != pane->Work_Index()) pane->Set_Pane_Reference_Work(facts.Work);
  pane->Reference_Text = facts.Text == NO_TOPIC ? std::string() : facts.Text;
  if (kind == DK_Encyclopedia) {
    // The mark must be there before Script_Init and is replaced by the builder. The work is
    // therefore written into the new data after the script.
    pane->Pane_Data = std::make_unique<Tencyclopedia_pane_data>(OPENED_MARK);
    execute(ENCYCLOPEDIA_PANE_CATEGORY, app_script::Script_Init, pane);
    if (auto* data = dynamic_cast<Tencyclopedia_pane_data*>(pane->Pane_Data.get())) data->Work = facts.Work;
  } else {
    execute(DICTIONARY_PANE_CATEGORY, app_script::Script_Init, pane);
    search_typed_word(pane);
  }
  // Focus and visibility are given only to a pane opened here. With a Target from the record both
  // are left to whoever supplied the pane.
  if (opened) {
    if (pane->Editor()) app_core::Set_Focus_Destination(pane->Editor());
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->setVisible(true);
  }
  return pane;
}

}  // namespace

// Null for a null window and for a control with other data, so it also serves as the test for a
// built window of either kind.
TEncyclopedia_Window_Data* Encyclopedia_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TEncyclopedia_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

std::vector<std::string> Topic_Source(const std::string& topic, int32_t work) {
  std::vector<std::string> topics;
  // With a topic the work argument is not used: the other names are gathered across the works.
  // Without one the names come from the given work, or from the whole list if work is negative.
  if (!topic.empty()) {
    // The topic with its other names, each that some work has an article on.
    app_core::TTopic_List list;
    const uint32_t id = list.Topic_Id(topic);
    if (id == 0xFFFFFFFFu) return topics;  // no work knows the topic
    list.Add_Topic_And_Aliases(id);
    list.Eliminate_Without_Text();
    list.Sort_Topics();
    for (int32_t i = 0; i < list.Count(); ++i) topics.push_back(list.Strings(i));
    return topics;
  }
  // The set sorts the names by byte value and merges those that several works share, so a topic
  // found in three works is listed once.
  std::set<std::string> all;
  const app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t w = 0; w < list.Count(); ++w) {
    if (work >= 0 && w != work) continue;
    app_core::TReference_Work_Info* info = info_of(w);
    if (!info || !info->Has_Kind(DK_Encyclopedia)) continue;
    for (std::string& name : info->Topic_Names())
      if (!name.empty() && name[0] != '^') all.insert(std::move(name));
  }
  topics.assign(all.begin(), all.end());
  return topics;
}

std::vector<int32_t> Works_Holding(uint8_t kind, int32_t category, const std::string& text, int32_t own_work) {
  std::vector<int32_t> works;
  for (int32_t work : category_works(category))
    if (work == own_work || holds(work, kind, text)) works.push_back(work);
  if (own_work >= 0 && std::find(works.begin(), works.end(), own_work) == works.end()) works.push_back(own_work);
  return works;
}

TVLDR_Control* Open_Encyclopedia_Pane(app_script::TScript_Open_Record* record) { return open_pane(record, DK_Encyclopedia); }
TVLDR_Control* Open_Dictionary_Pane(app_script::TScript_Open_Record* record) { return open_pane(record, DK_Dictionary); }
TVLDR_Control* Open_Encyclopedia_Window(app_script::TScript_Open_Record* record) {
  return open_window(record, DK_Encyclopedia);
}
TVLDR_Control* Open_Dictionary_Window(app_script::TScript_Open_Record* record) {
  return open_window(record, DK_Dictionary);
}

namespace {

// ---- The encyclopedia pane's template ----

bool encyclopedia_pane_build(app_script::TScript_Control* control) {
  if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) build_encyclopedia_pane(pane);
  return true;
}

bool encyclopedia_pane_handle(int32_t number, app_script::TScript_Control* control,
                                         app_script::TScript_Cell& cell) {
  // Opening is handled before the control is looked at, because the pane to use comes from the
  // open record in the cell.
  if (number == app_script::Script_Open) {
    Open_Encyclopedia_Pane(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == SCRIPT_DEINSTALL) return true;
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  // From here on a pane is needed. Without one only the set work command counts as handled, and
  // the others are reported as not handled.
  if (!pane) return number == ENCYCLOPEDIA_SET_WORK;
  switch (number) {
    case app_script::Script_Dispatcher: {
      const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
      // A dispatch to another work is followed unless the pane is tied to its own. Its work has to
      // change first, as the key is then looked up in the pane's work.
      if (record && record->Dispatch.Kind == DK_Encyclopedia &&
          (record->Dispatch.Work == pane->Work_Index() || !pane->Own_Work_Only)) {
        if (record->Dispatch.Work >= 0 && record->Dispatch.Work != pane->Work_Index()) {
          suppress_work_caption = true;
          pane->Set_Pane_Reference_Work(record->Dispatch.Work);
          suppress_work_caption = false;
        }
        const std::string topic =
            app_core::Reference_Text_For_Kind(pane->Work_Index(), DK_Encyclopedia, int32_t(record->Dispatch.Key));
        if (!topic.empty()) pane->Reference_Text = topic;
      }
      // Passed on for dispatches of other kinds too; the test above decides only whether the
      // pane's work and topic change first.
      pane->Handle_Command(app_script::Script_Dispatcher, cell);
      return true;
    }
    case SCRIPT_SET_REFERENCE_WORK: change_topic_work(pane); return true;
    case app_script::Script_Set_Reference: show_topic(pane); return true;
    case SCRIPT_CARET_MOVED: caret_moved(pane); return true;
    case app_script::Script_Create_Debugger: cell = 0; return true;
    case SCRIPT_PATHMARK_INFO:
      pane->Handle_Command(SCRIPT_PATHMARK_INFO, cell);
      return true;
    // A cell of 1 steps forward, and other values step back.
    case SCRIPT_CHILD_NOTIFICATION: step_popup_tag(pane, cell == 1); return true;
    case SCRIPT_QUERY_REFERENCE: query_topic(pane); return true;
    case ENCYCLOPEDIA_COPY_REFERENCE:
      if (selection_present) pane->Copy_Selection_Or_Reference();
      else pane->Copy_Reference_At_Caret();
      return true;
    case ENCYCLOPEDIA_COPY_PARAGRAPH: pane->Copy_Paragraph(); return true;
    case ENCYCLOPEDIA_COPY_ARTICLE: pane->Copy_Article(); return true;
    case ENCYCLOPEDIA_SET_WORK:
      if (auto* data = dynamic_cast<Tencyclopedia_pane_data*>(pane->Pane_Data.get())) data->Work = int32_t(cell);
      return true;
    case ENCYCLOPEDIA_SHOW_STRONGS:
      // The tag is checked again at the moment of use, since the enabled state dates from the last
      // caret movement.
      if (pane->Caret_Tag().type == TAG_STRONGS_NUM) {
        app_script::TScript_Cell none = app_script::No_Argument;
        pane->Handle_Command(17, none);
      }
      return true;
    default: return false;
  }
}

// ---- The encyclopedia window's template ----

bool encyclopedia_window_build(app_script::TScript_Control* control) {
  if (auto* window = dynamic_cast<TVLDR_Control*>(control)) build_window(window, DK_Encyclopedia);
  return true;
}

bool encyclopedia_window_handle(int32_t number, app_script::TScript_Control* control,
                                           app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Encyclopedia_Window(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == SCRIPT_DEINSTALL) return true;
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  TEncyclopedia_Window_Data* data = Encyclopedia_Window_Data(window);
  if (!data) return false;
  switch (number) {
    case SCRIPT_SIZE: size_window(window, *data); return true;
    case app_script::Script_Set_Reference:
      if (TVLDR_Control* pane = data->Pane) {
        // The window's text is the source here: it is copied to the pane first, so that the set
        // reference command sent after it shows the new text.
        pane->Reference_Text = window->Reference_Text;
        pane->Set_Pane_Key(window->Reference_Text);
        pane->Send_Set_Reference();
      }
      return true;
    case SCRIPT_CHILD_WORK_CHANGE:
      // The cell carries the child whose work changed. A change in the Bible beside the pane is
      // thus taken as handled without touching the article or the window caption.
      if (TVLDR_Control* pane = data->Pane; pane && reinterpret_cast<TVLDR_Control*>(cell) == pane) {
        // The pane's text follows it into its new work.
        if (pane->Data_Kind == DK_Dictionary) change_word_work(pane);
        else change_topic_work(pane);
        window->Set_Pane_Caption(app_core::Reference_Work_Name(pane->Work_Index()));
      }
      return true;
    case SCRIPT_CHILD_NOTIFICATION:
      if (data->Pane) data->Pane->Send_Command(SCRIPT_CHILD_NOTIFICATION, cell);
      return true;
    default: return false;
  }
}

// ---- The dictionary pane's template ----

bool dictionary_pane_build(app_script::TScript_Control* control) {
  if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) build_dictionary_pane(pane);
  return true;
}

bool dictionary_pane_handle(int32_t number, app_script::TScript_Control* control,
                                       app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Dictionary_Pane(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == SCRIPT_DEINSTALL) return true;
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  if (!pane) return false;
  switch (number) {
    case app_script::Script_Dispatcher: {
      // Stricter than the encyclopedia pane: a dispatch to another dictionary does not alter this
      // pane's word, and its work is not switched.
      if (const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
          record && record->Dispatch.Kind == DK_Dictionary && record->Dispatch.Work == pane->Work_Index()) {
        const std::string word =
            app_core::Reference_Text_For_Kind(pane->Work_Index(), DK_Dictionary, int32_t(record->Dispatch.Key));
        if (!word.empty()) pane->Reference_Text = word;
      }
      // The flag is raised just around the pane's own handling. The caption is written once more
      // after it, so it shows the final word even if no show word command came in between.
      dictionary_dispatching = true;
      pane->Handle_Command(app_script::Script_Dispatcher, cell);
      dictionary_dispatching = false;
      set_caption(pane, pane->Reference_Text);
      return true;
    }
    case SCRIPT_SET_REFERENCE_WORK: change_word_work(pane); return true;
    case app_script::Script_Set_Reference: show_word(pane); return true;
    case SCRIPT_QUERY_REFERENCE: query_word(pane); return true;
    default: return false;
  }
}

// ---- The dictionary window's template ----

bool dictionary_window_build(app_script::TScript_Control* control) {
  if (auto* window = dynamic_cast<TVLDR_Control*>(control)) build_window(window, DK_Dictionary);
  return true;
}

bool dictionary_window_handle(int32_t number, app_script::TScript_Control*, app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Dictionary_Window(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  // Commands other than open and deinstall are reported as not handled. A dictionary window's
  // size, text and child commands are bound to the encyclopedia window's base code instead.
  return number == SCRIPT_DEINSTALL;
}

}  // namespace

namespace {
// These own the templates from start to finish. The dictionary templates are given bare pointers
// to the encyclopedia ones, which therefore have to live longer.
std::unique_ptr<app_panes::TRoutine_Template> encyclopedia_pane, encyclopedia_window, dictionary_pane, dictionary_window;
}  // namespace

void Start_Encyclopedia_Templates() {
  using app_panes::TRoutine_Template;
  // The encyclopedia templates are made and started first, because each dictionary template takes
  // its encyclopedia counterpart as an argument. In another order that pointer would be null.
  encyclopedia_pane = std::make_unique<TRoutine_Template>(
      "Encyclopedia Pane", ENCYCLOPEDIA_PANE_BASE_CODE,
      TRoutine_Template::TRoutines{Register_Encyclopedia_Pane, encyclopedia_pane_build, encyclopedia_pane_handle});
  encyclopedia_pane->Start();
  encyclopedia_window = std::make_unique<TRoutine_Template>(
      "Encyclopedia Template", ENCYCLOPEDIA_WINDOW_BASE_CODE,
      TRoutine_Template::TRoutines{Register_Encyclopedia_Window, encyclopedia_window_build, encyclopedia_window_handle});
  encyclopedia_window->Start();
  dictionary_pane = std::make_unique<TRoutine_Template>(
      "Encyclopedia Pane", DICTIONARY_PANE_BASE_CODE,
      TRoutine_Template::TRoutines{Register_Dictionary_Pane, dictionary_pane_build, dictionary_pane_handle},
      encyclopedia_pane.get());
  dictionary_pane->Start();
  dictionary_window = std::make_unique<TRoutine_Template>(
      "Encyclopedia Template", DICTIONARY_WINDOW_BASE_CODE,
      TRoutine_Template::TRoutines{Register_Dictionary_Window, dictionary_window_build, dictionary_window_handle},
      encyclopedia_window.get());
  dictionary_window->Start();
}

void Finish_Encyclopedia_Templates() {
  // The reverse of the starting order: the dictionary templates go before the encyclopedia
  // templates they were given pointers to.
  dictionary_window.reset();
  dictionary_pane.reset();
  encyclopedia_window.reset();
  encyclopedia_pane.reset();
}

}  // namespace app_dialogs
