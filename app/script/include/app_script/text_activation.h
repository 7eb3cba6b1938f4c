#pragma once
// What activating a tag in a pane's text opens, as far as it can be told from the tag alone.
#include <string>

#include "app_script/execute_script.h"

namespace app_script {

// The open request that shows a parsings tag's codes in the parsings pane: the program's parsings
// work, the first category of books, the filtered code text (Filter_Parsing_Text) and its decoded
// lines (Decode_Parsing_Codes). False, with the record untouched, when the filtered text is empty.
bool Make_Parsings_Record(const std::string& tag_text, TScript_Open_Record& record);

// What activating a tag and stepping to one does in every pane: a word's popup note opens in place
// of the word's information; the information panel shows the word; a tag reached by a next or
// prior tag command is activated at once. Kept here until the stored preferences carry them.
struct TTag_Activation_Settings {
  bool Popup_Word_Notes = true;
  bool Information_On_Words = true;
  bool Open_Tags_On_Navigation = false;
};
TTag_Activation_Settings& Tag_Activation_Settings();

}  // namespace app_script
