#include "app_core/key_conversion.h"

#include <stdexcept>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/commentary_closest.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_relations.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "kvutil/intset.h"

namespace app_core {

namespace {

using namespace foundation;

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= Reference_Work_Count()) return nullptr;
  return Reference_Work_List().Get_Item(work);
}

int32_t as_key(uint32_t key) { return key == NO_KEY || key > uint32_t(INT32_MAX) ? -1 : int32_t(key); }

// The first verse of the key of the kind (a book, a chapter, a verse commentary's range).
int32_t verse_of(int32_t work, uint8_t kind, int32_t key) {
  if (key < 0) return -1;
  TBible_Info& bible = Bible_Info();
  switch (kind) {
    case DK_Commentary_Book: {
      const std::string book = Bible_Book_Text(uint32_t(key));
      return book.empty() ? -1 : as_key(bible.Verse_Key_From_String(book + " 1:1"));
    }
    case DK_Commentary_Chapter: {
      const std::string chapter = Bible_Chapter_Text(uint32_t(key));
      if (chapter.empty()) return -1;
      // A book of one chapter names its chapter by the book alone.
      const uint32_t verse = bible.Verse_Key_From_String(chapter + ":1");
      return as_key(verse != NO_KEY ? verse : bible.Verse_Key_From_String(chapter + " 1"));
    }
    case DK_Commentary_Verse: {
      TReference_Work_Info* entry = entry_of(work);
      if (!entry) return -1;
      const std::string range = entry->Verse_Range_Text(uint32_t(key));
      return range.empty() ? -1 : as_key(bible.Parse_Reference(range));
    }
    default: return key;
  }
}

}  // namespace

int32_t Convert_Key_Kind(int32_t source_work, uint8_t source_kind, int32_t key, int32_t target_work,
                         uint8_t target_kind) {
  if (!Kinds_Convertible(source_kind, target_kind)) return -1;
  if (!Kinds_Convertible(source_kind, DK_Bible)) return key;
  const int32_t verse = verse_of(source_work, source_kind, key);
  if (verse < 0) return -1;
  switch (target_kind) {
    case DK_Commentary_Book: return as_key(Bible_Info().Book_As_Key(Bible_Reference_Text(uint32_t(verse))));
    case DK_Commentary_Chapter: return as_key(Bible_Info().Chapter_As_Key(Bible_Reference_Text(uint32_t(verse))));
    case DK_Commentary_Verse: {
      TReference_Work_Info* entry = entry_of(target_work);
      return entry ? entry->Verse_Key(Bible_Reference_Text(uint32_t(verse))) : -1;
    }
    default: return verse;
  }
}

int32_t Commentary_Key_For_Text(int32_t work, const std::string& text) {
  return Closest_Entry(work, text).Key;
}

uint32_t Compare_Date_Ranges(const std::string& first, const std::string& second) {
  return Get_Kavrel_Interface().Engine_Compare_Date_Ranges(first, second);
}

Tuint_array_api_base* New_Uint_Array(uint32_t value) {
  Tuint_array_api_base* array = Get_Engine().uint_array1(0, 1);
  if (!array) throw std::runtime_error("The engine could not make an integer array");
  array->append(value);
  return array;
}

}  // namespace app_core
