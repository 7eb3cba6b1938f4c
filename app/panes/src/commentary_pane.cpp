#include "app_panes/commentary_pane.h"

#include <QApplication>
#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app_core/application_errors.h"
#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/commentary_manager.h"
#include "app_core/current_pane.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/query_reference.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/fake_iterator.h"
#include "app_display/key_translator.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_core/commentary_closest.h"
#include "app_panes/commentary_question.h"
#include "app_panes/missing_entry.h"
#include "app_panes/study_notes.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "engine_api/creator.h"
#include "engine_refs/generic_reference.h"
#include "engine_refs/generic_reference_list.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_panes {

using app_script::TVLDR_Control;
using foundation::DK_Bible;
using foundation::DK_Commentary;
using foundation::DK_Commentary_Book;
using foundation::DK_Commentary_Chapter;
using foundation::DK_Commentary_Verse;

namespace {

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;
// The help context that names the preference "Commentary\Closest Warning".
constexpr int32_t CLOSEST_WARNING_PREFERENCE = 290;
constexpr int32_t PUBLISH_HELP_CONTEXT = 29034;
// The dispatch mode of a verse tab telling its level tabs where it stands.
constexpr uint8_t DISPATCH_FROM_VERSE_TAB = 3;

// Program-wide marks (main thread only): a caret move is being handled; opens in progress.
bool caret_move = false;
int32_t open_depth = 0;

// A level without keys cannot be positioned to.
class ENo_Keys : public std::runtime_error {
 public:
  ENo_Keys() : std::runtime_error("Positioning to section with no keys") {}
};

app_core::TReference_Work_Info* work_info(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

bool usable_key(uint32_t key) { return key != NO_KEY && key <= 0x7FFFFFFFu; }

std::string replace_first(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool starts_with_marker(const std::string& caption) { return caption.rfind(APPROXIMATE_MARKER, 0) == 0; }

// The note the pane edits holds changes not yet saved.
bool holds_note_changes(TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  return pane.Is_Editing() && editor && editor->Virtual_Editor().Get_Modified();
}

display::TAbstract_Virtual_Editor* content_editor(TVLDR_Control* pane) {
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  return editor ? &editor->Virtual_Editor() : nullptr;
}

app_core::TBible_Info& bible() { return app_core::Bible_Info(); }

bool valid_range(const std::string& text) {
  try {
    return !text.empty() && bible().Is_Valid_Verse_Range(text);
  } catch (const std::exception&) {
    return false;
  }
}

// The key of a reference text at a level: the book's or chapter's key, the work's own key of a
// verse range; -1 when the text names none.
int32_t level_key(int32_t work, uint8_t kind, const std::string& text) {
  try {
    switch (kind) {
      case DK_Commentary_Book: {
        const uint32_t key = bible().Book_As_Key(text);
        return usable_key(key) ? int32_t(key) : -1;
      }
      case DK_Commentary_Chapter: {
        const uint32_t key = bible().Chapter_As_Key(text);
        return usable_key(key) ? int32_t(key) : -1;
      }
      default: {
        app_core::TReference_Work_Info* info = work_info(work);
        return info ? info->Verse_Key(text) : -1;
      }
    }
  } catch (const std::exception&) {
    return -1;
  }
}

// The text of a key at a level: the book's name, the chapter's text, the entry's range.
std::string level_text(int32_t work, uint8_t kind, int32_t key) {
  if (key < 0) return {};
  return app_core::Reference_Text_For_Kind(work, kind, key);
}

// The key itself when the work has an entry there, else its nearest entry before it, else the
// first after it; raises ENo_Keys when the level has none.
uint32_t nearest_key(app_core::TReference_Work_Info* info, uint8_t kind, uint32_t key) {
  const uint32_t first = info->First_Key(kind), last = info->Last_Key(kind);
  if (!usable_key(first) || !usable_key(last)) throw ENo_Keys();
  if (key != NO_KEY && info->Has_Data(kind, key)) return key;
  if (key == NO_KEY || key < first) return first;
  if (key > last) return last;
  const uint32_t prior = info->Prior_Key(kind, key);
  if (usable_key(prior) && prior < key && info->Has_Data(kind, prior)) return prior;
  const uint32_t next = info->Next_Key(kind, key);
  if (usable_key(next) && next > key && info->Has_Data(kind, next)) return next;
  return first;
}

// The content gets a new text source of the pane's work for the kind at the key (a key without
// an entry replaced by the nearest one); a study-note pane's source holds that one key. Answers
// the key shown.
uint32_t position(TVLDR_Control* pane, TCommentary_Pane_Data& data, uint8_t kind, uint32_t key) {
  app_core::TReference_Work_Info* info = work_info(pane->Work_Index());
  if (!info) throw ENo_Keys();
  key = nearest_key(info, kind, key);
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  data.Editor = editor;
  const auto mode = pane->Caret_Movement_Mode;
  pane->Caret_Movement_Mode = TVLDR_Control::CMM_Ignore;
  auto source = std::make_shared<display::TText_Section_Iterator>(pane->Work_Index(), kind);
  if (source->Paragraph_Key_Sync_Supported()) source->Set_Paragraph_Key_Sync(true);
  if (data.Study_Note_Pane) source->Set_Key_Range(Tkey_range(key, key));
  source->Set_Key(key);
  editor->Virtual_Editor().Set_Data_Source(source.get());
  pane->Own_Source = source;
  pane->Caret_Movement_Mode = mode;
  return key;
}

// The content shows a plain text in place of an entry.
void show_plain_text(TVLDR_Control* pane, TCommentary_Pane_Data& data, const std::string& text) {
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  data.Editor = editor;
  auto source = std::make_shared<display::TFake_Iterator>(pane, pane->Data_Kind);
  source->Set_Text(text);
  const auto mode = pane->Caret_Movement_Mode;
  pane->Caret_Movement_Mode = TVLDR_Control::CMM_Ignore;
  editor->Virtual_Editor().Set_Data_Source(source.get());
  pane->Own_Source = source;
  pane->Caret_Movement_Mode = mode;
}

void enable(TVLDR_Control* pane, int32_t number, bool enabled) {
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, number}, enabled);
}

// 27 and 28 by whether the key is the work's last (first) key of the kind.
void update_entry_steps(TVLDR_Control* pane, uint8_t kind, int32_t key) {
  app_core::TReference_Work_Info* info = work_info(pane->Work_Index());
  if (!info || key < 0) {
    enable(pane, COMMENTARY_NEXT_ENTRY, false);
    enable(pane, COMMENTARY_PREVIOUS_ENTRY, false);
    return;
  }
  enable(pane, COMMENTARY_NEXT_ENTRY, uint32_t(key) != info->Last_Key(kind));
  enable(pane, COMMENTARY_PREVIOUS_ENTRY, uint32_t(key) != info->First_Key(kind));
}

// A DK_Bible dispatch of the verse from the pane (work -2: the Bible of whoever follows it).
void dispatch_verse(TVLDR_Control* pane, uint32_t verse, uint8_t mode) {
  if (!usable_key(verse)) return;
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(pane, -2, DK_Bible, dispatch, -1, mode, {}, "", 0, verse);
  pane->Forward_Dispatch(dispatch);
}

// Every commentary-family work of the pane's category with an entry at the pane's level for its
// reference, and, when the pane follows a Bible verse, every other such work that is neither
// hidden nor read-only; in the category's order.
void rebuild_work_list(TVLDR_Control* pane, TCommentary_Pane_Data& data) {
  std::vector<int32_t> works;
  const int32_t category = pane->Category_Index;
  uint32_t verse = NO_KEY;
  try {
    if (valid_range(pane->Reference_Text)) verse = bible().Parse_Reference(pane->Reference_Text);
  } catch (const std::exception&) {
    verse = NO_KEY;
  }
  const int32_t first = app_core::Next_Work_In_Category(category, -1);
  for (int32_t work = first; work >= 0;) {
    app_core::TReference_Work_Info* info = work_info(work);
    if (info && info->Has_Kind(DK_Commentary) && info->Is_Listed()) {
      bool wanted = false;
      try {
        wanted = usable_key(verse) && info->Has_Note(int32_t(verse), pane->Data_Kind ? pane->Data_Kind : uint8_t(DK_Commentary_Verse));
      } catch (const std::exception&) {
        wanted = false;
      }
      if (!wanted && data.Bible_Key >= 0) wanted = !info->Hidden() && !info->Is_Read_Only();
      if (wanted) works.push_back(work);
    }
    work = app_core::Next_Work_In_Category(category, work);
    if (work == first) break;
  }
  pane->Set_Key_List(works);
}

// The caption goes to the log as well, with the pane's part and work: what a commentary or
// study-note pane shows can be followed there.
void set_caption(TVLDR_Control* pane, const std::string& text) {
  pane->Set_Caption_Text(text);
  const int32_t work = pane->Work_Index();
  foundation::Log_Message(pane->Script_Name() + " caption \"" + text + "\": " +
                              (work >= 0 && work < app_core::Reference_Work_List().Count()
                                   ? app_core::Reference_Work_Short_Name(work)
                                   : std::string("no work")),
                          foundation::LOG_Windows);
  foundation::Log_Outdent();
}

// The caption's format: the level's label around the title ("Commentary (John 3:16)"), or the
// title alone while "Reduced caption text" asks for short captions.
std::string caption_format(const TCommentary_Pane_Data& data) {
  return app_core::Preferences().Reduced_Caption_Text ? std::string("$1") : data.Display_Label;
}

// The title the caption was last set from: the text inside the format, behind the approximate
// marker when the caption carries one.
std::string shown_title(const TVLDR_Control* pane) {
  if (pane->Caption_Format.empty()) return pane->Caption_Title();
  return (starts_with_marker(pane->Caption_Title()) ? std::string(APPROXIMATE_MARKER) : std::string()) +
         pane->Raw_Caption();
}

// Every commentary pane takes the caption format the preference asks for and is captioned again
// with the title it shows.
void renew_captions() {
  const std::vector<TVLDR_Control*> panes = app_script::All_Panes();
  for (TVLDR_Control* pane : panes) {
    TCommentary_Pane_Data* data = Commentary_Pane_Data(pane);
    if (!data) continue;
    const std::string format = caption_format(*data);
    if (pane->Caption_Format == format) continue;
    const std::string title = shown_title(pane);
    pane->Caption_Format = format;
    // A pane that was never captioned keeps its empty caption until it shows something.
    if (!title.empty()) set_caption(pane, title);
  }
}

// Applied preferences give every commentary pane its short or full caption.
class Tcaption_preferences final : public app_core::TPreferences_Observer {
 public:
  void Preferences_Applied(const app_core::TPreferences&) override { renew_captions(); }
};

void observe_preferences() {
  static Tcaption_preferences observer;
  static const bool registered = (app_core::Add_Preferences_Observer(&observer), true);
  (void)registered;
}

// The entry at the key is shown for the reference text asked: the entry's name becomes the
// reference text and the caption; no exact match is captioned with the approximate marker and
// the text asked (what the closest-entry warning names). The Bibles linked to a verse pane go to
// the first verse asked.
void show_entry(TVLDR_Control* pane, TCommentary_Pane_Data& data, uint8_t kind, uint32_t key, bool approximate,
                const std::string& asked) {
  const uint32_t shown = position(pane, data, kind, key);
  const std::string name = level_text(pane->Work_Index(), kind, int32_t(shown));
  pane->Reference_Text = name;
  set_caption(pane, approximate ? APPROXIMATE_MARKER + asked : name);
  data.Shown_Key = int32_t(shown);
  data.Approximate = approximate;
  pane->Stored_Key = int32_t(shown);
  update_entry_steps(pane, kind, int32_t(shown));
  rebuild_work_list(pane, data);
  const std::string& verse = valid_range(asked) ? asked : name;
  if (kind == DK_Commentary_Verse && valid_range(verse))
    dispatch_verse(pane, bible().Parse_Reference(verse), DISPATCH_FROM_VERSE_TAB);
  if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Set_Context_Text(app_script::Reference_Text, pane->Reference_Text);
}

// A book or chapter pane at a whole book (chapter) text.
void show_level(TVLDR_Control* pane, TCommentary_Pane_Data& data, uint8_t kind, const std::string& text) {
  app_core::TReference_Work_Info* info = work_info(pane->Work_Index());
  const int32_t key = level_key(pane->Work_Index(), kind, text);
  if (info && key >= 0 && info->Has_Data(kind, uint32_t(key))) {
    const uint32_t shown = position(pane, data, kind, uint32_t(key));
    pane->Reference_Text = text;
    set_caption(pane, level_text(pane->Work_Index(), kind, int32_t(shown)));
    data.Shown_Key = int32_t(shown);
    pane->Stored_Key = int32_t(shown);
    update_entry_steps(pane, kind, int32_t(shown));
    rebuild_work_list(pane, data);
    return;
  }
  const bool has_level = info && info->Has_Kind(kind) && usable_key(info->First_Key(kind));
  if (!data.Study_Note_Pane && has_level && key >= 0) {
    const uint32_t shown = position(pane, data, kind, uint32_t(key));
    set_caption(pane, APPROXIMATE_MARKER + text);
    pane->Reference_Text = level_text(pane->Work_Index(), kind, int32_t(shown));
    data.Shown_Key = int32_t(shown);
    pane->Stored_Key = int32_t(shown);
    update_entry_steps(pane, kind, int32_t(shown));
    data.Approximate = true;
    rebuild_work_list(pane, data);
    return;
  }
  Show_Missing_Entry(text, Commentary_Level_Word(kind), kind, pane);
  data.Approximate = true;
}

// A verse pane at a verse or verse-range text.
void show_verse(TVLDR_Control* pane, TCommentary_Pane_Data& data, const std::string& text) {
  const int32_t work = pane->Work_Index();
  app_core::TReference_Work_Info* info = work_info(work);
  const int32_t key = info ? info->Verse_Key(text) : -1;
  if (info && key >= 0 && info->Has_Data(DK_Commentary_Verse, uint32_t(key))) {
    show_entry(pane, data, DK_Commentary_Verse, uint32_t(key), false, text);
    return;
  }
  app_core::TClosest_Entry closest = app_core::Closest_Entry(work, text);
  const std::string word = Commentary_Level_Word(DK_Commentary_Verse);
  if (data.Study_Note_Pane) {
    if (closest.Key >= 0 && closest.Exact && open_depth > 0)
      show_entry(pane, data, DK_Commentary_Verse, uint32_t(closest.Key), false, text);
    else Show_Missing_Entry(text, word, DK_Commentary_Verse, pane);
    return;
  }
  if (closest.Key >= 0 && open_depth == 0 && Commentary_Ranges(work, DK_Commentary_Verse, text).empty()) closest.Key = -1;
  if (closest.Key < 0) {
    Show_Missing_Entry(text, word, DK_Commentary_Verse, pane);
    data.Approximate = true;
    return;
  }
  show_entry(pane, data, DK_Commentary_Verse, uint32_t(closest.Key), !closest.Exact, text);
}

}  // namespace

