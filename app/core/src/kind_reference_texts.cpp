#include "app_core/kind_reference_texts.h"

#include <memory>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/topic_list.h"
#include "engine_api/creator.h"
#include "engine_api/exceptions.h"
#include "engine_refs/generic_reference.h"
#include "foundation/data_kinds.h"

namespace app_core {

namespace {

using namespace foundation;

TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= Reference_Work_Count()) return nullptr;
  return Reference_Work_List().Get_Item(work);
}

}  // namespace

std::string Reference_Text_For_Kind(int32_t work, uint8_t kind, int32_t key) {
  if (work >= 0) {
    TReference_Work_Info* entry = entry_of(work);
    return entry ? entry->Key_As_Text(kind, key) : std::string();
  }
  if (key == -1) return {};
  try {
    switch (kind) {
      case DK_Bible:
      case DK_Interlinear:
      case DK_Treasury:
        return Bible_Reference_Text(uint32_t(key));
      case DK_Commentary_Book:
        return Bible_Book_Text(uint32_t(key));
      case DK_Commentary_Chapter:
        return Bible_Chapter_Text(uint32_t(key));
      case DK_Lexicon: {
        // A Strong's number's text ("NT:25"), whichever work its tag stood in. The keys of the
        // other kinds mean nothing without their work.
        Tcreator& engine = Get_Engine();
        const Tengine_owned<Tkey_offset_api> first(engine.key_offset_key_only(uint32_t(key)));
        const Tengine_owned<Tkey_offset_api> last(engine.key_offset_key_only(uint32_t(key)));
        const std::unique_ptr<TVLDR_Reference> reference(TVLDR_Reference::Create_For_Kind(kind, first.get(), last.get()));
        return reference->As_String(Bible_Info().Default_Abbreviation_Style());
      }
      default:
        return {};
    }
  } catch (const std::exception&) {
    return {};
  } catch (const Xlarkmoor&) {
    return {};
  }
}

std::string Key_Text_Of_Index(int32_t work, int32_t index) {
  TReference_Work_Info* entry = entry_of(work);
  if (!entry) return {};
  if (index < -1) return entry->Key_As_Text(DK_Dictionary, index);
  if (index < 0) return {};
  const std::vector<std::string> entries = entry->Dictionary_Entries();
  return size_t(index) < entries.size() ? entries[size_t(index)] : std::string();
}

std::string Generic_Reference_Text(uint32_t style, Tgeneric_reference_api* reference) {
  if (!reference) return {};
  // The engine writes at most the buffer's size less one and a NUL.
  std::vector<char> buffer(size_t(MAXIMUM_GENERIC_REFERENCE_TEXT) + 1, '\0');
  reference->api_as_string(style, buffer.data(), uint32_t(buffer.size()));
  buffer.back() = '\0';
  return std::string(buffer.data());
}

}  // namespace app_core
