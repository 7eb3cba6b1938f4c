#include "app_core/pathmark_job.h"

#include "app_core/categories.h"
#include "app_core/preferences.h"
#include "engine_api/tag.h"
#include "foundation/data_kinds.h"

namespace app_core {

namespace {

TPathmark_Job_Host* registered_host = nullptr;

TPathmark_Job_Host& Host() {
  if (!registered_host) throw ENo_Pathmark_Job_Host();
  return *registered_host;
}

}  // namespace

TPathmark_Job_Host* Set_Pathmark_Job_Host(TPathmark_Job_Host* host) {
  TPathmark_Job_Host* before = registered_host;
  registered_host = host;
  return before;
}

bool Category_Has_Pathmarks(TPathmark_Job_Host& host, const TPathmark_Reference& reference,
                            const std::vector<uint32_t>& keys, const TCategory_Entry_List& list) {
  using namespace foundation;
  std::vector<int32_t> works;
  std::vector<uint8_t> kinds;
  auto add = [&](int32_t work, uint8_t kind) {
    works.push_back(work);
    kinds.push_back(kind);
  };
  const bool footnotes = Preferences().Include_Footnotes_In_SR;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry& entry = *list.Get_Item(i);
    if (entry.Sub_Entries) {
      if (Category_Has_Pathmarks(host, reference, keys, *entry.Sub_Entries)) return true;
      continue;
    }
    switch (entry.Kind) {
      case DK_Bible: case DK_Map: case DK_Photo: case DK_Timeline:
        break;
      case DK_Commentary: case DK_Commentary_Book: case DK_Commentary_Chapter: case DK_Commentary_Verse:
        add(entry.Work, DK_Commentary_Verse);
        add(entry.Work, DK_Commentary_Chapter);
        add(entry.Work, DK_Commentary_Book);
        break;
      case DK_Interlinear: case DK_Treasury:
        continue;
      default:
        add(entry.Work, entry.Kind);
        break;
    }
    if (footnotes) add(entry.Work, DK_Footnote);
  }
  return !works.empty() && host.Pathmarks_Available(reference, keys, kinds, works);
}

void TPathmarker_Thread::Step() {
  TPathmark_Job_Host& host = Host();
  TPathmark_Reference reference;
  if (!host.Pane_Reference(reference)) return;
  std::vector<uint32_t> keys;
  if (reference.Has_Key_List && reference.Tag_Type != TAG_VERSES) {
    keys = reference.Keys;
    reference.Tag_Type = TAG_VERSES;
  } else {
    keys.push_back(uint32_t(reference.Key));
  }
  if (keys.empty() || int32_t(keys.front()) == -1 || reference.Tag_Type == TAG_INVALID) return;
  TCategory_List& categories = Category_List();
  foundation::TBoolean_List& hits = Pathmark_Category_Hits();
  while (hits.Count() < categories.Count()) hits.Add(false);
  host.Hidden_Verse_Mode_Off();
  for (int32_t i = 0; i < categories.Count(); ++i) {
    const TCategory& category = *categories.Get_Item(i);
    const bool found =
        category.Pathmarkers && Category_Has_Pathmarks(host, reference, keys, *category.Pathmarkers);
    hits.Put(i, found);
    if (found) host.Mark_Category(TCommand_Id{GLOBAL_COMMANDS, category.Pathmarkers->Command});
    if (Check_Terminated()) break;
    if (!host.Pane_Alive()) return;
  }
  if (!Terminated) host.Refresh_Navigation_Panel();
}

}  // namespace app_core
