#include "app_panes/bible_pane.h"

#include <algorithm>
#include <exception>

#include "app_core/application_errors.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/clipboard_copy.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_relations.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/passage_texts.h"
#include "app_core/plain_rich_text.h"
#include "app_core/preferences.h"
#include "app_core/query_reference.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_panes/multipane_bible_window.h"
#include "app_display/display.h"
#include "app_display/display_window.h"
#include "app_display/editor.h"
#include "app_display/key_translator.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/editor_macros.h"
#include "app_script/macro_language.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "engine_api/creator.h"
#include "engine_api/tapi.h"
#include "engine_api/work_service_api.h"
#include "engine_refs/bible_keys.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_panes {

using app_script::TVLDR_Control;
using foundation::DK_Bible;

namespace {

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

app_core::TReference_Work_Info* work_info(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

// The Bible's first and last verse keys; false when the work is no Bible in the catalogue.
bool bible_range(int32_t work, uint32_t& first, uint32_t& last) {
  app_core::TReference_Work_Info* info = work_info(work);
  if (!info || !info->Has_Kind(DK_Bible)) return false;
  first = info->First_Key(DK_Bible);
  last = info->Last_Key(DK_Bible);
  return first != NO_KEY && last != NO_KEY && first <= last;
}

// The Bible's verses cut to the range from held_first to held_last (-1: none). False when none.
bool shown_range(int32_t work, int32_t held_first, int32_t held_last, uint32_t& first, uint32_t& last) {
  if (!bible_range(work, first, last)) return false;
  if (held_first < 0 || held_last < held_first) return true;
  first = std::max(first, uint32_t(held_first));
  last = std::min(last, uint32_t(held_last));
  return first <= last;
}

// The verses the pane may show: its Bible's, cut to the range it is held to.
bool shown_range(const TBible_Pane_Data& data, uint32_t& first, uint32_t& last) {
  return shown_range(data.Work, data.Range_First, data.Range_Last, first, last);
}

bool has_verse(int32_t work, uint32_t key) {
  app_core::TReference_Work_Info* info = work_info(work);
  return info && info->Has_Data(DK_Bible, key);
}

// The engine's verse object at the key, released when it goes.
using Tverse = app_core::Tengine_owned<Tbible_verse_api>;
using Tchapter = app_core::Tengine_owned<Tbible_chapter_api>;

Tverse verse_at(uint32_t key) { return Tverse(app_core::Get_Kavrel_Interface().Bible_Verse(key)); }

// The first verse of the chapter after (before) the key's; -1 when the key's chapter is the
// canon's last (first) or the key is no verse.
int32_t chapter_step(int32_t key, bool forward) {
  if (key < 0) return -1;
  Tverse verse = verse_at(uint32_t(key));
  if (!verse) return -1;
  Tchapter chapter(verse->api_chapter());
  if (!chapter || chapter->api_get_key() == NO_KEY) return -1;
  if (forward) chapter->api_increment();
  else chapter->api_decrement();
  if (chapter->api_get_key() == NO_KEY) return -1;
  Tverse first(chapter->api_first_verse());
  if (!first) return -1;
  const uint32_t found = first->api_get_key();
  return found == NO_KEY ? -1 : int32_t(found);
}

// The verse after (before) the key in the canon; -1 at its end.
int32_t verse_step(int32_t key, bool forward) {
  if (key < 0) return -1;
  Tverse verse = verse_at(uint32_t(key));
  if (!verse) return -1;
  if (forward) verse->api_increment();
  else verse->api_decrement();
  const uint32_t found = verse->api_get_key();
  return found == NO_KEY ? -1 : int32_t(found);
}

display::TAbstract_Virtual_Editor* content_editor(TVLDR_Control* pane) {
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  return editor ? &editor->Virtual_Editor() : nullptr;
}

// The content's key: the caret's verse, else the source's key; -1 without a source.
int32_t content_key(TVLDR_Control* pane) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  if (!ve || !ve->Get_Data_Source()) return -1;
  const uint32_t key = ve->Get_Caret_Key();
  if (key != NO_KEY) return int32_t(key);
  const uint32_t source_key = ve->Get_Key();
  return source_key == NO_KEY ? -1 : int32_t(source_key);
}

int32_t first_bible_category() { return app_core::Category_List().Find_Kind(DK_Bible); }

int32_t first_bible() { return app_core::Next_Work_In_Category(first_bible_category(), -1); }

std::string without_ampersands(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

// The priorities of the lists the pane's text source merges: the chapter marks, then the verse
// numbers with the note icons.
constexpr uint32_t CHAPTER_LIST_PRIORITY = 4;
constexpr uint32_t NOTE_LIST_PRIORITY = 5;
// The note attachment's id of no notes work.
constexpr uint32_t NO_NOTE_WORK = 0xFFFFFFFFu;

// The note attachment pointed at the data's notes work, or at none.
void point_note_attachment(TBible_Pane_Data& data) {
  if (!data.Note_Attachment) return;
  const app_core::TReference_Work_Info* info =
      data.Note_Work >= 0 && data.Note_Work < app_core::Reference_Work_List().Count()
          ? app_core::Reference_Work_List().Get_Item(data.Note_Work)
          : nullptr;
  data.Note_Attachment->set_note_reference_work(info && info->Has_Engine_Work() ? uint32_t(info->Engine_Index())
                                                                                : NO_NOTE_WORK);
}

// The pane's new text source over the Bible, starting at the key; the old one is let go first.
// The new source runs one verse per paragraph, or in the Bible's own paragraphs, as the old one
// did; a first source runs one verse per paragraph (the paragraphing command turns the work's own
// paragraphs on).
void attach_source(TVLDR_Control* pane, TBible_Pane_Data& data, int32_t key) {
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const bool one_key_per_paragraph = ve.Get_Data_Source() ? ve.Get_Paragraph_Key_Synch() : true;
  ve.Set_Data_Source(nullptr);
  data.Source.reset();
  data.Editor = editor;
  if (data.Work < 0) return;
  auto source = std::make_unique<display::TText_Section_Iterator>(data.Work, DK_Bible);
  if (!data.Chapter_List) data.Chapter_List = app_core::Get_Engine().chapter_attachment_list(CHAPTER_LIST_PRIORITY);
  if (!data.Note_Attachment) {
    data.Note_Attachment = app_core::Get_Engine().note_attachment(NOTE_LIST_PRIORITY);
    if (data.Note_Attachment) {
      data.Verse_List = data.Note_Attachment->get_verse_attachment_list();
      point_note_attachment(data);
    }
  }
  source->Attach_List(data.Chapter_List);
  source->Attach_List(data.Verse_List);
  if (source->Paragraph_Key_Sync_Supported()) source->Set_Paragraph_Key_Sync(one_key_per_paragraph);
  // A pane held to some verses reads those alone (the range first, then the key inside it).
  uint32_t first = 0, last = 0;
  if (data.Range_First >= 0 && shown_range(data, first, last)) {
    source->Set_Key_Range(Tkey_range(first, last));
    if (key >= 0) key = int32_t(std::clamp(uint32_t(key), first, last));
  }
  if (key >= 0) source->Set_Key(uint32_t(key));
  data.Source = std::move(source);
  ve.Set_Data_Source(data.Source.get());
}

void enable(TVLDR_Control* pane, int32_t number, bool enabled) {
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, BIBLE_PANE_BASE_CODE + number}, enabled);
}

