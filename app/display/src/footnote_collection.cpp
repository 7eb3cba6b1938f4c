/*
 * Finds the footnotes of a key by rendering it into a renderer that draws nothing and listens to
 * tags and text. A footnote not yet listed adds a record and an empty label at the same index, and
 * the text that follows fills that label until the next tag.
 */
#include "app_display/footnote_collection.h"

#include <cstring>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "foundation/data_kinds.h"

namespace display {

TFootnote_Search_Renderer::TFootnote_Search_Renderer(app_core::TRSK_List& footnotes, std::vector<std::string>& labels)
    : footnotes_(footnotes), labels_(labels) {}

void TFootnote_Search_Renderer::add_tag(Ttag tag) {
  if (tag.type != TAG_FOOTNOTE) {
    collecting_ = false;
    return;
  }
  const int32_t work = int32_t(tag.reference_work_id);
  app_core::TRSK_Record record;
  for (int32_t i = 0; i < footnotes_.Count(); ++i) {
    footnotes_.Get_Record(i, record);
    if (record.Work == work && record.Key == tag.value) {
      // The footnote is listed already: what follows this mark of it belongs to no footnote.
      collecting_ = false;
      return;
    }
  }
  footnotes_.Add(work, foundation::DK_Footnote, tag.value);
  labels_.emplace_back();
  collecting_ = true;
}

TUEC TFootnote_Search_Renderer::add_text(char* text, uint32_t length) {
  if (collecting_ && text && !labels_.empty()) {
    // A length of 0xFFFFFFFF marks zero-terminated text, whose size has to be measured.
    const size_t size = length == 0xFFFFFFFFu ? std::strlen(text) : size_t(length);
    labels_.back().append(text, size);
  }
  return {0, 0};
}

// The result is never null: a work outside the catalogue gives an empty list. Labels are appended,
// so the vector must come in empty for label i to belong to record i.
std::unique_ptr<app_core::TRSK_List> Collect_Footnotes(int32_t work, uint8_t kind, uint32_t key,
                                                       std::vector<std::string>& labels) {
  auto footnotes = std::make_unique<app_core::TRSK_List>();
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  if (work < 0 || work >= catalogue.Count()) return footnotes;
  app_core::TReference_Work_Info* entry = catalogue.Get_Item(work);
  if (!entry) return footnotes;
  TFootnote_Search_Renderer renderer(*footnotes, labels);
  entry->Render_Key(kind, key, &renderer, false);
  return footnotes;
}

}  // namespace display
