// The search of one Strong's number and the lexicon panes' number steps.
#include "app_dialogs/strongs_concordance.h"

#include <exception>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_dialogs/search_criteria.h"
#include "engine_refs/strongs.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"

namespace app_dialogs {

namespace {

// The testament decides the tagged text to search, its first and last books and the testament
// letter; the number is passed on unchanged.
TStrongs_Search_Range range_of(bool old_testament, const std::string& number) {
  TStrongs_Search_Range range;
  if (old_testament) {
    range = {"BHS (Strong's)", "Genesis", "Malachi", number, 'O'};
  } else {
    range = {"TR (Strong's)", "Matthew", "Revelation", number, 'N'};
  }
  return range;
}

}  // namespace

TStrongs_Search_Range Lexicon_Search_Range(const std::string& reference_text) {
  // "OT:430" gives the Hebrew range and the number "430". A text not starting with "OT" counts as
  // Greek. The size test keeps substr from throwing on a short text, which gives an empty number.
  return range_of(reference_text.compare(0, 2, "OT") == 0, reference_text.size() > 3 ? reference_text.substr(3) : "");
}

TStrongs_Search_Range Englishmans_Search_Range(const std::string& text) {
  // "OT:" may stand anywhere here, so a text naming both testaments is searched as Hebrew.
  return range_of(text.find("OT:") != std::string::npos, app_core::Strip_Testament_Prefixes(text));
}

// No exception leaves this function: a failed search is logged and answered with null, which
// callers must test for.
app_core::TSearch_Hit_List* Search_Strongs_Number(const TStrongs_Search_Range& range) {
  try {
    return Search_By_Classification(false, range.Number, range.Number, range.Work_Name, range.First_Book,
                                    range.Last_Book, foundation::DK_Englishmans, 0);
  } catch (const std::exception& e) {
    app_core::Log_Error(std::string("Strong's number search failed: ") + e.what());
  } catch (...) {
    app_core::Log_Error("Strong's number search failed");
  }
  return nullptr;
}

std::string Strongs_Matches_Caption(uint32_t count, const std::string& full_name, const std::string& reference_text) {
  if (count == 0) return "No matches";
  return std::to_string(count) + (count == 1 ? " match" : " matches") + " found in " + full_name + " for " +
         reference_text;
}

// Answers the text of the number step places away, or an empty text if there is none. A step of 0
// gives the number's own text if it is valid.
std::string Stepped_Strongs_Text(const std::string& reference_text, int32_t step) {
  const int32_t key = app_core::Strongs_Number_Key(reference_text);
  if (key < 0) return "";
  // The sum is made in 64 bits so that a step beyond either end is seen and does not overflow.
  const int64_t stepped = int64_t(key) + step;
  if (stepped < 0 || stepped > INT32_MAX) return "";
  Tstrongs_number_api* number = app_core::TVLDR_Kavrel_Interface().Strongs_Num(uint32_t(stepped));
  if (!number) return "";
  std::string text;
  try {
    if (number->api_is_valid()) {
      char buffer[128] = {};
      number->api_as_string(buffer, sizeof buffer, 0);
      text = buffer;
    }
  } catch (...) {
    text.clear();
  }
  // The text was copied into a string of our own, so the number object can go; this line is
  // reached after an exception as well.
  number->DestroySelf();
  return text;
}

std::string Missing_Article_Text(const std::string& key_text) {
  return key_text.find("9999") != std::string::npos ? foundation::Msg_9999_Inserted_Word_X_This_70()
                                                    : foundation::Msg_There_Is_No_Definition_For_391();
}

char Lexicon_Fixed_Testament(int32_t work) {
  app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(work);
  const int32_t first_greek = app_core::Strongs_Number_Key("NT:1");
  if (!entry || first_greek < 0 || !entry->Has_Kind(foundation::DK_Lexicon)) return 0;
  // Keys of both testaments form one sequence with the Hebrew numbers below "NT:1". A lexicon
  // starting at or above that key is Greek, one ending below it is Hebrew, and 0 stands for one
  // that spans both.
  if (entry->First_Key(foundation::DK_Lexicon) >= uint32_t(first_greek)) return 'N';
  if (entry->Last_Key(foundation::DK_Lexicon) < uint32_t(first_greek)) return 'O';
  return 0;
}

}  // namespace app_dialogs