// The reader moved the pane (a click, a caret key, a chapter or verse step): the pane's key text
// becomes the verse's through the pane's key box, whose key change goes out to the window (its
// key change, which the study notes follow) and to the panes linked to the pane. `before` is the
// key text the pane had before the move.
void key_text_follows(TVLDR_Control* pane, const std::string& before, int32_t key) {
  if (key < 0) return;
  const std::string text = app_core::Bible_Reference_Text(uint32_t(key));
  if (text == before) return;
  // The box tells a change by the text it had.
  pane->Reference_Text = before;
  pane->Set_Reference_Text(text);
  // An unfocused pane keeps the text pending for its box and stands at it all the same.
  pane->Reference_Text = text;
}

// Asks for a verse reference of the work in the "Verse Reference" dialog; the key, -1 when
// cancelled or when no dialog is registered.
int32_t ask_verse_reference(int32_t work) {
  app_core::TReference_Dialog_Face* face = app_core::Set_Reference_Dialog_Face(nullptr);
  app_core::Set_Reference_Dialog_Face(face);
  if (!face) return -1;
  std::string caption = foundation::Msg_Verse_Reference_For_529();
  const size_t bar = caption.find('|');
  if (bar != std::string::npos) caption.replace(bar, 1, work >= 0 ? app_core::Reference_Work_Name(work) : "");
  std::string text = app_core::Bible_Reference_Text(0);
  if (!face->Show_Reference_Dialog(caption, true, 3, text)) return -1;
  const uint32_t key = app_core::Parse_Bible_Reference(text);
  return key == NO_KEY ? -1 : int32_t(key);
}

// The scroll bar's pseudo keys: its arrows and the areas above and below its thumb.
constexpr uint16_t SB_LINE_UP = 0xFFF0, SB_LINE_DOWN = 0xFFF1, SB_PAGE_UP = 0xFFF2, SB_PAGE_DOWN = 0xFFF3;
// The command class of the scroll bar's plain bindings on a reading pane's translator.
constexpr uint8_t SCROLL_BAR_CLASS = 7;

void define_key(display::TKey_Translator& translator, uint16_t key, uint8_t shift, uint8_t key_class,
                int32_t command) {
  translator.Define_Key(key, shift, 1, &command, key_class);
}

// The content's keys: the reading panes' translator with the scroll bar rebound to the indirect
// commands of the Bible's scroll scheme (plain: the small and large steps the preferences chose;
// Shift and Ctrl: the others, the verse and chapter steps among them), and Ctrl+C copying the verse
// or the selection (the template's command 164).
std::unique_ptr<display::TKey_Translator> content_translator() {
  using display::COMMAND_Indirect0;
  std::unique_ptr<display::TKey_Translator> translator = app_script::Create_Key_Translator();
  const struct {
    uint16_t key;
    int32_t plain;
    uint8_t plain_class;
    int32_t shift, ctrl;  // ctrl 0: unbound
  } bars[] = {
      {SB_LINE_UP, COMMAND_Indirect0 + 4, 2, COMMAND_Indirect0 + 5, COMMAND_Indirect0 + 16},
      {SB_LINE_DOWN, COMMAND_Indirect0 + 6, 2, COMMAND_Indirect0 + 7, COMMAND_Indirect0 + 17},
      {SB_PAGE_UP, COMMAND_Indirect0 + 0, 6, COMMAND_Indirect0 + 1, 0},
      {SB_PAGE_DOWN, COMMAND_Indirect0 + 2, 6, COMMAND_Indirect0 + 3, 0},
  };
  for (const auto& bar : bars) {
    translator->Delete_Key(bar.key, 0, SCROLL_BAR_CLASS);
    define_key(*translator, bar.key, 0, bar.plain_class, bar.plain);
    define_key(*translator, bar.key, display::SHIFT_Shift, 0, bar.shift);
    if (bar.ctrl != 0) define_key(*translator, bar.key, display::SHIFT_Ctrl, 0, bar.ctrl);
  }
  define_key(*translator, 'C', display::SHIFT_Ctrl, 0, -(BIBLE_PANE_BASE_CODE + BIBLE_COPY_VERSE));
  return translator;
}

