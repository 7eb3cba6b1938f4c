// The catalogue entry's searches: a query over one data kind of the work, and the Pathmark
// searches of the engine's Pathmarker, their hits appended to the program's hit lists.
#include <memory>
#include <vector>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/reference_work_info.h"
#include "app_core/search_hit_list.h"
#include "engine_api/creator.h"
#include "engine_api/reference_service_api.h"
#include "engine_api/search_engine_api.h"
#include "foundation/data_kinds.h"
#include "kvutil/intset.h"

namespace app_core {

// Copies the values, in order, into an engine array that the returned owner releases. A failure to
// make the array throws, so callers use the result without a null check.
Tengine_owned<Tuint_array_api_base> Engine_Integer_Array(const std::vector<uint32_t>& values) {
  Tengine_owned<Tuint_array_api_base> array(Get_Engine().uint_array1(0, uint32_t(values.size()) + 1));
  if (!array) throw EApi("The engine could not make an integer array");
  for (uint32_t value : values) array->append(value);
  return array;
}

int32_t TReference_Work_Info::Search(uint8_t kind, uint32_t first, uint32_t last, const std::string& query,
                                     bool case_sensitive, TSearch_Hit_List& hits, uint32_t maximum) const {
  // The search object is bound to one section of this work and to the given key range when it is
  // made; the query comes afterwards.
  Tengine_owned<Tsearch_engine_api> search(
      Get_Engine().search_engine(uint32_t(engine_index_), kind_section(kind), first, last));
  if (!search) {
    Message_Box("The work cannot be searched", 0);
    return 0;
  }
  // Hits go straight into the caller's list, which is not emptied first. A failed search shows the
  // engine's message if there is one and stays silent when the text is null or empty.
  if (!search->search(query.c_str(), case_sensitive, hits.Hits(), maximum)) {
    const char* error = search->error();
    if (error && *error) Message_Box(error, 0);
  }
  return 0;
}

bool TReference_Work_Info::Pathmark_Available(uint8_t kind, const std::string& text) const {
  Tengine_owned<Tpathmarker_api> pathmarker(Get_Engine().pathmarker());
  // Without a Pathmarker the answer is simply false; the null test must come first because the
  // call goes through the pointer.
  return pathmarker && pathmarker->is_available_for_extracted_topics_in_reference_work(
                           uint32_t(engine_index_), kind_section(kind), text.c_str());
}

bool TReference_Work_Info::Pathmark_Available_For_Type(uint8_t kind, const std::vector<uint8_t>& kinds,
                                                      const std::vector<int32_t>& works,
                                                      const std::vector<uint32_t>& values) const {
  Tengine_owned<Tpathmarker_api> pathmarker(Get_Engine().pathmarker());
  if (!pathmarker) return false;
  std::vector<uint32_t> sections, ids;
  for (uint8_t k : kinds) sections.push_back(uint32_t(foundation::Data_Kind_Section(k)));
  // The works arrive as catalogue indexes and are translated to engine ids, while this work
  // already has its own in engine_index_.
  for (int32_t work : works) ids.push_back(uint32_t(Engine_Work_Id(work)));
  // These three arrays are held by local owners, so they outlive the call that borrows their
  // pointers and are released on return, also when a later one cannot be made.
  Tengine_owned<Tuint_array_api_base> keys = Engine_Integer_Array(values);
  Tengine_owned<Tuint_array_api_base> work_ids = Engine_Integer_Array(ids);
  Tengine_owned<Tuint_array_api_base> section_ids = Engine_Integer_Array(sections);
  return pathmarker->is_pathmarker_available_for_type(uint32_t(engine_index_), kind_section(kind), keys.get(),
                                                       work_ids.get(), section_ids.get());
}

bool TReference_Work_Info::Pathmark_Search_Work(uint8_t kind, int32_t source_work, uint8_t source_kind,
                                                const std::vector<uint32_t>& keys, TSearch_Hit_List& hits,
                                                uint32_t maximum) const {
  Tengine_owned<Tpathmarker_api> pathmarker(Get_Engine().pathmarker());
  if (!pathmarker) return false;
  // The source work and kind are translated to engine numbers like the target's, and the keys are
  // those of the source work. The array must stay alive until the search returns.
  Tengine_owned<Tuint_array_api_base> source_keys = Engine_Integer_Array(keys);
  return pathmarker->search_reference_work(uint32_t(engine_index_), kind_section(kind),
                                           uint32_t(Engine_Work_Id(source_work)),
                                           uint32_t(foundation::Data_Kind_Section(source_kind)), source_keys.get(),
                                           hits.Hits(), maximum);
}

bool TReference_Work_Info::Pathmark_Search_Topics(uint8_t kind, const std::string& text, TSearch_Hit_List& hits,
                                                  uint32_t maximum) const {
  Tengine_owned<Tpathmarker_api> pathmarker(Get_Engine().pathmarker());
  // The search runs only if a Pathmarker was obtained, so false can mean either that there is none
  // or that the search itself reported failure.
  return pathmarker && pathmarker->search_reference_work_for_extracted_topics(
                           uint32_t(engine_index_), kind_section(kind), text.c_str(), hits.Hits(), maximum);
}

}  // namespace app_core

namespace app_core {

// The caller owns the returned list and must be ready for nullptr, which a kind other than
// DK_Bible can give. A missing list for DK_Bible throws instead.
Tbible_reference_list_api* TReference_Work_Info::Reference_List(uint8_t kind, uint32_t key, const Ttag& range) const {
  Tcreator& engine = Get_Engine();
  // A Bible key is already a verse, so the list holds just that key, and range is not consulted.
  if (kind == foundation::DK_Bible) {
    Tbible_reference_list_api* list = engine.bible_reference_list();
    if (!list) throw EApi("The engine could not make a reference list");
    list->add(key);
    return list;
  }
  Tengine_owned<Tcross_reference_api> cross_references(engine.cross_reference());
  if (!cross_references) return nullptr;
  Tbible_reference_list_api* list =
      cross_references->get_bible_context(uint32_t(engine_index_), kind_section(kind), key, range, NO_KEY);
  // A context that names no verse is no list.
  if (list && (list->count() == 0 || list->get_first_key(0) == NO_KEY)) {
    Destroy_Engine_Object(list);
    return nullptr;
  }
  return list;
}

// The result is a new list owned by the caller, empty rather than null when there is no source, no
// cross-reference service or no hits. The source list is only read and stays with the caller.
TSearch_Hit_List* TReference_Work_Info::Cross_References(Tbible_reference_list_api* source, uint8_t kind) const {
  auto result = std::make_unique<TSearch_Hit_List>();
  Tengine_owned<Tcross_reference_api> cross_references(Get_Engine().cross_reference());
  if (!cross_references || !source) return result.release();
  Tengine_owned<Tsection_hits_api> found(
      cross_references->get_bible_hits(source, uint32_t(engine_index_), kind_section(kind)));
  if (found) {
    // The wrapper made on the engine's hits lives only in this block, so it is gone before found
    // releases those hits. Combining into result first lets the hits be returned after both are
    // gone.
    std::unique_ptr<TSearch_Hit_List> over(TSearch_Hit_List::Create_On_Hits(found.get()));
    result->Combine(*over);
  }
  return result.release();
}

}  // namespace app_core
