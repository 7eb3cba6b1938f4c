#include "app_core/passage_texts.h"

#include <stdexcept>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {

constexpr const char* CRLF = "\r\n";
// The engine's default abbreviation style and its style that gives a verse's number alone.
constexpr uint32_t DEFAULT_STYLE = 0xFFFFFFFFu;
constexpr uint32_t VERSE_NUMBER_STYLE = 31;

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
bool Is_Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first work of the first category compatible with the kind; -1 when none.
int32_t First_Work_Of_Kind(uint8_t kind) {
  return Next_Work_In_Category(Category_List().Find_Kind(kind), -1);
}

}  // namespace

std::string Space_After_Digits(const std::string& text) {
  std::string spaced;
  spaced.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    spaced += text[i];
    if (Is_Digit(text[i]) && i + 1 < text.size() && (Is_Letter(text[i + 1]) || text[i + 1] == '"')) spaced += ' ';
  }
  return spaced;
}

bool Is_Valid_Verse_Range(const std::string& text) { return Bible_Info().Is_Valid_Verse_Range(text); }

int32_t Verse_Range_Count(const std::string& text) {
  if (!Is_Valid_Verse_Range(text)) return 0;
  return int32_t(Bible_Info().Verses_In_Range(text));
}

std::string Reference_Source_Line(int32_t work) {
  const std::string notice = Reference_Work_Notice(work);
  if (!notice.empty()) return notice;
  return "(" + foundation::Msg_From_332() + " " + Reference_Work_Name(work) + ")" + CRLF;
}

std::string Verse_Range_Copy_Text(int32_t work, const std::string& heading, uint32_t first, uint32_t last) {
  if (work < 0 || work >= Reference_Work_Count()) throw std::out_of_range("No reference work to read the verses from");
  TBible_Info& bible = Bible_Info();
  const TReference_Work_Info& info = *Reference_Work_List().Get_Item(work);
  std::string text = heading + CRLF;
  uint32_t end = last;
  bool truncated = false;
  if (last >= first && last - first >= MAXIMUM_PASSAGE_VERSES) {
    end = first + MAXIMUM_PASSAGE_VERSES - 1;
    truncated = true;
  }
  for (uint32_t key = first; key <= end && key >= first; ++key) {
    if (!info.Has_Data(foundation::DK_Bible, key)) continue;
    const std::string verse = info.Render_Key_Text(foundation::DK_Bible, key);
    if (verse.empty()) continue;
    const std::string number = bible.Verse_As_String(key, VERSE_NUMBER_STYLE);
    if (number == "1" && key != first)
      text += CRLF + Bible_Reference_Text(key) + " " + verse;
    else
      text += number + " " + verse;
  }
  text = Space_After_Digits(text) + Reference_Source_Line(work);
  if (truncated) text += CRLF + foundation::Msg_NOTE_This_Text_Has_Been_262() + CRLF;
  return text;
}

std::string Verse_Range_Text_For_Work(int32_t work, const std::string& reference) {
  TBible_Info& bible = Bible_Info();
  if (!bible.Is_Valid_Verse_Range(reference)) return reference + foundation::Msg_Is_Not_A_Valid_Reference_394();
  if (work < 0 || work >= Reference_Work_Count()) throw std::out_of_range("No reference work to read the verses from");
  const uint32_t first = bible.Parse_Reference(reference);
  const uint32_t last = bible.Last_Key_In_Range(reference);
  return Verse_Range_Copy_Text(work, bible.Verse_Range_As_String(first, last, DEFAULT_STYLE), first, last);
}

int32_t Default_Bible_Work() { return First_Work_Of_Kind(foundation::DK_Bible); }

std::string Get_Bible_Range_Text(const std::string& reference) {
  if (!Is_Valid_Verse_Range(reference)) return reference + foundation::Msg_Is_Not_A_Valid_Reference_394();
  const int32_t work = Default_Bible_Work();
  if (work < 0) throw std::runtime_error("No Bible is installed");
  return Verse_Range_Text_For_Work(work, reference);
}

std::string Get_Topic_Text(const std::string& topic) {
  const int32_t category = Category_List().Find_Kind(foundation::DK_Encyclopedia);
  const int32_t first = Next_Work_In_Category(category, -1);
  for (int32_t work = first; work >= 0;) {
    const int32_t key = Find_In_Work_String_Table(work, topic);
    const TReference_Work_Info& info = *Reference_Work_List().Get_Item(work);
    if (key >= 0 && info.Has_Data(foundation::DK_Encyclopedia, uint32_t(key))) {
      const std::string article = info.Render_Key_Text(foundation::DK_Encyclopedia, uint32_t(key));
      std::string text = topic + CRLF;
      if (!article.empty()) text += article;
      return text + Reference_Source_Line(work);
    }
    work = Next_Work_In_Category(category, work);
    if (work == first) break;
  }
  return topic + foundation::Msg_Was_Not_Found_514();
}

}  // namespace app_core
