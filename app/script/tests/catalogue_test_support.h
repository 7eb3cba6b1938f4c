#pragma once
// What the macro and automation tests share: works held in memory entered in the program's
// catalogue, and categories shelving them.
#include <cstdint>
#include <string>
#include <vector>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"
#include "testsupport/fixture_works.h"

namespace road_test {

// A work with a record 0 in each of the sections and, for each topic, a topic name and an
// encyclopedia entry; its catalogue index.
inline int32_t Catalogue_Work(Tfixture_works& works, const std::string& full, const std::string& brief,
                              const std::vector<uint32_t>& sections, const std::vector<std::string>& topics = {}) {
  const uint32_t id = works.add(brief + ".KDR", full, brief);
  for (uint32_t section : sections) works.work(id)->put(section, 0, "x");
  if (!topics.empty()) works.add_names(id, SECTION_TOPIC_NAMES, topics);
  for (uint32_t k = 0; k < topics.size(); ++k)
    works.work(id)->put(uint32_t(foundation::Data_Kind_Section(foundation::DK_Encyclopedia)), k, "x");
  return app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
}

// A category of the kind whose bookshelf holds the works (catalogue indexes) in order.
inline void Shelve_Category(const std::string& caption, uint8_t kind, const std::vector<int32_t>& shelf) {
  const int32_t index = app_core::Category_List().Add_Category(false, caption, kind);
  for (int32_t w : shelf)
    app_core::Category_List().Get_Item(index)->Bookshelf->Add_Entry(w, kind, 0, 0, app_core::Reference_Work_Name(w));
}

}  // namespace road_test