TCommentary_Pane_Data::~TCommentary_Pane_Data() = default;

TCommentary_Open_Scope::TCommentary_Open_Scope() { ++open_depth; }
TCommentary_Open_Scope::~TCommentary_Open_Scope() { --open_depth; }

TCommentary_Pane_Data* Commentary_Pane_Data(TVLDR_Control* pane) {
  return pane ? dynamic_cast<TCommentary_Pane_Data*>(pane->Pane_Data.get()) : nullptr;
}

std::string Commentary_Template_Name(uint8_t kind) {
  switch (kind) {
    case DK_Commentary_Book: return "Commentary Book Pane";
    case DK_Commentary_Chapter: return "Commentary Chapter Pane";
    default: return "Commentary Pane";
  }
}

std::string Commentary_Level_Word(uint8_t kind) {
  switch (kind) {
    case DK_Commentary_Book: return foundation::Msg_Book_251();
    case DK_Commentary_Chapter: return foundation::Msg_Chapter_252();
    default: return foundation::Msg_Verse_253();
  }
}

std::vector<int32_t> Commentary_Ranges(int32_t work, uint8_t kind, const std::string& text) {
  std::vector<int32_t> keys;
  if (!work_info(work) || !valid_range(text)) return keys;
  Tcreator& engine = app_core::Get_Engine();
  Tgeneric_reference_list_api* notes = engine.generic_reference_list();
  Tgeneric_reference_api* item = engine.empty_generic_reference();
  if (!notes || !item) {
    if (notes) app_core::Destroy_Engine_Object(notes);
    if (item) app_core::Destroy_Engine_Object(item);
    throw std::runtime_error("The engine could not make a reference list");
  }
  try {
    app_core::TCommentary_Manager manager;
    if (kind == DK_Commentary_Book) manager.Book_Note_List(work, text, notes);
    else if (kind == DK_Commentary_Chapter) manager.Chapter_Note_List(work, text, notes);
    else manager.Verse_Range_Note_List(work, text, notes);
    const uint32_t count = notes->api_count();
    for (uint32_t i = 0; i < count; ++i) {
      if (!notes->api_item_at_index(i, item)) break;
      const uint32_t first = item->api_first_key(), last = item->api_last_key();
      if (!usable_key(first)) continue;
      if (kind == DK_Commentary_Verse && foundation::Section_Data_Kind(item->api_section()) == DK_Bible) {
        // The note list names the verses a note covers: the work's own key is that of their text.
        if (!usable_key(last) || last < first) continue;
        const std::string covered =
            first == last ? app_core::Bible_Reference_Text(first) : app_core::Bible_Range_Text(first, last);
        const int32_t own = work_info(work)->Verse_Key(covered);
        if (own >= 0 && work_info(work)->Has_Data(DK_Commentary_Verse, uint32_t(own)) &&
            std::find(keys.begin(), keys.end(), own) == keys.end())
          keys.push_back(own);
        continue;
      }
      // A note list holds each entry once; a reference that spans several keys names each.
      for (uint32_t key = first; key <= last && usable_key(key) && key - first < 4096; ++key) {
        bool listed = false;
        for (int32_t seen : keys) listed = listed || seen == int32_t(key);
        if (!listed) keys.push_back(int32_t(key));
      }
    }
  } catch (...) {
    app_core::Destroy_Engine_Object(item);
    app_core::Destroy_Engine_Object(notes);
    throw;
  }
  app_core::Destroy_Engine_Object(item);
  app_core::Destroy_Engine_Object(notes);
  return keys;
}

