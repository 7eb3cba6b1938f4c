/*
 * Turns what a command left in its cell into a line of readable text. The command number decides
 * how the cell is read, as a C string or as one of two records, and commands without a known
 * layout give an empty text.
 */
#include "app_script/command_result_text.h"

#include "app_core/catalogue_lookups.h"
#include "app_core/kind_reference_texts.h"
#include "app_display/data_kind_names.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"

namespace app_script {

namespace {

// Without a work or a kind there is nothing to look the key up in, so the bare number is shown; a
// looked-up text is set in quotes, which tells the two apart.
std::string key_text(int32_t work, uint8_t kind, int64_t key) {
  if (work == -1 || kind == 0) return std::to_string(key);
  return "\"" + app_core::Reference_Text_For_Kind(work, kind, int32_t(key)) + "\"";
}

std::string work_kind_key(int32_t work, uint8_t kind, int64_t key) {
  const std::string name = work == -1 ? std::string() : app_core::Reference_Work_Name(work);
  return name + ", " + display::Data_Kind_Name(kind) + ", " + key_text(work, kind, key);
}

}  // namespace

std::string Command_Result_Text(int32_t number, TScript_Cell cell) {
  // A zero cell would be a null pointer in the casts below.
  if (!cell) return std::string();
  switch (number) {
    case Script_Contents:
      return reinterpret_cast<const char*>(cell);
    case Script_Translate_Key: {
      const auto* record = reinterpret_cast<const TTranslate_Key_Record*>(cell);
      return work_kind_key(record->Work, record->Kind, record->Key);
    }
    case Script_Query_Pathmark_Reference_Info: {
      const auto* info = reinterpret_cast<const TPathmark_Reference_Info*>(cell);
      // The target is in the same work, so only its kind and key follow the semicolon.
      return work_kind_key(info->Work, info->Kind, info->Key) + "; " + display::Data_Kind_Name(info->Target_Kind) +
             ", " + key_text(info->Work, info->Target_Kind, info->Target_Key);
    }
    default:
      return std::string();
  }
}

}  // namespace app_script
