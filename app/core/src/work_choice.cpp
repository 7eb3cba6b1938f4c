/*
 * Picks works out of the category trees and answers small questions about which window or pane
 * suits a kind. The tree searches walk entry lists, descend into folders through Sub_Entries, and
 * check each plain entry against the catalogue. They return a catalogue index, or a negative
 * number when nothing fits: -1 from the searches by position, -2 from the search by key. The
 * default works come from the first category found for a kind.
 */
#include "app_core/work_choice.h"

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/kind_relations.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"

namespace app_core {

namespace {

using namespace foundation;

// Turns an index outside the catalogue into null, so callers test the pointer instead of the
// range.
TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= Reference_Work_Count()) return nullptr;
  return Reference_Work_List().Get_Item(work);
}

// A plain entry that the tree searches may answer.
bool shown(const TCategory_Entry& entry, uint8_t kind) {
  if (entry.Sub_Entries) return false;
  // Kind 0 accepts every kind; otherwise compatible kinds pass too, not just equal ones.
  if (kind != 0 && !Kinds_Compatible(entry.Kind, kind)) return false;
  const TReference_Work_Info* info = entry_of(entry.Work);
  // Participation is asked for the entry's own kind, not for the kind searched.
  return info && !info->Hidden() && info->Participates(entry.Kind);
}

int32_t first_work_of_kind(uint8_t kind) {
  const int32_t category = Category_List().Find_Kind(kind);
  return category < 0 ? -1 : Next_Work_In_Category(category, -1);
}

}  // namespace

// A plain entry that fits ends the search at once, so it wins even over a fitting work in a folder
// before it. With a folder at 0 and a fitting entry at 1, the entry is returned. A negative start
// means the beginning.
int32_t Work_In_Entry_Tree(const TCategory_Entry_List& list, uint8_t kind, int32_t start) {
  int32_t result = -1;
  for (int32_t i = start < 0 ? 0 : start; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) result = Work_In_Entry_Tree(*entry.Sub_Entries, kind, 0);
    else if (shown(entry, kind)) return entry.Work;
  }
  return result;
}

int32_t First_Work_In_Entry_Tree(const TCategory_Entry_List& list, uint8_t kind) {
  return Work_In_Entry_Tree(list, kind, 0);
}

// Walks backwards from position, which is cut to the last entry; a negative position gives -1.
// Folders met on the way are still searched from their first entry.
int32_t Last_Work_In_Entry_Tree(const TCategory_Entry_List& list, uint8_t kind, int32_t position) {
  int32_t result = -1;
  for (int32_t i = position >= list.Count() ? list.Count() - 1 : position; i >= 0; --i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) result = Work_In_Entry_Tree(*entry.Sub_Entries, kind, 0);
    else if (shown(entry, kind)) return entry.Work;
  }
  return result;
}

// Finds a work that has data for the key. Here the kind must be equal, not just compatible, and
// excluded works are passed over as well as hidden ones. A negative key matches nothing.
int32_t Find_Work_With_Key(const TCategory_Entry_List& list, uint8_t kind, int32_t key) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries || entry.Kind != kind) continue;
    const TReference_Work_Info* info = entry_of(entry.Work);
    if (info && !info->Hidden() && !info->Excluded() && key >= 0 && info->Has_Data(kind, uint32_t(key)) &&
        info->Participates(kind))
      return entry.Work;
  }
  // Folders come only after all plain entries of this level have failed, and the first folder with
  // a match decides.
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (!entry.Sub_Entries) continue;
    const int32_t found = Find_Work_With_Key(*entry.Sub_Entries, kind, key);
    if (found != -2) return found;
  }
  return -2;
}

bool Work_In_Category(int32_t category, int32_t work) {
  const TReference_Work_Info* info = entry_of(work);
  if (!info || category < 0 || category >= Category_List().Count()) return false;
  return info->In_Category(Category_List().Get_Item(category)->Caption);
}

bool May_Share_Window(int32_t work, uint8_t kind) {
  if (kind == DK_Englishmans || kind == DK_Treasury) return false;
  const TReference_Work_Info* info = entry_of(work);
  // A work outside the catalogue has no category to forbid sharing, so the answer is true.
  return !(info && info->In_Category(Msg_TOPICAL_BIBLES_952()));
}

bool Uses_Default_Pane_Class(uint8_t kind, bool right_panel) {
  if (Classic_UI) return false;
  switch (kind) {
    case DK_Bible:
    case DK_Map:
    case DK_Photo:
    case DK_Timeline: return false;
    case DK_Interlinear: return right_panel;
    default: return true;
  }
}

int32_t Default_Bible() { return first_work_of_kind(DK_Bible); }

int32_t Default_Study_Note_Work() { return first_work_of_kind(DK_Study_Note); }

// The window template's kind is the kind itself: the registry finds the first template of the
// kind, whose category is the first category compatible with that kind.
int32_t Default_Work_For_Script_Class(uint8_t kind) {
  // Only a class number above 0 counts as found; 0 gives -1 just as a negative number does.
  return Find_Script_Class(kind) > 0 ? first_work_of_kind(kind) : -1;
}

}  // namespace app_core