std::string Narrowest_Range(int32_t work, const std::vector<int32_t>& keys) {
  app_core::TReference_Work_Info* info = work_info(work);
  if (!info) return {};
  std::string best;
  uint32_t best_span = NO_KEY;
  for (int32_t key : keys) {
    const std::string range = info->Verse_Range_Text(uint32_t(key));
    if (!valid_range(range)) continue;
    const uint32_t first = bible().Parse_Reference(range), last = bible().Last_Key_In_Range(range);
    if (!usable_key(first) || !usable_key(last) || last < first) continue;
    if (best_span != NO_KEY && last - first >= best_span) continue;
    best_span = last - first;
    best = first == last ? app_core::Bible_Reference_Text(first) : app_core::Bible_Range_Text(first, last);
  }
  return best;
}

TCommentary_Content Commentary_Content(TVLDR_Control* pane) {
  TCommentary_Content content;
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  display::TGeneric_Iterator* source = ve ? ve->Get_Data_Source() : nullptr;
  if (!source) return content;
  if (auto* plain = dynamic_cast<display::TFake_Iterator*>(source)) {
    content.Plain = true;
    content.Text = plain->Text();
    return content;
  }
  // The caret's entry; the source's own key runs ahead as the editor reads on.
  uint32_t key = ve->Get_Caret_Key();
  if (!usable_key(key)) key = source->Get_Key();
  content.Key = usable_key(key) ? int32_t(key) : -1;
  content.Kind = pane->Data_Kind;
  return content;
}