// Command 168 follows the text: checked while it runs in the work's paragraphs, disabled while the
// preference "One Key Per Paragraph" holds it to one verse per paragraph.
void show_paragraphing(TVLDR_Control* pane) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  if (!ve || !ve->Get_Data_Source()) return;
  const app_script::TScript_Id command{app_script::GLOBAL_CATEGORY, BIBLE_PANE_BASE_CODE + BIBLE_TOGGLE_PARAGRAPHING};
  pane->Enable_Command(command, !app_core::Preferences().One_Key_Per_Paragraph);
  pane->Check_Command(command, !ve->Get_Paragraph_Key_Synch());
}

// The verse at the start of the view's top line; none without a text.
// The display that paints the pane's text.
display::TDisplay* pane_display(TVLDR_Control* pane) {
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  if (!editor) return nullptr;
  // The display's window class has no meta object of its own: found by its C++ type.
  for (QWidget* inner : editor->findChildren<QWidget*>())
    if (auto* panel = dynamic_cast<display::TDisplay_Window*>(inner)) return panel->Display();
  return nullptr;
}

// The verse a reader sees at the top: in the first line whose top edge is in view, the verse of
// its paragraph when it is the paragraph's first line, else the first verse that begins in the
// line, else the verse the line goes on with. A line scrolled half out of view does not count.
uint32_t top_key(TVLDR_Control* pane, display::TAbstract_Virtual_Editor& ve) {
  display::TDisplay* d = pane_display(pane);
  if (!d) {
    if (ve.Top_Paragraph() < 0 || ve.Top_Paragraph() >= ve.Paragraph_Count()) return NO_KEY;
    return ve.Key_Of_Offset(ve.Line_Begin_Position(ve.Top_Paragraph(), std::max(ve.Top_Line(), 1)));
  }
  int32_t p = d->Top_Paragraph(), l = std::max(d->Top_Line(), 1), y = -d->Top_Pixel();
  while (p >= 0 && p < d->Paragraph_Count() && y < d->Height()) {
    if (l > d->Lines_In_Paragraph(p)) {
      ++p;
      l = 1;
      continue;
    }
    const int32_t height = d->Line_Full_Height(p, l);
    if (height <= 0) break;
    if (y >= 0) {
      if (l == 1 && ve.Paragraph_Key(p) != NO_KEY) return ve.Paragraph_Key(p);
      const int32_t begin = d->Line_Begin_Position(p, l), end = d->Line_End_Position(p, l);
      const uint32_t first = ve.Key_Of_Offset(begin);
      for (int32_t at = begin + 1; at < end; ++at) {
        const uint32_t key = ve.Key_Of_Offset(at);
        if (key != first && key != NO_KEY) return key;
      }
      return first;
    }
    y += height;
    ++l;
  }
  return NO_KEY;
}

// The line where the verse begins comes to the top of the view: the first line of its paragraph
// when the paragraph is the verse's (a chapter's heading above the verse stays with it), else the
// line of its key tag. False when the verse is not in the text.
bool verse_line_to_top(display::TAbstract_Virtual_Editor& ve, uint32_t key) {
  if (key == NO_KEY) return false;
  const int32_t at = ve.Find_Key_Tag(key);
  if (at < 0) return false;
  const int32_t paragraph = ve.Paragraph_With_Position(at);
  const int32_t line = ve.Paragraph_Key(paragraph) == key ? 1 : std::max(ve.Line_Of(at), 1);
  ve.Set_Top(paragraph, line, 0);
  ve.Fill_View();
  ve.Invalidate_Panel();
  return true;
}

// The caret onto the verse, just after its key tag.
void caret_onto_verse(display::TAbstract_Virtual_Editor& ve, uint32_t key) {
  if (key == NO_KEY) return;
  const int32_t at = ve.Find_Key_Tag(key);
  if (at >= 0) ve.Set_Absolute_Caret_Position(at + 1);
}

}  // namespace

TBible_Pane_Data::~TBible_Pane_Data() {
  if (Editor) Editor->Virtual_Editor().Set_Data_Source(nullptr);
  // The source lets go of the lists before they go.
  Source.reset();
  for (Tapi_base* object : {static_cast<Tapi_base*>(Verse_List), static_cast<Tapi_base*>(Note_Attachment),
                            static_cast<Tapi_base*>(Chapter_List)}) {
    try {
      app_core::Destroy_Engine_Object(object);
    } catch (...) {
      // An engine object that cannot be released is left to the engine's end.
    }
  }
}

