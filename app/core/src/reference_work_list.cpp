/*
 * Keeps the program's catalogue of works as a list of owned pointers, filled by asking the
 * engine's manager for its count and creating one entry per id. Other parts of the program refer
 * to works by their position here, so an insertion also shifts the indexes held in the category
 * lists and in the kept catalogue indexes. Entries leave in two ways: clearing deletes them, while
 * forgetting sets them aside undeleted.
 */
#include "app_core/reference_work_list.h"

#include <string>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/status_window.h"
#include "foundation/message_table.h"
#include "engine_api/creator.h"
#include "foundation/lists.h"
#include "rwapi/manager_api.h"

namespace app_core {

namespace {

[[noreturn]] void out_of_bounds(int32_t index) {
  throw foundation::EList_Error("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

TReference_Work_List::~TReference_Work_List() { Clear(); }

TReference_Work_Info* TReference_Work_List::Get_Item(int32_t index) const {
  if (index < 0 || index >= Count()) out_of_bounds(index);
  return entries_[size_t(index)];
}

void TReference_Work_List::Put_Item(int32_t index, TReference_Work_Info* entry) {
  if (index < 0 || index >= Count()) out_of_bounds(index);
  TReference_Work_Info* old = entries_[size_t(index)];
  // The slot gets its new entry before the old one is deleted, so the list does not hold a freed
  // pointer during the deletion. Putting back the same pointer deletes nothing.
  entries_[size_t(index)] = entry;
  if (old != entry) delete old;
}

int32_t TReference_Work_List::Add(TReference_Work_Info* entry) {
  entries_.push_back(entry);
  return Count() - 1;
}

void TReference_Work_List::Insert(int32_t index, TReference_Work_Info* entry) {
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) out_of_bounds(index);
  entries_.insert(entries_.begin() + index, entry);
  // Everything that names a catalogue index at or after the new entry names the entry it named.
  TCategory_List& categories = Category_List();
  // After an insertion at 2, a Work of 2 becomes 3 and a Work of 1 stays. A negative Work is below
  // any valid index and is left alone.
  auto move = [index](TCategory_Entry& e) {
    if (e.Work >= index) ++e.Work;
  };
  for (int32_t c = 0; c < categories.Count(); ++c) {
    TCategory* category = categories.Get_Item(c);
    for (TCategory_Entry_List* list : {category->Bookshelf, category->Cross_References, category->Pathmarkers})
      list->For_Each_Entry(move);
  }
  for (int which = 0; which < KEPT_CATALOGUE_INDEX_COUNT; ++which)
    if (Kept_Catalogue_Index(which) >= index) ++Kept_Catalogue_Index(which);
}

void TReference_Work_List::Clear() {
  // Emptied first, so that an entry being freed never finds itself or a freed one in the list.
  std::vector<TReference_Work_Info*> entries;
  entries.swap(entries_);
  for (TReference_Work_Info* entry : entries) delete entry;
}

void TReference_Work_List::Forget() {
  // The pointers are parked without being deleted, and Clear does not touch them, so pointers to
  // these entries held elsewhere stay valid although the list is now empty.
  forgotten_.insert(forgotten_.end(), entries_.begin(), entries_.end());
  entries_.clear();
}

TReference_Work_List& Reference_Work_List() {
  // Never destroyed: entries forgotten at the engine's unload stay allocated to the end.
  static TReference_Work_List* list = new TReference_Work_List;
  return *list;
}

void Load_Reference_Work_List() {
  TReference_Work_List& catalogue = Reference_Work_List();
  // Clearing comes first so that each entry lands at the position equal to its engine id. It also
  // deletes the earlier entries, so pointers to them must not be used after a reload, and a
  // missing manager leaves the catalogue empty.
  catalogue.Clear();
  Treference_work_manager_api_base* manager = Get_Engine().get_reference_work_manager_global();
  if (!manager) throw EApi("The engine has no reference-work manager");
  const uint32_t count = manager->api_count();
  for (uint32_t id = 0; id < count; ++id) {
    TReference_Work_Info* entry = TReference_Work_Info::Create(int32_t(id));
    catalogue.Add(entry);
    // The status line is updated for every second work only.
    if (id % 2 == 0)
      Set_Status(foundation::Substitute_1(foundation::Msg_Loading_Reference_Work_367(), entry->Work_Name()), 0);
  }
}

int32_t& Kept_Catalogue_Index(int which) {
  // The result is a reference, so callers set an index by assigning to it. The starting -1 is
  // below any insertion point, so Insert does not move it.
  static int32_t kept[KEPT_CATALOGUE_INDEX_COUNT] = {-1, -1, -1};
  if (which < 0 || which >= KEPT_CATALOGUE_INDEX_COUNT) throw std::out_of_range("No such kept catalogue index");
  return kept[which];
}

}  // namespace app_core
