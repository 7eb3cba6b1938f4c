#include "app_core/bible_references.h"

#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "engine_refs/bible_info.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {

uint32_t style_of(int32_t style) { return style < 0 ? Bible_Info().Default_Abbreviation_Style() : uint32_t(style); }

}  // namespace

uint32_t Parse_Bible_Reference(const std::string& text) { return Bible_Info().Parse_Reference(text); }

uint32_t First_NT_Reference() {
  static uint32_t kept = 0xFFFFFFFFu;
  if (kept != 0xFFFFFFFFu) return kept;
  // The canon's verse keys run on without gaps from its first verse: Matthew 1:1 comes after
  // every verse of the Old Testament's books. Counted from the canon, so that neither the book
  // names nor their language play a part.
  try {
    TBible_Info& info = Bible_Info();
    uint32_t key = info.First_Verse();
    const uint32_t first_new = info.First_New_Testament();
    for (uint32_t book = info.First_Bible_Book(); book < first_new; ++book) {
      const uint32_t chapters = info.Chapters_In_Book(book);
      for (uint32_t chapter = 1; chapter <= chapters; ++chapter) key += info.Verses_In_Chapter(book, chapter);
    }
    kept = key;
  } catch (const std::exception&) {
  }
  return kept;
}

std::string Bible_Reference_Text(uint32_t key, int32_t style) {
  try {
    return Bible_Info().Verse_As_String(key, style_of(style));
  } catch (const std::exception&) {
    return std::string();
  }
}

std::string Bible_Book_Text(uint32_t book, int32_t style) { return Bible_Info().Book_As_String(book, style_of(style)); }

std::string Bible_Chapter_Text(uint32_t chapter_key) {
  return Bible_Info().Chapter_As_String(chapter_key, Bible_Info().Default_Abbreviation_Style());
}

int32_t Key_Index_Of_Text(int32_t work, const std::string& text, bool& second_table) {
  second_table = false;
  TReference_Work_Info* entry = Reference_Work_List().Get_Item(work);
  int32_t marker = -1;
  if (entry->Main_Data_Kind() == foundation::DK_Dictionary) {
    marker = entry->Name_Index(SECTION_MARKER_NAMES, text);
    second_table = marker >= 0;
  }
  const int32_t index = entry->Name_Index(SECTION_DICTIONARY_ENTRIES, text);
  if (index >= 0) return index;
  return second_table ? -1 - marker : -1;
}

}  // namespace app_core