void Set_Bible_Note_Work(TVLDR_Control* pane, int32_t work, bool refresh) {
  TBible_Pane_Data* data = Bible_Pane_Data(pane);
  if (!data) return;
  data->Note_Work = work;
  point_note_attachment(*data);
  if (refresh && data->Editor && data->Source) data->Editor->Virtual_Editor().Reload_All();
}

void Notes_Follow_Child_Work(TVLDR_Control* bible, TVLDR_Control* child) {
  if (!child || !app_core::Kinds_Compatible(child->Data_Kind, foundation::DK_Commentary)) return;
  Set_Bible_Note_Work(bible, child->Work_Index(), true);
}

TVLDR_Control* Child_Of_Cell(app_script::TScript_Cell cell) {
  return dynamic_cast<TVLDR_Control*>(reinterpret_cast<QWidget*>(cell));
}

void TBible_Pane_Data::Store(int32_t key) {
  if (Holding) Held_Key = key;
  else Key = key;
}

TBible_Pane_Data* Bible_Pane_Data(TVLDR_Control* pane) {
  return pane ? dynamic_cast<TBible_Pane_Data*>(pane->Pane_Data.get()) : nullptr;
}

int32_t Translate_Bible_Key(int32_t work, int32_t key) {
  uint32_t first = 0, last = 0;
  if (key < 0 || !bible_range(work, first, last)) return key;
  if (has_verse(work, uint32_t(key))) return key;
  if (uint32_t(key) < first) return int32_t(first);
  if (uint32_t(key) > last) return int32_t(last);
  uint32_t nearest = uint32_t(key);
  if (work_info(work)->Find_Nearest_Verse(nearest)) return int32_t(nearest);
  return Nearest_Bible_Key_Outward(work, key);
}

int32_t Nearest_Bible_Key_Outward(int32_t work, int32_t key) {
  uint32_t first = 0, last = 0;
  if (key < 0 || !bible_range(work, first, last)) return -1;
  if (has_verse(work, uint32_t(key))) return key;
  // Outward, one step each way at a time, the earlier verse first; the Bible's own first and
  // last keys bound the search, so a Bible with no verse near the key ends it.
  const int64_t k = key;
  for (int64_t step = 1;; ++step) {
    const bool below = k - step >= int64_t(first), above = k + step <= int64_t(last);
    if (!below && !above) return -1;
    if (below && has_verse(work, uint32_t(k - step))) return int32_t(k - step);
    if (above && has_verse(work, uint32_t(k + step))) return int32_t(k + step);
  }
}

void Update_Bible_Caption(TVLDR_Control* pane) {
  TBible_Pane_Data* data = Bible_Pane_Data(pane);
  if (!data) return;
  const std::string name = "(" + app_core::Reference_Work_Short_Name(data->Work) + ")";
  const int32_t key = data->Holding ? data->Held_Key : data->Key;
  const std::string caption = data->Short_Caption ? name : app_core::Bible_Chapter_Part(uint32_t(key)) + " " + name;
  pane->Set_Pane_Caption(caption);
  // A multipane window names its first pane's book and chapter, whatever caption of the pane
  // climbed to it.
  if (TVLDR_Control* window = pane->Parent_Pane(); window && window->Multipane()) Update_Multipane_Caption(window);
  foundation::Log_Message("Bible Pane caption \"" + caption + "\": " + app_core::Reference_Work_Short_Name(data->Work) +
                              " at " + (key >= 0 ? app_core::Bible_Reference_Text(uint32_t(key)) : std::string("no key")),
                          foundation::LOG_Windows);
  foundation::Log_Outdent();
}

void Update_Bible_Navigation(TVLDR_Control* pane, int32_t key) {
  if (!pane || key < 0) return;
  const bool previous_chapter = chapter_step(key, false) >= 0, next_chapter = chapter_step(key, true) >= 0;
  const bool previous_verse = verse_step(key, false) >= 0, next_verse = verse_step(key, true) >= 0;
  enable(pane, BIBLE_PREVIOUS_CHAPTER, previous_chapter);
  enable(pane, BIBLE_NEXT_CHAPTER, next_chapter);
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, BIBLE_PREVIOUS_VERSE}, previous_verse);
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, BIBLE_NEXT_VERSE}, next_verse);
  const auto state = [](int32_t number, bool on) { return " " + std::to_string(number) + (on ? " on" : " off"); };
  foundation::Log_Message("Bible Pane commands at " + app_core::Bible_Reference_Text(uint32_t(key)) + ":" +
                              state(BIBLE_NEXT_CHAPTER, next_chapter) + state(BIBLE_PREVIOUS_CHAPTER, previous_chapter) +
                              state(BIBLE_NEXT_VERSE, next_verse) + state(BIBLE_PREVIOUS_VERSE, previous_verse),
                          foundation::LOG_Windows);
  foundation::Log_Outdent();
}

void Show_Bible_Key(TVLDR_Control* pane, int32_t key) {
  TBible_Pane_Data* data = Bible_Pane_Data(pane);
  uint32_t first = 0, last = 0;
  if (!data || key < 0 || !shown_range(*data, first, last)) return;
  if (uint32_t(key) < first || uint32_t(key) > last) return;
  data->Store(key);
  pane->Reference_Text = app_core::Bible_Reference_Text(uint32_t(key));
  if (display::TAbstract_Virtual_Editor* ve = content_editor(pane))
    if (ve->Get_Data_Source()) ve->Set_Focus_Key(uint32_t(key));
  pane->Stored_Key = key;
  // Last, once the text stands at the key: the tab's caption names the caret's verse.
  Update_Bible_Caption(pane);
}

