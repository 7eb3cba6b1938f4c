#include "app_display/tag_targets.h"

#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/topic_list.h"
#include "engine_api/creator.h"
#include "engine_refs/key_offset.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/iterator.h"
#include "foundation/data_kinds.h"

namespace display {

using namespace foundation;

namespace {

// The catalogue entry of a work; nullptr for an index outside the catalogue.
app_core::TReference_Work_Info* entry_of(int32_t work) {
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  return work >= 0 && work < catalogue.Count() ? catalogue.Get_Item(work) : nullptr;
}

// Whether the first category that takes the kind lists at least one reference work.
bool category_has_work(uint8_t kind) {
  app_core::TCategory_List& categories = app_core::Category_List();
  const int32_t index = categories.Find_Kind(kind);
  if (index < 0) return false;
  app_core::TCategory_Entry_List* shelf = categories.Get_Item(index)->Bookshelf;
  bool found = false;
  if (shelf)
    shelf->For_Each_Entry([&found](app_core::TCategory_Entry& entry) {
      if (entry.Work >= 0) found = true;
    });
  return found;
}

// The position of a name in a table; -1 when absent.
int32_t index_in(const std::vector<std::string>& table, const std::string& name) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == name) return int32_t(i);
  return -1;
}

void resolve_photo(TGeneric_Iterator& iterator, const Ttag& tag, TTag_Target& target) {
  target.Key = -1;
  app_core::TReference_Work_Info* work = entry_of(target.Work);
  if (!work) return;
  if (work->Has_Kind(DK_Photo)) target.Kind = DK_Photo;
  if (work->Has_Kind(DK_Map)) target.Kind = DK_Map;
  // The tag's value indexes the photo names of the work that shows it; the name is looked up in
  // the target's photo or map names.
  app_core::TReference_Work_Info* own = entry_of(iterator.Get_Reference_Work());
  if (!own) return;
  const std::vector<std::string> names = own->Photo_Names();
  if (names.empty() || tag.value >= names.size()) return;
  const std::string& name = names[tag.value];
  target.Key = index_in(target.Kind == DK_Photo ? work->Photo_Names() : work->Map_Names(), name);
}

// A link or page table entry (kind, key, offset); key -1 outside the table or the catalogue.
void resolve_table(bool links, int32_t index, TTag_Target& target) {
  target.Key = -1;
  app_core::TReference_Work_Info* work = entry_of(target.Work);
  if (!work) return;
  uint8_t kind = 0;
  int32_t key = -1, offset = 0;
  if (links) work->Range_Entry_51(index, kind, key, offset);
  else work->Range_Entry_52(index, kind, key, offset);
  target.Kind = kind;
  target.Key = key;
  target.Offset = offset;
}

}  // namespace

// By tag type:
//   TAG_OUTLINE      work -2 becomes the iterator's; kind DK_Book
//   TAG_STRONGS_NUM  DK_Lexicon when the first category of lexicons lists a work
//   TAG_TOPICS       DK_Encyclopedia when the first category of encyclopedias lists a work
//   TAG_VERSES       DK_Bible; the key is the value's high 16 bits
//   TAG_PHOTO        work -2 becomes the iterator's; DK_Photo or DK_Map (map wins) as the work
//                    holds them; the key is the index in the target's photo (map) names of the
//                    name at the value's index in the iterator's work's photo names, -1 when the
//                    iterator's work has none
//   TAG_LOCATION, TAG_DATE_RANGE, TAG_LAUNCH, TAG_MACRO, TAG_SCRIPT   their kinds
//   TAG_LINK         work -2 becomes the iterator's; its link table resolves the value
//   TAG_PAGE         work -2 becomes the iterator's; its page table resolves the tag's offset
TTag_Target Resolve_Tag(TGeneric_Iterator& iterator, const Ttag& tag) {
  TTag_Target target;
  target.Work = int32_t(tag.reference_work_id);
  target.Kind = DK_Unknown;
  target.Key = int32_t(tag.value);
  target.Offset = 0;
  auto own_work = [&]() {
    if (target.Work == -2) target.Work = iterator.Get_Reference_Work();
  };
  switch (tag.type) {
    case TAG_OUTLINE:
      own_work();
      target.Kind = DK_Book;
      break;
    case TAG_STRONGS_NUM:
      target.Kind = category_has_work(DK_Lexicon) ? DK_Lexicon : DK_Unknown;
      break;
    case TAG_TOPICS:
      target.Kind = category_has_work(DK_Encyclopedia) ? DK_Encyclopedia : DK_Unknown;
      break;
    case TAG_VERSES:
      target.Kind = DK_Bible;
      target.Key = int32_t(tag.value >> 16);
      break;
    case TAG_PHOTO:
      own_work();
      resolve_photo(iterator, tag, target);
      break;
    case TAG_LOCATION:
      target.Kind = DK_Location;
      break;
    case TAG_DATE_RANGE:
      target.Kind = DK_Timeline;
      break;
    case TAG_LAUNCH:
      target.Kind = DK_Launch;
      break;
    case TAG_MACRO:
      target.Kind = DK_Macro;
      break;
    case TAG_SCRIPT:
      target.Kind = DK_Script;
      break;
    case TAG_LINK:
      own_work();
      resolve_table(true, int32_t(tag.value), target);
      break;
    case TAG_PAGE:
      own_work();
      resolve_table(false, int32_t(tag.offset), target);
      break;
    default:
      break;
  }
  return target;
}

void Tag_To_Reference(TGeneric_Iterator& iterator, const Ttag& tag, app_core::TVLDR_Reference& reference) {
  const TTag_Target target = Resolve_Tag(iterator, tag);
  Tcreator& engine = app_core::Get_Engine();
  Tkey_offset_api* first = engine.key_offset_key_only(uint32_t(target.Key));
  Tkey_offset_api* last = engine.key_offset_key_only(uint32_t(target.Key));
  app_core::TReference_Work_Info* work = entry_of(target.Work);
  reference.Set_All(work ? work->Engine_Work() : nullptr, target.Kind, first, last);
  app_core::Destroy_Engine_Object(first);
  app_core::Destroy_Engine_Object(last);
}

}  // namespace display
