// Stepping from one work to the next or previous one of a category's bookshelf.
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/reference_work_list.h"

namespace app_core {

namespace {

bool usable(const TCategory_Entry& entry) {
  if (entry.Sub_Entries || entry.Work < 0 || entry.Work >= Reference_Work_List().Count()) return false;
  const TReference_Work_Info& info = *Reference_Work_List().Get_Item(entry.Work);
  return !info.Hidden() && info.Has_Kind(entry.Kind);
}

// The first usable work at or after position p: a usable work entry ends the scan; a folder passed
// on the way makes its own first usable work (or -1) the answer unless a usable entry follows.
int32_t first_usable_from(const TCategory_Entry_List& list, int32_t p) {
  int32_t provisional = -1;
  for (int32_t i = p; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) provisional = first_usable_from(*entry.Sub_Entries, 0);
    else if (usable(entry)) return entry.Work;
  }
  return provisional;
}

// The same scan from p down to 0 (a folder still stands for its first usable work).
int32_t last_usable_to(const TCategory_Entry_List& list, int32_t p) {
  int32_t provisional = -1;
  for (int32_t i = p; i >= 0; --i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) provisional = first_usable_from(*entry.Sub_Entries, 0);
    else if (usable(entry)) return entry.Work;
  }
  return provisional;
}

int32_t position_of(const TCategory_Entry_List& list, int32_t work) { return list.Index_Of_Work(work, 0); }

// Whether the entry at the position is the work or a folder that holds it.
bool holds(const TCategory_Entry_List& list, int32_t position, int32_t work) {
  const TCategory_Entry& entry = *list.Get_Item(position);
  return entry.Sub_Entries ? entry.Sub_Entries->Index_Of_Work(work, 0) >= 0 : entry.Work == work;
}

// Whether the first usable work is found again from a later top-level position: the list names
// it twice.
bool repeated(const TCategory_Entry_List& list, int32_t first) {
  for (int32_t p = 1; p < list.Count(); ++p)
    if (first_usable_from(list, p) == first) return true;
  return false;
}

}  // namespace

int32_t Next_Work_In_Category(int32_t category, int32_t work) {
  if (category < 0) return -1;
  const TCategory_Entry_List& list = *Category_List().Get_Item(category)->Bookshelf;
  const int32_t count = list.Count();
  if (count == 0) return -1;
  const int32_t first = first_usable_from(list, 0);
  if (first == -1) return -1;
  for (int32_t i = work < 0 ? count - 1 : position_of(list, work);; ++i) {
    if (i + 1 >= count) return first;
    const int32_t candidate = first_usable_from(list, i + 1);
    // The given work listed again right after itself is passed over, whichever work it is (not
    // only the first one): stopping there would step from a work to itself.
    if (candidate == work && holds(list, i + 1, work)) continue;
    if (candidate == -1 || position_of(list, candidate) < i) continue;
    return candidate;
  }
}

int32_t Previous_Work_In_Category(int32_t category, int32_t work) {
  const TCategory_Entry_List& list = *Category_List().Get_Item(category)->Bookshelf;
  const int32_t count = list.Count();
  if (count == 0) return -1;
  const int32_t first = first_usable_from(list, 0);
  if (first == -1) return -1;
  const bool twice = repeated(list, first);
  const int32_t start = work < 0 ? 0 : position_of(list, work);
  for (int32_t d = start; d > 0; --d) {
    const int32_t candidate = last_usable_to(list, d - 1);
    if (candidate == -1 || (candidate == work && d != start && twice)) continue;
    return candidate;
  }
  // Wrapped to the end: the last usable work other than the given one, which may be listed there
  // again; the given work itself only when it is the category's one usable work.
  for (int32_t d = count; d > 0; --d) {
    const int32_t candidate = last_usable_to(list, d - 1);
    if (candidate != -1 && candidate != work) return candidate;
  }
  return last_usable_to(list, count - 1);
}

}  // namespace app_core
