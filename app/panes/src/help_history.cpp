/*
 * Keeps the trail of help pages, newest first. Open starts it afresh with the page first shown,
 * Follow puts an entry in front for each selection followed, linked or not, and Back takes the
 * front one off so that Newest gives the entry before it.
 */
#include "app_panes/help_history.h"

#include "foundation/data_kinds.h"

namespace app_panes {

namespace {

// The place of a selection that is not on a help link.
constexpr int32_t UNLINKED_WORK = 2;
constexpr int32_t UNLINKED_KEY = 2;

}  // namespace

void THelp_History_List::Open(int32_t work, uint8_t kind, int32_t key) {
  entries_.clear();
  THelp_History first;
  first.History_Work = work;
  first.History_Kind = kind;
  first.History_Key = key;
  entries_.push_back(first);
}

void THelp_History_List::Follow(const Ttag& tag, int32_t tag_data, bool resolved, int32_t work, uint8_t kind,
                                int32_t key) {
  THelp_History entry;
  entry.History_Tag = tag;
  entry.History_Tag_Data = tag_data;
  if (tag.type == TAG_HELP && resolved) {
    entry.History_Work = work;
    entry.History_Kind = kind;
    entry.History_Key = key;
  } else {
    entry.History_Work = UNLINKED_WORK;
    entry.History_Kind = foundation::DK_Help;
    entry.History_Key = UNLINKED_KEY;
  }
  entries_.insert(entries_.begin(), entry);
}

bool THelp_History_List::Back() {
  // The last entry stays: of the entries B, A one call leaves A, and a further call returns false
  // and changes nothing.
  if (entries_.size() < 2) return false;
  entries_.erase(entries_.begin());
  return true;
}

const THelp_History& THelp_History_List::Newest() const {
  static const THelp_History empty;
  return entries_.empty() ? empty : entries_.front();
}

}  // namespace app_panes