bool Show_Commentary_Damage(TVLDR_Control* pane, const std::string& text) {
  TCommentary_Pane_Data* data = Commentary_Pane_Data(pane);
  const std::string damage = data ? app_core::Take_Engine_Damage() : std::string();
  if (damage.empty()) return false;
  display::TVirtual_Editor::Log_Damage(damage);
  show_plain_text(pane, *data, damage);
  set_caption(pane, text);
  return true;
}

namespace {

// Inside a handler: Show_Commentary_Damage, else the exception goes on up.
void Show_Damage_Or_Raise(TVLDR_Control* pane, TCommentary_Pane_Data&, const std::string& text) {
  if (!Show_Commentary_Damage(pane, text)) throw;
}

}  // namespace

void Show_Commentary_Reference(TVLDR_Control* pane, const std::string text) {
  TCommentary_Pane_Data* data = Commentary_Pane_Data(pane);
  if (!data) return;
  data->Approximate = false;
  if (pane->Is_Editing() && (pane->Query_Save_Note(false) & 0xFF) != 1) return;
  if (!valid_range(text)) return;
  try {
    switch (pane->Data_Kind) {
      case DK_Commentary_Book:
        if (bible().Is_Whole_Book(text)) show_level(pane, *data, DK_Commentary_Book, text);
        break;
      case DK_Commentary_Chapter:
        if (bible().Is_Whole_Chapter(text)) show_level(pane, *data, DK_Commentary_Chapter, text);
        break;
      default: show_verse(pane, *data, text); break;
    }
  } catch (const ENo_Keys&) {
    // A level without keys: the pane says the work has no data there, the program goes on.
    show_plain_text(pane, *data,
                    Missing_Entry_Message(app_core::Reference_Work_Name(pane->Work_Index()), text,
                                          Commentary_Level_Word(DK_Commentary_Verse), DK_Commentary_Verse));
    set_caption(pane, APPROXIMATE_MARKER + text);
    data->Approximate = true;
  } catch (...) {
    Show_Damage_Or_Raise(pane, *data, text);
  }
}

void Reshow_Commentary(TVLDR_Control* pane) {
  TCommentary_Pane_Data* data = Commentary_Pane_Data(pane);
  if (!data) return;
  if (pane->Is_Editing()) {
    if (holds_note_changes(*pane) && pane->Ask_Save(false) == app_core::RESULT_YES) pane->Send_Save_Edits();
    pane->End_Note_Edit();
  }
  std::string text = pane->Reference_Text;
  try {
    if (!text.empty() && pane->Data_Kind == DK_Commentary_Verse && valid_range(text)) {
    // A range of the work that starts at the text's first verse and ends at its last, else the
    // narrowest range that holds the first verse.
    const uint32_t first = bible().Parse_Reference(text), last = bible().Last_Key_In_Range(text);
    const std::vector<int32_t> keys = Commentary_Ranges(pane->Work_Index(), DK_Commentary_Verse,
                                                        app_core::Bible_Reference_Text(first));
    app_core::TReference_Work_Info* info = work_info(pane->Work_Index());
    std::string chosen;
    for (int32_t key : keys) {
      const std::string range = info ? info->Verse_Range_Text(uint32_t(key)) : std::string();
      if (valid_range(range) && bible().Parse_Reference(range) == first && bible().Last_Key_In_Range(range) == last) {
        chosen = range;
        break;
      }
    }
    if (chosen.empty()) chosen = Narrowest_Range(pane->Work_Index(), keys);
    if (!chosen.empty()) text = chosen;
    }
  } catch (...) {
    Show_Damage_Or_Raise(pane, *data, text);
    pane->Update_Content_Commands();
    return;
  }
  if (text.empty()) {
    text = pane->Data_Kind == DK_Commentary_Book ? "Gen" : pane->Data_Kind == DK_Commentary_Chapter ? "Gen 1" : "Gen 1:1";
    pane->Reference_Text = text;
  }
  Show_Commentary_Reference(pane, text);
  pane->Update_Content_Commands();
}