namespace {

// Applied preferences (a new abbreviation style among them) name the book anew at once: every
// Bible pane that stands at a verse gets its reference text and its caption (and with it the
// window's) made again, not only at the next caret move.
class Tbible_caption_preferences final : public app_core::TPreferences_Observer {
 public:
  void Preferences_Applied(const app_core::TPreferences&) override {
    const std::vector<TVLDR_Control*> panes = app_script::All_Panes();
    for (TVLDR_Control* pane : panes) {
      TBible_Pane_Data* data = Bible_Pane_Data(pane);
      if (!data || !data->Source || pane->Stored_Key < 0) continue;
      key_text_follows(pane, pane->Reference_Text, pane->Stored_Key);
      Update_Bible_Caption(pane);
    }
  }
};

void observe_bible_captions() {
  static Tbible_caption_preferences observer;
  static const bool registered = (app_core::Add_Preferences_Observer(&observer), true);
  (void)registered;
}

}  // namespace

void Build_Bible_Pane(TVLDR_Control* pane) {
  observe_bible_captions();
  pane->Set_Script_Name("Bible Pane");
  int32_t work = pane->Work_Index();
  if (work < 0) {
    work = first_bible();
    if (work >= 0) pane->Set_Pane_Reference_Work(work);
  }
  if (pane->Category_Index < 0) {
    TVLDR_Control* parent = pane->Parent_Pane();
    app_core::TReference_Work_Info* info = work_info(work);
    const int32_t parent_category = parent ? parent->Category_Index : -1;
    if (parent_category >= 0 && parent_category < app_core::Category_List().Count() && info &&
        info->In_Category(without_ampersands(app_core::Category_List().Get_Item(parent_category)->Caption)))
      pane->Category_Index = parent_category;
    else
      pane->Category_Index = app_core::Category_Of_Work(work);
  }
  // The pane's earlier source lets go of the editor before the new data takes its place.
  pane->Pane_Data.reset();
  auto owned = std::make_unique<TBible_Pane_Data>();
  TBible_Pane_Data& data = *owned;
  data.Work = work;
  pane->Pane_Data = std::move(owned);
  attach_source(pane, data, pane->Stored_Key);
  if (data.Editor) data.Editor->Virtual_Editor().Set_Translator(content_translator().release());
  if (data.Editor) show_paragraphing(pane);
  // The verse steps the scroll bar's keys may run (the scroll scheme chooses which key).
  for (int32_t step : {BIBLE_VERSE_BACK, BIBLE_VERSE_FORWARD})
    pane->Enable_Command({app_script::GLOBAL_CATEGORY, BIBLE_PANE_BASE_CODE + step}, true);
  Bind_Template_Commands(*pane, BIBLE_PANE_BASE_CODE, {10, 93, 76, 17, 33, 6, 1, 22, 27, 28, 25, 26, 34, 8, 53, 39, 82, 68});
  pane->Data_Kind = DK_Bible;
  if (app_core::Stands_In_Window(pane) && data.Editor) app_core::Set_Focus_Destination(data.Editor);
  int32_t key = content_key(pane);
  if (key < 0) {
    uint32_t first = 0, last = 0;
    if (bible_range(work, first, last)) key = int32_t(first);
  }
  data.Key = key;
  pane->Stored_Key = key;
  if (key >= 0) pane->Reference_Text = app_core::Bible_Reference_Text(uint32_t(key));
  pane->Bind_Command_Script(app_script::Script_Set_Reference, app_script::GLOBAL_CATEGORY,
                            BIBLE_PANE_BASE_CODE + app_script::Script_Set_Reference);
  Show_Bible_Key(pane, key);
  pane->Send_Command(app_script::Script_Set_Reference);
}

void Set_Bible_Verse_Range(TVLDR_Control* pane, int32_t first, int32_t last) {
  TBible_Pane_Data* data = Bible_Pane_Data(pane);
  if (!data) return;
  if (first < 0) first = last = -1;
  else last = std::max(first, last);
  uint32_t from = 0, to = 0;
  if (!shown_range(data->Work, first, last, from, to)) return;
  data->Range_First = first;
  data->Range_Last = last;
  attach_source(pane, *data, int32_t(from));
  Show_Bible_Key(pane, int32_t(from));
}

TVLDR_Control* Open_Bible_Pane(app_script::TScript_Open_Record* record) {
  int32_t work = record ? record->Reference_Work : -1;
  int32_t key = record ? record->Key : -1;
  if (work < 0) work = app_core::Next_Work_In_Category(record && record->Category >= 0 ? record->Category : first_bible_category(), -1);
  if (key < 0 && record && !record->Text.empty()) {
    const uint32_t parsed = app_core::Parse_Bible_Reference(record->Text);
    if (parsed != NO_KEY) key = int32_t(parsed);
  }
  auto* pane = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  uint32_t first = 0, last = 0;
  if (key < 0 && pane && bible_range(work, first, last)) key = int32_t(first);
  if (key < 0) key = ask_verse_reference(work);
  if (key < 0) return nullptr;
  // A verse the Bible lacks opens at the nearest one it has, so that the pane's key text and
  // its text agree.
  key = Translate_Bible_Key(work, key);
  const bool opened = pane == nullptr;
  if (opened) {
    QWidget* window = app_core::Open_Window(work, "", BIBLE_WINDOW_KIND);
    app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(window);
    pane = face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
    if (!pane) return nullptr;
  }
  pane->Category_Index = record && record->Category >= 0 ? record->Category : first_bible_category();
  if (work >= 0) pane->Set_Pane_Reference_Work(work);
  pane->Ensure_Editor();
  pane->Stored_Key = key;
  Build_Bible_Pane(pane);
  pane->Reference_Text = app_core::Bible_Reference_Text(uint32_t(key));
  if (opened) pane->setVisible(true);
  Show_Bible_Key(pane, key);
  return pane;
}

