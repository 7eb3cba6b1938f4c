#pragma once
// The reading-plan program's texts: its own message table of messages 1 to 86 with built-in
// English texts, which the language file LPL.VLG beside the program may replace (the layout of
// foundation/message_table.h: line n replaces message n when it is not empty, line 0 is not
// used, "~~~" stands for a carriage return), and the hints of the main form's controls, which
// the registry may replace.
//
// Hint override: the registry key (current user)
//   Software\Larkmoor\LPL\Hints\<LANGUAGE>\<hint name>\Enabled   ("\Disabled" for a clear flag)
// whose default value (a string) is the hint; without that key the built-in text is the hint.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lectoplan {

constexpr int32_t kFirst_Message = 1;
constexpr int32_t kLast_Message = 86;

// Numbers of the messages that the program's plain parts use by name.
enum TMessage : int32_t {
  MSG_AVG = 1,
  MSG_CONGRATULATIONS = 4,
  MSG_COMPLETED = 14,
  MSG_ENCOURAGEMENT = 15,
  MSG_DAY = 22,
  MSG_END_DATE = 23,
  MSG_END_DAY = 24,
  MSG_INVALID_DATE = 26,
  MSG_ERASE_PLAN = 35,
  MSG_SAVE_PLAN = 38,
  MSG_START_DATE = 39,
  MSG_START_DAY = 40,
  MSG_VERSE_PER_DAY = 41,
  MSG_LECTOPLAN = 42,
  MSG_READING_PLAN_FILTER = 45,
};

// The built-in English text of a message; empty outside 1 to 86.
std::string_view Built_In_Text(int32_t number);

// Stores the language in upper case (a name that could not stand as one part of a registry key,
// empty or holding "\", is taken as "English") and loads the message table from LPL.VLG in the
// program's folder; a missing or unreadable file leaves every text built in.
void Load_Language(std::string_view language);
// The language of the hint lookup, in upper case ("ENGLISH").
std::string Current_Language();
// The language file's line of that number when there is one and it is not empty, else the
// built-in text given.
std::string Get_Text(int32_t number, std::string_view built_in);
// Message n with its own built-in text.
std::string Text(int32_t number);

// The hint of a name (see the top of this file); enabled chooses "\Enabled" or "\Disabled".
std::string Get_Hint(std::string_view name, std::string_view built_in, bool enabled = true);

// The main form's controls that carry a hint.
enum class THint_Control {
  Book_Tree, Book_List, Veldaro_Button, Plan_List, Reference_Edit, Topic_Edit, Heading_Memo,
  Add_Button, Delete_Button, Up_Button, Down_Button, Book_Cue_Button, Weekday_Frame,
  Create_Button, Recalculate_Button, Combine_Check, Whole_Chapters_Check, Day_Based_Check,
  Read_Button, Preview_Button, Print_Cue_Button, Print_Button, Printer_Setup_Button, Font_Button,
  Plan_Cue_Button, Clear_Button, Read_Cue_Button, Get_Topic_Button, Set_Topic_Button,
  Get_Reference_Button, Set_Reference_Button, Preview_Print_Button, Preview_Copy_Button,
};

struct THint {
  std::string_view name;
  THint_Control control;
  std::string_view built_in;
};
// The hints in the order the main form asks for them (the topic edit is asked twice).
const std::vector<THint>& Form_Hints();
// Each control's hint after asking for all of them in that order: a later answer for the same
// control replaces an earlier one.
std::map<THint_Control, std::string> Control_Hints();

}  // namespace lectoplan
