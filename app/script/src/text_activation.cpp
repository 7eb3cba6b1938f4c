#include "app_script/text_activation.h"

#include "app_core/categories.h"
#include "app_display/parsings_iterator.h"
#include "app_script/parsing_decoder.h"
#include "foundation/data_kinds.h"

namespace app_script {

bool Make_Parsings_Record(const std::string& tag_text, TScript_Open_Record& record) {
  const std::string codes = Filter_Parsing_Text(tag_text);
  if (codes.empty()) return false;
  record.Reference_Work = display::Parsings_Reference_Work();
  record.Data_Kind = foundation::DK_Book;
  record.Category = app_core::Category_List().Find_Kind(foundation::DK_Book);
  record.Text = codes;
  record.Lines.clear();
  Decode_Parsing_Codes(codes, record.Lines);
  return true;
}

TTag_Activation_Settings& Tag_Activation_Settings() {
  static TTag_Activation_Settings settings;
  return settings;
}

}  // namespace app_script