namespace {

// Script_Set_Reference: the key of the pane's reference text (a pane that does not hold the focus
// keeps the text it was given pending).
void set_reference(TVLDR_Control* pane, TBible_Pane_Data& data) {
  const uint32_t parsed = app_core::Parse_Bible_Reference(pane->Pane_Reference_Text());
  if (parsed == NO_KEY) return;
  const int32_t key = int32_t(parsed);
  uint32_t first = 0, last = 0;
  if (!shown_range(data, first, last) || parsed < first || parsed > last) return;
  if (key != content_key(pane)) {
    if (display::TAbstract_Virtual_Editor* ve = content_editor(pane))
      if (ve->Get_Data_Source()) ve->Set_Focus_Key(parsed);
    data.Store(key);
  }
  Update_Bible_Navigation(pane, key);
  Update_Bible_Caption(pane);
  pane->Stored_Key = key;
  // The current pane's new verse is a new place for the reference tasks.
  pane->Update_Current_Context(false);
}

}  // namespace

void Bible_Step_Chapter(TVLDR_Control* pane, bool forward) {
  TBible_Pane_Data* found = Bible_Pane_Data(pane);
  if (!found) return;
  TBible_Pane_Data& data = *found;
  const int32_t from = content_key(pane) >= 0 ? content_key(pane) : data.Key;
  const int32_t to = chapter_step(from, forward);
  int32_t now = from;
  if (to >= 0) {
    const std::string before = pane->Reference_Text;
    Show_Bible_Key(pane, to);
    now = to;
    enable(pane, forward ? BIBLE_PREVIOUS_CHAPTER : BIBLE_NEXT_CHAPTER, true);
    key_text_follows(pane, before, to);
  }
  // The verse commands follow the new place too: a step out of Genesis 1 can go a verse back.
  Update_Bible_Navigation(pane, now);
}

void Bible_Scroll_Chapter(TVLDR_Control* pane, bool forward) {
  TBible_Pane_Data* data = Bible_Pane_Data(pane);
  if (!data) return;
  const int32_t from = content_key(pane) >= 0 ? content_key(pane) : data->Key;
  const int32_t to = chapter_step(from, forward);
  if (to >= 0) Show_Bible_Key(pane, to);
  data->Chapter_Stepped = true;
  data->Step_Command = forward ? BIBLE_SCROLL_NEXT_CHAPTER : BIBLE_SCROLL_PREVIOUS_CHAPTER;
  data->Scroll_Seen = false;
  pane->Send_Scrolled(0);
  if (pane->Editor()) pane->Editor()->update();
}

bool& Verse_Step_Mark() {
  static bool mark = false;
  return mark;
}

void Bible_Toggle_Paragraphing(TVLDR_Control* pane) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  if (!ve || !ve->Get_Data_Source() || app_core::Preferences().One_Key_Per_Paragraph) return;
  const uint32_t caret = ve->Get_Caret_Key(), top = top_key(pane, *ve);
  ve->Set_Paragraph_Key_Synch(!ve->Get_Paragraph_Key_Synch());
  show_paragraphing(pane);
  verse_line_to_top(*ve, top);
  caret_onto_verse(*ve, caret);
}

void Bible_Verse_Step(TVLDR_Control* pane, bool forward) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  if (!ve || !ve->Get_Data_Source() || ve->Paragraph_Count() == 0) return;
  struct Tmark {
    bool before = Verse_Step_Mark();
    Tmark() { Verse_Step_Mark() = true; }
    ~Tmark() { Verse_Step_Mark() = before; }
  } mark;
  const int32_t command = forward ? display::COMMAND_Scroll_Paragraph_Down : display::COMMAND_Scroll_Previous_Paragraph;
  // Paragraphs without a verse (none in a Bible's text as the engine gives it) are passed over;
  // the bound only keeps a text without verses from holding the step.
  for (int32_t passed = 0; passed < 64; ++passed) {
    if (ve->Execute_Command(command) == 0) return;
    if (ve->Paragraph_Key(ve->Top_Paragraph()) != NO_KEY) break;
  }
  caret_onto_verse(*ve, ve->Paragraph_Key(ve->Top_Paragraph()));
  ve->Invalidate_Panel();
}

void Bible_Verse_To_Top(TVLDR_Control* pane) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  if (!app_core::Preferences().Verse_At_Top || !ve || !ve->Get_Data_Source()) return;
  const int32_t caret = ve->Get_Caret_Paragraph();
  if (caret < 0 || caret >= ve->Paragraph_Count()) return;
  int32_t paragraph = caret;
  while (paragraph >= 0 && ve->Paragraph_Key(paragraph) == NO_KEY) --paragraph;
  if (paragraph >= 0 && verse_line_to_top(*ve, ve->Get_Caret_Key())) return;
  // No verse before the caret: its own line goes to the top.
  const int32_t position = ve->Get_Caret_Position();
  ve->Set_Top(caret, std::max(ve->Line_Of(position), 1), 0);
  ve->Fill_View();
  ve->Invalidate_Panel();
}

