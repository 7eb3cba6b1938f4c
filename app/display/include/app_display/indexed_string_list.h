#pragma once
// A string list with a current index (-1: none) that follows the list's changes: inserting before
// or at the current item moves it on, deleting before it moves it back, deleting the current last
// item makes the new last item current, clearing leaves none. The index that a change leads to is
// kept pending while the list changes and applied when the change is announced (Changed), through
// Set_Index, so that the index-change event sees it; a change made while an update is open is
// not announced and leaves the index where it was.
#include <cstdint>
#include <functional>

#include "app_display/string_list.h"

namespace display {

class TIndexed_StringList : public TString_List {
 public:
  TIndexed_StringList() = default;

  int32_t Index() const { return index_; }
  // Nothing when the index is the current one, below -1, or at or past the count. Otherwise the
  // index-change event (when set) is asked and may keep the old index.
  void Set_Index(int32_t index);

  // (list, old index, allow, new index)
  std::function<void(TIndexed_StringList&, int32_t, bool&, int32_t)> On_Index_Change;

  void Delete(int32_t index) override;
  void Clear() override;

 protected:
  void InsertItem(int32_t index, std::string_view text, void* object) override;
  void Changed() override;

 private:
  // Sets the pending index; one already pending is an assertion failure.
  void Set_Pending(int32_t index);
  // Drops a pending index that the change did not apply.
  struct Tpending_scope {
    TIndexed_StringList& list;
    ~Tpending_scope() { list.pending_ = false; }
  };

  int32_t index_ = -1;
  int32_t pending_index_ = -1;
  bool pending_ = false;
};

}  // namespace display