void Step_Commentary_Entry(TVLDR_Control* pane, bool forward) {
  TCommentary_Pane_Data* data = Commentary_Pane_Data(pane);
  if (!data) return;
  if (pane->Is_Editing() && (pane->Query_Save_Note(false) & 0xFF) != 1) return;
  const uint8_t kind = pane->Data_Kind;
  app_core::TReference_Work_Info* info = work_info(pane->Work_Index());
  const TCommentary_Content content = Commentary_Content(pane);
  if (content.Plain && info && !info->Is_Read_Only()) {
    // A placeholder of a writable work: one book, chapter or verse on, note or no note.
    uint32_t bible_key = kind == DK_Commentary_Book      ? bible().Book_As_Key(pane->Reference_Text)
                         : kind == DK_Commentary_Chapter ? bible().Chapter_As_Key(pane->Reference_Text)
                                                         : bible().Parse_Reference(pane->Reference_Text);
    if (!usable_key(bible_key) || (!forward && bible_key == 0)) return;
    bible_key = forward ? bible_key + 1 : bible_key - 1;
    const std::string text = kind == DK_Commentary_Book      ? app_core::Bible_Book_Text(bible_key)
                             : kind == DK_Commentary_Chapter ? app_core::Bible_Chapter_Text(bible_key)
                                                             : app_core::Bible_Reference_Text(bible_key);
    if (text.empty()) return;
    pane->Reference_Text = text;
    Show_Commentary_Reference(pane, text);
    enable(pane, forward ? COMMENTARY_PREVIOUS_ENTRY : COMMENTARY_NEXT_ENTRY, true);
    return;
  }
  if (!info || content.Key < 0) return;
  const uint32_t from = uint32_t(content.Key);
  const uint32_t to = forward ? info->Next_Key(kind, from) : info->Prior_Key(kind, from);
  const bool moved = usable_key(to) && to != from && info->Has_Data(kind, to);
  if (moved) {
    enable(pane, forward ? COMMENTARY_PREVIOUS_ENTRY : COMMENTARY_NEXT_ENTRY, true);
    const uint32_t shown = position(pane, *data, kind, to);
    data->Shown_Key = int32_t(shown);
    pane->Stored_Key = int32_t(shown);
    pane->Reference_Text = level_text(pane->Work_Index(), kind, int32_t(shown));
    set_caption(pane, pane->Reference_Text);
    // The level tabs and Bibles beside a verse pane follow the entry it moved to.
    if (kind == DK_Commentary_Verse && valid_range(pane->Reference_Text))
      dispatch_verse(pane, bible().Parse_Reference(pane->Reference_Text), DISPATCH_FROM_VERSE_TAB);
  }
  const uint32_t now = moved ? to : from;
  if (forward) enable(pane, COMMENTARY_NEXT_ENTRY, now != info->Last_Key(kind));
  else enable(pane, COMMENTARY_PREVIOUS_ENTRY, now != info->First_Key(kind));
}

void Focus_Commentary_Pane(TVLDR_Control* pane) {
  TCommentary_Pane_Data* data = Commentary_Pane_Data(pane);
  if (!data) return;
  QWidget* focused = QApplication::focusWidget();
  if (focused && focused != pane && !pane->isAncestorOf(focused)) data->Focus_Before = focused;
  app_script::TScript_Cell cell = app_script::No_Argument;
  pane->Handle_Command(app_script::Script_Focus, cell);
  const TCommentary_Content content = Commentary_Content(pane);
  app_core::TPreferences& preferences = app_core::Preferences();
  const std::string caption = pane->Caption_Title();
  if (starts_with_marker(caption) && !content.Plain && data->Approximate && preferences.Commentary_Closest_Warning) {
    std::string text = foundation::Msg_Has_No_Verse_Commentary_On_250();
    text = replace_first(text, "$1", app_core::Reference_Work_Short_Name(pane->Work_Index()));
    text = replace_first(text, "$2", pane->Raw_Caption().substr(0, 50));
    bool ticked = false;
    app_core::Message_Box_Ex(foundation::Msg_Information_338(), text, 0, foundation::Msg_Dont_Show_This_Message_Again_272(),
                             false, ticked);
    if (ticked) {
      preferences.Commentary_Closest_Warning = false;
      preferences.Save_Preference(CLOSEST_WARNING_PREFERENCE);
    }
  }
  data->Approximate = false;
}

void Defocus_Commentary_Pane(TVLDR_Control* pane) {
  TCommentary_Pane_Data* data = Commentary_Pane_Data(pane);
  app_script::TScript_Cell cell = app_script::No_Argument;
  pane->Handle_Command(app_script::Script_Defocus, cell);
  if (!data || !pane->Is_Editing()) return;
  if (holds_note_changes(*pane)) pane->Send_Save_Edits();
  pane->End_Note_Edit();
}

std::string First_Commentary_Range(int32_t work) {
  const std::string context =
      app_script::Dispatcher_Exists() ? app_script::Dispatcher().Get_Context_Text(app_script::Reference_Text) : std::string();
  if (!context.empty() && !Commentary_Ranges(work, DK_Commentary_Verse, context).empty()) return context;
  app_core::TReference_Work_Info* info = work_info(work);
  if (info && usable_key(info->First_Key(DK_Commentary_Verse))) {
    const std::string first = info->Verse_Range_Text(info->First_Key(DK_Commentary_Verse));
    if (!first.empty()) return first;
  }
  return "Genesis 1:1";
}

bool Ask_Commentary_Range(int32_t work, std::string& text, bool closest_name) {
  app_core::TReference_Dialog_Face* face = app_core::Set_Reference_Dialog_Face(nullptr);
  app_core::Set_Reference_Dialog_Face(face);
  if (!face) throw app_core::EReference_Dialog_Missing();
  app_core::TReference_Work_Info* info = work_info(work);
  const std::string work_name = app_core::Reference_Work_Name(work);
  std::string caption = foundation::Msg_Verse_Reference_For_529();
  const size_t bar = caption.find('|');
  if (bar != std::string::npos) caption.replace(bar, 1, work_name);
  for (;;) {
    std::string chosen = text;
    if (!face->Show_Reference_Dialog(caption, true, 3, chosen)) return false;
    text = chosen;
    bool accepted = !app_core::Preferences().Commentary_Warning;
    if (!accepted && info && valid_range(text)) {
      const int32_t verse = int32_t(bible().Parse_Reference(text));
      for (uint8_t kind : {DK_Commentary_Verse, DK_Commentary_Chapter, DK_Commentary_Book})
        accepted = accepted || info->Has_Note(verse, kind);
    }
    if (accepted) return true;
    const app_core::TClosest_Entry closest = app_core::Closest_Entry(work, text);
    const bool closest_has_data =
        closest.Key >= 0 && info && info->Has_Data(DK_Commentary_Verse, uint32_t(closest.Key));
    const std::string closest_text = closest_has_data ? info->Verse_Range_Text(uint32_t(closest.Key)) : std::string();
    std::string message;
    if (closest_has_data) {
      message = replace_first(foundation::Msg_Has_No_Data_For_The_249(), "$1", work_name);
      message = replace_first(message, "$2", text);
      message = replace_first(message, "$3", closest_text);
    } else {
      message = replace_first(replace_first(foundation::Msg_Has_No_Data_For_248(), "$1", work_name), "$2", text);
    }
    const int32_t answer = Ask_Commentary_Question(work_name, message);
    if (answer == QUESTION_CANCEL) return false;
    if (answer == QUESTION_YES) {
      if (closest_name && closest_has_data) text = closest_text;
      return true;
    }
  }
}

