/*
 * Builds one Bibles category in the program-wide category list, orders it by the preferences, then
 * reports that order and each work's neighbours as text. The neighbour lookups are given only a
 * category index and a work, so they run before the list is cleared again.
 */
#include "catalogue_dump_bibles.h"

#include <algorithm>
#include <cstdint>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"

namespace {

// Category command numbers from 1000 up.
class Tnumbered_supply final : public app_core::TCategory_Command_Supply {
 public:
  int32_t Next() override { return next++; }
  void Mark_Template_Used(int32_t) override {}
  int32_t next = 1000;
};

std::string short_name_of(int32_t work) {
  // A negative number means no work and prints as "-", without a catalogue lookup.
  return work < 0 ? "-" : app_core::Reference_Work_List().Get_Item(work)->Short_Name();
}

}  // namespace

std::vector<std::string> Bible_Shelf_Lines(const std::string& twice) {
  Tnumbered_supply supply;
  app_core::Set_Category_Command_Supply(&supply);
  app_core::TCategory_List& categories = app_core::Category_List();
  categories.Clear();
  app_core::TCategory_Entry_List& shelf =
      *categories.Get_Item(categories.Add_Category(true, "&Bibles", foundation::DK_Bible))->Bookshelf;
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  for (int32_t w = 0; w < catalogue.Count(); ++w) {
    const app_core::TReference_Work_Info& e = *catalogue.Get_Item(w);
    if (!e.Has_Kind(foundation::DK_Bible) && !e.In_Category("BIBLES")) continue;
    shelf.Add_Entry(w, foundation::DK_Bible, 0, 0, "");
    // A second entry for the same work shows how ordering and stepping treat duplicates.
    if (e.Short_Name() == twice) shelf.Add_Entry(w, foundation::DK_Bible, 0, 0, "");
  }
  app_core::Preferences().Apply_Bible_Ordering(categories, true);
  std::vector<std::string> lines{"bibles"};
  // Starting with -1 makes the first step line start from no work. A shelf ordered A, A, B gives
  // "bibles A A B", then steps for -, A and B.
  std::vector<int32_t> listed{-1};
  for (int32_t i = 0; i < shelf.Count(); ++i) {
    const int32_t w = shelf.Get_Item(i)->Work;
    lines[0] += " " + short_name_of(w);
    if (std::find(listed.begin(), listed.end(), w) == listed.end()) listed.push_back(w);
  }
  for (int32_t w : listed)
    lines.push_back("step " + short_name_of(w) + " next " + short_name_of(app_core::Next_Work_In_Category(0, w)) +
                    " previous " + short_name_of(app_core::Previous_Work_In_Category(0, w)));
  categories.Clear();
  // The supply is a local object, so its pointer must not stay registered after the return.
  app_core::Set_Category_Command_Supply(nullptr);
  return lines;
}
