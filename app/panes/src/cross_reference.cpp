/*
 * Looks up, for a list of Bible references, the matching sections of a work, and tells whether
 * given works have any. Most of the work is the engine's, through an object held for the lifetime
 * of TCross_Reference. Open interlinear views are handled apart: their hits are built here from
 * the references, and they count as available without a query.
 */
#include "app_panes/cross_reference.h"

#include <memory>

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/interlinear_reference_work.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"
#include "engine_api/reference_service_api.h"
#include "foundation/data_kinds.h"
#include "kvutil/intset.h"
#include "section_ids/section_ids.h"

namespace app_panes {

namespace {

using namespace foundation;

// The catalogue entry when it is an interlinear view that is open.
const display::TInterlinear_Reference_Work* open_interlinear(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_Count()) return nullptr;
  const auto* entry = dynamic_cast<const display::TInterlinear_Reference_Work*>(
      app_core::Reference_Work_List().Get_Item(work));
  return entry && entry->Is_Active() ? entry : nullptr;
}

}  // namespace

// Throwing on null lets the other methods use engine_ without testing it.
TCross_Reference::TCross_Reference() : engine_(app_core::Get_Engine().cross_reference()) {
  if (!engine_) throw app_core::EApi("The engine could not make its cross-reference object");
}

TCross_Reference::~TCross_Reference() { app_core::Destroy_Engine_Object(engine_); }

// A null list gives a hits object with nothing added. The result is a raw pointer that this class
// neither keeps nor destroys.
Tsection_hits_api* TCross_Reference::Get_Hits(Tbible_reference_list_api* list, int32_t work, uint8_t kind) {
  Tcreator& engine = app_core::Get_Engine();
  if (!list) return engine.section_hits();
  const uint32_t section = uint32_t(Data_Kind_Section(kind));
  if ((kind == DK_Bible || kind == DK_Interlinear || kind == DK_Treasury) && open_interlinear(work)) {
    Tsection_hits_api* hits = engine.section_hits();
    const uint32_t id = uint32_t(app_core::Engine_Work_Id(work));
    for (uint32_t i = 0; i < list->count(); ++i) {
      // The hit is destroyed at the end of each turn, so append must not hold on to the pointer it
      // is given.
      std::unique_ptr<Tsection_hit_base> hit(engine.section_hit(id, section, list->get_first_key(i), 0, 0, 0));
      if (hit) hits->append(hit.get());
    }
    return hits;
  }
  return engine_->get_bible_hits(list, uint32_t(app_core::Engine_Work_Id(work)), section);
}

// works and kinds are read in parallel, and entries beyond the shorter one are ignored. The
// interlinear test is looser: one Bible-like kind anywhere in the list makes an open interlinear
// view at any position enough for a yes.
bool TCross_Reference::Is_Available(Tbible_reference_list_api* list, const std::vector<int32_t>& works,
                                    const std::vector<uint8_t>& kinds) {
  if (!list || list->count() == 0) return false;
  bool bible_kind = false;
  for (uint8_t kind : kinds)
    bible_kind |= kind == DK_Bible || kind == DK_Englishmans || kind == DK_Interlinear || kind == DK_Treasury;
  if (bible_kind)
    for (int32_t work : works)
      if (open_interlinear(work)) return true;
  // The two lists grow in step, so equal positions form one section and work pair.
  std::vector<uint32_t> sections, ids;
  for (size_t i = 0; i < kinds.size() && i < works.size(); ++i) {
    const int32_t work = works[i];
    if (work < 0 || work >= app_core::Reference_Work_Count()) continue;
    const app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(work);
    if (!entry || !entry->Has_Engine_Work()) continue;
    const uint32_t id = uint32_t(entry->Engine_Index());
    // A commentary is asked for at three levels. With usable works {4, 7} and kinds {commentary,
    // Bible}, four pairs result: three with the id of work 4 and one with that of work 7.
    if (kinds[i] == DK_Commentary) {
      for (uint32_t section : {uint32_t(SECTION_VERSE_RANGE_COMMENTARY), uint32_t(SECTION_CHAPTER_COMMENTARY),
                               uint32_t(SECTION_BOOK_COMMENTARY)}) {
        sections.push_back(section);
        ids.push_back(id);
      }
    } else {
      sections.push_back(uint32_t(Data_Kind_Section(kinds[i])));
      ids.push_back(id);
    }
  }
  // When every work was skipped there is nothing to ask, and the engine is not called.
  if (ids.empty()) return false;
  auto id_array = app_core::Engine_Integer_Array(ids);
  auto section_array = app_core::Engine_Integer_Array(sections);
  return engine_->is_bible_available(list, id_array.get(), section_array.get());
}

}  // namespace app_panes