bool Query_Commentary_Reference(TVLDR_Control* pane) {
  std::string text = First_Commentary_Range(pane->Work_Index());
  if (!Ask_Commentary_Range(pane->Work_Index(), text, false)) return false;
  pane->Reference_Text = text;
  Show_Commentary_Reference(pane, text);
  return true;
}

namespace {

void bind_key(display::TKey_Translator& t, uint16_t key, uint8_t shift, uint8_t key_class, int32_t command) {
  t.Define(&key, &shift, 1, &command, 1, &key_class);
}

void unbind_key(display::TKey_Translator& t, uint16_t key, uint8_t shift, uint8_t key_class) {
  t.Delete(&key, &shift, 1, &key_class);
}

// The reading panes' keys with the commentary pane's own: the note and copy commands, Esc asking
// for a reference, saving, finding and cutting in a note.
std::unique_ptr<display::TKey_Translator> commentary_key_translator() {
  std::unique_ptr<display::TKey_Translator> t = app_script::Create_Key_Translator();
  constexpr uint8_t CTRL = display::SHIFT_Ctrl, NONE = 0;
  constexpr uint16_t ESC = 27;
  unbind_key(*t, ESC, NONE, 0);
  unbind_key(*t, ESC, NONE, 4);
  unbind_key(*t, 'F', CTRL, 0);
  const struct {
    uint16_t key;
    uint8_t shift, key_class;
    int32_t command;
  } bindings[] = {
      {'E', CTRL, 0, -140},
      {'N', CTRL, 0, -139},
      {'C', CTRL, 0, -(COMMENTARY_PANE_BASE_CODE + COMMENTARY_COPY)},
      {'P', CTRL, 0, -(COMMENTARY_PANE_BASE_CODE + COMMENTARY_COPY_PARAGRAPH)},
      {'A', CTRL, 0, -(COMMENTARY_PANE_BASE_CODE + COMMENTARY_COPY_SECTION)},
      {ESC, NONE, 4, -(COMMENTARY_PANE_BASE_CODE + COMMENTARY_QUERY_REFERENCE)},
      {'S', CTRL, 0, -123},
      {'F', CTRL, 0, -126},
      {'X', CTRL, 0, -132},
  };
  for (const auto& b : bindings) {
    unbind_key(*t, b.key, b.shift, b.key_class);
    bind_key(*t, b.key, b.shift, b.key_class, b.command);
  }
  return t;
}

}  // namespace

void Build_Commentary_Pane(TVLDR_Control* pane) {
  if (pane->Data_Kind != DK_Commentary_Book && pane->Data_Kind != DK_Commentary_Chapter)
    pane->Data_Kind = DK_Commentary_Verse;
  const uint8_t kind = pane->Data_Kind;
  auto owned = std::make_unique<TCommentary_Pane_Data>();
  TCommentary_Pane_Data& data = *owned;
  const std::string label = kind == DK_Commentary_Book      ? foundation::Msg_Book_Intro_1247()
                            : kind == DK_Commentary_Chapter ? foundation::Msg_Chapter_Intro_1246()
                                                            : foundation::Msg_Commentary_1245();
  data.Display_Label = label;
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, COMMENTARY_PANE_HELP_CONTEXT);
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  if (pane->Category_Index < 0) pane->Category_Index = app_core::Category_List().Find_Kind(DK_Commentary);
  // The earlier data's editor lets go of its source before the new data takes its place.
  if (display::TAbstract_Virtual_Editor* ve = content_editor(pane)) ve->Set_Data_Source(nullptr);
  pane->Own_Source.reset();
  pane->Pane_Data = std::move(owned);
  data.Editor = pane->Ensure_Editor();
  if (display::TAbstract_Virtual_Editor* ve = content_editor(pane)) ve->Set_Translator(commentary_key_translator().release());
  Bind_Template_Commands(*pane, COMMENTARY_PANE_BASE_CODE,
                         {33, 8, 9, 1, 22, 23, 32, 6, 27, 28, 61, 121, 122, 140, 53, 74, 97, 139, 143});
  Bind_Template_Commands(*pane, COMMENTARY_PANE_BASE_CODE,
                         std::vector<int32_t>(std::begin(STUDY_NOTE_EDIT_COMMANDS), std::end(STUDY_NOTE_EDIT_COMMANDS)));
  pane->Bind_Command_Script(SCRIPT_CURRENT_CONTEXT, app_script::GLOBAL_CATEGORY,
                            SCRIPT_CURRENT_CONTEXT);
  if (app_core::Is_Document_Window(pane->parentWidget()) && pane->Editor())
    app_core::Set_Focus_Destination(pane->Editor());
  pane->Caption_Format = caption_format(data);
  observe_preferences();
  enable(pane, COMMENTARY_PANE_BASE_CODE + COMMENTARY_SHOW_STRONGS, false);
  enable(pane, COMMENTARY_PANE_BASE_CODE + COMMENTARY_COPY, false);
  pane->Set_Script_Name(Commentary_Template_Name(kind));
}

