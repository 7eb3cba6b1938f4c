#pragma once
// The catalogue: the main program's list of every installed reference work, in the engine's
// order, one TReference_Work_Info entry per work, addressed by catalogue index (-1 no work). The
// catalogue load fills it right after the engine has started (Load_Reference_Work_List); the
// list owns its entries.
//
// When the engine is unloaded the catalogue is forgotten, not freed: no entry may release engine
// objects after the library is gone. Forgotten entries stay allocated to the end of the process.
#include <cstdint>
#include <memory>
#include <vector>

#include "app_core/reference_work_info.h"

namespace app_core {

class TReference_Work_List {
 public:
  TReference_Work_List() = default;
  ~TReference_Work_List();
  TReference_Work_List(const TReference_Work_List&) = delete;
  TReference_Work_List& operator=(const TReference_Work_List&) = delete;

  int32_t Count() const { return int32_t(entries_.size()); }
  // The entry at a catalogue index; an index outside the list raises foundation::EList_Error.
  TReference_Work_Info* Get_Item(int32_t index) const;
  // Replaces the entry at the index (the old one is freed).
  void Put_Item(int32_t index, TReference_Work_Info* entry);
  // Appends an entry, which the list then owns; its catalogue index.
  int32_t Add(TReference_Work_Info* entry);
  // Inserts the entry at the index; every category entry (Category_List, folders included) and
  // every kept catalogue index that names an index at or after it moves up by one.
  void Insert(int32_t index, TReference_Work_Info* entry);
  // Frees every entry and empties the list.
  void Clear();
  // Empties the list without freeing its entries.
  void Forget();

 private:
  std::vector<TReference_Work_Info*> entries_;
  std::vector<TReference_Work_Info*> forgotten_;
};

// The program's catalogue.
TReference_Work_List& Reference_Work_List();

// The catalogue load: frees the catalogue, then adds one entry (TReference_Work_Info::Create) per
// work the engine's reference-work manager counts, in the engine's order; for every even index the
// start-up status window shows "Loading reference work NAME" (message 367).
void Load_Reference_Work_List();

// The catalogue indexes that other parts of the program keep for the run (the works of the last
// opened panes and similar); Insert moves them with the entries. -1 none.
inline constexpr int KEPT_CATALOGUE_INDEX_COUNT = 3;
int32_t& Kept_Catalogue_Index(int which);

}  // namespace app_core