namespace {

// Commands 27 and 28: to the next or previous verse the Bible has.
void step_verse(TVLDR_Control* pane, TBible_Pane_Data& data, bool forward) {
  const int32_t from = content_key(pane) >= 0 ? content_key(pane) : data.Key;
  int32_t to = from;
  do to = verse_step(to, forward);
  while (to >= 0 && !has_verse(data.Work, uint32_t(to)));
  if (to >= 0) {
    const std::string before = pane->Reference_Text;
    Show_Bible_Key(pane, to);
    key_text_follows(pane, before, to);
  }
  Update_Bible_Navigation(pane, to >= 0 ? to : from);
  Bible_Verse_To_Top(pane);
}

// Script_Set_Reference_Work: the text of the pane's (new) Bible at the content's key, kept in the
// Bible's range and translated for it.
void set_reference_work(TVLDR_Control* pane, TBible_Pane_Data& data, app_script::TScript_Cell& cell) {
  data.Work = pane->Work_Index();
  uint32_t first = 0, last = 0;
  int32_t key = content_key(pane) >= 0 ? content_key(pane) : data.Key;
  if (bible_range(data.Work, first, last) && key >= 0) key = int32_t(std::clamp(uint32_t(key), first, last));
  key = Translate_Bible_Key(data.Work, key);
  attach_source(pane, data, key);
  data.Store(key);
  Show_Bible_Key(pane, key);
  if (key >= 0) pane->Reference_Text = app_core::Bible_Reference_Text(uint32_t(key));
  show_paragraphing(pane);
  Bible_Verse_To_Top(pane);
  pane->Handle_Command(BIBLE_SET_REFERENCE_WORK, cell);
}

// Commands 25 and 26: the next or previous Bible, at the nearest verse it has.
void step_bible(TVLDR_Control* pane, TBible_Pane_Data& data, bool forward) {
  const int32_t key = content_key(pane) >= 0 ? content_key(pane) : data.Key;
  if (!pane->Step_Work(forward)) return;
  data.Work = pane->Work_Index();
  const int32_t nearest = Nearest_Bible_Key_Outward(data.Work, key);
  const int32_t shown = nearest >= 0 ? nearest : data.Key;
  attach_source(pane, data, shown);
  Show_Bible_Key(pane, shown);
}

// Script_Dispatcher: a verse sent by another pane (or by a macro) is shown; then the pane's
// built-in handling passes the dispatch on.
void follow_dispatch(TVLDR_Control* pane, TBible_Pane_Data& data, app_script::TScript_Cell& cell) {
  const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
  if (!record) return;
  const app_script::TDispatch& d = record->Dispatch;
  if (d.Kind != DK_Bible && d.Kind != foundation::DK_Interlinear) {
    pane->Handle_Command(app_script::Script_Dispatcher, cell);
    return;
  }
  const int32_t key = int32_t(d.Key);
  if (data.Context_Key == -1) data.Context_Key = key;
  if (d.Kind == DK_Bible && d.Work >= 0 && d.Work != data.Work && work_info(d.Work)) {
    pane->Set_Pane_Reference_Work(d.Work);
    data.Work = d.Work;
    attach_source(pane, data, key);
  }
  Show_Bible_Key(pane, key);
  pane->Handle_Command(app_script::Script_Dispatcher, cell);
  Bible_Verse_To_Top(pane);
  if (content_key(pane) >= 0) {
    pane->Stored_Key = content_key(pane);
    pane->Reference_Text = app_core::Bible_Reference_Text(uint32_t(pane->Stored_Key));
  }
  Update_Bible_Navigation(pane, pane->Stored_Key);
}

// Command 164: the selection, else the verse at the caret, with its reference and source line.
void copy_verse(TVLDR_Control* pane, TBible_Pane_Data& data) {
  display::TAbstract_Virtual_Editor* ve = content_editor(pane);
  if (!ve) return;
  std::string text;
  if (ve->Any_Selection() && ve->Selection_Has_Text(0)) {
    const uint32_t first = ve->Get_Selection_Start_Key(0), last = ve->Get_Selection_End_Key(0);
    try {
      const char* selected = ve->Selection_Text(0, true, false);
      text = app_core::Bible_Range_Text(first, last) + "\r\n" + (selected ? selected : "") + "\r\n" +
             app_core::Reference_Source_Line(data.Work) + "\r\n";
    } catch (const std::exception&) {
      app_core::Message_Box(foundation::Msg_Copy_To_Clipboard_Failed_257(), 4113);
      return;
    }
  } else {
    const int32_t key = content_key(pane);
    if (key < 0) return;
    text = app_core::Verse_Range_Copy_Text(data.Work, app_core::Bible_Reference_Text(uint32_t(key)), uint32_t(key),
                                           uint32_t(key));
  }
  app_core::Copy_To_Clipboard(text, app_core::Plain_Rich_Text(text), text);
}

}  // namespace

TBible_Pane_Template::TBible_Pane_Template() : TPane_Template("Bible Pane", BIBLE_PANE_BASE_CODE) {}

