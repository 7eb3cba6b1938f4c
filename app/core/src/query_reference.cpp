#include "app_core/query_reference.h"

#include "app_core/bible_info.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/key_conversion.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"
#include "engine_store/reference_work.h"

namespace app_core {

namespace {

using namespace foundation;

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

TReference_Dialog_Face* registered_dialog = nullptr;

int32_t as_key(uint32_t key) { return key == NO_KEY || key > uint32_t(INT32_MAX) ? -1 : int32_t(key); }

int32_t note_range_mode(uint8_t kind) {
  switch (kind) {
    case DK_Commentary_Book: return 0;
    case DK_Commentary_Chapter: return 1;
    case DK_Commentary_Verse: return 2;
    default: return 3;
  }
}

}  // namespace

TReference_Dialog_Face* Set_Reference_Dialog_Face(TReference_Dialog_Face* face) {
  TReference_Dialog_Face* before = registered_dialog;
  registered_dialog = face;
  return before;
}

int32_t Query_Reference(int32_t work, uint8_t& kind, std::string& text, bool add_key) {
  if (!Is_Bible_Related_Kind(kind)) throw std::runtime_error("Unsupported section passed to Query_Reference");
  TReference_Work_Info* info =
      work >= 0 && work < Reference_Work_Count() ? Reference_Work_List().Get_Item(work) : nullptr;
  if (text.empty() && info) text = Reference_Text_For_Kind(work, kind, as_key(info->First_Key(kind)));
  if (!registered_dialog) throw EReference_Dialog_Missing();
  if (!registered_dialog->Show_Reference_Dialog("Verse Reference", kind != DK_Commentary, note_range_mode(kind), text))
    return -1;
  TBible_Info& bible = Bible_Info();
  if (!bible.Is_Valid_Verse_Range(text) || !Kinds_Compatible(kind, DK_Commentary)) return -1;
  if (bible.Is_Whole_Book(text)) {
    kind = DK_Commentary_Book;
    return as_key(bible.Book_As_Key(text));
  }
  if (bible.Is_Whole_Chapter(text)) {
    kind = DK_Commentary_Chapter;
    return as_key(bible.Chapter_As_Key(text));
  }
  if (!bible.Is_Verse_Range(text) && !bible.Is_Whole_Verse(text)) throw std::runtime_error("Illegal internal state");
  kind = DK_Commentary_Verse;
  if (!add_key) return Commentary_Key_For_Text(work, text);
  Treference_work_api* engine_work = info ? info->Engine_Work() : nullptr;
  if (!engine_work) return -1;
  if (engine_work->api_verse_range_key(text.c_str()) != NO_KEY) {
    bool ticked = false;
    Message_Box_Ex("Change reference", "There is already an existing key for " + text, 21001, "", false, ticked);
    return -1;
  }
  return as_key(engine_work->api_add_verse_range(text.c_str()));
}

}  // namespace app_core
