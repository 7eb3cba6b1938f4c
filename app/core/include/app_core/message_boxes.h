#pragma once
// The program's message box: a box of its own with an OK button (or Yes and No), an optional
// check box and help contexts for its controls. The box itself is a window of the dialogs
// library, which registers it at start; the core asks for it through this face. Asking before a
// box is registered raises EMessage_Box_Missing.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace app_core {

// Box kinds and dialog results, with the Windows values.
enum : int32_t { BOX_OK = 1, BOX_YES_NO = 6, BOX_YES_NO_DEFAULT_NO = 7 };
enum : int32_t { RESULT_OK = 1, RESULT_YES = 6, RESULT_NO = 7 };

class EMessage_Box_Missing : public std::logic_error {
 public:
  EMessage_Box_Missing() : std::logic_error("No message box is registered") {}
};

// What shows the box: the caption, text, help context, check-box text (empty: none), whether it
// has Yes and No buttons, its kind, the check box's state in and out and the icon code. Answers
// the dialog result (closing the box answers the kind).
class TMessage_Box_Face {
 public:
  virtual int32_t Show_Message_Box(const std::string& caption, const std::string& text,
                                   int32_t help_context, const std::string& check_text,
                                   bool yes_no, int32_t kind, bool& ticked, int32_t icon) = 0;

 protected:
  ~TMessage_Box_Face() = default;
};

// Registers the box (nullptr: none); answers the one registered before.
TMessage_Box_Face* Set_Message_Box_Face(TMessage_Box_Face* face);

int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help_context,
                         const std::string& check_text, bool yes_no, int32_t kind, bool& ticked,
                         int32_t icon);
// Show_Message_Box with no icon, kind 6 for a Yes/No box, else 1.
int32_t Message_Box_Ex(const std::string& caption, const std::string& text, int32_t help_context,
                       const std::string& check_text, bool yes_no, bool& ticked);
// The box with no caption, an OK button and no check box.
int32_t Message_Box(const std::string& text, int32_t help_context);

}  // namespace app_core