TVLDR_Control* Open_Commentary_Pane(app_script::TScript_Open_Record* record) {
  TCommentary_Open_Scope opening;
  const int32_t commentaries = app_core::Category_List().Find_Kind(DK_Commentary);
  const int32_t category = record && record->Category >= 0 ? record->Category : commentaries;
  int32_t work = record ? record->Reference_Work : -1;
  if (work < 0) work = app_core::Next_Work_In_Category(category, -1);
  if (work < 0) app_core::Log_Error("No default commentary");
  auto* pane = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = pane == nullptr;
  if (opened) {
    if (work < 0) return nullptr;
    QWidget* window = app_core::Open_Window(work, "", COMMENTARY_WINDOW_KIND);
    app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(window);
    pane = face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
    if (!pane) return nullptr;
  }
  pane->Category_Index = category;
  if (work >= 0) pane->Set_Pane_Reference_Work(work);
  if (record && record->Data_Kind != 0 && record->Data_Kind != DK_Commentary) pane->Data_Kind = record->Data_Kind;
  if (record) pane->Reference_Text = record->Text;
  Build_Commentary_Pane(pane);
  if (opened) pane->setVisible(true);
  // An open that names no place (a bookshelf item carries only the work) starts where the
  // Commentary window would offer: the current verse when the work has a note there, else the
  // work's first entry; a book or chapter pane at the canon's first book or chapter.
  if (pane->Reference_Text.empty() && pane->Data_Kind == DK_Commentary_Verse && work >= 0)
    pane->Reference_Text = First_Commentary_Range(work);
  if (!pane->Reference_Text.empty()) Show_Commentary_Reference(pane, pane->Reference_Text);
  else Reshow_Commentary(pane);
  set_caption(pane, pane->Reference_Text.empty() ? app_core::Reference_Work_Name(work) : shown_title(pane));
  return pane;
}

namespace {

// Script_Dispatcher: the verse tab of the same tabbed pane (mode 3) moves the level tabs to its
// verse's book or chapter; a search hit (mode 4) names the entry; other modes are the pane's
// generic handling.
void follow_dispatch(TVLDR_Control* pane, TCommentary_Pane_Data& data, app_script::TScript_Cell& cell) {
  const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
  if (!record) return;
  const app_script::TDispatch& d = record->Dispatch;
  if (d.Link_Kind == DISPATCH_FROM_VERSE_TAB) {
    if (!usable_key(d.Key) || d.Kind != DK_Bible) return;
    if (pane->Data_Kind == DK_Commentary_Verse) return;
    auto* source = dynamic_cast<TVLDR_Control*>(d.Source);
    if (source && source->Work_Index() >= 0 && source->Work_Index() != pane->Work_Index())
      pane->Set_Pane_Reference_Work(source->Work_Index());
    const std::string text = pane->Data_Kind == DK_Commentary_Book ? app_core::Bible_Book_Part(d.Key)
                                                                   : app_core::Bible_Chapter_Part(d.Key);
    if (text.empty()) return;
    pane->Reference_Text = text;
    Show_Commentary_Reference(pane, text);
    return;
  }
  if (d.Link_Kind == TVLDR_Control::DISPATCH_SEARCH_HIT && d.Kind == pane->Data_Kind)
    pane->Reference_Text = level_text(pane->Work_Index(), pane->Data_Kind, int32_t(d.Key));
  (void)data;
  pane->Handle_Command(app_script::Script_Dispatcher, cell);
}

// Script_Caret_Moved: the entry under the caret becomes the pane's reference text.
void caret_moved(TVLDR_Control* pane, TCommentary_Pane_Data& data, app_script::TScript_Cell& cell) {
  struct Tmark {
    Tmark() { caret_move = true; }
    ~Tmark() { caret_move = false; }
  } mark;
  pane->Handle_Command(app_script::Script_Caret_Moved, cell);
  const TCommentary_Content content = Commentary_Content(pane);
  if (content.Plain || content.Key < 0) return;
  const uint8_t kind = pane->Data_Kind;
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  uint32_t key = ve ? ve->Get_Caret_Key() : NO_KEY;
  if (!usable_key(key)) key = uint32_t(content.Key);
  if (!data.Study_Note_Pane && !starts_with_marker(pane->Caption_Title()) && int32_t(key) != data.Shown_Key) {
    pane->Reference_Text = level_text(pane->Work_Index(), kind, int32_t(key));
    if (kind == DK_Commentary_Verse && valid_range(pane->Reference_Text))
      dispatch_verse(pane, bible().Parse_Reference(pane->Reference_Text), DISPATCH_FROM_VERSE_TAB);
    set_caption(pane, pane->Reference_Text);
    data.Shown_Key = int32_t(key);
    pane->Stored_Key = int32_t(key);
  }
  update_entry_steps(pane, kind, int32_t(key));
  if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Set_Context_Text(app_script::Reference_Text, pane->Reference_Text);
}

// Show Strong's follows the caret: enabled while it stands on a Strong's number.
void update_show_strongs(TVLDR_Control* pane) {
  enable(pane, COMMENTARY_PANE_BASE_CODE + COMMENTARY_SHOW_STRONGS, pane->Caret_Tag().type == TAG_STRONGS_NUM);
}

// Command 32: the key selector lists the ranges of the pane's level for its reference text.
void fill_key_selector(TVLDR_Control* pane, TCommentary_Pane_Data& data) {
  if (pane->Reference_Text.empty() || pane->Reference_Text == data.Selector_Text) return;
  data.Selector_Text = pane->Reference_Text;
  pane->Key_Table.clear();
  const std::string search =
      data.Bible_Key >= 0 ? app_core::Bible_Reference_Text(uint32_t(data.Bible_Key)) : pane->Reference_Text;
  for (int32_t key : Commentary_Ranges(pane->Work_Index(), pane->Data_Kind, search)) {
    const std::string text = level_text(pane->Work_Index(), pane->Data_Kind, key);
    bool listed = false;
    for (const std::string& seen : pane->Key_Table) listed = listed || seen == text;
    if (!listed && !text.empty()) pane->Key_Table.push_back(text);
  }
  pane->Refresh_Key_Box();
}

// Command 61: a work was added or changed.
void works_changed(TVLDR_Control* pane, TCommentary_Pane_Data& data, app_script::TScript_Cell& cell) {
  const int32_t work = int32_t(cell);
  app_core::TReference_Work_Info* info = work_info(work);
  if (!info) return;
  if (!info->Has_Kind(DK_Commentary) && info->Is_Read_Only()) return;
  std::vector<int32_t> works = pane->Works_List;
  std::vector<int32_t> kept;
  bool present = false;
  for (int32_t listed : works) {
    if (listed == work) {
      present = true;
      if (info->Hidden() || info->Excluded()) continue;
    }
    kept.push_back(listed);
  }
  if (!present && !info->Hidden() && !info->Excluded()) kept.push_back(work);
  pane->Set_Key_List(kept);
  if (pane->Active_Mark()) {
    data.Selector_Text.clear();
    fill_key_selector(pane, data);
  }
}

}  // namespace

