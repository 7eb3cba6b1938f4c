#include "probe_iterate.h"

#include <cstdio>
#include <map>
#include <vector>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/text_section_iterator.h"
#include "charsets/charsets.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"
#include "probe_client.h"
#include "probe_keys.h"
#include "probe_text.h"
#include "probe_common.h"

namespace {

void print_position(const char* direction, display::TText_Section_Iterator& iterator,
                    const std::map<uint32_t, std::string>& names) {
  const uint32_t key = iterator.Get_Key();
  const auto name = names.find(key);
  display::TBuffer_Render_Interface text;
  // The tags say which runs are Greek or Hebrew; plain_utf8 takes them out again.
  text.Plain = false;
  iterator.Render(&text);
  text.render_complete();
  std::string line = plain_utf8(text.Get_Text());
  // The paragraph's end comes back as a line end (a blank here); it is no part of the text.
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::printf("%s %d\t%s\t%s\n", direction, iterator.Position_Index(),
              name == names.end() ? ("#" + std::to_string(key)).c_str() : name->second.c_str(), line.c_str());
}

}  // namespace

int Iterate_Work(Tprobe_client& client, const std::string& work, const std::string& range) {
  app_core::Load_Reference_Work_List();
  const int32_t index = find_work(work);
  if (index < 0) return fail("no work " + work);
  app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(index);
  if (!entry.Engine_Work()) return fail("no work " + work);
  const std::vector<Tkey> keys = keys_of(client.creator(), range, *entry.Engine_Work());
  if (keys.empty()) return fail("\"" + range + "\" names no key of " + work);
  // The keys of the first section the range names.
  std::map<uint32_t, std::string> names;
  uint32_t last = keys.front().key;
  for (const Tkey& k : keys)
    if (k.section == keys.front().section) {
      names.emplace(k.key, charsets::to_utf8(charsets::Tcharset::windows_1252, k.text));
      last = k.key;
    }
  const uint8_t kind = uint8_t(foundation::Section_Data_Kind(uint32_t(keys.front().section)));
  display::TText_Section_Iterator iterator(index, kind);
  if (iterator.Paragraph_Key_Sync_Supported()) iterator.Set_Paragraph_Key_Sync(true);
  const Tkey_range wanted(keys.front().key, last);
  iterator.Set_Key_Range(wanted);
  std::printf("range %u %u\npositions %d\n", wanted.first, wanted.last, iterator.Position_Count());
  while (iterator.Move_To_Next()) print_position("next", iterator, names);
  iterator.Set_Key_Range(wanted);
  while (iterator.Move_To_Prior()) print_position("prior", iterator, names);
  const std::string failed = client.take_error();
  if (!failed.empty()) return fail("the engine failed: " + failed);
  return 0;
}
