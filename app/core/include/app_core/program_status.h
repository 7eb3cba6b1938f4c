#pragma once
// The program values that the macro language's value words read and that the program keeps up to
// date as its state changes: the clipboard status, the calling program's window handle and the
// hint of its button, the key text of the most recently changed current pane and the last
// completed lesson. (The last activated pane, which GET_REF_INFO asks, is the pane framework's.)
#include <cstdint>
#include <string>

namespace app_core {

struct TProgram_Status_Values {
  // CLIPBOARD_COUNT: the clipboard status value.
  int32_t Clipboard_Count = 0;
  // CALLBACK: the window handle of the calling program (0: none), and CALLBACK_HINT, the hint of
  // the button that calls it back.
  int64_t Callback_Handle = 0;
  std::string Callback_Hint;
  // SYSTEM_KEY_TEXT: the reference text of the current pane, written when the pane's current
  // context is brought up to date.
  std::string System_Key_Text;
  // LAST_LESSON_RW and LAST_LESSON: set when a lesson mark is completed while a calling program
  // is present; the work's name is cleared when it is read.
  std::string Last_Lesson_Work;
  int32_t Last_Lesson = 0;
};

TProgram_Status_Values& Program_Status_Values();

// One character per lesson number of the work's "LESSON_DONE:" symbols ("LESSON_DONE:" and the
// number in decimal; other symbols and numbers below 1 are passed over): "1" when the work's
// symbol "LESSON_" + number reads "True", else "0", as long as the greatest number (numbers above
// 65536 are passed over, so that a damaged work cannot ask for a text of any length). Empty when
// the work (found by name or short name) is not in the catalogue or the program is shutting down.
std::string Get_Lesson_Completion_Text(const std::string& work_name);

}  // namespace app_core
