#include "app_core/commentary_closest.h"

#include <exception>

#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"

namespace app_core {

namespace {

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

TReference_Work_Info* work_info(int32_t work) {
  if (work < 0 || work >= Reference_Work_List().Count()) return nullptr;
  return Reference_Work_List().Get_Item(work);
}

// The first and last verse of a range text; false when it is no valid verse range.
bool verse_range(const std::string& text, uint32_t& first, uint32_t& last) {
  try {
    TBible_Info& bible = Bible_Info();
    if (text.empty() || !bible.Is_Valid_Verse_Range(text)) return false;
    first = bible.Parse_Reference(text);
    last = bible.Last_Key_In_Range(text);
  } catch (const std::exception&) {
    return false;
  }
  return first != NO_KEY && last != NO_KEY && first <= last;
}

}  // namespace

namespace {

// One entry read by index.
struct Tread {
  int32_t Key = -1;
  uint32_t First = 0;
  uint32_t Last = 0;
};

// Bisection for the last entry that starts at or before the verse: its index, -1 when every
// entry starts after it; false when an entry on the way is missing.
bool last_starting_by(const TVerse_Entries& entries, uint32_t verse, int32_t& index, Tread& found) {
  // Entries below low start at or before the verse, entries from high on after it.
  int32_t low = 0, high = entries.Count();
  Tread below;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    Tread entry;
    if (!entries.Entry(middle, entry.Key, entry.First, entry.Last)) return false;
    if (entry.First <= verse) {
      low = middle + 1;
      below = entry;
    } else {
      high = middle;
    }
  }
  // The interval cannot be halved any more: the entry just below the upper bound.
  index = low - 1;
  if (index >= 0 && below.Key < 0 && !entries.Entry(index, below.Key, below.First, below.Last)) return false;
  found = below;
  return true;
}

}  // namespace

TClosest_Entry Closest_Entry(const TVerse_Entries& entries, uint32_t first_verse, uint32_t last_verse) {
  TClosest_Entry result;
  if (entries.Count() <= 0) return result;
  int32_t index = -1;
  Tread before;
  if (!last_starting_by(entries, first_verse, index, before)) return result;
  if (index >= 0 && first_verse <= before.Last) {
    result.Key = before.Key;
    result.Exact = true;
    return result;
  }
  // The range's last verse may lie in a later entry.
  if (last_verse > first_verse) {
    int32_t last_index = -1;
    Tread holding;
    if (!last_starting_by(entries, last_verse, last_index, holding)) return result;
    if (last_index >= 0 && holding.First <= last_verse && last_verse <= holding.Last) {
      result.Key = holding.Key;
      result.Exact = true;
      return result;
    }
  }
  // No entry holds either verse: the one before the first verse, else the first entry.
  if (index >= 0) {
    result.Key = before.Key;
    return result;
  }
  Tread first;
  if (entries.Entry(0, first.Key, first.First, first.Last)) result.Key = first.Key;
  return result;
}

TWork_Verse_Entries::TWork_Verse_Entries(int32_t work) : work_(work) {
  TReference_Work_Info* info = work_info(work);
  if (!info || !info->Has_Kind(foundation::DK_Commentary_Verse)) return;
  const uint32_t first = info->First_Key(foundation::DK_Commentary_Verse);
  const uint32_t last = info->Last_Key(foundation::DK_Commentary_Verse);
  if (first == NO_KEY || last == NO_KEY || last < first) return;
  const uint32_t count = info->Key_Count(foundation::DK_Commentary_Verse, first, last);
  // A count beyond the keys' own span is no count a work can have.
  if (count == 0 || count > last - first + 1 || count > 0x7FFFFFFFu) return;
  first_key_ = first;
  count_ = int32_t(count);
}

bool TWork_Verse_Entries::Entry(int32_t index, int32_t& key, uint32_t& first, uint32_t& last) const {
  TReference_Work_Info* info = work_info(work_);
  if (!info || index < 0 || index >= count_) return false;
  const uint32_t found = info->Index_To_Key(foundation::DK_Commentary_Verse, uint32_t(index), first_key_);
  if (found == NO_KEY || found > 0x7FFFFFFFu || !info->Has_Data(foundation::DK_Commentary_Verse, found)) return false;
  if (!verse_range(info->Verse_Range_Text(found), first, last)) return false;
  key = int32_t(found);
  return true;
}

TClosest_Entry Closest_Entry(int32_t work, const std::string& reference) {
  uint32_t first = 0, last = 0;
  if (!verse_range(reference, first, last)) return {};
  return Closest_Entry(TWork_Verse_Entries(work), first, last);
}

}  // namespace app_core
