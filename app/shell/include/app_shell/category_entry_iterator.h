#pragma once
// A category's entry list as a tree of outline items, as the Books tree shows it: one item per
// folder (its sub-list, walked the same way) and per listed work entry of the filtered kind; a
// work's item is the work's own outline (a book's sections) or an item without children, and it
// carries a new node-data record (work, the entry's kind) that goes with the item.
#include <cstdint>

#include "app_display/debug_iterator.h"

namespace app_core {
class TCategory_Entry_List;
}

namespace app_shell {

class TCategory_Entry_List_Iterator : public display::TDebug_Iterator {
 public:
  TCategory_Entry_List_Iterator() = default;

  // Walks the list (not owned; nullptr: no items) for the kind (0: every kind).
  void Set_Entries(const app_core::TCategory_Entry_List* entries, uint8_t kind);
  // Every folder counts one; a work entry counts when the filter is 0 or equals its kind and the
  // work is neither hidden nor excluded in the catalogue.
  int32_t Count() override;
  // The index-th counted entry, named after its caption without "&": a folder's iterator over
  // its sub-list, or the work's item with its record. nullptr outside the counted entries.
  display::TDebug_Iterator* Child(int32_t index) override;

 protected:
  ~TCategory_Entry_List_Iterator() override = default;

 private:
  bool counted(int32_t index) const;

  const app_core::TCategory_Entry_List* entries_ = nullptr;
  uint8_t kind_ = 0;
};

// The work's own outline item: for a work that holds book text, its outline from the root (the
// top sections are its children); nullptr for any other work, or one the engine has no outline of.
display::TDebug_Iterator* Work_Outline_Item(int32_t work);

}  // namespace app_shell