TCommentary_Pane_Template::TCommentary_Pane_Template()
    : TPane_Template("Commentary pane", COMMENTARY_PANE_BASE_CODE) {}

bool TCommentary_Pane_Template::Build(app_script::TScript_Control* control) {
  if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) Build_Commentary_Pane(pane);
  return true;
}

bool TCommentary_Pane_Template::Free_Pane_Data(app_script::TScript_Control* control) {
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  if (!pane) return true;
  // The editor lets go of the pane's source before the source goes.
  if (TCommentary_Pane_Data* data = Commentary_Pane_Data(pane)) {
    if (data->Editor)
      if (display::TAbstract_Virtual_Editor* ve = content_editor(pane)) ve->Set_Data_Source(nullptr);
  }
  pane->Own_Source.reset();
  pane->Pane_Data.reset();
  app_script::TScript_Cell cell = app_script::No_Argument;
  pane->Handle_Command(app_script::Script_Done, cell);
  return true;
}

bool TCommentary_Pane_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                       app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Commentary_Pane(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == app_script::Script_Translate_Key) {
    // A Bible key to the work's commentary key of its text, where the work has data; else -1.
    if (auto* record = reinterpret_cast<app_script::TTranslate_Key_Record*>(cell)) {
      int32_t key = -1;
      app_core::TReference_Work_Info* info = work_info(record->Work);
      if (record->Kind == DK_Commentary_Verse && info && record->Key >= 0) {
        const int32_t found = info->Verse_Key(app_core::Bible_Reference_Text(uint32_t(record->Key)));
        if (found >= 0 && info->Has_Data(DK_Commentary_Verse, uint32_t(found))) key = found;
      }
      record->Key = key;
    }
    return true;
  }
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  TCommentary_Pane_Data* data = Commentary_Pane_Data(pane);
  if (!data && pane && (number == SCRIPT_QUERY_REFERENCE || number == COMMENTARY_QUERY_REFERENCE)) {
    // The tabbed pane binds its query here: its verse tab asks.
    if (TVLDR_Control* verse = pane->Find_Child_By_Name(Commentary_Template_Name(DK_Commentary_Verse)))
      Query_Commentary_Reference(verse);
    return true;
  }
  if (!data) {
    if (Run_Built_In(number, control, cell)) return true;
    return number >= 156 && number <= 170;
  }
  switch (number) {
    case app_script::Script_Dispatcher: follow_dispatch(pane, *data, cell); return true;
    case app_script::Script_Focus: Focus_Commentary_Pane(pane); return true;
    case app_script::Script_Defocus: Defocus_Commentary_Pane(pane); return true;
    case SCRIPT_SET_REFERENCE_WORK: Reshow_Commentary(pane); return true;
    case app_script::Script_Set_Reference: Show_Commentary_Reference(pane, pane->Reference_Text); return true;
    case COMMENTARY_NEXT_ENTRY: Step_Commentary_Entry(pane, true); return true;
    case COMMENTARY_PREVIOUS_ENTRY: Step_Commentary_Entry(pane, false); return true;
    case 32: fill_key_selector(pane, *data); return true;
    case app_script::Script_Caret_Moved:
      caret_moved(pane, *data, cell);
      update_show_strongs(pane);
      return true;
    case COMMENTARY_SHOW_STRONGS:
      // The definition of the number at the caret, opened as a click on it opens it.
      if (pane->Caret_Tag().type == TAG_STRONGS_NUM) {
        app_script::TScript_Cell none = app_script::No_Argument;
        pane->Handle_Command(SCRIPT_DISPLAY_STRONGS_NUMBER, none);
      }
      return true;
    case 61: works_changed(pane, *data, cell); return true;
    case COMMENTARY_QUERY_REFERENCE:
      // Esc: while a note is edited it leaves the edit as the Edit menu's Exit does, the changes
      // asked about first; otherwise it asks for a reference.
      if (pane->Is_Editing()) {
        pane->Query_Save_Note(true);
        return true;
      }
      Query_Commentary_Reference(pane);
      return true;
    case 76: Query_Commentary_Reference(pane); return true;
    case 121: {
      const auto* record = reinterpret_cast<const app_script::TMissing_Key_Record*>(cell);
      if (record) Show_Missing_Entry(record->Text_1, record->Text_2, record->Flag, pane);
      return true;
    }
    case 122: {
      // A new text source at the key of the reference text.
      const int32_t key = level_key(pane->Work_Index(), pane->Data_Kind, pane->Reference_Text);
      try {
        if (key >= 0) position(pane, *data, pane->Data_Kind, uint32_t(key));
      } catch (const ENo_Keys&) {
        Show_Commentary_Reference(pane, pane->Reference_Text);
      }
      rebuild_work_list(pane, *data);
      return true;
    }
    case 143: app_core::Show_Help_Context(PUBLISH_HELP_CONTEXT, true); return true;
    case COMMENTARY_COPY_PARAGRAPH: pane->Copy_Paragraph(); return true;
    case COMMENTARY_COPY_SECTION: pane->Copy_Article(); return true;
    case COMMENTARY_COPY: pane->Copy_Selection_Or_Reference(); return true;
    default: break;
  }
  // Editing, making and reloading study notes (97, 139, 140) in a writable work, and the note's
  // editing commands.
  if (Handle_Study_Note_Command(number, *pane, cell)) return true;
  return Run_Built_In(number, pane, cell);
}

namespace {
std::unique_ptr<TCommentary_Pane_Template> commentary_template;
}

void Start_Commentary_Pane() {
  commentary_template = std::make_unique<TCommentary_Pane_Template>();
  commentary_template->Start();
}

void Finish_Commentary_Pane() { commentary_template.reset(); }

}  // namespace app_panes
