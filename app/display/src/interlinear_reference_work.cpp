#include "app_display/interlinear_reference_work.h"

#include <memory>

#include "app_core/engine_bridge.h"
#include "app_core/search_hit_list.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"

namespace display {

namespace {

// A range item longer than the whole canon is damaged: only its first verse is taken.
constexpr uint32_t LONGEST_RANGE = 31102;

}  // namespace

Tbible_reference_list_api* TInterlinear_Reference_Work::Reference_List(uint8_t kind, uint32_t key,
                                                                       const Ttag& range) const {
  app_core::TReference_Work_Info* first_source = Source_Entry(0);
  app_core::TReference_Work_Info* second_source = Source_Entry(1);
  app_core::Tengine_owned<Tbible_reference_list_api> first(first_source ? first_source->Reference_List(kind, key, range)
                                                                        : nullptr);
  app_core::Tengine_owned<Tbible_reference_list_api> second(
      second_source ? second_source->Reference_List(kind, key, range) : nullptr);
  if (!first) return second.release();
  if (second) {
    const uint32_t count = second->count();
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t from = second->get_first_key(i), to = second->get_last_key(i);
      if (to < from || to == Tbible_reference_list_api::NO_VERSE || to - from > LONGEST_RANGE) {
        first->add(from);
        continue;
      }
      for (uint32_t verse = from;; ++verse) {
        first->add(verse);
        if (verse == to) break;
      }
    }
  }
  return first.release();
}

app_core::TSearch_Hit_List* TInterlinear_Reference_Work::Cross_References(Tbible_reference_list_api* source,
                                                                          uint8_t kind) const {
  auto hits = std::make_unique<app_core::TSearch_Hit_List>();
  if (!source) return hits.release();
  app_core::TReference_Work_Info* sources[] = {Source_Entry(0), Source_Entry(1)};
  const uint32_t section = uint32_t(foundation::Data_Kind_Section(kind));
  const uint32_t count = source->count();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t verse = source->get_first_key(i);
    bool found = false;
    for (app_core::TReference_Work_Info* entry : sources)
      if (entry && entry->Has_Data(kind, verse)) found = true;
    if (!found) continue;
    std::unique_ptr<Tsection_hit_base> hit(
        app_core::Get_Engine().section_hit(uint32_t(Engine_Index()), section, verse, 0, 0, 0));
    if (hit) hits->Append(hit.get());
  }
  return hits.release();
}

}  // namespace display