void TBible_Pane_Template::Execute(int32_t number, app_script::TScript_Control* control,
                                   app_script::TScript_Cell& data) {
  // A code of the block that reaches the executor unsplit is reported under the template's
  // script name.
  if (number >= 500 && number <= 32767) {
    app_script::Report_Invalid_Script("Bible_Pane", number);
    return;
  }
  TPane_Template::Execute(number, control, data);
}

bool TBible_Pane_Template::Build(app_script::TScript_Control* control) {
  if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) Build_Bible_Pane(pane);
  return true;
}

bool TBible_Pane_Template::Free_Pane_Data(app_script::TScript_Control* control) {
  if (control) control->Pane_Data.reset();
  return true;
}

bool TBible_Pane_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                  app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Bible_Pane(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == app_script::Script_Translate_Key) {
    // The cell holds the record (work, data kind, key) whose key is replaced in place.
    if (auto* record = reinterpret_cast<app_script::TTranslate_Key_Record*>(cell))
      record->Key = Translate_Bible_Key(record->Work, record->Key);
    return true;
  }
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  TBible_Pane_Data* data = Bible_Pane_Data(pane);
  if (!data) {
    // A pane that is no built Bible pane runs its bound commands built in.
    if (Run_Built_In(number, control, cell)) return true;
    // The template's own commands need a Bible pane; for anything else they do nothing.
    return number >= BIBLE_TOGGLE_CAPTION && number <= 170;
  }
  switch (number) {
    case app_script::Script_Set_Reference: set_reference(pane, *data); return true;
    case BIBLE_SET_REFERENCE_WORK: set_reference_work(pane, *data, cell); return true;
    case BIBLE_NEXT_WORK: step_bible(pane, *data, true); return true;
    case BIBLE_PREVIOUS_WORK: step_bible(pane, *data, false); return true;
    case BIBLE_NEXT_VERSE: step_verse(pane, *data, true); return true;
    case BIBLE_PREVIOUS_VERSE: step_verse(pane, *data, false); return true;
    case BIBLE_RESET_CONTEXT: data->Context_Key = -1; return true;
    case BIBLE_CURRENT_CONTEXT: {
      int32_t key = data->Context_Key;
      if (app_core::Preferences().Fancy_Current_Context && data->Holding) key = data->Held_Key;
      data->Holding = false;
      Show_Bible_Key(pane, key);
      Bible_Verse_To_Top(pane);
      return true;
    }
    case app_script::Script_Caret_Moved: {
      const int32_t key = content_key(pane);
      if (key >= 0 && key != data->Key) {
        data->Store(key);
        key_text_follows(pane, pane->Reference_Text, key);
        Update_Bible_Navigation(pane, key);
        pane->Stored_Key = key;
        // The tab names the caret's verse, the window its chapter.
        Update_Bible_Caption(pane);
        pane->Update_Current_Context(false);
      }
      return true;
    }
    case app_script::Script_Scrolled:
      if (data->Scroll_Seen) data->Chapter_Stepped = false;
      data->Scroll_Seen = true;
      if (pane->Editor()) pane->Editor()->update();
      return true;
    case app_script::Script_Dispatcher: follow_dispatch(pane, *data, cell); return true;
    case BIBLE_TOGGLE_CAPTION:
      data->Short_Caption = !data->Short_Caption;
      Update_Bible_Caption(pane);
      return true;
    case BIBLE_NEXT_CHAPTER: Bible_Step_Chapter(pane, true); return true;
    case BIBLE_PREVIOUS_CHAPTER: Bible_Step_Chapter(pane, false); return true;
    case BIBLE_SCROLL_NEXT_CHAPTER: Bible_Scroll_Chapter(pane, true); return true;
    case BIBLE_SCROLL_PREVIOUS_CHAPTER: Bible_Scroll_Chapter(pane, false); return true;
    case BIBLE_COPY_VERSE: copy_verse(pane, *data); return true;
    case BIBLE_TOGGLE_PARAGRAPHING: Bible_Toggle_Paragraphing(pane); return true;
    case BIBLE_VERSE_BACK: Bible_Verse_Step(pane, false); return true;
    case BIBLE_VERSE_FORWARD: Bible_Verse_Step(pane, true); return true;
    case app_script::Script_Size: Bible_Verse_To_Top(pane); return true;
    case app_script::Script_Finalization:
      Bible_Verse_To_Top(pane);
      return Run_Built_In(number, pane, cell);
    default: break;
  }
  // The other bound commands are the pane's built-in handling.
  return Run_Built_In(number, pane, cell);
}

namespace {
std::unique_ptr<TBible_Pane_Template> bible_template;
}

void Start_Bible_Pane() {
  bible_template = std::make_unique<TBible_Pane_Template>();
  bible_template->Start();
  // The chapter steps as editor macros, each one step of the template's category: the keys bound
  // to them and the macro statement EXECUTE MACRO run them on the nearest Bible pane.
  for (const auto& [name, number] : {std::pair<const char*, int32_t>{"_Bible_Next_Chapter", BIBLE_NEXT_CHAPTER},
                                     std::pair<const char*, int32_t>{"_Bible_Previous_Chapter", BIBLE_PREVIOUS_CHAPTER}})
    if (app_script::Macro_Number(name) < 0) app_script::Add_Macro(name).Add_Step(bible_template->Category(), number);
}

void Finish_Bible_Pane() { bible_template.reset(); }

}  // namespace app_panes
