#include "app_core/open_reference_work.h"

#include <stdexcept>

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"

namespace app_core {

namespace {

using namespace foundation;

TOpen_Command_Host* registered_host = nullptr;

// The two open commands of a template pair: the first with a new window in the classic
// interface, the second otherwise.
int32_t Classic_Pair(bool new_window, bool classic, int32_t new_window_command, int32_t command) {
  return new_window && classic ? new_window_command : command;
}

}  // namespace

TOpen_Command_Host* Set_Open_Command_Host(TOpen_Command_Host* host) {
  TOpen_Command_Host* before = registered_host;
  registered_host = host;
  return before;
}

int32_t Open_Command_Number(uint8_t kind, bool new_window, bool classic, bool strongs_by_verse) {
  switch (kind) {
    case DK_Bible: return new_window || !classic ? 507 : 1007;
    case DK_Book: return Classic_Pair(new_window, classic, 21507, 22507);
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse: return Classic_Pair(new_window, classic, 4507, 20007);
    case DK_Dictionary: return Classic_Pair(new_window, classic, 7507, 8007);
    case DK_Encyclopedia: return Classic_Pair(new_window, classic, 5507, 6007);
    case DK_Englishmans: return 24007;
    case DK_Interlinear:
      if (new_window) return 1507;
      return classic || !strongs_by_verse ? 2007 : 1507;
    case DK_Lexicon: return Classic_Pair(new_window, classic, 24507, 25007);
    case DK_Map:
    case DK_Map_Legend: return 12007;
    case DK_Photo:
    case DK_Photo_Legend: return 2507;
    case DK_Song:
    case DK_Song_Text: return Classic_Pair(new_window, classic, 27507, 28007);
    case DK_Timeline: return 25507;
    case DK_Treasury: return 8507;
    default: return -1;
  }
}

bool Open_Reference_Work(int32_t work, uint8_t kind, int32_t key, bool new_window, const std::string& key_text) {
  if (work < 0 || work >= Reference_Work_Count()) return false;
  const TReference_Work_Info& info = *Reference_Work_List().Get_Item(work);
  if (kind == 0 && info.Has_Kind(DK_Interlinear)) kind = DK_Interlinear;
  int32_t default_category = Category_List().Find_Kind(kind);
  TOpen_Request request;
  request.Key_Text = key_text;
  const int32_t number = Open_Command_Number(kind, new_window, Classic_UI, false);
  switch (kind) {
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse:
      request.Key_Text = key >= 0 ? Bible_Reference_Text(uint32_t(key)) : std::string();
      break;
    case DK_Dictionary: request.Key_Text = Key_Text_Of_Index(work, key); break;
    case DK_Encyclopedia:
      if (key == -1) key = int32_t(info.First_Key(kind));
      break;
    case DK_Englishmans:
      if (request.Key_Text.empty() && key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Lexicon, key);
      break;
    case DK_Interlinear: default_category = Category_List().Find_Kind(DK_Lexicon); break;
    case DK_Map:
    case DK_Map_Legend:
      if (key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Map_Legend, key);
      break;
    case DK_Photo:
    case DK_Photo_Legend:
      if (key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Photo_Legend, key);
      break;
    case DK_Song:
    case DK_Song_Text:
      if (key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Song_Text, key);
      break;
    case DK_Timeline:
      if (key >= 0) request.Key_Text = Reference_Text_For_Kind(work, DK_Timeline, key);
      break;
    default:
      if (number < 0)
        throw std::runtime_error("Bookmark reference to unsupported section: " + std::to_string(int(kind)));
  }
  request.Work = work;
  const int32_t category = Category_Of_Work(work);
  request.Category = category >= 0 ? category : default_category;
  request.Kind = kind;
  request.Key = key;
  if (!registered_host) throw EOpen_Command_Host_Missing();
  return registered_host->Run_Open_Command(number, request);
}

}  // namespace app_core
