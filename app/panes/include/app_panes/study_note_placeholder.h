#pragma once
// What a study-note pane shows where its work has no note yet: the study-note placeholder, a
// plain-text source that says so (messages 1103 to 1106 with the work's full name and the level
// word) and embeds three buttons:
//   "EDIT_BUTTON"            (-1, 140) Script_Edit_Text: a note for this reference (help 2614)
//   "NEW_STUDY_NOTE_BUTTON"  (-1, 139) Script_Create_New_Key: a note in another notes work (2615)
//   "NEW_BUTTON"             (-1, 220) Script_New_RW: a new notes work (help 1665); its dialog is
//                            not part of the program yet, so the button stays disabled with
//                            NEW_RW_DISABLED_HINT.
// The buttons carry Button_Class as class name, the hand-point cursor and no enabled hint.
#include <cstdint>
#include <memory>
#include <string>

#include "app_display/fake_iterator.h"

namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t EDIT_BUTTON_HELP = 2614;
inline constexpr int32_t NEW_STUDY_NOTE_BUTTON_HELP = 2615;
inline constexpr int32_t NEW_BUTTON_HELP = 1665;
inline constexpr int32_t SCRIPT_CREATE_NEW_KEY = 139;
inline constexpr int32_t SCRIPT_EDIT_TEXT = 140;
inline constexpr int32_t SCRIPT_NEW_RW = 220;
inline constexpr const char* NEW_RW_DISABLED_HINT = "A new study note file cannot be made here yet";

class TFake_Study_Note_Iterator : public display::TFake_Iterator {
 public:
  // The work's full name, the level word ("Book", "Chapter" or "Verse") and the commentary
  // tool-group name of the level (not kept).
  TFake_Study_Note_Iterator(const std::string& work_name, const std::string& kind_word, const std::string& tool_group);

  // Nothing and false while a restart is pending; else the placeholder text with its buttons.
  bool Render(display::TRender_Interface* ri) override;

  std::string Button_Class;
  std::string Work_Name;
  std::string Kind_Word;
};

// The placeholder a study-note pane shows for the work's full name and the level word: what the
// commentary panes' missing-entry text uses for a writable work (their placeholder maker).
std::unique_ptr<display::TFake_Iterator> Make_Study_Note_Placeholder(app_script::TVLDR_Control* pane,
                                                                     const std::string& work_name,
                                                                     const std::string& kind_word);

// The placeholder's text without its buttons, a line each (CR LF between them): messages 1103 to
// 1106 with $1 the work's full name and $2 the level word.
std::string Study_Note_Placeholder_Text(const std::string& work_name, const std::string& kind_word);

}  // namespace app_panes
