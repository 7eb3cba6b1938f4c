// Showing a hidden work again and removing a work from the listed works.
#include <algorithm>

#include "app_core/catalogue_lookups.h"
#include "app_core/message_boxes.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_change_notices.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {

TWork_Change_Notices* notices_ = nullptr;

TWork_Change_Notices& notices() {
  if (!notices_) throw ENo_Work_Change_Notices();
  return *notices_;
}

bool listed_in(const std::vector<int32_t>* list, int32_t work) {
  return list && std::find(list->begin(), list->end(), work) != list->end();
}

// The first other listed work, not kept aside by either list, that names the work among the
// works it relies on; -1 when none.
int32_t relying_work(int32_t work, const std::vector<int32_t>* keep1, const std::vector<int32_t>* keep2) {
  const TReference_Work_List& catalogue = Reference_Work_List();
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    if (i == work || listed_in(keep1, i) || listed_in(keep2, i)) continue;
    const TReference_Work_Info& other = *catalogue.Get_Item(i);
    if (other.Is_Listed() && other.Is_Related_To(work)) return i;
  }
  return -1;
}

}  // namespace

int32_t Relying_Work(int32_t work, const std::vector<int32_t>* keep1, const std::vector<int32_t>* keep2) {
  return relying_work(work, keep1, keep2);
}

void Set_Work_Change_Notices(TWork_Change_Notices* notices) { notices_ = notices; }

void Announce_Work_Change(int32_t work) { notices().Announce_Work_Change(work); }

void Announce_Work_Shown(int32_t work) { notices().Announce_Work_Shown(work); }

// A removed work is one marked excluded: no longer listed, though the engine still has it.
void Show_Reference_Work(int32_t work) {
  TReference_Work_Info& entry = *Reference_Work_List().Get_Item(work);
  if (entry.Excluded()) return;
  entry.Set_Hidden(false);
  Announce_Work_Shown(work);
}

void Hide_Reference_Work(int32_t work, const std::vector<int32_t>*, const std::vector<int32_t>*) {
  Reference_Work_List().Get_Item(work)->Set_Hidden(true);
  Announce_Work_Change(work);
}

int32_t Remove_Reference_Work(int32_t work, bool ask, const std::vector<int32_t>* keep1,
                              const std::vector<int32_t>* keep2) {
  TReference_Work_Info& entry = *Reference_Work_List().Get_Item(work);
  const int32_t relying = relying_work(work, keep1, keep2);
  if (relying >= 0) {
    bool ticked = false;
    Show_Message_Box("",
                     foundation::Substitute_2(foundation::Msg_Cannot_Be_Removed_Because_Relies_1470(),
                                              entry.Full_Name(), Reference_Work_Name(relying)),
                     29021, "", false, BOX_OK, ticked, 0);
    return RESULT_NO;
  }
  if (ask) {
    // The question defaults to No, so that closing the box keeps the work.
    bool ticked = false;
    const int32_t answer = Show_Message_Box(
        "", foundation::Substitute_1(foundation::Msg_Are_You_Sure_You_Want_1469(), entry.Full_Name()), 29020, "",
        true, BOX_YES_NO_DEFAULT_NO, ticked, 0);
    if (answer != RESULT_YES) return RESULT_NO;
  }
  entry.Set_Excluded(true);
  Announce_Work_Change(work);
  return 1;
}

}  // namespace app_core
