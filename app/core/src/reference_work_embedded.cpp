// The places that a work's embedded content names, and the key range of a reference text.
#include "app_core/bible_info.h"
#include "app_core/kind_relations.h"
#include "app_core/program_globals.h"
#include "app_core/reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/search_hit_list.h"
#include "foundation/data_kinds.h"
#include "foundation/text_filter.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {
constexpr uint32_t NO_KEY = 0xFFFFFFFFu;
}

void TReference_Work_Info::Parse_Key_Range(const std::string& text, uint8_t kind, TRSK_Record& record) const {
  const int32_t first = Key_Of_Text(text, kind);
  int32_t last = first;
  if (const size_t dash = text.find('-'); dash != std::string::npos) {
    last = Key_Of_Text(text.substr(dash + 1), kind);
    if (kind == foundation::DK_Bible && last == -1) last = int32_t(Bible_Info().Last_Key_In_Range(text));
  }
  Make_RSK(Catalogue_Index(), kind, uint32_t(first), uint32_t(last), record);
}

const TRSK_List* TReference_Work_Info::Embedded_Content_List() {
  if (embedded_content_) return embedded_content_.get();
  if (!engine_work_ || !Has_Section(SECTION_EMBEDDED_CONTENT)) return nullptr;
  auto list = std::make_unique<TRSK_List>();
  const uint32_t last = Last_Key_Of(SECTION_EMBEDDED_CONTENT);
  // Keys are taken as the engine steps through them, so that a damaged last key cannot make
  // the walk count through keys that are not there.
  for (uint32_t key = First_Key_Of(SECTION_EMBEDDED_CONTENT); key != NO_KEY && key <= last;) {
    // A rendered text ends with the blank after its last word and a line end: both go, so that a
    // topic's name is found among the work's topics. (The filter counts a dropped line end as the
    // end of the text's words: the blanks are trimmed after the line end has gone.)
    const std::string text = foundation::Edit_Text(
        foundation::Edit_Text(Render_Text(SECTION_EMBEDDED_CONTENT, key), foundation::ES_DROP_CONTROLS),
        foundation::ES_DROP_LEADING | foundation::ES_DROP_TRAILING);
    uint8_t kind = Guess_Reference_Kind(text);
    if (Is_Bible_Related_Kind(kind)) kind = foundation::DK_Bible;
    TRSK_Record record;
    Parse_Key_Range(text, kind, record);
    list->Add_Record(record);
    const uint32_t next = Next_Key_Of(SECTION_EMBEDDED_CONTENT, key);
    if (next <= key) break;
    key = next;
  }
  embedded_content_ = std::move(list);
  return embedded_content_.get();
}

}  // namespace app_core
