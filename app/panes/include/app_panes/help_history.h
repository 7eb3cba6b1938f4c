#pragma once
// The help pane's history of visited places ("Help Pane", category -28): the place the pane
// opened at, then one entry per followed link, newest first. Back shows the entry before the
// newest and forgets the newest; Back is possible while two or more entries exist.
#include <cstdint>
#include <vector>

#include "engine_api/tag.h"

namespace app_panes {

struct THelp_History {
  int32_t History_Work = -1;  // catalogue index
  int32_t History_Key = -1;
  uint8_t History_Kind = 0;
  Ttag History_Tag{};          // the tag that led here; empty for the first entry
  int32_t History_Tag_Data = 0;
};

class THelp_History_List {
 public:
  // The first entry: the place the pane opened at, with an empty tag. Forgets any other.
  void Open(int32_t work, uint8_t kind, int32_t key);
  // A followed selection: a new newest entry with the tag and its data. A help link resolved to
  // a place goes there; a selection on anything else
  // holds work 2, key 2 and the help kind, the place a later Back to it shows.
  void Follow(const Ttag& tag, int32_t tag_data, bool resolved, int32_t work, uint8_t kind, int32_t key);
  // With two or more entries: forgets the newest and answers true; the entry now newest is the
  // place to show. False (nothing changes) with fewer.
  bool Back();
  bool Can_Go_Back() const { return entries_.size() >= 2; }
  int32_t Count() const { return int32_t(entries_.size()); }
  // The newest entry; the empty record without entries.
  const THelp_History& Newest() const;

 private:
  std::vector<THelp_History> entries_;  // newest first
};

}  // namespace app_panes
